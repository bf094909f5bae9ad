// Replays a user's actions, one command a line, on the converter's real logic over the
// in-memory screen, and prints what the screen shows.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/standard_streams.h"
#include "logic/converter_driver.h"

namespace vantiro {

/// A command of a script: its name, the words its arguments are written as, what a line that
/// lacks them is told it needs, and what its numbers may be.
struct ScriptCommand {
  enum class Takes { kNothing, kText, kIntegers };
  std::string_view name;
  Takes takes = Takes::kNothing;
  std::string_view arguments;  // "N", "X Y", "TEXT"
  std::string_view needs;      // "one integer", for "category needs one integer"
  std::string_view numbers;    // "1003 to 1009"; empty where the words say it all
};

/// Every command, in the order the help lists them; the script reader knows no others.
extern const std::array<ScriptCommand, 16> kScriptCommands;

/// The line that tells how the tool is started, printed for a wrong option and by --help.
inline constexpr std::string_view kUsage = "usage: vantiro-script [--state-dir DIR] < script";

/// Writes the usage and every command with the numbers it takes, as --help prints them.
void WriteScriptHelp(std::ostream& out);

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
  Outcome Run(const ScriptCommand& command, std::string_view arguments);
  void Show();
  void Rows();
  void Titles();

  std::ostream& out_;
  /// What was not read or saved goes on standard error, as the window says it.
  StandardErrorLog log_;
  ConverterDriver converter_;
};

/// Runs a whole script from `in`; returns the exit status: 0; 2 after a bad line; 1 when the
/// state files were not saved, the input could not be read or the output not written.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err,
              std::optional<std::filesystem::path> state_dir);

}  // namespace vantiro
