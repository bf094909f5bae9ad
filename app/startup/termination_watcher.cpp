#include "app/startup/termination_watcher.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace vantiro::qt {
namespace {

// [0] is written by the handler, [1] is read by the notifier.
int g_signal_fds[2] = {-1, -1};

extern "C" void OnTerminateSignal(int) {
  const char byte = 1;
  const ssize_t written = ::write(g_signal_fds[0], &byte, 1);
  static_cast<void>(written);
}

}  // namespace

TerminationWatcher::TerminationWatcher(QObject* parent) : QObject(parent) {
  // Non-blocking, so the handler never waits: a byte that does not fit joins the requests
  // already waiting, which all mean the same.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_signal_fds) != 0) {
    return;
  }
  notifier_ = new QSocketNotifier(g_signal_fds[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationWatcher::onSignalByte);
  struct sigaction action {};
  action.sa_handler = OnTerminateSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (Handled& signal : handled_) {
    if (::sigaction(signal.number, nullptr, &signal.previous) != 0) continue;
    // A program started with SIGINT or SIGHUP ignored (in the background, or by nohup) is
    // meant to outlive the terminal's Ctrl+C and hang-up; SIGTERM always asks it to close.
    if (signal.number != SIGTERM && signal.previous.sa_handler == SIG_IGN) continue;
    signal.installed = ::sigaction(signal.number, &action, nullptr) == 0;
  }
}

TerminationWatcher::~TerminationWatcher() {
  for (Handled& signal : handled_) {
    if (signal.installed) ::sigaction(signal.number, &signal.previous, nullptr);
  }
  delete notifier_;
  for (int& fd : g_signal_fds) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void TerminationWatcher::onSignalByte() {
  char bytes[64];
  const ssize_t got = ::read(g_signal_fds[1], bytes, sizeof bytes);
  static_cast<void>(got);
  emit terminationRequested();
}

}  // namespace vantiro::qt
