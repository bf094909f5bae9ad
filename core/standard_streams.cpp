/*
 * Settles the process-wide state of the standard streams at startup and prints the program's own
 * messages. ProtectStandardStreams has to run before the program opens any other file, since it
 * relies on the closed descriptors among 0, 1 and 2 still being free. WriteProgramMessage can then
 * write to standard error without a broken pipe ending the process.
 */
#include "core/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace vantiro {
namespace {

// F_GETFD reads the descriptor's flags and changes nothing, so the probe has no side effect; it
// fails with EBADF when no open file has that number.
bool IsClosed(int fd) { return ::fcntl(fd, F_GETFD) < 0; }

}  // namespace

ClosedStreams ProtectStandardStreams() {
  std::signal(SIGPIPE, SIG_IGN);
  // All three probes come before the first open(), because the opens below fill the very gaps that
  // are being recorded. The result keeps telling that a stream was closed at startup, even once
  // its number leads to /dev/null.
  const ClosedStreams closed{IsClosed(STDIN_FILENO), IsClosed(STDOUT_FILENO),
                             IsClosed(STDERR_FILENO)};
  // open() takes the lowest free number: the closed descriptors are filled in order.
  for (const bool was_closed : {closed.input, closed.output, closed.error}) {
    // With output and error closed, the first open() gets 1 and the second gets 2. O_RDWR lets the
    // same call serve all three streams: reads give end of file, writes are discarded. The
    // descriptors stay open on purpose, as closing them would free the numbers again. A failed
    // open() ends the filling, and the program goes on with the remaining numbers free.
    if (was_closed && ::open("/dev/null", O_RDWR) < 0) break;
  }
  return closed;
}

void WriteProgramMessage(std::string_view message) {
  // A string_view need not end in a null character, so the length is passed as the precision of
  // %.*s; fprintf would otherwise read past the end of the message. A null character inside the
  // message ends the printed text early.
  std::fprintf(stderr, "%s: %.*s\n", program_invocation_short_name,
               static_cast<int>(message.size()), message.data());
}

}  // namespace vantiro
