// Reading the process's own memory figures, for the benchmarks' probes.
#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace vantiro::bench {

/// A field of /proc/self/status in kB ("VmRSS", "VmHWM", "RssAnon"); -1 when it is missing.
inline long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
      return std::strtol(line.c_str() + length + 1, nullptr, 10);
    }
  }
  return -1;
}

}  // namespace vantiro::bench
