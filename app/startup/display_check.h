// Whether the window can reach a display, checked before Qt is asked to open one: Qt ends a
// program that it cannot connect with an abort (and a core dump); the program says which display
// it could not reach instead, on one line, and ends with status 1.
#pragma once

#include <optional>
#include <string>

struct xcb_connection_t;

namespace vantiro::qt {

/// What the program says (after its name) when no display is named at all.
inline constexpr const char* kNoDisplayMessage =
    "no display found (set DISPLAY or WAYLAND_DISPLAY)";

/// Tries, when made, the platforms Qt is going to try, in Qt's order: those of a `-platform`
/// argument or QT_QPA_PLATFORM ("xcb", "wayland", a list separated by ';'), or else Wayland
/// (where WAYLAND_DISPLAY is set or the session is a Wayland session) and then X11. X11 is
/// reached as Qt reaches it, through libxcb (DISPLAY, or a `-display` argument), so that a
/// server that refuses the connection counts as unreachable; a Wayland display is its socket
/// (WAYLAND_DISPLAY, "wayland-0" by default, in XDG_RUNTIME_DIR unless it is a path), which
/// must answer a first request. A display that does not answer within five seconds counts as
/// unreachable too. Any other platform (offscreen, vnc, ...) is left to Qt.
///
/// An X connection that succeeded is kept until Close(), which is to be called once Qt has
/// connected: an X server whose last client leaves resets itself, which would make Qt wait for
/// the reset and lose what other programs had set on the server.
class DisplayCheck {
 public:
  DisplayCheck(int argc, const char* const* argv);
  ~DisplayCheck();
  DisplayCheck(const DisplayCheck&) = delete;
  DisplayCheck& operator=(const DisplayCheck&) = delete;

  /// Nothing when a display can be reached, else what the program says (after its name,
  /// without a newline) to name the display that could not be reached.
  const std::optional<std::string>& problem() const { return problem_; }
  /// Closes the connection the check made to an X display, if it has one.
  void Close();

 private:
  std::optional<std::string> problem_;
  xcb_connection_t* x_connection_ = nullptr;
};

}  // namespace vantiro::qt
