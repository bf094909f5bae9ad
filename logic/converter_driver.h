// The converter's logic over the in-memory screen, driven the way a user drives the window:
// each action updates the controls first and then sends the control's notification, as the
// Qt window does. The tests, the replay tool, the benchmarks and the fuzzers act through it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/memory_screen.h"
#include "core/message_log.h"
#include "logic/converter_logic.h"

namespace vantiro {

class ConverterDriver {
 public:
  /// Starts the converter as the window does; `state_dir` holds the two state files, and
  /// without it nothing is loaded or saved. `log` takes the lines that tell the user what was
  /// not read or saved; without it they are kept (messages()).
  explicit ConverterDriver(std::optional<std::filesystem::path> state_dir = std::nullopt,
                           MessageLog* log = nullptr);
  ConverterDriver(const ConverterDriver&) = delete;
  ConverterDriver& operator=(const ConverterDriver&) = delete;

  /// Picks a row of the category box (any number; one that is not a row leaves no selection).
  void ChooseCategory(int row);
  /// Picks a row of a unit list, or of the category box.
  void PickRow(ListControl list, int row);
  /// A key pressed on the focused list or closed category box moved its selection to `row`
  /// (a row that can be chosen): the focus stays on that control.
  void PickRowByKey(ListControl list, int row);
  /// Moves the focus to a control, which runs the focus rule.
  void Focus(Control control);
  /// Clicks into the input; false when the focus rule moves the focus on or the input is
  /// read-only, so that nothing can be typed.
  bool FocusInput();
  /// Types one code unit at a time at the end of the input, as a keyboard does.
  void Type(std::u16string_view text);
  /// Selects the whole input and replaces it in one change.
  void Edit(std::u16string_view text);
  /// Deletes the input's last code unit (Backspace at its end).
  void EraseLast();
  /// A press and release of the key with this number; false when there is no such key.
  bool TapKey(int number);

  MemoryScreen& screen() { return screen_; }
  const MemoryScreen& screen() const { return screen_; }
  ConverterLogic& logic() { return logic_; }
  const ConverterLogic& logic() const { return logic_; }
  /// The rates updates asked for; none runs the helper.
  FakeRatesUpdater& updater() { return updater_; }
  /// The clipboard the logic copies to and pastes from.
  FakeClipboard& clipboard() { return clipboard_; }
  const FakeClipboard& clipboard() const { return clipboard_; }
  /// The key clicks played.
  FakeClickPlayer& clicks() { return clicks_; }
  /// The lines for the user, when no log was given.
  KeptMessageLog& messages() { return messages_; }
  /// The time the automatic update is told; 2027-01-01 12:00 UTC until set.
  void SetTime(UpdateTime now) { now_ = now; }

 private:
  void Pick(ListControl list, int row, InputSource source);

  MemoryScreen screen_;
  FakeRatesUpdater updater_;
  FakeClipboard clipboard_;
  FakeClickPlayer clicks_;
  KeptMessageLog messages_;
  UpdateTime now_{1798804800, {2027, 1, 1}};
  ConverterLogic logic_;
};

}  // namespace vantiro
