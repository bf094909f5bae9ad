// Stylus presses and releases over the keypad picture.
#include "calculator/keypad.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "calculator/keys.h"
#include "converter_fixture.h"

namespace vantiro {
namespace {

using namespace testing;

// Tests the calculator keypad from two sides: the tables that turn a point, a typed character or a
// chord into a key, and the press and release handling of a running converter. The parameterised
// tests compare key numbers, with 0 standing for no key. The later tests build a fresh Converter,
// send presses through logic() and read back the key pictures, the entry, the focus and the
// clicks. A press shows the picture and remembers the key, and the release performs it, so a test
// must look at the picture before OnKeyUp and at the entry after it.
struct HitCase {
  const char* name;
  int x;
  int y;
  int key;  // 0 for none
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, FindsTheKeyUnderThePoint) {
  // Columns start at 2 + 34 * c and rows at 157 + 28 * r, so the point (36, 241) is the first
  // pixel of column 1, row 3. Right and bottom edges are exclusive: that key ends before x = 67
  // and y = 266.
  const Key* key = KeyAt(GetParam().x, GetParam().y);
  // A null key becomes 0, so hits and misses share one comparison and a miss is never
  // dereferenced.
  EXPECT_EQ(key == nullptr ? 0 : key->number, GetParam().key);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Grid, HitTest, ::testing::Values(
    HitCase{"TopLeftCornerIsInside", 36, 241, 1000},
    HitCase{"RightEdgeIsOutside", 67, 250, 0},
    HitCase{"LastPixelInside", 66, 265, 1000},
    HitCase{"BottomEdgeIsOutside", 40, 266, 0},
    HitCase{"ColumnGapStart", 33, 160, 0},
    HitCase{"ColumnGapEnd", 35, 160, 0},
    HitCase{"RowGapStart", 40, 182, 0},
    HitCase{"RowGapEnd", 40, 184, 0},
    HitCase{"AboveTheKeypad", 40, 156, 0},
    HitCase{"BackspaceCorner", 2, 157, 1027},
    HitCase{"LeftMargin", 1, 160, 0},
    HitCase{"SwapStartsOnePixelRight", 172, 160, 0},
    HitCase{"SwapLeftEdge", 173, 160, 1033},
    HitCase{"SwapSpansSeventhColumn", 237, 181, 1033},
    HitCase{"SwapRightEdgeOutside", 238, 170, 0},
    HitCase{"PercentUnderSwap", 172, 185, 1026},
    HitCase{"MemoryAddCorner", 236, 265, 1032},
    HitCase{"Point", 85, 250, 1017},
    HitCase{"Equals", 120, 250, 1022}),
    [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

TEST(KeyTableTest, KeysDoNotOverlapAndFollowTheGrid) {
  for (std::size_t i = 0; i < kKeyTable.size(); ++i) {
    const PixelRect& a = kKeyTable[i].rect;
    SCOPED_TRACE(kKeyTable[i].number);
    // Key 1033 is left out of the grid checks because it starts one pixel right of column 5, at
    // 173 instead of 172, and reaches to 238 across the next column.
    if (kKeyTable[i].number != 1033) {
      EXPECT_EQ(a.right - a.left, 31);
      // A key is 31 wide on a pitch of 34, which leaves 3 pixels between columns. With a height of
      // 25 on a pitch of 28 the rows have the same gap, for example y = 182 to 184.
      EXPECT_EQ((a.left - 2) % 34, 0);
      EXPECT_EQ((a.top - 157) % 28, 0);
    }
    EXPECT_EQ(a.bottom - a.top, 25);
    // Starting at i + 1 compares each pair once and keeps a key from being compared with itself.
    for (std::size_t j = i + 1; j < kKeyTable.size(); ++j) {
      const PixelRect& b = kKeyTable[j].rect;
      // Two rectangles are apart if one ends at or before the start of the other on either axis.
      // Equality is allowed because the right and bottom edges are exclusive.
      EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
          << "overlaps " << kKeyTable[j].number;
    }
  }
}

struct RouteCase {
  const char* name;
  char16_t typed;          // 0 where the case names a keyboard key
  std::string_view chord;  // the keyboard key, as the key table names it
  int key;                 // 0 for none
};

class KeyboardRouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(KeyboardRouteTest, KeyboardKeyPressesItsKey) {
  const RouteCase& c = GetParam();
  // A nonzero character takes the typed route; 0 sends the case to the chord lookup instead, where
  // an empty chord must find no key.
  const Key* key = c.typed != 0 ? KeyTyped(c.typed) : KeyOfChord(c.chord);
  EXPECT_EQ(key == nullptr ? 0 : key->number, c.key);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, KeyboardRouteTest, ::testing::Values(
    RouteCase{"Digit", u'7', {}, kKey7},
    RouteCase{"Point", u'.', {}, kKeyPoint},
    RouteCase{"CommaIsThePoint", u',', {}, kKeyPoint},
    RouteCase{"Plus", u'+', {}, kKeyPlus},
    RouteCase{"HyphenIsMinus", u'-', {}, kKeyMinus},
    RouteCase{"StarIsTimes", u'*', {}, kKeyTimes},
    RouteCase{"SlashIsDivide", u'/', {}, kKeyDivide},
    RouteCase{"Equals", u'=', {}, kKeyEquals},
    RouteCase{"AtIsSquareRoot", u'@', {}, kKeySquareRoot},
    RouteCase{"SmallR", u'r', {}, kKeyReciprocal},
    RouteCase{"CapitalR", u'R', {}, kKeyReciprocal},
    RouteCase{"Percent", u'%', {}, kKeyPercent},
    RouteCase{"SmallS", u's', {}, kKeySwapUnits},
    RouteCase{"CapitalS", u'S', {}, kKeySwapUnits},
    RouteCase{"LetterOfNoKey", u'x', {}, 0},
    RouteCase{"F9", 0, "F9", kKeySignChange},
    RouteCase{"Backspace", 0, "Backspace", kKeyBackspace},
    RouteCase{"Delete", 0, "Del", kKeyClearEntry},
    RouteCase{"ShiftDelete", 0, "Shift+Del", kKeyClear},
    RouteCase{"CtrlL", 0, "Ctrl+L", kKeyMemoryClear},
    RouteCase{"CtrlR", 0, "Ctrl+R", kKeyMemoryRecall},
    RouteCase{"CtrlP", 0, "Ctrl+P", kKeyMemoryAdd},
    RouteCase{"ModifierMissing", 0, "L", 0},
    RouteCase{"NoKey", 0, "", 0}
), [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

TEST(KeypadTest, PicturesArePlacedOnTheirKeysAndHidden) {
  Converter converter;
  const auto places = converter.screen().KeyImagePlaces();
  ASSERT_EQ(places.size(), kKeyTable.size());
  for (const Key& key : kKeyTable) {
    // The lookup throws if a key has no place, so together with the equal sizes it shows that no
    // key lacks a picture.
    const PixelRect r = places.at(key.number);
    EXPECT_EQ(r.left, key.rect.left);
    EXPECT_EQ(r.bottom, key.rect.bottom);
  }
  EXPECT_TRUE(converter.screen().VisibleKeyImages().empty());
}

TEST(KeypadTest, PressShowsThePictureAndReleaseActsThenClicks) {
  Converter converter;
  converter.Category(6);
  converter.logic().OnStylusDown(80, 190);
  EXPECT_EQ(converter.screen().VisibleKeyImages(), std::vector<int>{1012});
  // The press alone must not change the entry; the digit arrives with the release.
  EXPECT_EQ(converter.Input(), u"");
  converter.logic().OnKeyUp();
  EXPECT_TRUE(converter.screen().VisibleKeyImages().empty());
  EXPECT_EQ(converter.Input(), u"5");
  EXPECT_EQ(converter.clicks().TakeNames(), std::vector<std::string>{"computer1"});
}

TEST(KeypadTest, ReleaseElsewhereStillPerformsTheKey) {
  Converter converter;
  converter.logic().OnStylusDown(80, 190);
  // The second point hits no key, so the remembered 5 stays and the release still enters it.
  converter.logic().OnStylusDown(5, 5);  // slid off: outside every key
  converter.logic().OnKeyUp();
  EXPECT_EQ(converter.Input(), u"5");
}

TEST(KeypadTest, PressOutsideEveryKeyReshowsTheRememberedKey) {
  Converter converter;
  converter.logic().OnStylusDown(80, 190);
  converter.screen().ShowKeyImage(1012, false);  // as if its release never arrived
  // x = 35 lies in the gap between column 0, which ends before 33, and column 1, which starts at
  // 36. The press finds no new key and brings back the picture of the one still remembered.
  converter.logic().OnStylusDown(35, 200);
  EXPECT_EQ(converter.screen().VisibleKeyImages(), std::vector<int>{1012});
  converter.logic().OnKeyUp();
  EXPECT_EQ(converter.Input(), u"5");
}

TEST(KeypadTest, SecondPressOnAnotherKeyShowsOnlyOnePicture) {
  Converter converter;
  converter.logic().OnStylusDown(80, 190);  // 5, release lost
  // The new key replaces the remembered one without performing it, so the entry becomes 8 and not
  // 58.
  converter.logic().OnStylusDown(80, 160);  // 8
  EXPECT_EQ(converter.screen().VisibleKeyImages(), std::vector<int>{1015});
  converter.logic().OnKeyUp();
  EXPECT_EQ(converter.Input(), u"8");
  EXPECT_TRUE(converter.screen().VisibleKeyImages().empty());
}

TEST(KeypadTest, KeyPressedByNumberActsAsATapOnIt) {
  Converter converter;
  converter.logic().OnKeyDown(1015);  // 8
  EXPECT_EQ(converter.screen().VisibleKeyImages(), std::vector<int>{1015});
  converter.logic().OnKeyDown(1012);  // 5, the release of 8 lost
  EXPECT_EQ(converter.screen().VisibleKeyImages(), std::vector<int>{1012});
  converter.logic().OnKeyUp();
  EXPECT_EQ(converter.Input(), u"5");
  EXPECT_TRUE(converter.screen().VisibleKeyImages().empty());
}

TEST(KeypadTest, NumberOfNoKeyPressesNothing) {
  Converter converter;
  converter.logic().OnKeyDown(1012);
  converter.screen().ShowKeyImage(1012, false);  // as if its release never arrived
  // Unlike a stylus press outside the keys, an unknown number does not bring the hidden picture
  // back. It does not forget the remembered key either, so the release below still enters 5.
  converter.logic().OnKeyDown(1005);             // between the key numbers
  EXPECT_TRUE(converter.screen().VisibleKeyImages().empty());
  converter.logic().OnKeyUp();
  EXPECT_EQ(converter.Input(), u"5");
}

TEST(KeypadTest, ChartKeypadDoesNothingAtAll) {
  Converter converter;
  converter.Category(9);
  converter.Focus(Control::kToList);
  // Taken after the focus is set, so that any difference found later comes from the key presses.
  const ScreenTexts before = converter.screen().Texts();
  converter.Key(kKey7);
  converter.logic().OnStylusDown(80, 190);
  EXPECT_TRUE(converter.screen().VisibleKeyImages().empty());
  converter.logic().OnKeyUp();
  EXPECT_EQ(converter.screen().Texts(), before);
  EXPECT_TRUE(converter.clicks().TakeNames().empty());
  EXPECT_EQ(converter.screen().Focus(), Control::kToList);
}

TEST(KeypadTest, KeyRememberedIntoAChartIsForgottenWithoutActing) {
  Converter converter;
  converter.Category(6);
  converter.logic().OnStylusDown(80, 190);
  // The key is still remembered here. The release in the chart category must drop it, or it would
  // be performed later in a category that takes input.
  converter.Category(4);  // the release was lost while the user changed to a chart
  converter.logic().OnKeyUp();
  EXPECT_TRUE(converter.screen().VisibleKeyImages().empty());
  EXPECT_EQ(converter.logic().keypad().PressedKey(), 0);
  EXPECT_EQ(converter.Input(), u"");
  EXPECT_TRUE(converter.clicks().TakeNames().empty());
  converter.Category(6);
  // An entry of 7 rather than 57 shows that nothing of the dropped press is left.
  converter.logic().OnStylusDown(40, 160);  // 7
  converter.logic().OnKeyUp();
  EXPECT_EQ(converter.Input(), u"7");
}

TEST(KeypadTest, KeyThatDoesNothingStillShowsAndClicks) {
  Converter converter;
  converter.Category(6);
  converter.logic().OnStylusDown(120, 250);  // =
  EXPECT_EQ(converter.screen().VisibleKeyImages(), std::vector<int>{1022});
  converter.logic().OnKeyUp();
  // Only the number of clicks matters here: the key sounds even though there is nothing for it to
  // work out.
  EXPECT_EQ(converter.clicks().TakeNames().size(), 1u);
}

TEST(KeypadTest, PressWithEmptyEntryMovesFocusToTheLeftList) {
  Converter converter;
  ASSERT_EQ(converter.screen().Focus(), Control::kInput);
  converter.logic().OnStylusDown(80, 190);
  EXPECT_EQ(converter.screen().Focus(), Control::kFromList);
  converter.logic().OnKeyUp();
  EXPECT_EQ(converter.Input(), u"5");
  // Focus that already stands on a list stays there; the move to the left list above began from
  // the input field.
  converter.Focus(Control::kToList);
  converter.Key(kKey3);
  EXPECT_EQ(converter.screen().Focus(), Control::kToList);
}

TEST(KeypadTest, KeySoundChoices) {
  const std::pair<int, std::vector<std::string>> cases[] = {
      {32783, {}}, {32780, {"computer1"}}, {32781, {"computer2"}}, {32782, {"typewriter"}}};
  for (const auto& [command, sounds] : cases) {
    SCOPED_TRACE(command);
    // A new converter for each command keeps one sound choice from reaching the next case.
    Converter converter;
    converter.logic().OnCommand(command);
    EXPECT_TRUE(converter.clicks().TakeNames().empty());  // choosing plays nothing
    converter.Key(kKey1);
    EXPECT_EQ(converter.clicks().TakeNames(), sounds);
  }
  // Values that stand for no sound choice give an empty optional; zero and negative numbers are
  // among them.
  for (const int value : {-1, 0, 4, 1000}) EXPECT_FALSE(KeyClick(value).has_value()) << value;
}

}  // namespace
}  // namespace vantiro
