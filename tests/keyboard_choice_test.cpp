// The keys on a focused list or on the closed category box: they pass over the rows that
// cannot be chosen, letters find a unit by its name, and the focus stays where the key was
// pressed, while a tap moves it as the focus rules say.
#include <gtest/gtest.h>

#include "converter_fixture.h"

namespace vantiro {
namespace {

using testing::Converter;

constexpr int kWeight = 6;
constexpr int kCurrency = 25;
constexpr int kRateEditor = 26;

struct TowardCase {
  const char* name;
  int category;
  ListControl list;
  int row;
  int direction;
  int lands_on;
};

class ChoosableRowTest : public ::testing::TestWithParam<TowardCase> {};

TEST_P(ChoosableRowTest, KeysPassOverRowsThatCannotBeChosen) {
  const TowardCase& c = GetParam();
  Converter converter;
  converter.Category(c.category);
  EXPECT_EQ(converter.logic().engine().ChoosableRowToward(c.list, c.row, c.direction), c.lands_on);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, ChoosableRowTest, ::testing::Values(
    TowardCase{"CodeRowDownGoesToNextCurrency", kCurrency, ListControl::kFrom, 1, 1, 2},
    TowardCase{"CodeRowUpGoesToItsName", kCurrency, ListControl::kTo, 3, -1, 2},
    TowardCase{"LastCodeRowTurnsBack", kCurrency, ListControl::kFrom, 47, 1, 46},
    TowardCase{"NameRowStays", kCurrency, ListControl::kFrom, 24, 1, 24},
    TowardCase{"RateEditorCodeRowDown", kRateEditor, ListControl::kFrom, 1, 1, 2},
    TowardCase{"MoreRowUpGoesAbove", kWeight, ListControl::kFrom, 5, -1, 4},
    TowardCase{"MoreRowDownGoesBelow", kWeight, ListControl::kTo, 5, 1, 6},
    TowardCase{"OrdinaryUnitStays", kWeight, ListControl::kFrom, 11, -1, 11},
    TowardCase{"HeadingUpGoesAbove", kWeight, ListControl::kCategory, 27, -1, 26},
    TowardCase{"HeadingDownGoesBelow", kWeight, ListControl::kCategory, 27, 1, 28},
    TowardCase{"FirstHeadingTurnsBack", kWeight, ListControl::kCategory, 0, -1, 1}
), [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

TEST(LetterSearchTest, CurrenciesAreFoundByTheirName) {
  Converter converter;
  converter.Category(kCurrency);
  const ConversionEngine& engine = converter.logic().engine();
  EXPECT_EQ(engine.FindChoosableRowByName(ListControl::kFrom, 1, u"j"), 24);   // ·Japanese Yen
  EXPECT_EQ(engine.FindChoosableRowByName(ListControl::kFrom, 1, u"Sw"), 40);  // ·Swedish Krona
  // The search goes round; a code row is never found, not even by its code.
  EXPECT_EQ(engine.FindChoosableRowByName(ListControl::kFrom, 25, u"u"), 0);
  EXPECT_EQ(engine.FindChoosableRowByName(ListControl::kFrom, 0, u"(U"), -1);
  EXPECT_EQ(engine.FindChoosableRowByName(ListControl::kFrom, 0, u"x"), -1);
}

TEST(LetterSearchTest, UnitsAreFoundFromTheStartRow) {
  Converter converter;
  converter.Category(kWeight);
  const ConversionEngine& engine = converter.logic().engine();
  EXPECT_EQ(engine.FindChoosableRowByName(ListControl::kFrom, 1, u"g"), 10);  // grain
  EXPECT_EQ(engine.FindChoosableRowByName(ListControl::kFrom, 0, u"GRAM"), 0);
  EXPECT_EQ(engine.FindChoosableRowByName(ListControl::kFrom, 0, u"-"), -1);  // the more row
}

TEST(LetterSearchTest, SameLetterAgainGoesOnToTheNextMatch) {
  Converter converter;
  converter.Category(kCurrency);
  const ConversionEngine& engine = converter.logic().engine();
  // From the Japanese Yen, "s" and "s" again: Singapore, then Swedish, then round to the first.
  const int first = engine.FindChoosableRowByTyping(ListControl::kFrom, 24, u"s");
  const int second = engine.FindChoosableRowByTyping(ListControl::kFrom, first, u"ss");
  EXPECT_GT(first, 24);
  EXPECT_GT(second, first);
  EXPECT_EQ(converter.screen().RowText(ListControl::kFrom, first).substr(0, 2), u"\u00B7S");
  EXPECT_EQ(converter.screen().RowText(ListControl::kFrom, second).substr(0, 2), u"\u00B7S");
  // Other letters search on from the current row, which they may keep.
  EXPECT_EQ(engine.FindChoosableRowByTyping(ListControl::kFrom, 40, u"sw"), 40);
  EXPECT_EQ(engine.FindChoosableRowByTyping(ListControl::kFrom, -1, u"j"), 24);
  EXPECT_EQ(engine.FindChoosableRowByTyping(ListControl::kFrom, 24, u""), -1);
}

struct SourceCase {
  const char* name;
  ListControl list;
  int row;
  InputSource source;
  Control focus_after;
};

class FocusBySourceTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(FocusBySourceTest, KeyKeepsTheFocusAndTapMovesIt) {
  const SourceCase& c = GetParam();
  Converter converter;
  converter.Category(kWeight);  // with an empty input
  if (c.source == InputSource::kKey) {
    converter.PickRowByKey(c.list, c.row);
  } else {
    converter.PickRow(c.list, c.row);
  }
  EXPECT_EQ(converter.screen().Focus(), c.focus_after);
  // Either way the choice itself is the same.
  EXPECT_EQ(converter.screen().Selection(c.list), c.row);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sources, FocusBySourceTest, ::testing::Values(
    SourceCase{"UnitByKey", ListControl::kFrom, 1, InputSource::kKey, Control::kFromList},
    SourceCase{"UnitByTap", ListControl::kFrom, 1, InputSource::kTap, Control::kInput},
    SourceCase{"ToUnitByKey", ListControl::kTo, 2, InputSource::kKey, Control::kToList},
    SourceCase{"CategoryByKey", ListControl::kCategory, 7, InputSource::kKey, Control::kCategory},
    SourceCase{"CategoryByTap", ListControl::kCategory, 7, InputSource::kTap, Control::kInput}
), [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

}  // namespace
}  // namespace vantiro
