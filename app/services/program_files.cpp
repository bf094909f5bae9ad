#include "app/services/program_files.h"

#include <QCoreApplication>
#include <QDir>

namespace vantiro::qt {

QStringList ProgramFilePaths(ProgramFile file) {
  const bool module = file == ProgramFile::kSoundModule;
  const QString name = module ? QStringLiteral(VANTIRO_SOUND_MODULE_NAME)
                              : QStringLiteral(VANTIRO_RATES_HELPER_NAME);
  const QString installed_dir = module ? QStringLiteral(VANTIRO_MODULE_DIR_FROM_BIN)
                                       : QStringLiteral(VANTIRO_HELPER_DIR_FROM_BIN);
  const QDir program_dir(QCoreApplication::applicationDirPath());
  return {program_dir.filePath(name),
          QDir::cleanPath(program_dir.filePath(installed_dir + QLatin1Char('/') + name))};
}

}  // namespace vantiro::qt
