// The calls the window logic makes on its screen for one action of each kind, counted by a
// screen that forwards every call to an in-memory screen.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "core/memory_screen.h"
#include "logic/converter_logic.h"
#include "logic/menu.h"

namespace vantiro {
namespace {

/// Forwards every call to `inner` and counts it by the method's name.
class CountingScreen : public Screen {
 public:
  explicit CountingScreen(MemoryScreen& inner) : inner_(inner) {}

  void ClearRows(ListControl list) override {
    Count("ClearRows");
    inner_.ClearRows(list);
  }
  void InsertRow(ListControl list, int position, std::u16string_view text) override {
    Count("InsertRow");
    inner_.InsertRow(list, position, text);
  }
  void Select(ListControl list, int row) override {
    Count("Select");
    inner_.Select(list, row);
  }
  void SetText(Control control, std::u16string_view text) override {
    Count("SetText");
    inner_.SetText(control, text);
  }
  void SetInputReadOnly(bool read_only) override {
    Count("SetInputReadOnly");
    inner_.SetInputReadOnly(read_only);
  }
  void SelectAllText(Control control) override {
    Count("SelectAllText");
    inner_.SelectAllText(control);
  }
  void SetFocus(Control control) override {
    Count("SetFocus");
    inner_.SetFocus(control);
  }
  void PlaceKeyImage(int key, PixelRect rect) override {
    Count("PlaceKeyImage");
    inner_.PlaceKeyImage(key, rect);
  }
  void ShowKeyImage(int key, bool visible) override {
    Count("ShowKeyImage");
    inner_.ShowKeyImage(key, visible);
  }
  void ShowMessageBox(std::u16string_view text, std::u16string_view caption) override {
    Count("ShowMessageBox");
    inner_.ShowMessageBox(text, caption);
  }
  void ShowAbout(std::u16string_view rates_in_use) override {
    Count("ShowAbout");
    inner_.ShowAbout(rates_in_use);
  }
  void ShowRatesInUse(std::u16string_view text) override {
    Count("ShowRatesInUse");
    inner_.ShowRatesInUse(text);
  }
  void Describe(ReaderItem item, std::u16string_view name,
                std::u16string_view description) override {
    Count("Describe");
    inner_.Describe(item, name, description);
  }
  void DescribeRows(ListControl list, std::span<const std::u16string> names) override {
    Count("DescribeRows");
    inner_.DescribeRows(list, names);
  }
  void DescribeCommand(int command, std::u16string_view description) override {
    Count("DescribeCommand");
    inner_.DescribeCommand(command, description);
  }
  void Announce(std::u16string_view text, NoticeTiming timing) override {
    Count("Announce");
    inner_.Announce(text, timing);
  }
  bool AskRetrySave(std::u16string_view text) override {
    Count("AskRetrySave");
    return inner_.AskRetrySave(text);
  }

  /// The calls since the previous look, as "Name:count" in the names' order, and the total.
  std::string TakeCalls() {
    std::string calls;
    int total = 0;
    for (const auto& [name, count] : calls_) {
      calls += name + ":" + std::to_string(count) + " ";
      total += count;
    }
    calls_.clear();
    return calls + "= " + std::to_string(total);
  }

 private:
  void Count(const std::string& name) const { ++calls_[name]; }

  MemoryScreen& inner_;
  mutable std::map<std::string, int> calls_;
};

/// The logic over a counting screen; `memory` is what the user's side of the window changes.
struct CountedWindow {
  MemoryScreen memory;
  CountingScreen counting{memory};
  FakeRatesUpdater updater;
  FakeClipboard clipboard;
  FakeClickPlayer clicks;
  KeptMessageLog messages;
  ConverterLogic logic{
      counting, StateFiles(std::nullopt), updater, clipboard, clicks, messages, [] {
        return UpdateTime{1798804800, {2027, 1, 1}};
      }};
};

struct CallsCase {
  const char* name;
  /// Brings the window to where the action starts; its calls are not counted.
  std::function<void(CountedWindow&)> before;
  /// The action, as the window's controls hand it to the logic.
  std::function<void(CountedWindow&)> action;
  const char* calls;
};

void PrintTo(const CallsCase& calls_case, std::ostream* out) { *out << calls_case.name; }

class ScreenCallsTest : public ::testing::TestWithParam<CallsCase> {};

TEST_P(ScreenCallsTest, OneActionMakesTheseCalls) {
  CountedWindow window;
  window.logic.Initialise();
  if (GetParam().before) GetParam().before(window);
  window.counting.TakeCalls();
  GetParam().action(window);
  EXPECT_EQ(window.counting.TakeCalls(), GetParam().calls);
}

TEST(ScreenCallsAtStartTest, TheStartMakesTheseCalls) {
  CountedWindow window;
  window.logic.Initialise();
  EXPECT_EQ(window.counting.TakeCalls(),
            "ClearRows:3 Describe:11 DescribeCommand:4 InsertRow:63 PlaceKeyImage:27 Select:3 "
            "SetFocus:4 SetInputReadOnly:4 SetText:3 ShowRatesInUse:1 = 123");
}

void FocusInput(CountedWindow& window) {
  window.memory.SetFocus(Control::kInput);
  window.logic.OnFocusReceived(Control::kInput);
}

void PressFive(CountedWindow& window) { window.logic.OnKeyDown(1012); }

void Pick(CountedWindow& window, ListControl list, Control control, int row) {
  window.memory.SetFocus(control);
  window.memory.Select(list, row);
  if (list == ListControl::kCategory) {
    window.logic.OnCategoryChanged(row);
  } else {
    window.logic.OnListChanged(list, row);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Actions, ScreenCallsTest, ::testing::Values(
    CallsCase{"TypedCharacter", FocusInput,
              [](CountedWindow& w) {
                w.memory.TypeAtEnd(u'7');
                w.logic.OnInputChanged(w.memory.Texts().input);
              },
              "Announce:1 Describe:3 SetText:1 = 5"},
    CallsCase{"KeypadKeyPress", nullptr, PressFive,
              "SetFocus:1 ShowKeyImage:1 = 2"},
    CallsCase{"KeypadKeyRelease", PressFive,
              [](CountedWindow& w) { w.logic.OnKeyUp(); },
              "Announce:1 Describe:3 SetText:2 ShowKeyImage:1 = 7"},
    CallsCase{"CategoryPick", nullptr,
              [](CountedWindow& w) {
                Pick(w, ListControl::kCategory, Control::kCategory, 5);  // Temperature
              },
              "ClearRows:2 Describe:3 InsertRow:10 Select:2 SetFocus:1 SetInputReadOnly:2 "
              "SetText:1 = 21"},
    CallsCase{"UnitPick", nullptr,
              [](CountedWindow& w) { Pick(w, ListControl::kTo, Control::kToList, 2); },
              "Describe:4 SetFocus:1 SetInputReadOnly:1 SetText:1 = 7"},
    CallsCase{"FocusToResult", nullptr,
              [](CountedWindow& w) {
                w.memory.SetFocus(Control::kResult);
                w.logic.OnFocusReceived(Control::kResult);
              },
              "SetFocus:1 SetInputReadOnly:1 = 2"},
    CallsCase{"MenuCopy", nullptr,
              [](CountedWindow& w) { w.logic.OnCommand(kCommandCopy); },
              "Announce:1 Describe:3 SelectAllText:1 = 5"},
    CallsCase{"MenuAbout", nullptr,
              [](CountedWindow& w) { w.logic.OnCommand(kCommandAbout); },
              "Announce:1 Describe:3 ShowAbout:1 = 5"}),
    [](const ::testing::TestParamInfo<CallsCase>& case_info) { return case_info.param.name; });
// clang-format on

}  // namespace
}  // namespace vantiro
