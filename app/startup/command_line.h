// The program's command line: --help, --version, --update-rates, --rates-source,
// --show-conversion and --convert. It is read before any window or display is needed, so the
// options that answer by themselves work without a display.
#pragma once

#include <optional>
#include <string>

#include "logic/conversion_request.h"

namespace vantiro::qt {

struct CommandLine {
  /// Set when the command line has been answered and the program ends with this status:
  /// --help, --version, --update-rates, a --convert that could not be run, or an error in
  /// the options.
  std::optional<int> exit_status;
  /// The bytes of the --rates-source value, which the window's update uses too.
  std::optional<std::string> rates_source;
  /// The --show-conversion value: the conversion the window opens on, or that the running
  /// copy is asked to show.
  std::optional<ConversionRequest> conversion;
};

/// Reads the options of `argv` and answers those that need no window.
CommandLine ReadCommandLine(int argc, char** argv);

}  // namespace vantiro::qt
