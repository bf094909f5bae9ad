/*
 * Builds two candidate paths for a separately built part from compile-time names and folders;
 * nothing here checks that a file exists, so callers try each in turn.
 */
#include "app/services/program_files.h"

#include <QCoreApplication>
#include <QDir>

namespace vantiro::qt {

namespace {

struct Place {
  QString name;
  /// The folder it is installed in, from the folder of the program that uses it.
  QString installed_dir;
};

Place PlaceOf(ProgramFile file) {
  switch (file) {
    case ProgramFile::kSoundModule:
      return {QStringLiteral(VANTIRO_SOUND_MODULE_NAME),
              QStringLiteral(VANTIRO_MODULE_DIR_FROM_BIN)};
    case ProgramFile::kRatesHelper:
      return {QStringLiteral(VANTIRO_RATES_HELPER_NAME),
              QStringLiteral(VANTIRO_HELPER_DIR_FROM_BIN)};
    case ProgramFile::kConverter:
      return {QStringLiteral(VANTIRO_CONVERTER_NAME), QStringLiteral(VANTIRO_HELPER_DIR_FROM_BIN)};
    // Leaves the switch for the return below it, so a value matching no case also gets a Place.
    case ProgramFile::kWindowProgram:
      break;
  }
  return {QStringLiteral(VANTIRO_PROGRAM_NAME), QStringLiteral(VANTIRO_BIN_DIR_FROM_HELPER)};
}

}  // namespace

QStringList ProgramFilePaths(ProgramFile file) {
  return ProgramFilePaths(file, QCoreApplication::applicationDirPath());
}

QStringList ProgramFilePaths(ProgramFile file, const QString& program_dir) {
  const auto [name, installed_dir] = PlaceOf(file);
  const QDir dir(program_dir);
  // With program_dir "/opt/a/bin", installed_dir "../lib" and name "m", this gives "/opt/a/bin/m",
  // then "/opt/a/lib/m": cleanPath folds the ".." as text, without looking at the disk.
  return {dir.filePath(name),
          QDir::cleanPath(dir.filePath(installed_dir + QLatin1Char('/') + name))};
}

}  // namespace vantiro::qt
