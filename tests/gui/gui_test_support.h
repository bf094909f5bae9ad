// Helpers shared by the window and program tests.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

#include "app/window/converter_dlg.h"

class QMenu;
class QWidget;

namespace vantiro::qt::test {

/// A converter window on the state folder of the current XDG_DATA_HOME, started, shown and
/// active; nullptr when it does not become active.
std::unique_ptr<CConverterDlg> OpenWindow(std::optional<QString> rates_source = std::nullopt);

/// A test class whose every test runs on a window of its own: a new empty data folder
/// (XDG_DATA_HOME), an empty clipboard, and the converter window on them, started, shown and
/// active.
class FreshWindowTest : public QObject {
  Q_OBJECT

 protected slots:
  void init();
  void cleanup();

 protected:
  std::unique_ptr<QTemporaryDir> data_home_;
  std::unique_ptr<CConverterDlg> window_;
};

/// What RunWithin returns for a window that did not end in time.
inline constexpr int kRunTimedOut = -1;

/// Runs `window` modally (CConverterDlg::Run) and returns its result; when it has not ended
/// within `limit_ms`, ends it from outside (closing any menu or box open over it, also one it
/// opens as it ends) and returns kRunTimedOut, so that the test fails by itself instead of
/// holding up every test after it.
int RunWithin(CConverterDlg& window, int limit_ms = 20000);

/// The rectangle of the key with this number, as (x, y, w, h).
QRect KeyRect(int key);
QPoint KeyCentre(int key);

/// A stylus tap: press and release at the same point of `widget`.
void Tap(QWidget* widget, QPoint point);

/// Calls `act` with the modal box that the next action opens (nullptr when none is open
/// once the event loop runs again); `act` must close it.
void WhenModalShown(std::function<void(QWidget*)> act);

/// Waits until the program started as `pid` has painted its first frame, which it shows by
/// loading its sound module right after; false when it has not within `limit_ms`.
bool WaitForFirstFrame(qint64 pid, int limit_ms);

/// The file's permission bits, e.g. 0700.
int PermissionBits(const QString& path);

/// Runs `open`, then each step with the menu open at the time: a step runs once a menu is up
/// with an active item that the previous step did not see. The last step must close the
/// menus. False when the steps did not all run within a few seconds.
bool DriveMenus(const std::function<void()>& open, const QList<std::function<void(QMenu*)>>& steps);

/// The visible pressed-key pictures of the window, by key number.
QStringList VisibleKeyImages(const CConverterDlg& window);

}  // namespace vantiro::qt::test
