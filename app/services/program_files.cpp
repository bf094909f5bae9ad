#include "app/services/program_files.h"

#include <QCoreApplication>
#include <QDir>

namespace vantiro::qt {

QStringList ProgramFilePaths(ProgramFile file) {
  return ProgramFilePaths(file, QCoreApplication::applicationDirPath());
}

QStringList ProgramFilePaths(ProgramFile file, const QString& program_dir) {
  const bool module = file == ProgramFile::kSoundModule;
  const QString name = module ? QStringLiteral(VANTIRO_SOUND_MODULE_NAME)
                       : file == ProgramFile::kRatesHelper
                           ? QStringLiteral(VANTIRO_RATES_HELPER_NAME)
                           : QStringLiteral(VANTIRO_CONVERTER_NAME);
  const QString installed_dir = module ? QStringLiteral(VANTIRO_MODULE_DIR_FROM_BIN)
                                       : QStringLiteral(VANTIRO_HELPER_DIR_FROM_BIN);
  const QDir dir(program_dir);
  return {dir.filePath(name),
          QDir::cleanPath(dir.filePath(installed_dir + QLatin1Char('/') + name))};
}

}  // namespace vantiro::qt
