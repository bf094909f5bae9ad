// A plain in-memory converter window: the controls' state as values, with logs of the
// sounds played and the modal windows shown. Serves the tests and the replay tool.
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/screen.h"

namespace vantiro {

class MemoryScreen : public Screen {
 public:
  struct Rows {
    std::vector<std::u16string> texts;
    /// What readers call the rows, where DescribeRows said (see Screen::DescribeRows).
    std::vector<std::u16string> spoken;
    int selection = -1;
  };

  void ClearRows(ListControl list) override;
  void InsertRow(ListControl list, int position, std::u16string_view text) override;
  void Select(ListControl list, int row) override;

  void SetText(Control control, std::u16string_view text) override;
  /// A keystroke at the end of the input field: appends `unit` unless the field is full.
  /// Returns whether the text changed (only then does the field send a notification).
  bool TypeAtEnd(char16_t unit);
  void SetInputReadOnly(bool read_only) override { input_read_only_ = read_only; }
  /// Whether the input was last made read-only, as the field shows it.
  bool InputReadOnly() const { return input_read_only_; }
  void SelectAllText(Control control) override { last_selected_all_ = control; }

  void SetFocus(Control control) override { focus_ = control; }

  void PlaceKeyImage(int key, PixelRect rect) override;
  void ShowKeyImage(int key, bool visible) override { Image(key).visible = visible; }

  void ShowMessageBox(std::u16string_view text, std::u16string_view) override {
    dialogs_.emplace_back(text);
  }
  void ShowAbout(std::u16string_view rates_in_use) override {
    dialogs_.emplace_back(u"about");
    about_rates_in_use_ = rates_in_use;
  }
  void ShowRatesInUse(std::u16string_view text) override { rates_in_use_ = text; }
  void Describe(ReaderItem item, std::u16string_view name,
                std::u16string_view description) override;
  void DescribeRows(ListControl list, std::span<const std::u16string> names) override;
  void DescribeCommand(int command, std::u16string_view description) override {
    command_descriptions_[command] = description;
  }
  /// Keeps the last kNoticesKept notices in a ring, so that a long replay does not grow
  /// without end and a notice reuses the storage of the one it replaces.
  void Announce(std::u16string_view text, NoticeTiming timing) override;
  static constexpr std::size_t kNoticesKept = 64;

  /// Logs the box; answers Retry as often as SetRetriesAfterFailedSave said, then Close.
  bool AskRetrySave(std::u16string_view text) override;
  void SetRetriesAfterFailedSave(int retries) { retries_left_ = retries; }

  // What a test or the replay tool inspects: what the controls show.
  int RowCount(ListControl list) const;
  std::u16string RowText(ListControl list, int row) const;
  /// The selected row, or -1 for none.
  int Selection(ListControl list) const;
  const ScreenTexts& Texts() const { return texts_; }
  Control Focus() const { return focus_; }
  /// What readers are told of an item: its name and description as last described.
  struct Described {
    std::u16string name;
    std::u16string description;
  };
  /// The item as last described; empty texts for one never described.
  Described Description(ReaderItem item) const;
  struct Notice {
    std::u16string text;
    NoticeTiming timing;
    friend bool operator==(const Notice&, const Notice&) = default;
  };
  /// What the menu item of `command` tells readers besides its name.
  std::u16string CommandDescription(int command) const {
    const auto found = command_descriptions_.find(command);
    return found != command_descriptions_.end() ? found->second : std::u16string();
  }
  /// Notices told since the previous call.
  std::vector<Notice> TakeNotices();
  const Rows& rows(ListControl list) const { return lists_[Index(list)]; }
  /// Key numbers whose pressed pictures are visible, in ascending order.
  std::vector<int> VisibleKeyImages() const;
  std::map<int, PixelRect> KeyImagePlaces() const;
  Control LastSelectedAll() const { return last_selected_all_; }
  const std::u16string& RatesInUseShown() const { return rates_in_use_; }
  const std::u16string& RatesInUseInAbout() const { return about_rates_in_use_; }
  /// Modal windows shown since the previous call.
  std::vector<std::u16string> TakeDialogs();

 private:
  struct KeyImage {
    PixelRect rect{};
    bool placed = false;
    bool visible = false;
  };
  // Key numbers run from 1000 to 1033.
  static constexpr int kFirstKey = 1000;
  KeyImage& Image(int key) { return key_images_.at(static_cast<std::size_t>(key - kFirstKey)); }
  static std::size_t Index(ListControl list) { return static_cast<std::size_t>(list); }

  std::array<Rows, 3> lists_;
  /// Each list's names from before its last ClearRows, reused by its next DescribeRows.
  std::array<std::vector<std::u16string>, 3> spoken_kept_;
  ScreenTexts texts_;
  bool input_read_only_ = false;
  Control focus_ = Control::kNone;
  Control last_selected_all_ = Control::kNone;
  std::array<KeyImage, 34> key_images_{};
  std::u16string rates_in_use_;
  std::u16string about_rates_in_use_;
  std::vector<std::u16string> dialogs_;
  std::array<Described, static_cast<std::size_t>(ReaderItem::kChosenRows) + 1> descriptions_;
  /// The ring of notices: the oldest at `first_notice_`, `notice_count_` of them.
  std::array<Notice, kNoticesKept> notices_{};
  std::size_t first_notice_ = 0;
  std::size_t notice_count_ = 0;
  std::map<int, std::u16string> command_descriptions_;
  int retries_left_ = 0;
};

}  // namespace vantiro
