/*
 * Plays a user's actions against an in-memory screen and the real converter logic. An action first
 * changes the screen and then tells the logic, passing on what the screen shows afterwards and not
 * what was asked for. Actions that change the input's text go through FocusInput first and do
 * nothing when it reports that typing is impossible. Picks of a row share one path that differs
 * only in whether a key or a tap is named as the source. Keys of the calculator go straight to the
 * logic by number.
 */
#include "logic/converter_driver.h"

#include <string>
#include <utility>

#include "calculator/keys.h"

namespace vantiro {
namespace {

// The kTo case leaves the switch for the final return, so a control is returned on each path.
Control ControlOf(ListControl list) {
  switch (list) {
    case ListControl::kCategory:
      return Control::kCategory;
    case ListControl::kFrom:
      return Control::kFromList;
    case ListControl::kTo:
      break;
  }
  return Control::kToList;
}

}  // namespace

// The logic is built from the other members, which is why it is declared last: they exist before
// it and are destroyed after it. The clock reads now_ at each call, so a later SetTime takes
// effect. It also captures this object's address, which a copied driver would still share; copying
// is therefore disabled.
ConverterDriver::ConverterDriver(std::optional<std::filesystem::path> state_dir, MessageLog* log)
    : logic_(screen_, StateFiles(std::move(state_dir)), updater_, clipboard_, clicks_,
             log != nullptr ? *log : messages_, [this] { return now_; }) {
  logic_.Initialise();
}

void ConverterDriver::ChooseCategory(int row) { PickRow(ListControl::kCategory, row); }

void ConverterDriver::PickRowByKey(ListControl list, int row) {
  Pick(list, row, InputSource::kKey);
}

void ConverterDriver::PickRow(ListControl list, int row) { Pick(list, row, InputSource::kTap); }

void ConverterDriver::Pick(ListControl list, int row, InputSource source) {
  // Sets the focus on the screen alone. Unlike Focus, a pick does not send OnFocusReceived, so the
  // focus rule does not run.
  screen_.SetFocus(ControlOf(list));
  screen_.Select(list, row);
  // The notification tells the row the control shows now.
  const int shown = screen_.Selection(list);
  if (list == ListControl::kCategory) {
    logic_.OnCategoryChanged(shown, source);
  } else {
    logic_.OnListChanged(list, shown, source);
  }
}

void ConverterDriver::Focus(Control control) {
  // The screen must show the new focus before the logic hears of it, because the logic may move
  // the focus on in response.
  screen_.SetFocus(control);
  logic_.OnFocusReceived(control);
}

bool ConverterDriver::FocusInput() {
  Focus(Control::kInput);
  // The focus is read back because the notification may have moved it elsewhere.
  return screen_.Focus() == Control::kInput && !screen_.InputReadOnly();
}

void ConverterDriver::Type(std::u16string_view text) {
  if (!FocusInput()) return;
  // Each accepted code unit sends its own notification: typing "12" into an empty field reports a
  // change after "1" and another after "2". Focus is checked once, before the first unit.
  for (const char16_t unit : text) {
    // A keystroke into a full field changes nothing and sends nothing.
    if (screen_.TypeAtEnd(unit)) logic_.OnInputChanged(screen_.Texts().input);
  }
}

void ConverterDriver::Edit(std::u16string_view text) {
  if (!FocusInput()) return;
  screen_.SelectAllText(Control::kInput);
  screen_.SetText(Control::kInput, text);
  // One notification covers the whole replacement, and it is sent even when the new text equals
  // the old.
  logic_.OnInputChanged(screen_.Texts().input);
}

void ConverterDriver::EraseLast() {
  if (!FocusInput()) return;
  const std::u16string_view input = screen_.Texts().input;
  // With nothing to delete there is no change, so the logic is not told.
  if (input.empty()) return;
  // Removes one UTF-16 code unit, so "12.5" becomes "12.". The shortened text is copied into its
  // own string first, so the argument does not rest on the storage being overwritten.
  screen_.SetText(Control::kInput, std::u16string(input.substr(0, input.size() - 1)));
  logic_.OnInputChanged(screen_.Texts().input);
}

bool ConverterDriver::TapKey(int number) {
  const Key* key = FindKey(number);
  // An unknown number returns before the logic is touched, so a press is never sent without a
  // matching release.
  if (key == nullptr) return false;
  logic_.OnKeyDown(key->number);
  logic_.OnKeyUp();
  return true;
}

}  // namespace vantiro
