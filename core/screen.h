// The converter window as the program's logic sees it: the operations of its controls.
// The Qt window implements it for the desktop; MemoryScreen implements it for tests and
// the replay tool, so both run the very same engine, calculator and window logic.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace vantiro {

/// Control numbers of the converter window.
enum class Control : int {
  kNone = 0,
  kFromList = 1003,
  kInput = 1004,
  kResult = 1005,
  kCategory = 1006,
  kFromCaption = 1007,
  kToList = 1008,
  kToCaption = 1009,
};

/// The most UTF-16 code units the input field holds, in every window: a longer text put into
/// it is cut to this length, and a keystroke into a full field changes nothing.
inline constexpr std::size_t kInputMaxLength = 32767;

/// How much of `text` the input field holds: at most kInputMaxLength code units, and never a
/// surrogate pair cut in two at that limit. A text of that length does not end in a high
/// surrogate (its low half would not fit) nor in a low surrogate without its high half.
std::size_t EntryCapLength(std::u16string_view text);

/// The three controls that hold rows: the category box and the two unit lists.
enum class ListControl { kCategory, kFrom, kTo };

/// The four texts shown above and in the two number fields.
struct ScreenTexts {
  std::u16string input;         // control 1004
  std::u16string result;        // control 1005
  std::u16string from_caption;  // control 1007
  std::u16string to_caption;    // control 1009

  friend bool operator==(const ScreenTexts&, const ScreenTexts&) = default;
};

/// What a screen reader is told about besides the controls' texts.
enum class ReaderItem {
  /// The window itself, which tells what it shows when it becomes active.
  kWindow,
  kCategory,
  kFromList,
  kToList,
  kFromCaption,
  kToCaption,
  kInput,
  kResult,
  kKeypad,
  /// The keypad's focused key, which tells the display.
  kFocusedKey,
  /// The chosen row of each unit list, which tells the answer.
  kChosenRows,
};

/// When a notice is told: as soon as the current action is done, or once typing pauses; or
/// politely, after the notice of the user's own action, which it does not replace (news
/// that comes by itself, as the end of an update in the background).
enum class NoticeTiming { kNow, kAfterTyping, kPolite };

/// A rectangle in client pixels; left and top inside, right and bottom outside.
struct PixelRect {
  int left;
  int top;
  int right;
  int bottom;

  constexpr bool Contains(int x, int y) const {
    return left <= x && x < right && top <= y && y < bottom;
  }
  constexpr int CentreX() const { return (left + right) / 2; }
  constexpr int CentreY() const { return (top + bottom) / 2; }
};

/// Size of the window's client area, which holds the controls and the keypad, in pixels.
inline constexpr int kClientWidth = 240;
inline constexpr int kClientHeight = 270;

class Screen {
 public:
  virtual ~Screen() = default;

  // The screen only shows: the logic keeps its own copy of every row, text and choice it
  // shows, and the controls' notifications tell it the new value of what the user changed.
  // Nothing the logic sets here raises a notification, and a control never changes its value
  // by itself without telling it as the user's change.

  // Rows of the category box and the two lists. Rows are inserted at a position, never
  // sorted. Selecting a row that does not exist leaves the control without a selection.
  virtual void ClearRows(ListControl list) = 0;
  virtual void InsertRow(ListControl list, int position, std::u16string_view text) = 0;
  virtual void Select(ListControl list, int row) = 0;

  /// Shows `text` in one of the four text controls: the input (cut to kInputMaxLength, see
  /// EntryCapLength), the result or a caption.
  virtual void SetText(Control control, std::u16string_view text) = 0;
  virtual void SetInputReadOnly(bool read_only) = 0;
  /// Selects the whole text of an edit control (as before a copy or a paste).
  virtual void SelectAllText(Control control) = 0;

  // Keyboard focus. Moving it from the program runs no focus rule.
  virtual void SetFocus(Control control) = 0;

  // Pressed-key pictures, known by key number.
  virtual void PlaceKeyImage(int key, PixelRect rect) = 0;
  virtual void ShowKeyImage(int key, bool visible) = 0;

  // Modal windows: each returns when the user has dismissed it.
  virtual void ShowMessageBox(std::u16string_view text, std::u16string_view caption) = 0;
  /// The About box, with a line that says which currency rates are in use.
  virtual void ShowAbout(std::u16string_view rates_in_use) = 0;

  /// Says where currency results are shown which rates are in use; an empty text while no
  /// currency entry is shown.
  virtual void ShowRatesInUse(std::u16string_view text) = 0;
  // Screen readers. The logic words everything a reader hears; the screen only delivers it.
  /// Tells readers what `item` is called (an empty name leaves the name as it is) and what it
  /// says besides its text. A reader hears of a change only where the text really changes.
  virtual void Describe(ReaderItem item, std::u16string_view name,
                        std::u16string_view description) = 0;
  /// Tells readers what the rows of `list` are called, in row order, where that is not their
  /// text (an empty name leaves the row read as it is shown). The names hold until the list
  /// is cleared.
  virtual void DescribeRows(ListControl list, std::span<const std::u16string> names) = 0;
  /// Tells readers what the menu item of `command` says besides its name.
  virtual void DescribeCommand(int command, std::u16string_view description) = 0;
  /// Tells readers `text` once, whatever has the focus; a later notice with the same timing
  /// that comes before it is told replaces it (a polite one only a polite one).
  virtual void Announce(std::u16string_view text, NoticeTiming timing) = 0;

  /// The state files could not be saved as the window ends; `text` says which and why. True
  /// when the user asks to try again, false to close without saving.
  virtual bool AskRetrySave(std::u16string_view text) = 0;
};

/// Whether `text` begins with `prefix`, ignoring the case of ASCII letters.
bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix);

}  // namespace vantiro
