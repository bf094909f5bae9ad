// The program's own parts that are not built into it: found beside the program in the build
// tree, and in their installed folders (named once, in the top CMakeLists.txt) from the
// program's own folder, so that any installation prefix works.
#pragma once

#include <QStringList>

namespace vantiro::qt {

enum class ProgramFile {
  kSoundModule,       // loaded by the window: the library folder's vantiro/
  kRatesHelper,       // run by the window: the helper programs' folder's vantiro/
  kConverterProgram,  // the window program, run by a helper program: the programs' folder
};

/// Where `file` may be, in the order to try: beside the running program, then its installed
/// place seen from the running program's installed folder.
QStringList ProgramFilePaths(ProgramFile file);

}  // namespace vantiro::qt
