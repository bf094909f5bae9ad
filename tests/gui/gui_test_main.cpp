// Runs the window tests and the program tests in one QApplication with the program's look.
// A first argument "window", "program", "tap", "accessibility" or "keyboard" runs only that
// group; the remaining arguments go to QtTest as usual (test function names, -v2, ...).
#include <QApplication>
#include <cstring>

#include "app/accessibility.h"
#include "app/appearance.h"

int RunWindowTests(int argc, char** argv);
int RunProgramTests(int argc, char** argv);
int RunTapTests(int argc, char** argv);
int RunAccessibilityTests(int argc, char** argv);
int RunKeyboardTests(int argc, char** argv);

int main(int argc, char** argv) {
  vantiro::qt::IgnoreDesktopSettings();
  QApplication app(argc, argv);
  vantiro::qt::ApplyAppearance(app);
  vantiro::qt::InstallAccessibility();
  if (argc > 1 && std::strcmp(argv[1], "window") == 0) {
    argv[1] = argv[0];
    return RunWindowTests(argc - 1, argv + 1);
  }
  if (argc > 1 && std::strcmp(argv[1], "program") == 0) {
    argv[1] = argv[0];
    return RunProgramTests(argc - 1, argv + 1);
  }
  if (argc > 1 && std::strcmp(argv[1], "tap") == 0) {
    argv[1] = argv[0];
    return RunTapTests(argc - 1, argv + 1);
  }
  if (argc > 1 && std::strcmp(argv[1], "accessibility") == 0) {
    argv[1] = argv[0];
    return RunAccessibilityTests(argc - 1, argv + 1);
  }
  if (argc > 1 && std::strcmp(argv[1], "keyboard") == 0) {
    argv[1] = argv[0];
    return RunKeyboardTests(argc - 1, argv + 1);
  }
  int status = RunWindowTests(argc, argv);
  status |= RunProgramTests(argc, argv);
  status |= RunTapTests(argc, argv);
  status |= RunAccessibilityTests(argc, argv);
  status |= RunKeyboardTests(argc, argv);
  return status;
}
