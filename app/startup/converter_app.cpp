#include "app/startup/converter_app.h"

#include <dirent.h>
#include <unistd.h>

#include <QApplication>
#include <QThreadPool>
#include <fstream>
#include <string>

#include "app/accessibility/accessibility.h"
#include "app/startup/command_line.h"
#include "app/startup/display_check.h"
#include "app/startup/single_instance_guard.h"
#include "app/startup/termination_watcher.h"
#include "app/widgets/appearance.h"
#include "app/window/converter_dlg.h"
#include "core/standard_streams.h"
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
  QObject::connect(&guard, &SingleInstanceGuard::activationRequested, &window,
                   [&window](const QString&, const QString&, const QString& conversion) {
                     if (!conversion.isEmpty()) window.showConversion(conversion);
                   });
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

namespace {

/// Whether a thread of Qt's thread pool ("Thread (pooled)") is still in this process.
bool PoolThreadsLeft() {
  DIR* tasks = ::opendir("/proc/self/task");
  if (tasks == nullptr) return false;
  bool left = false;
  while (const dirent* task = ::readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
    std::string name;
    std::getline(comm, name);
    left = left || name == "Thread (pooled)";
  }
  ::closedir(tasks);
  return left;
}

}  // namespace

void EndPaintingThreads() {
  QThreadPool::globalInstance()->waitForDone();
  // Qt lets go of a thread's record as the thread itself ends, a moment after the wait.
  constexpr int kMostTries = 1000;
  for (int tried = 0; tried < kMostTries && PoolThreadsLeft(); ++tried) ::usleep(1000);
}

CConverterApp::CConverterApp(int argc, char** argv) : argc_(argc), argv_(argv) {}

// The window goes before the watcher, the guard and the application, as it was made after them.
CConverterApp::~CConverterApp() = default;

int CConverterApp::Run(int argc, char** argv) {
  CConverterApp program(argc, argv);
  if (const std::optional<int> status = program.ReadOptions()) return *status;
  if (const std::optional<int> status = program.OpenDisplay()) return *status;
  if (const std::optional<int> status = program.ClaimOnlyCopy()) return *status;
  program.CreateWindow();
  return program.RunWindow();
}

std::optional<int> CConverterApp::ReadOptions() {
  command_line_ = ReadCommandLine(argc_, argv_);
  return command_line_.exit_status;
}

std::optional<int> CConverterApp::OpenDisplay() {
  DisplayCheck display(argc_, argv_);
  if (display.problem()) {
    WriteProgramMessage(*display.problem());
    return 1;
  }
  // Qt's X11 start-up takes the launch's startup id out of the environment; a later start
  // hands it over to the running copy.
  startup_id_ = qgetenv("DESKTOP_STARTUP_ID");
  IgnoreDesktopSettings();
  application_ = std::make_unique<QApplication>(argc_, argv_);
  display.Close();  // Qt has a connection of its own now
  PrepareApplication(*application_);
  return std::nullopt;
}

std::optional<int> CConverterApp::ClaimOnlyCopy() {
  folder_ = ValueOrSaid(UserStateFolder());
  guard_ = std::make_unique<SingleInstanceGuard>(QCoreApplication::applicationFilePath(), folder_);
  // Until the claim is decided a signal ends this start at once, as it has nothing to save.
  switch (guard_->Claim(startup_id_, command_line_.conversion)) {
    case SingleInstanceGuard::Claimed::kOnlyCopy:
      break;
    case SingleInstanceGuard::Claimed::kRaisedRunningCopy:
      return 0;  // the running copy comes to the front instead
    case SingleInstanceGuard::Claimed::kRunningCopyNotAnswering:
      return 1;
  }
  // Watched from here on, so that a close request during the start is not lost: it is
  // taken up as soon as the window runs.
  watcher_ = std::make_unique<TerminationWatcher>();
  return std::nullopt;
}

CConverterDlg& CConverterApp::CreateWindow() {
  window_ = std::make_unique<CConverterDlg>(StateFiles(folder_), command_line_.rates_source);
  if (command_line_.conversion) window_->ShowAtStart(*command_line_.conversion);
  ConnectRequests(*application_, *guard_, *watcher_, *window_);
  return *window_;
}

int CConverterApp::RunWindow() {
  window_->Run();
  EndPaintingThreads();
  return window_->saved() ? 0 : 1;
}

}  // namespace vantiro::qt
