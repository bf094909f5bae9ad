#include "app/startup/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace vantiro::qt {
namespace {

/// The environment variable `name`, nothing when it is not set.
std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

/// The value after the option `name` ("-platform" or "--platform"), nothing without it. Qt reads
/// its own options this way before the program sees its arguments.
std::optional<std::string> QtOption(int argc, const char* const* argv, std::string_view name) {
  for (int i = 1; i + 1 < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.starts_with("--")) arg.remove_prefix(1);
    if (arg == name) return std::string(argv[i + 1]);
  }
  return std::nullopt;
}

/// The platforms Qt tries, in order, each without its options ("xcb", "wayland-egl", ...).
std::vector<std::string> PlatformsTried(int argc, const char* const* argv) {
  std::optional<std::string> chosen = QtOption(argc, argv, "-platform");
  if (!chosen || chosen->empty()) chosen = Environment("QT_QPA_PLATFORM");
  std::vector<std::string> platforms;
  if (chosen && !chosen->empty()) {
    std::string_view rest = *chosen;
    while (!rest.empty()) {
      const std::string_view entry = rest.substr(0, rest.find(';'));
      rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
      const std::string_view name = entry.substr(0, entry.find(':'));
      if (!name.empty()) platforms.emplace_back(name);
    }
    return platforms;
  }
  // Qt's own choice: Wayland first where the environment points to a Wayland display.
  if (Environment("WAYLAND_DISPLAY") || Environment("XDG_SESSION_TYPE") == "wayland") {
    platforms.emplace_back("wayland");
  }
  platforms.emplace_back("xcb");
  return platforms;
}

/// A connection to the X display as libxcb opens it; null when the display cannot be opened
/// or refuses the connection.
xcb_connection_t* OpenX(const std::optional<std::string>& display) {
  if (!display || display->empty()) return nullptr;
  xcb_connection_t* connection = xcb_connect(display->c_str(), nullptr);
  if (xcb_connection_has_error(connection) == 0) return connection;
  xcb_disconnect(connection);
  return nullptr;
}

/// The socket of the Wayland display `name`, as libwayland finds it; empty when there is none
/// (a relative name without XDG_RUNTIME_DIR).
std::string WaylandSocket(const std::string& name) {
  if (name.starts_with('/')) return name;
  const std::optional<std::string> runtime = Environment("XDG_RUNTIME_DIR");
  if (!runtime || runtime->empty()) return {};
  return *runtime + "/" + name;
}

/// Whether a compositor accepts a connection on `path`.
bool CanConnect(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

}  // namespace

DisplayCheck::DisplayCheck(int argc, const char* const* argv) {
  std::vector<std::string> unreachable;
  for (const std::string& platform : PlatformsTried(argc, argv)) {
    if (platform.starts_with("xcb")) {
      std::optional<std::string> display = QtOption(argc, argv, "-display");
      if (!display) display = Environment("DISPLAY");
      x_connection_ = OpenX(display);
      if (x_connection_ != nullptr) return;
      if (display && !display->empty()) unreachable.push_back("X display \"" + *display + "\"");
    } else if (platform.starts_with("wayland")) {
      // A socket handed over by the compositor is already connected.
      if (Environment("WAYLAND_SOCKET")) return;
      const std::string name = Environment("WAYLAND_DISPLAY").value_or("wayland-0");
      const std::string path = WaylandSocket(name);
      if (CanConnect(path)) return;
      unreachable.push_back("Wayland display \"" + name + "\"" +
                            (path.empty()   ? " (XDG_RUNTIME_DIR is not set)"
                             : path != name ? " (" + path + ")"
                                            : ""));
    } else {
      return;  // a platform that needs no display server, or one Qt checks itself
    }
  }
  if (unreachable.empty()) {
    problem_ = kNoDisplayMessage;
    return;
  }
  std::string line = "cannot open the " + unreachable.front();
  for (std::size_t i = 1; i < unreachable.size(); ++i) line += " nor the " + unreachable[i];
  problem_ = line;
}

DisplayCheck::~DisplayCheck() { Close(); }

void DisplayCheck::Close() {
  if (x_connection_ != nullptr) xcb_disconnect(x_connection_);
  x_connection_ = nullptr;
}

}  // namespace vantiro::qt
