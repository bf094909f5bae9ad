#include "app/startup/converter_app.h"

#include <QApplication>
#include <cstdio>
#include <string>

#include "app/accessibility/accessibility.h"
#include "app/startup/command_line.h"
#include "app/startup/display_check.h"
#include "app/startup/single_instance_guard.h"
#include "app/startup/termination_watcher.h"
#include "app/widgets/appearance.h"
#include "app/window/converter_dlg.h"
#include "persistence/state_files.h"

namespace vantiro::qt {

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
  QObject::connect(&guard, &SingleInstanceGuard::ratesChanged, &window,
                   &CConverterDlg::takeUpRatesFromDisk);
  // The lock stays until the state is saved; later starts wait for it.
  QObject::connect(&window, &CConverterDlg::stateSaved, &guard,
                   &SingleInstanceGuard::stopAnswering);
  QObject::connect(&watcher, &TerminationWatcher::terminationRequested, &window,
                   &CConverterDlg::requestClose);
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                   &CConverterDlg::requestClose);
}

int CConverterApp::Run(int argc, char** argv) {
  const CommandLine command_line = ReadCommandLine(argc, argv);
  if (command_line.exit_status) return *command_line.exit_status;
  DisplayCheck display(argc, argv);
  if (display.problem()) {
    std::fprintf(stderr, "%s\n", display.problem()->c_str());
    return 1;
  }
  // Qt's X11 start-up takes the launch's startup id out of the environment; a later start
  // hands it over to the running copy.
  const QByteArray startup_id = qgetenv("DESKTOP_STARTUP_ID");
  IgnoreDesktopSettings();
  QApplication app(argc, argv);
  display.Close();  // Qt has a connection of its own now
  PrepareApplication(app);

  const std::optional<std::filesystem::path> folder = UserStateFolder();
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

  CConverterDlg window{StateFiles(folder), command_line.rates_source};
  ConnectRequests(app, guard, watcher, window);
  window.Run();
  return window.saved() ? 0 : 1;
}

}  // namespace vantiro::qt
