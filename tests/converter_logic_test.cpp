// The window's focus rules and menu commands on the in-memory screen.
#include "logic/converter_logic.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "converter_fixture.h"
#include "core/entry_text.h"
#include "core/utf.h"
#include "logic/menu.h"
#include "rates/rates_in_use.h"
#include "tests/temp_folder.h"

namespace vantiro {
namespace {

using testing::Converter;

// Drives the converter logic through an in-memory screen and clipboard and checks what the user
// would see. The focus cases tap a field and look where the focus ends up; the dialog tests cover
// start, copy, paste and the length of the entry. The menu tests walk the menu tables, send their
// commands to the logic and compare the factory rates note with the labels. The last group runs an
// action and then compares the screen with the logic's own copy, row by row and text by text.
struct FocusCase {
  const char* name;
  int category;
  std::u16string typed;
  Control tapped;
  Control lands_on;
};

class FocusRuleTest : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusRuleTest, TappedFieldPassesTheFocusOn) {
  const FocusCase& c = GetParam();
  Converter converter;
  converter.Category(c.category);
  converter.Type(c.typed);
  // The tap comes last because the landing place depends on what is set before it: a tapped result
  // passes the focus to the left list when a number is entered, and to the input when it is empty.
  converter.Focus(c.tapped);
  EXPECT_EQ(converter.screen().Focus(), c.lands_on);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rules, FocusRuleTest, ::testing::Values(
    FocusCase{"ResultWithNumberGoesToList", 6, u"3", Control::kResult, Control::kFromList},
    FocusCase{"ResultWithEmptyInputGoesToInput", 6, u"", Control::kResult, Control::kInput},
    FocusCase{"CaptionWithNumberGoesToList", 6, u"3", Control::kFromCaption, Control::kFromList},
    FocusCase{"ToCaptionWithEmptyInputGoesToInput", 8, u"", Control::kToCaption, Control::kInput},
    FocusCase{"ChartResultGoesToList", 11, u"", Control::kResult, Control::kFromList},
    FocusCase{"ChartInputGoesToList", 11, u"", Control::kInput, Control::kFromList},
    FocusCase{"EditableInputKeepsFocus", 6, u"3", Control::kInput, Control::kInput},
    FocusCase{"ListsKeepFocus", 11, u"", Control::kToList, Control::kToList},
    FocusCase{"CategoryKeepsFocus", 6, u"", Control::kCategory, Control::kCategory}),
    [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

TEST(DialogTest, StartInAChartPutsTheFocusOnTheLeftList) {
  const test::TempFolder folder;
  {
    Converter first{folder.path()};
    first.Category(12);
    // A close with Cancel keeps the category too: the second converter starts in 12, the one
    // chosen here.
    first.logic().End(kResultCancel);
  }
  Converter second{folder.path()};
  EXPECT_EQ(second.CurrentCategory(), 12);
  EXPECT_EQ(second.screen().Focus(), Control::kFromList);
}

TEST(DialogTest, ChartInputStaysReadOnlyWhenTyped) {
  Converter converter;
  converter.Category(3);
  // Goes through the same typing call as in a category with an editable input, so the empty input
  // afterwards shows that the text was refused.
  converter.Type(u"12");
  EXPECT_EQ(converter.Input(), u"");
  EXPECT_TRUE(converter.screen().InputReadOnly());
}

TEST(DialogTest, CopyTakesTheResultAsShown) {
  Converter converter;
  converter.Category(6);
  converter.From(1);
  converter.To(3);
  converter.Type(u"1");
  converter.logic().OnCommand(kCommandCopy);
  // A kilogram is 35.27396195 ounces; the clipboard gets the nine digits of the shown result, not
  // the longer value behind it.
  EXPECT_EQ(converter.clipboard().Text(), u"35.2739619");
  EXPECT_EQ(converter.screen().LastSelectedAll(), Control::kResult);
}

TEST(DialogTest, CopyOfAnEmptyResultLeavesTheClipboard) {
  Converter converter;
  // The clipboard is filled first, so that a copy that wrote the empty result over it would be
  // noticed.
  converter.clipboard().SetText(u"kept");
  converter.logic().OnCommand(kCommandCopy);
  EXPECT_EQ(converter.clipboard().Text(), u"kept");
}

TEST(DialogTest, PasteReplacesTheEntryAndConverts) {
  Converter converter;
  converter.Category(6);
  // The same row on both sides makes the result equal the number read from the entry: 12abc stays
  // in the field as pasted, while 12 is converted and remembered.
  converter.From(1);
  converter.To(1);
  converter.Type(u"99");
  converter.clipboard().SetText(u"12abc");
  converter.logic().OnCommand(kCommandPaste);
  EXPECT_EQ(converter.Input(), u"12abc");
  EXPECT_EQ(converter.Result(), u"12");
  EXPECT_EQ(converter.state().session.EnteredValue[6], 12.0);
  EXPECT_EQ(converter.screen().Focus(), Control::kFromList);
}

// The input field holds kInputMaxLength code units, as the window's field does: a longer
// paste is cut, and a keystroke into the full field changes nothing and sends nothing.
TEST(DialogTest, LongestEntryIsCutAndAFullFieldTakesNoKeystroke) {
  Converter converter;
  converter.Category(6);
  // The paste is 3 + 40000 = 40003 code units long.
  const std::u16string pasted = u"12." + std::u16string(40000, u'5');
  converter.clipboard().SetText(pasted);
  converter.logic().OnCommand(kCommandPaste);
  EXPECT_EQ(converter.Input(), pasted.substr(0, kInputMaxLength));
  // The remembered value must come from the cut text in the field, not from the whole paste.
  EXPECT_EQ(converter.state().session.EnteredValue[6], ParseEntry(converter.Input()));
  EXPECT_FALSE(converter.screen().TypeAtEnd(u'9'));
  EXPECT_EQ(converter.Input().size(), kInputMaxLength);
  // A short entry makes room again, so the next keystroke is taken and 1 becomes 12.
  converter.Edit(u"1");
  EXPECT_TRUE(converter.screen().TypeAtEnd(u'2'));
  EXPECT_EQ(converter.Input(), u"12");
}

TEST(DialogTest, PasteIntoAChartChangesNothingButMovesTheFocus) {
  Converter converter;
  converter.Category(14);
  // Moves the focus away from the left list first; otherwise the last check could pass although
  // the paste never moved it.
  converter.Focus(Control::kToList);
  converter.clipboard().SetText(u"5");
  converter.logic().OnCommand(kCommandPaste);
  EXPECT_EQ(converter.Input(), u"");
  EXPECT_EQ(converter.screen().Focus(), Control::kFromList);
}

TEST(DialogTest, AboutBoxIsShownModally) {
  Converter converter;
  EXPECT_TRUE(converter.logic().OnCommand(kCommandAbout));
  EXPECT_EQ(converter.screen().TakeDialogs(), std::vector<std::u16string>{u"about"});
  // OnCommand returns false for a command it does not handle, which is what lets the menu test
  // below tell a dead item from a live one.
  EXPECT_FALSE(converter.logic().OnCommand(32801));  // a menu button's own command
  EXPECT_FALSE(converter.logic().OnCommand(57670));
}

TEST(MenuTest, EveryItemSendsACommandTheWindowHandles) {
  Converter converter;
  int commands = 0;
  // The lambda is handed itself as `self`, since it cannot call itself by its own name, and so
  // reaches submenus of any depth. An item with a submenu only opens it, so its own command is not
  // sent.
  const auto visit = [&](auto&& self, std::span<const MenuItem> items) -> void {
    for (const MenuItem& item : items) {
      if (!item.submenu.empty()) {
        self(self, item.submenu);
      } else if (!item.IsSeparator()) {
        SCOPED_TRACE(item.command);
        EXPECT_TRUE(converter.logic().OnCommand(item.command));
        ++commands;
      }
    }
  };
  for (const MenuButton& button : kMenuBar) visit(visit, button.items);
  // The count keeps the test from passing on empty tables, and must be changed when an item with a
  // command is added or removed.
  EXPECT_EQ(commands, 10);
  EXPECT_EQ(kMenuBar[1].label, u" Key Sounds ");
  EXPECT_EQ(kMenuBar[2].label, u" Help... ");
  EXPECT_EQ(kHelpMenu[2].submenu.front().label, u"Yes, Do it !");
}

// The note on the factory rates names the menu item that brings today's rates: the item's
// label and its menu's, as the menu bar shows them.
TEST(MenuTest, TheFactoryRatesNoteQuotesTheUpdateItemsMenuPath) {
  std::u16string path;
  for (const MenuButton& button : kMenuBar) {
    for (const MenuItem& item : button.items) {
      if (item.command != kCommandUpdateRates) continue;
      // The menu bar's labels carry blanks around them, as in " Help... ", but the note quotes the
      // bare word, so the blanks are trimmed from both ends.
      std::u16string_view menu = button.label;
      while (menu.starts_with(u' ')) menu.remove_prefix(1);
      while (menu.ends_with(u' ')) menu.remove_suffix(1);
      path =
          u"choose " + std::u16string(item.label) + u" in the " + std::u16string(menu) + u" menu";
    }
  }
  // Every text ends with an empty one, so without this check the next line would pass when no item
  // sends the update command.
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(rates::kFactoryRatesNote.ends_with(path)) << Utf16ToUtf8(path);
}

// Fixes the full wording, while the test above only ties the note's end to the labels: a renamed
// menu item needs both the note and this text changed.
TEST(MenuTest, TheFactoryRatesNoteReadsAsTheWindowShowsIt) {
  EXPECT_EQ(rates::kFactoryRatesNote,
            u"; not current: to update them, choose Update Rates from the ECB... in the Help... "
            u"menu");
}

TEST(MenuTest, EveryLabelHoldsItsMnemonicAndEveryCheckShowsItsChoice) {
  const auto visit = [&](auto&& self, std::span<const MenuItem> items) -> void {
    for (const MenuItem& item : items) {
      if (item.IsSeparator()) continue;
      SCOPED_TRACE(Utf16ToUtf8(item.label));
      // The mnemonic must occur in the label exactly as written, in the same case.
      EXPECT_NE(item.label.find(item.mnemonic), std::u16string_view::npos);
      if (!item.submenu.empty()) self(self, item.submenu);
    }
  };
  for (const MenuButton& button : kMenuBar) {
    EXPECT_NE(button.label.find(button.mnemonic), std::u16string_view::npos);
    visit(visit, button.items);
  }
  // Only the automatic update's item shows a choice, and it shows that one.
  EXPECT_EQ(kHelpMenu[5].command, kCommandAutoUpdateRates);
  EXPECT_EQ(kHelpMenu[5].check, MenuCheck::kAutoUpdate);
  const test::TempFolder folder;
  Converter converter{folder.path()};
  EXPECT_FALSE(converter.logic().Checked(MenuCheck::kNone));
  EXPECT_FALSE(converter.logic().Checked(MenuCheck::kAutoUpdate));
  // Sending the command once turns the choice from off to on, and the check is read from the logic
  // afterwards, not from the menu table.
  converter.logic().OnCommand(kCommandAutoUpdateRates);
  EXPECT_TRUE(converter.logic().Checked(MenuCheck::kAutoUpdate));
  EXPECT_FALSE(converter.logic().Checked(MenuCheck::kNone));
}

/// Where the in-memory screen shows something other than the logic's own copy of it (rows,
/// chosen rows, texts); empty where it shows the same.
std::string DifferenceFromLogic(const Converter& converter) {
  // Returns at the first difference, so the message names one cause. The row counts are compared
  // before the texts, which keeps the loop within the rows both sides have.
  const MemoryScreen& screen = converter.screen();
  const ConversionEngine& engine = converter.logic().engine();
  for (const ListControl list : {ListControl::kCategory, ListControl::kFrom, ListControl::kTo}) {
    const std::string name = std::to_string(static_cast<int>(list));
    const ShownRows& rows = engine.Rows(list);
    if (screen.RowCount(list) != rows.Count()) return "rows of list " + name;
    if (screen.Selection(list) != rows.Selection()) return "selection of list " + name;
    for (int row = 0; row < rows.Count(); ++row) {
      if (screen.RowText(list, row) != rows.Text(row)) return "row text of list " + name;
    }
  }
  return screen.Texts() == engine.Texts() ? std::string() : "texts";
}

struct CopyCase {
  const char* name;
  // The user's action, run on a converter that has just started.
  std::function<void(Converter&)> act;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const CopyCase& copy_case, std::ostream* out) { *out << copy_case.name; }

class LogicCopyTest : public ::testing::TestWithParam<CopyCase> {};

// Whatever the user does, the logic's copy of what the window shows stays what it shows, also
// where the logic moves a choice on or cuts a text.
TEST_P(LogicCopyTest, ScreenShowsTheLogicsCopy) {
  Converter converter;
  // The two must agree before the action as well, or a difference from the start would be blamed
  // on it.
  ASSERT_EQ(DifferenceFromLogic(converter), "");
  GetParam().act(converter);
  EXPECT_EQ(DifferenceFromLogic(converter), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Actions, LogicCopyTest, ::testing::Values(
    CopyCase{"HeadingMovesOn", [](Converter& c) { c.Category(27); }},
    CopyCase{"UnitThatIsNoRow", [](Converter& c) { c.From(999); }},
    CopyCase{"CurrencyCodeRow", [](Converter& c) {
      c.Category(25);
      // Row 3 is a currency's code row, so the choice moves on and the screen's selection has to
      // follow.
      c.To(3);
    }},
    CopyCase{"KeyOnTheList", [](Converter& c) { c.PickRowByKey(ListControl::kTo, 2); }},
    CopyCase{"OperandKeptAfterAnOperator", [](Converter& c) { c.Keys({kKey5, kKeyPlus}); }},
    CopyCase{"PasteLongerThanTheField", [](Converter& c) {
      // Five code units too many: the screen and the logic must both end up with the same cut
      // text.
      c.clipboard().SetText(std::u16string(kInputMaxLength + 5, u'4'));
      c.logic().OnCommand(kCommandPaste);
    }},
    CopyCase{"SwapInTheRateEditor", [](Converter& c) {
      c.Category(26);
      c.Key(kKeySwapUnits);
    }},
    CopyCase{"ChartClearsTheTexts", [](Converter& c) {
      // Typed before the chart is chosen, so that there are texts to clear on both sides.
      c.Type(u"12");
      c.Category(4);
    }}),
    [](const ::testing::TestParamInfo<CopyCase>& case_info) { return case_info.param.name; });
// clang-format on

}  // namespace
}  // namespace vantiro
