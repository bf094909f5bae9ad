// A converter over the in-memory screen, driven the way a user drives the window: each
// action updates the controls first and then sends the control's notification.
#pragma once

#include <optional>
#include <string>

#include "calculator/keys.h"
#include "core/memory_screen.h"
#include "window/converter_logic.h"

namespace vantiro::testing {

class Converter {
 public:
  explicit Converter(std::optional<std::filesystem::path> state_dir = std::nullopt)
      : dialog(screen, StateFiles(std::move(state_dir))) {
    dialog.Initialise();
  }

  void Category(int index) {
    screen.SetFocus(Control::kCategory);
    screen.Select(ListControl::kCategory, index);
    dialog.OnCategoryChanged();
  }
  void From(int row) { Pick(ListControl::kFrom, Control::kFromList, row); }
  void To(int row) { Pick(ListControl::kTo, Control::kToList, row); }
  /// Types one code unit at a time at the end of the input, as a keyboard does.
  void Type(std::u16string_view text) {
    Focus(Control::kInput);
    if (screen.Focus() != Control::kInput || screen.InputReadOnly()) return;
    for (const char16_t unit : text) {
      screen.SetInputText(screen.Texts().input + unit);
      dialog.OnInputChanged();
    }
  }
  /// Replaces the whole input in one change.
  void Edit(std::u16string_view text) {
    Focus(Control::kInput);
    if (screen.Focus() != Control::kInput || screen.InputReadOnly()) return;
    screen.SetInputText(text);
    dialog.OnInputChanged();
  }
  void Focus(Control control) {
    screen.SetFocus(control);
    dialog.OnFocusReceived(control);
  }
  /// A tap at the centre of a key.
  void Key(int number) {
    const PixelRect r = FindKey(number)->rect;
    dialog.OnStylusDown((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    dialog.OnStylusUp();
  }
  void Keys(std::initializer_list<int> numbers) {
    for (const int number : numbers) Key(number);
  }

  std::u16string Input() const { return screen.Texts().input; }
  std::u16string Result() const { return screen.Texts().result; }
  std::u16string FromCaption() const { return screen.Texts().from_caption; }
  std::u16string ToCaption() const { return screen.Texts().to_caption; }
  int FromRow() const { return screen.Selection(ListControl::kFrom); }
  int ToRow() const { return screen.Selection(ListControl::kTo); }
  int CurrentCategory() const { return screen.Selection(ListControl::kCategory); }
  const ConverterState& state() const { return dialog.state(); }

  MemoryScreen screen;
  ConverterLogic dialog;

 private:
  void Pick(ListControl list, Control control, int row) {
    screen.SetFocus(control);
    screen.Select(list, row);
    dialog.OnListChanged(list);
  }
};

// Key numbers by face, for readable key stories.
inline constexpr int k0 = 1000, k1 = 1001, k2 = 1002, k3 = 1010, k4 = 1011, k5 = 1012, k6 = 1013,
                     k7 = 1014, k8 = 1015, k9 = 1016, kPoint = 1017, kPlus = 1018, kMinus = 1019,
                     kTimes = 1020, kDivide = 1021, kEquals = 1022, kSign = 1023, kRoot = 1024,
                     kInverse = 1025, kPercent = 1026, kBack = 1027, kClearEntry = 1028,
                     kClear = 1029, kMemClear = 1030, kMemRecall = 1031, kMemAdd = 1032,
                     kSwap = 1033;

}  // namespace vantiro::testing
