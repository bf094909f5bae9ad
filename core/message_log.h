// The lines that tell the user what did not happen ("/home/a/.local/share/vantiro/VTdat not
// saved (a folder)"). The code below the programs' edges only words them and returns them;
// the logic hands them to the MessageLog it was given, and each program's edge gives it the
// one that writes them where its user reads them (StandardErrorLog).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantiro {

class MessageLog {
 public:
  virtual ~MessageLog() = default;
  /// Tells the user one line, given without the program's name and without a line end.
  virtual void Write(std::string_view line) = 0;
};

/// A log that keeps its lines, for the tests.
class KeptMessageLog : public MessageLog {
 public:
  void Write(std::string_view line) override { lines_.emplace_back(line); }
  /// The lines written since the previous call.
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace vantiro
