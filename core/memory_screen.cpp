/*
 * Keeps the window's state as plain values: the setters overwrite them and the inspecting calls
 * return copies. ClearRows and DescribeRows pass each list's spoken names between the shown rows
 * and a spare vector. Dialogs and notices are logged until a Take call empties their log.
 */
#include "core/memory_screen.h"

#include <utility>

namespace vantiro {

void MemoryScreen::ClearRows(ListControl list) {
  Rows& rows = lists_[Index(list)];
  rows.texts.clear();  // keeps the capacity for the next entry's rows
  // The names stay aside, their strings with their room, for the next entry's names.
  rows.spoken.swap(spoken_kept_[Index(list)]);
  // What the swap brought back may hold names from an earlier clear, so it is emptied too.
  rows.spoken.clear();
  rows.selection = -1;
}

void MemoryScreen::InsertRow(ListControl list, int position, std::u16string_view text) {
  Rows& rows = lists_[Index(list)];
  // `position` must lie between 0 and the row count, where the count appends; it is not checked
  // here.
  rows.texts.emplace(rows.texts.begin() + position, text);
}

int MemoryScreen::RowCount(ListControl list) const {
  return static_cast<int>(lists_[Index(list)].texts.size());
}

std::u16string MemoryScreen::RowText(ListControl list, int row) const {
  return lists_[Index(list)].texts.at(static_cast<std::size_t>(row));
}

int MemoryScreen::Selection(ListControl list) const { return lists_[Index(list)].selection; }

void MemoryScreen::Select(ListControl list, int row) {
  Rows& rows = lists_[Index(list)];
  // Checked against the rows present now, so rows go in before the choice; a later InsertRow does
  // not shift it.
  rows.selection = row >= 0 && row < RowCount(list) ? row : -1;
}

void MemoryScreen::SetText(Control control, std::u16string_view text) {
  switch (control) {
    case Control::kInput:
      texts_.input.assign(text.substr(0, EntryCapLength(text)));
      return;
    case Control::kResult:
      texts_.result.assign(text);
      return;
    case Control::kFromCaption:
      texts_.from_caption.assign(text);
      return;
    case Control::kToCaption:
      texts_.to_caption.assign(text);
      return;
    default:
      return;
  }
}

bool MemoryScreen::TypeAtEnd(char16_t unit) {
  if (texts_.input.size() >= kInputMaxLength) return false;
  texts_.input += unit;
  // The cap is judged on the text with the unit in place: after 32766 units an "a" stays, but a
  // high surrogate caps at 32766 and is taken back.
  if (EntryCapLength(texts_.input) == texts_.input.size()) return true;
  texts_.input.pop_back();
  return false;
}

bool MemoryScreen::AskRetrySave(std::u16string_view text) {
  dialogs_.emplace_back(text);
  // The box is logged even when the answer is Close. With 2 retries set, the answers are true,
  // true, then false.
  if (retries_left_ == 0) return false;
  --retries_left_;
  return true;
}

void MemoryScreen::PlaceKeyImage(int key, PixelRect rect) {
  KeyImage& image = Image(key);
  image.rect = rect;
  image.placed = true;
}

std::vector<int> MemoryScreen::VisibleKeyImages() const {
  std::vector<int> visible;
  for (std::size_t i = 0; i < key_images_.size(); ++i) {
    // Index 0 is key 1000, so walking the array gives ascending key numbers.
    if (key_images_[i].visible) visible.push_back(kFirstKey + static_cast<int>(i));
  }
  return visible;
}

std::map<int, PixelRect> MemoryScreen::KeyImagePlaces() const {
  std::map<int, PixelRect> places;
  for (std::size_t i = 0; i < key_images_.size(); ++i) {
    if (key_images_[i].placed) places.emplace(kFirstKey + static_cast<int>(i), key_images_[i].rect);
  }
  return places;
}

void MemoryScreen::Describe(ReaderItem item, std::u16string_view name,
                            std::u16string_view description) {
  Described& described = descriptions_.at(static_cast<std::size_t>(item));
  // Most items are described with the same name again and again.
  if (!name.empty() && name != described.name) described.name = name;
  // Unlike the name, an empty description replaces the old one.
  described.description = description;
}

void MemoryScreen::DescribeRows(ListControl list, std::span<const std::u16string> names) {
  // Copied into the strings put aside at the last ClearRows: names that fit in their room take
  // no new memory, as when a chart is chosen again.
  std::vector<std::u16string>& kept = spoken_kept_[Index(list)];
  kept.assign(names.begin(), names.end());
  lists_[Index(list)].spoken.swap(kept);
}

void MemoryScreen::Announce(std::u16string_view text, NoticeTiming timing) {
  // The place after the newest notice. In a full ring that is the oldest one's: from first 5 and
  // count 64 comes slot 5, and the oldest is then at 6.
  const std::size_t slot = (first_notice_ + notice_count_) % kNoticesKept;
  if (notice_count_ == kNoticesKept) {
    first_notice_ = (first_notice_ + 1) % kNoticesKept;
  } else {
    ++notice_count_;
  }
  notices_[slot].text.assign(text);
  notices_[slot].timing = timing;
}

MemoryScreen::Described MemoryScreen::Description(ReaderItem item) const {
  return descriptions_.at(static_cast<std::size_t>(item));
}

std::vector<MemoryScreen::Notice> MemoryScreen::TakeNotices() {
  std::vector<Notice> taken;
  taken.reserve(notice_count_);
  for (std::size_t i = 0; i < notice_count_; ++i) {
    // Copied rather than moved, so the slot keeps its string's storage for a later notice.
    taken.push_back(notices_[(first_notice_ + i) % kNoticesKept]);
  }
  first_notice_ = 0;
  notice_count_ = 0;
  return taken;
}

std::vector<std::u16string> MemoryScreen::TakeDialogs() { return std::exchange(dialogs_, {}); }

}  // namespace vantiro
