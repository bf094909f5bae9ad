/*
 * Carries SIGTERM out of the signal handler into Qt's event loop: the handler writes a byte to one
 * socket, the notifier wakes on the other, and the slot emits the signal. The descriptors are
 * file-level because a handler receives no object, so only one watcher may exist at a time.
 */
#include "app/termination_watcher.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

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
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signal_fds) != 0) return;
  notifier_ = new QSocketNotifier(g_signal_fds[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationWatcher::onSignalByte);
  struct sigaction action {};
  action.sa_handler = OnTerminateSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // Comes last, so the handler cannot run before both descriptors are valid.
  installed_ = ::sigaction(SIGTERM, &action, nullptr) == 0;
}

TerminationWatcher::~TerminationWatcher() {
  // The handler must go before the descriptors it writes to are closed.
  if (installed_) std::signal(SIGTERM, SIG_DFL);
  delete notifier_;
  for (int& fd : g_signal_fds) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void TerminationWatcher::onSignalByte() {
  char byte = 0;
  // Takes the byte out; left unread, it would make the notifier fire again at once.
  const ssize_t got = ::read(g_signal_fds[1], &byte, 1);
  static_cast<void>(got);
  emit terminationRequested();
}

}  // namespace vantiro::qt
