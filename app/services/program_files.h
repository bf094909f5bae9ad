// The program's own parts that are not built into it: found beside the program in the build
// tree, and in their installed folders (named once, in the top CMakeLists.txt) from the
// program's own folder, so that any installation prefix works.
#pragma once

#include <QStringList>

namespace vantiro::qt {

enum class ProgramFile {
  kSoundModule,    // loaded by the window: the library folder's vantiro/
  kRatesHelper,    // run by the window: the helper programs' folder's vantiro/
  kConverter,      // run in the window program's place by --convert: the same folder
  kWindowProgram,  // the window program, run by a helper program: the programs' folder
};

/// Where `file` may be, in the order to try: beside the running program, then its installed
/// place seen from the running program's installed folder.
QStringList ProgramFilePaths(ProgramFile file);
/// The same for a program in `program_dir`, before the application object is made.
QStringList ProgramFilePaths(ProgramFile file, const QString& program_dir);

}  // namespace vantiro::qt
