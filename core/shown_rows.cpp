/*
 * Finds a row by testing each in order until one matches.
 */
#include "core/shown_rows.h"

#include "core/screen.h"

namespace vantiro {

bool ShownRows::RowHasPrefix(int row, std::u16string_view prefix) const {
  return Exists(row) && StartsWithIgnoringCase(Text(row), prefix);
}

int ShownRows::FindRowWithPrefix(std::u16string_view prefix) const {
  // An empty prefix matches row 0 if there is one.
  for (int row = 0; row < Count(); ++row) {
    if (RowHasPrefix(row, prefix)) return row;
  }
  return -1;
}

}  // namespace vantiro
