// What the program's own requests to an X server through libxcb share: freeing a reply, and
// the atom of a name.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vantiro::qt {

/// Frees a reply of libxcb (held in a std::unique_ptr).
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

/// The atom named `name` on the server, XCB_ATOM_NONE when it gives none.
inline xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace vantiro::qt
