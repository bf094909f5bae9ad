// vantiro-script: replays user actions from standard input on the converter's logic.
#include <cstring>
#include <iostream>
#include <optional>

#include "core/standard_streams.h"
#include "tools/script/script_runner.h"

int main(int argc, char** argv) {
  const vantiro::ClosedStreams closed = vantiro::ProtectStandardStreams();
  std::optional<std::filesystem::path> state_dir;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      vantiro::WriteScriptHelp(std::cout);
      return std::cout.flush() ? 0 : 1;
    }
    if (std::strcmp(argv[i], "--state-dir") == 0 && i + 1 < argc) {
      state_dir = argv[++i];
    } else {
      std::cerr << vantiro::kUsage << '\n';
      return 2;
    }
  }
  // Replaying into a closed output would show nothing and save the state all the same.
  if (closed.input || closed.output) {
    std::cerr << "vantiro-script: standard " << (closed.input ? "input" : "output")
              << " is closed\n";
    return 1;
  }
  std::ios::sync_with_stdio(false);
  return vantiro::RunScript(std::cin, std::cout, std::cerr, state_dir);
}
