// Writes arbitrary bytes as the two state files, starts the converter window on them and
// visits every entry of the category box, picking rows and typing in each. The window must
// always show a valid selection in every list, whatever the files hold.
//
// Input layout: two bytes (little-endian) give the length of the state file modulo 2001;
// that many of the following bytes are the state file, the rest (up to 2000) the rates file.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/memory_screen.h"
#include "logic/converter_driver.h"
#include "persistence/state_files.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

using namespace vantiro;

constexpr const char* kTarget = "state_load_fuzz";
constexpr std::size_t kMaxFileSize = 2000;

std::filesystem::path g_folder;

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(g_folder, ignored);
}

void WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", kTarget, path.c_str());
    std::abort();
  }
}

// A small generator for the row picks, seeded from the input so that a run repeats.
class Picks {
 public:
  Picks(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) state_ = (state_ ^ data[i]) * 1099511628211u;
  }
  int Below(int bound) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return bound <= 0 ? 0 : static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(bound));
  }

 private:
  std::uint64_t state_ = 14695981039346656037u;
};

void CheckCategory(const MemoryScreen& screen, const char* step) {
  const int c = screen.Selection(ListControl::kCategory);
  if (c < 0 || c >= kCategoryCount) fuzz::Violation(kTarget, "category outside 0 to 52", step);
  fuzz::CheckSelections(screen, kTarget, step);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* shm = "/dev/shm";
  std::string pattern =
      (std::filesystem::is_directory(shm) ? std::filesystem::path(shm)
                                          : std::filesystem::temp_directory_path()) /
      "vantiro-state-fuzz.XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("state_load_fuzz: mkdtemp");
    std::abort();
  }
  g_folder = pattern;
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t wanted =
      static_cast<std::size_t>(data[0] | (data[1] << 8)) % (kMaxFileSize + 1);
  const std::uint8_t* rest = data + 2;
  const std::size_t rest_size = size - 2;
  const std::size_t state_size = std::min(wanted, rest_size);
  const std::size_t rates_size = std::min(rest_size - state_size, kMaxFileSize);
  WriteFile(g_folder / kStateFileName, rest, state_size);
  WriteFile(g_folder / kRatesFileName, rest + state_size, rates_size);

  ConverterDriver converter(g_folder);
  const MemoryScreen& screen = converter.screen();
  CheckCategory(screen, "Initialise");

  Picks picks(data, size);
  for (CategoryIndex c = 0; c < kCategoryCount; ++c) {
    converter.ChooseCategory(c);
    CheckCategory(screen, "choosing a category");

    const int from_rows = screen.RowCount(ListControl::kFrom);
    const int to_rows = screen.RowCount(ListControl::kTo);
    converter.PickRow(ListControl::kFrom, picks.Below(from_rows));
    CheckCategory(screen, "picking a from row");
    converter.PickRow(ListControl::kTo, picks.Below(to_rows));
    CheckCategory(screen, "picking a to row");
    converter.PickRow(ListControl::kFrom, from_rows - 1);
    CheckCategory(screen, "picking the last from row");
    converter.PickRow(ListControl::kTo, to_rows - 1);
    CheckCategory(screen, "picking the last to row");
    converter.Type(u"7.5");
    CheckCategory(screen, "typing");
  }
  return 0;
}
