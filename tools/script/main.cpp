// vantiro-script: replays user actions from standard input on the converter's logic.
#include <cstring>
#include <iostream>
#include <optional>

#include "tools/script/script_runner.h"

int main(int argc, char** argv) {
  std::optional<std::filesystem::path> state_dir;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--state-dir") == 0 && i + 1 < argc) {
      state_dir = argv[++i];
    } else {
      std::cerr << "usage: vantiro-script [--state-dir DIR] < script\n";
      return 2;
    }
  }
  std::ios::sync_with_stdio(false);
  return vantiro::RunScript(std::cin, std::cout, std::cerr, state_dir);
}
