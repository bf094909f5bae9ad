#include "app/converter_app.h"

#include <QApplication>
#include <QDir>
#include <QFileDevice>
#include <QStandardPaths>
#include <cstdio>
#include <string>

#include "app/accessibility.h"
#include "app/appearance.h"
#include "app/command_line.h"
#include "app/converter_dlg.h"
#include "app/display_check.h"
#include "app/single_instance_guard.h"
#include "app/termination_watcher.h"

namespace vantiro::qt {

std::optional<std::filesystem::path> StateFolder() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) return std::nullopt;
  const QString folder = QDir(base).filePath(QStringLiteral("vantiro"));
  if (!QDir(folder).exists()) {
    if (!QDir().mkpath(base)) return std::nullopt;
    if (!QDir().mkdir(folder,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
      return std::nullopt;
    }
  }
  return std::filesystem::path(QDir(folder).absolutePath().toStdString());
}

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
  IgnoreDesktopSettings();
  QApplication app(argc, argv);
  display.Close();  // Qt has a connection of its own now
  PrepareApplication(app);

  // Watched from here on, so that a close request during the start is not lost: it is
  // taken up as soon as the window runs.
  TerminationWatcher watcher;
  const std::optional<std::filesystem::path> folder = StateFolder();
  SingleInstanceGuard guard(QCoreApplication::applicationFilePath(), folder);
  if (!guard.Claim()) return 0;  // the running copy comes to the front instead

  CConverterDlg window{StateFiles(folder)};
  window.SetRatesSource(command_line.rates_source);
  ConnectRequests(app, guard, watcher, window);
  window.Run();
  return 0;
}

}  // namespace vantiro::qt
