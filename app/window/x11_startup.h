// The end of a desktop launch on X11 that a running copy takes over: the launcher shows a
// busy cursor until the program it started sends the startup-notification "remove" message
// with the launch's id (DESKTOP_STARTUP_ID). A later start hands its id to the running copy,
// which sends that message for it and names the launch on its window (_NET_STARTUP_ID), so
// that the window manager lets the window come forward for it.
#pragma once

#include <QByteArray>

class QWidget;

namespace vantiro::qt {

/// Does both for `window` on X11; does nothing on any other platform.
void CompleteX11Startup(QWidget& window, const QByteArray& startup_id);

}  // namespace vantiro::qt
