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

/// The rectangle of the key with this number, as (x, y, w, h).
QRect KeyRect(int key);
QPoint KeyCentre(int key);

/// A stylus tap: press and release at the same point of `widget`.
void Tap(QWidget* widget, QPoint point);

/// Calls `act` with the modal box that the next action opens (nullptr when none is open
/// once the event loop runs again); `act` must close it.
void WhenModalShown(std::function<void(QWidget*)> act);

/// The file's permission bits, e.g. 0700.
int PermissionBits(const QString& path);

/// Runs `open`, then each step with the menu open at the time: a step runs once a menu is up
/// with an active item that the previous step did not see. The last step must close the
/// menus. False when the steps did not all run within a few seconds.
bool DriveMenus(const std::function<void()>& open, const QList<std::function<void(QMenu*)>>& steps);

/// The visible pressed-key pictures of the window, by key number.
QStringList VisibleKeyImages(const CConverterDlg& window);

}  // namespace vantiro::qt::test
