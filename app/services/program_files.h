// The program's own parts that are not built into it: found beside the program in the build
// tree, and in their installed folders (named once, in the top CMakeLists.txt) from the
// program's own folder, so that any installation prefix works.
#pragma once

#include <QStringList>

namespace vantiro::qt {

enum class ProgramFile {
  kSoundModule,  // loaded: the library folder's vantiro/
  kRatesHelper,  // run: the helper programs' folder's vantiro/
  kConverter,    // run in the program's place by --convert: the helper programs' folder's vantiro/
};

/// Where `file` may be, in the order to try: beside the program, then its installed place.
QStringList ProgramFilePaths(ProgramFile file);
/// The same for a program in `program_dir`, before the application object is made.
QStringList ProgramFilePaths(ProgramFile file, const QString& program_dir);

}  // namespace vantiro::qt
