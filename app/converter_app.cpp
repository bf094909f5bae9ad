#include "app/converter_app.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/accessibility.h"
#include "app/appearance.h"
#include "app/converter_dlg.h"
#include "app/single_instance_guard.h"
#include "app/termination_watcher.h"

namespace vantiro::qt {
namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool HasDisplay() {
  return IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

std::optional<std::filesystem::path> StateFolder() { return UserStateFolder(); }

void PrepareApplication(QApplication& app) {
  QApplication::setApplicationName(QStringLiteral("vantiro"));
  QApplication::setApplicationDisplayName(QStringLiteral("Vantiro"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Vantiro"));
  ApplyAppearance(app);
  InstallAccessibility();
}

void ConnectRequests(QApplication& app, const SingleInstanceGuard& guard,
                     const TerminationWatcher& watcher, CConverterDlg& window) {
  QObject::connect(&guard, &SingleInstanceGuard::activationRequested, &window,
                   &CConverterDlg::bringToFront);
  // The lock stays until the state is saved; later starts wait for it.
  QObject::connect(&window, &CConverterDlg::stateSaved, &guard,
                   &SingleInstanceGuard::stopAnswering);
  QObject::connect(&watcher, &TerminationWatcher::terminationRequested, &window,
                   &CConverterDlg::requestClose);
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                   &CConverterDlg::requestClose);
}

int CConverterApp::Run(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fprintf(stderr, "%s\n", kNoDisplayMessage);
    return 1;
  }
  // Qt's X11 start-up takes the launch's startup id out of the environment; a later start
  // hands it over to the running copy.
  const QByteArray startup_id = qgetenv("DESKTOP_STARTUP_ID");
  IgnoreDesktopSettings();
  QApplication app(argc, argv);
  PrepareApplication(app);

  const std::optional<std::filesystem::path> folder = StateFolder();
  SingleInstanceGuard guard(QCoreApplication::applicationFilePath(), folder);
  // Until the claim is decided a signal ends this start at once, as it has nothing to save.
  switch (guard.Claim(startup_id)) {
    case SingleInstanceGuard::Claimed::kOnlyCopy:
      break;
    case SingleInstanceGuard::Claimed::kRaisedRunningCopy:
      return 0;  // the running copy comes to the front instead
    case SingleInstanceGuard::Claimed::kRunningCopyNotAnswering:
      return 1;
  }
  // Watched from here on, so that a close request during the start is not lost: it is
  // taken up as soon as the window runs.
  TerminationWatcher watcher;

  CConverterDlg window{StateFiles(folder)};
  ConnectRequests(app, guard, watcher, window);
  window.Run();
  return window.saved() ? 0 : 1;
}

}  // namespace vantiro::qt
