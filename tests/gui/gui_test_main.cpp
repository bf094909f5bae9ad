// Runs every group of window tests in one QApplication with the program's look. A first
// argument naming a group ("window", "fit", "program", "scale", "sound", "tap",
// "accessibility", "keyboard", "rates") runs only that group; the remaining arguments go to QtTest
// as usual (test function names, -v2, ...).
#include <QApplication>
#include <cstring>

#include "app/accessibility/accessibility.h"
#include "app/startup/converter_app.h"
#include "app/widgets/appearance.h"

int RunWindowTests(int argc, char** argv);
int RunFitTests(int argc, char** argv);
int RunProgramTests(int argc, char** argv);
int RunScaleTests(int argc, char** argv);
int RunSoundTests(int argc, char** argv);
int RunTapTests(int argc, char** argv);
int RunAccessibilityTests(int argc, char** argv);
int RunKeyboardTests(int argc, char** argv);
int RunRatesWindowTests(int argc, char** argv);

namespace {

struct TestGroup {
  const char* name;
  int (*run)(int argc, char** argv);
};

constexpr TestGroup kGroups[] = {
    {"window", RunWindowTests},
    {"fit", RunFitTests},
    {"program", RunProgramTests},
    {"scale", RunScaleTests},
    {"sound", RunSoundTests},
    {"tap", RunTapTests},
    {"accessibility", RunAccessibilityTests},
    {"keyboard", RunKeyboardTests},
    {"rates", RunRatesWindowTests},
};

}  // namespace

int main(int argc, char** argv) {
  vantiro::qt::IgnoreDesktopSettings();
  QApplication app(argc, argv);
  vantiro::qt::ApplyAppearance(app);
  vantiro::qt::InstallAccessibility();
  int status = 0;
  const TestGroup* chosen = nullptr;
  if (argc > 1) {
    for (const TestGroup& group : kGroups) {
      if (std::strcmp(argv[1], group.name) == 0) chosen = &group;
    }
  }
  if (chosen != nullptr) {
    argv[1] = argv[0];
    status = chosen->run(argc - 1, argv + 1);
  } else {
    for (const TestGroup& group : kGroups) status |= group.run(argc, argv);
  }
  // As the program does once its window has ended.
  vantiro::qt::EndPaintingThreads();
  return status;
}
