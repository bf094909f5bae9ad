#include "app/window/x11_startup.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstring>
#include <memory>

#include "app/window/xcb_requests.h"

namespace vantiro::qt {
namespace {

/// A value of a startup-notification message: blanks, quotes and backslashes escaped.
QByteArray Escaped(const QByteArray& value) {
  QByteArray escaped;
  for (const char c : value) {
    if (c == ' ' || c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

/// Sends `message` with its terminating zero to every client that watches the root window,
/// 20 bytes a client message: the first of type _NET_STARTUP_INFO_BEGIN, the others
/// _NET_STARTUP_INFO.
void SendStartupMessage(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                        const QByteArray& message) {
  const xcb_atom_t begin = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
  const xcb_atom_t more = Atom(connection, "_NET_STARTUP_INFO");
  const qsizetype length = message.size() + 1;
  for (qsizetype sent = 0; sent < length; sent += 20) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = window;
    event.type = sent == 0 ? begin : more;
    const qsizetype part = std::min<qsizetype>(length - sent, 20);
    // constData() ends in a zero, which the last part takes along.
    std::memcpy(event.data.data8, message.constData() + sent, static_cast<std::size_t>(part));
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                   reinterpret_cast<const char*>(&event));
  }
}

}  // namespace

void CompleteX11Startup(QWidget& window, const QByteArray& startup_id) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr || startup_id.isEmpty()) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const std::unique_ptr<xcb_get_geometry_reply_t, FreeReply> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
  if (!geometry) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, Atom(connection, "_NET_STARTUP_ID"),
                      Atom(connection, "UTF8_STRING"), 8, static_cast<uint32_t>(startup_id.size()),
                      startup_id.constData());
  SendStartupMessage(connection, geometry->root, id, "remove: ID=" + Escaped(startup_id));
  xcb_flush(connection);
}

}  // namespace vantiro::qt
