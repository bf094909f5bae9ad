// Feeds arbitrary bytes, line by line, to the replay tool's line reader over a converter
// without a state folder. Every line must be answered (run, or refused with an error) and
// a close or cancel ends the script.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "tools/script/script_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ostringstream out;
  vantiro::ScriptRunner runner(std::nullopt, out);
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const vantiro::ScriptRunner::Outcome outcome = runner.RunLine(line);
    if (outcome.status == vantiro::ScriptRunner::Status::kEnded) break;
    if (outcome.status == vantiro::ScriptRunner::Status::kError && outcome.error.empty()) {
      std::fprintf(stderr, "script_line_fuzz: a line was refused without saying why\n");
      __builtin_trap();
    }
    // What the show, rows and titles commands print is of no interest here.
    if (out.tellp() > 1 << 16) out.str({});
  }
  return 0;
}
