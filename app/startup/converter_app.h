// The application's start routine: one running copy, the converter window run modally,
// the state saved when it ends. The start is a sequence of phases, each of which may end the
// program; the start-up benchmark runs the same phases with its measurements between them.
#pragma once

#include <QByteArray>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/startup/command_line.h"

class QApplication;

namespace vantiro::qt {

class CConverterDlg;
class SingleInstanceGuard;
class TerminationWatcher;

/// Names the application and applies its fixed look; run once the QApplication exists.
void PrepareApplication(QApplication& app);

/// Ends the threads Qt's painting started for large pictures (in the global thread pool) and
/// waits until the system has let them go. Run once nothing paints any more: a thread that
/// ends as the program ends still holds Qt's record of it, which the leak check then finds.
void EndPaintingThreads();

/// Makes a second start, SIGTERM, SIGINT, SIGHUP and the desktop's log-out reach the window.
void ConnectRequests(QApplication& app, const SingleInstanceGuard& guard,
                     const TerminationWatcher& watcher, CConverterDlg& window);

class CConverterApp {
 public:
  CConverterApp(int argc, char** argv);
  ~CConverterApp();
  CConverterApp(const CConverterApp&) = delete;
  CConverterApp& operator=(const CConverterApp&) = delete;

  /// Runs the whole program, phase after phase, and returns its exit status.
  static int Run(int argc, char** argv);

  // The phases, in this order. Each that may end the program returns its exit status then.
  /// Reads the command line and answers the options that need no window.
  std::optional<int> ReadOptions();
  /// Checks that a display can be reached (saying which cannot), then opens the application.
  std::optional<int> OpenDisplay();
  /// Becomes the one running copy, or hands the start over to the running one.
  std::optional<int> ClaimOnlyCopy();
  /// Makes the window, which every request (second starts, signals, log-out) then reaches.
  CConverterDlg& CreateWindow();
  /// Shows the window modally until it ends, saving the state; returns the exit status.
  int RunWindow();

 private:
  int argc_;
  char** argv_;
  CommandLine command_line_;
  /// The launch's startup id, which Qt's X11 start-up takes out of the environment.
  QByteArray startup_id_;
  std::unique_ptr<QApplication> application_;
  std::optional<std::filesystem::path> folder_;
  std::unique_ptr<SingleInstanceGuard> guard_;
  std::unique_ptr<TerminationWatcher> watcher_;
  std::unique_ptr<CConverterDlg> window_;
};

}  // namespace vantiro::qt
