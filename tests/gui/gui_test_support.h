// Helpers shared by the window and program tests.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

namespace vantiro::qt::test {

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

}  // namespace vantiro::qt::test
