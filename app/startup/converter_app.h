// The application's start routine: one running copy, the converter window run modally,
// the state saved when it ends.
#pragma once

#include <QString>

class QApplication;

namespace vantiro::qt {

class CConverterDlg;
class SingleInstanceGuard;
class TerminationWatcher;

/// Names the application and applies its fixed look; run once the QApplication exists.
void PrepareApplication(QApplication& app);

/// Makes a second start, SIGTERM, SIGINT, SIGHUP and the desktop's log-out reach the window.
void ConnectRequests(QApplication& app, const SingleInstanceGuard& guard,
                     const TerminationWatcher& watcher, CConverterDlg& window);

class CConverterApp {
 public:
  /// Runs the whole program and returns its exit status.
  static int Run(int argc, char** argv);
};

}  // namespace vantiro::qt
