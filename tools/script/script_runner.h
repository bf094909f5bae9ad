// Replays a user's actions, one command a line, on the converter's real logic over the
// in-memory screen, and prints what the screen shows.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "window/converter_driver.h"

namespace vantiro {

class ScriptRunner {
 public:
  /// kNotSaved: the script ended with close or cancel, and the state files were not saved.
  enum class Status { kContinue, kEnded, kNotSaved, kError };
  struct Outcome {
    Status status = Status::kContinue;
    std::string error;  // what is wrong with the line, for kError
  };

  /// Starts the converter as the window does; `state_dir` holds the two state files.
  ScriptRunner(std::optional<std::filesystem::path> state_dir, std::ostream& out);

  /// Runs one line of a script.
  Outcome RunLine(std::string_view line);

  const MemoryScreen& screen() const { return converter_.screen(); }

 private:
  Outcome Run(std::string_view command, std::string_view arguments);
  void Show();
  void Rows();
  void Titles();

  std::ostream& out_;
  ConverterDriver converter_;
};

/// Runs a whole script from `in`; returns the exit status: 0; 2 after a bad line; 1 when the
/// state files were not saved, the input could not be read or the output not written.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err,
              std::optional<std::filesystem::path> state_dir);

}  // namespace vantiro
