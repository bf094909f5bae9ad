// Whether the window can reach a display, checked before Qt is asked to open one: Qt ends a
// program that it cannot connect with an abort (and a core dump); the program says which display
// it could not reach instead, on one line, and ends with status 1.
#pragma once

#include <optional>
#include <string>

namespace vantiro::qt {

/// The line printed when no display is named at all.
inline constexpr const char* kNoDisplayMessage =
    "vantiro: no display found (set DISPLAY or WAYLAND_DISPLAY)";

/// Nothing when Qt can open one of the platforms it is going to try, else the line (without a
/// newline) that names the display it could not reach. The platforms are Qt's: those of a
/// `-platform` argument or QT_QPA_PLATFORM ("xcb", "wayland", a list separated by ';'), or else
/// Wayland (where WAYLAND_DISPLAY is set or the session is a Wayland session) and then X11.
/// X11 is reached as Qt reaches it, through libxcb (DISPLAY, or a `-display` argument), so that a
/// server that refuses the connection counts as unreachable; a Wayland display is its socket
/// (WAYLAND_DISPLAY, "wayland-0" by default, in XDG_RUNTIME_DIR unless it is a path). Any other
/// platform (offscreen, vnc, ...) is left to Qt.
std::optional<std::string> DisplayProblem(int argc, const char* const* argv);

}  // namespace vantiro::qt
