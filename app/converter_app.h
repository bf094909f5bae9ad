// The application's start routine: one running copy, the converter window run modally,
// the state saved when it ends.
#pragma once

#include <QString>
#include <filesystem>
#include <optional>

class QApplication;

namespace vantiro::qt {

/// The line printed when there is no display to show the window on.
inline constexpr const char* kNoDisplayMessage =
    "vantiro: no display found (set DISPLAY or WAYLAND_DISPLAY)";

/// Whether a display (or an explicitly chosen Qt platform) is available, read from the
/// environment before any Qt object exists.
bool HasDisplay();

/// The folder of the state files, "<XDG data home>/vantiro" (vantiro::UserStateFolder).
std::optional<std::filesystem::path> StateFolder();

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
