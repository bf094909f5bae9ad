#include "app/startup/display_check.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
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

/// How long a display server may take to answer a new client.
constexpr std::chrono::milliseconds kDisplayWait{5000};

/// One connection to an X display being made on a thread of its own.
struct XAttempt {
  std::string display;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  bool given_up = false;
  xcb_connection_t* connection = nullptr;
};

/// A connection to the X display as libxcb opens it; null when the display cannot be opened,
/// refuses the connection or does not answer within kDisplayWait. libxcb waits for the
/// server's answer without a limit, so the connection is made on a thread of its own; one
/// that does not answer in time is left to that thread, which closes it should the answer
/// come, and otherwise ends with the program.
xcb_connection_t* OpenX(const std::optional<std::string>& display) {
  if (!display || display->empty()) return nullptr;
  auto attempt = std::make_shared<XAttempt>();
  attempt->display = *display;
  std::thread([attempt] {
    xcb_connection_t* connection = xcb_connect(attempt->display.c_str(), nullptr);
    const std::lock_guard lock(attempt->mutex);
    if (attempt->given_up) {
      xcb_disconnect(connection);
      return;
    }
    attempt->connection = connection;
    attempt->done = true;
    attempt->ended.notify_one();
  }).detach();
  std::unique_lock lock(attempt->mutex);
  if (!attempt->ended.wait_for(lock, kDisplayWait, [&] { return attempt->done; })) {
    attempt->given_up = true;
    return nullptr;
  }
  if (xcb_connection_has_error(attempt->connection) == 0) return attempt->connection;
  xcb_disconnect(attempt->connection);
  return nullptr;
}

/// Waits for `events` on `fd` until `deadline`; false when they did not come.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{fd, events, 0};
    const int got = poll(&ready, 1, static_cast<int>(left.count()));
    if (got > 0) return (ready.revents & events) != 0;
    if (got < 0 && errno != EINTR) return false;
  }
}

/// The socket of the Wayland display `name`, as libwayland finds it; empty when there is none
/// (a relative name without XDG_RUNTIME_DIR).
std::string WaylandSocket(const std::string& name) {
  if (name.starts_with('/')) return name;
  const std::optional<std::string> runtime = Environment("XDG_RUNTIME_DIR");
  if (!runtime || runtime->empty()) return {};
  return *runtime + "/" + name;
}

/// Whether a compositor on `path` accepts a connection and answers a first request (the
/// display's "sync", which every compositor answers at once) within kDisplayWait, as a
/// compositor answers it.
bool CompositorAnswers(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + kDisplayWait;
  bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (!connected && (errno == EAGAIN || errno == EINPROGRESS) && WaitFor(fd, POLLOUT, deadline)) {
    int error = 0;
    socklen_t size = sizeof error;
    connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
  }
  // wl_display (object 1) request 0, "sync", of 12 bytes, making callback object 2.
  constexpr std::uint32_t kDisplayObject = 1;
  constexpr std::uint32_t kSyncRequest = 0;
  constexpr std::uint32_t kSize = 12;
  constexpr std::uint32_t kCallbackObject = 2;
  const std::uint32_t sync[] = {kDisplayObject, kSize << 16 | kSyncRequest, kCallbackObject};
  bool sent = connected && send(fd, sync, sizeof sync, MSG_NOSIGNAL) == sizeof sync;
  // The answer is the callback's "done" (event 0 of object 2, 12 bytes, with a serial), the
  // first thing a compositor sends; anything else is no compositor, whatever it sends.
  std::uint32_t reply[3] = {};
  std::size_t got = 0;
  while (sent && got < sizeof reply && WaitFor(fd, POLLIN, deadline)) {
    const ssize_t n =
        recv(fd, reinterpret_cast<char*>(reply) + got, sizeof reply - got, MSG_DONTWAIT);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      break;
    }
  }
  close(fd);
  constexpr std::uint32_t kDoneEvent = 0;
  return got == sizeof reply && reply[0] == kCallbackObject &&
         reply[1] == (kSize << 16 | kDoneEvent);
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
      if (CompositorAnswers(path)) return;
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
