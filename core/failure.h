// Why something did not happen, as every toolkit-free layer reports it: the programs' main
// functions and the window word it for the user, and only they write it out.
#pragma once

#include <string>

namespace vantiro {

struct Failure {
  enum class Code {
    /// `words` say what went wrong ("the server answered HTTP 404"), for a line that says
    /// first what did not happen.
    kFailed,
    /// `words` are the whole line, which says itself that nothing changed.
    kRefused,
    /// What was to be read is not there (no entry of that name): no words.
    kMissing,
    /// A file that is there could not be read whole: what it holds may still be recovered,
    /// so it is kept as it is; `words` say what went wrong.
    kBroken,
  };
  std::string words;
  Code code = Code::kFailed;
  /// The system's error number where the reason is one of the system's (ENOSPC), else 0.
  int error = 0;
};

}  // namespace vantiro
