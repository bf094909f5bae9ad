// Prints the first startup-notification message ("remove: ID=...") that any client sends
// on the display in DISPLAY, as the launchers of X11 desktops receive it: client messages of
// type _NET_STARTUP_INFO_BEGIN and _NET_STARTUP_INFO sent to the root window, 20 bytes each,
// the last ending in a zero. Prints "ready" once it listens; ends with status 1 when no
// message has come within 20 seconds.
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

}  // namespace

int main() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0) return 2;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
  const xcb_atom_t begin = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
  const xcb_atom_t more = Atom(connection, "_NET_STARTUP_INFO");
  xcb_flush(connection);
  std::printf("ready\n");
  std::fflush(stdout);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::string message;
  bool started = false;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{xcb_get_file_descriptor(connection), POLLIN, 0};
    ::poll(&ready, 1, 100);
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
      if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) continue;
      const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
      if (client->format != 8 || (client->type != begin && client->type != more)) continue;
      if (client->type == begin) {
        message.clear();
        started = true;
      }
      if (!started) continue;
      const char* data = reinterpret_cast<const char*>(client->data.data8);
      const std::size_t length = strnlen(data, 20);
      message.append(data, length);
      if (length < 20) {
        std::printf("%s\n", message.c_str());
        std::fflush(stdout);
        xcb_disconnect(connection);
        return 0;
      }
    }
    if (xcb_connection_has_error(connection) != 0) break;
  }
  xcb_disconnect(connection);
  return 1;
}
