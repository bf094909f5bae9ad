// The standard streams of a program that others start: a message written to them never
// ends the program, and a stream that was closed never lends its number to another file.
#pragma once

#include <string_view>

#include "core/message_log.h"

namespace vantiro {

/// Which of the three standard descriptors were closed when the program started.
struct ClosedStreams {
  bool input = false;
  bool output = false;
  bool error = false;
};

/// Ignores SIGPIPE (a write to a pipe whose reader has gone then fails instead of ending
/// the program) and opens each closed standard descriptor on /dev/null, so that no file the
/// program opens later is written to as its output. Run once, first thing in main.
ClosedStreams ProtectStandardStreams();

/// Writes `message` on standard error as the program's lines to the user are written: after
/// the program's name and a colon ("vantiro: no display found ..."), ending in a newline.
void WriteProgramMessage(std::string_view message);

/// The log that the programs' edges give the logic: each line written with
/// WriteProgramMessage.
class StandardErrorLog : public MessageLog {
 public:
  void Write(std::string_view line) override { WriteProgramMessage(line); }
};

}  // namespace vantiro
