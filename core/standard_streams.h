// The standard streams of a program that others start: a message written to them never
// ends the program, and a stream that was closed never lends its number to another file.
#pragma once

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

}  // namespace vantiro
