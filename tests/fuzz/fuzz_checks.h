// Checks shared by the fuzz targets that drive the converter window over the in-memory
// screen. A violated check prints what is wrong and traps, so the fuzzer keeps the input.
#pragma once

#include <cstdio>

#include "core/converter_state.h"
#include "core/memory_screen.h"

namespace vantiro::fuzz {

[[noreturn]] inline void Violation(const char* target, const char* what, const char* step) {
  std::fprintf(stderr, "%s: %s (after %s)\n", target, what, step);
  __builtin_trap();
}

inline bool SelectionValid(const MemoryScreen& screen, ListControl list) {
  const int row = screen.Selection(list);
  return row >= 0 && row < screen.RowCount(list);
}

/// Every list holds a selected row and the category box shows one of the 53 entries.
inline void CheckSelections(const MemoryScreen& screen, const char* target, const char* step) {
  if (!SelectionValid(screen, ListControl::kCategory)) {
    Violation(target, "the category box has no valid selection", step);
  }
  if (screen.RowCount(ListControl::kCategory) != kCategoryCount) {
    Violation(target, "the category box does not hold the 53 entries", step);
  }
  if (!SelectionValid(screen, ListControl::kFrom)) {
    Violation(target, "the from list has no valid selection", step);
  }
  if (!SelectionValid(screen, ListControl::kTo)) {
    Violation(target, "the to list has no valid selection", step);
  }
}

}  // namespace vantiro::fuzz
