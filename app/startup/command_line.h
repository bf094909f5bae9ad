// The program's command line: --help, --version, --update-rates and --rates-source. It is
// read before any window or display is needed, so the options that answer by themselves
// work without a display.
#pragma once

#include <optional>
#include <string>

namespace vantiro::qt {

struct CommandLine {
  /// Set when the command line has been answered and the program ends with this status:
  /// --help, --version, --update-rates, or an error in the options.
  std::optional<int> exit_status;
  /// The bytes of the --rates-source value, which the window's update uses too.
  std::optional<std::string> rates_source;
};

/// Reads the options of `argv` and answers those that need no window.
CommandLine ReadCommandLine(int argc, char** argv);

}  // namespace vantiro::qt
