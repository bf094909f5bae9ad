// The standard streams of a program that others start: a message written to them never
// ends the program, and a stream that was closed never lends its number to another file.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "core/failure.h"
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

/// What `result` holds, or nothing once its failure's words were written with
/// WriteProgramMessage: for a program's edge, which tells the user what a library returned.
template <typename T>
std::optional<T> ValueOrSaid(std::variant<T, Failure> result) {
  if (const Failure* failure = std::get_if<Failure>(&result)) {
    WriteProgramMessage(failure->words);
    return std::nullopt;
  }
  return std::get<T>(std::move(result));
}

}  // namespace vantiro
