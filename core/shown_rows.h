// The rows of one of the window's lists as the logic put them there, and the row chosen in it:
// the logic's own copy of what the control shows, kept as the control is filled and as its
// notifications tell of the user's choice.
#pragma once

#include <string_view>
#include <vector>

namespace vantiro {

class ShownRows {
 public:
  void Clear() {
    texts_.clear();  // keeps the capacity for the next entry's rows
    selection_ = -1;
  }
  /// `text` must outlive the rows: the rows are the catalogue's constant texts.
  void Insert(int position, std::u16string_view text) {
    texts_.insert(texts_.begin() + position, text);
  }
  int Count() const { return static_cast<int>(texts_.size()); }
  bool Exists(int row) const { return row >= 0 && row < Count(); }
  /// The text of `row`; empty for a row that does not exist.
  std::u16string_view Text(int row) const {
    return Exists(row) ? texts_[static_cast<std::size_t>(row)] : std::u16string_view();
  }
  /// The chosen row, or -1 for none.
  int Selection() const { return selection_; }
  /// Chooses `row`; a row that does not exist leaves none chosen, as in the controls.
  void Select(int row) { selection_ = Exists(row) ? row : -1; }

  /// Whether `row` exists and its text begins with `prefix`, ignoring the case of ASCII
  /// letters.
  bool RowHasPrefix(int row, std::u16string_view prefix) const;
  /// The first row whose text begins with `prefix`, ignoring the case of ASCII letters; -1
  /// when there is none.
  int FindRowWithPrefix(std::u16string_view prefix) const;

 private:
  std::vector<std::u16string_view> texts_;
  int selection_ = -1;
};

}  // namespace vantiro
