// Every entry of the category box against the tables it shows.
#include "core/catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "converter_fixture.h"
#include "data/unit_table.h"

namespace vantiro {
namespace {

using testing::Converter;

// Matches by prefix and ignores ASCII case, so differing text after the phrase does not matter. A
// row shorter than the phrase simply compares unequal.
bool BeginsWithMoreBelow(const std::u16string& text) {
  const std::u16string folded = [&] {
    std::u16string s = text.substr(0, data::kMoreBelowText.size());
    // Adding 32 turns A to Z into a to z and leaves other characters alone, so kMoreBelowText
    // itself has to be lower case for a match to be possible.
    for (char16_t& c : s) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    return s;
  }();
  return folded == data::kMoreBelowText;
}

// One row per entry that is backed by a unit table. Checking both ends along with the row count
// catches a table that is cut short, shifted or attached to the wrong entry.
struct UnitEntryCase {
  int index;
  int rows;
  std::u16string first;
  // Compared exactly, so the literal must give the same double as the table's own value.
  double first_factor;
  std::u16string last;
  double last_factor;
  int more_below;  // -1 for none
};

// clang-format off
const UnitEntryCase kUnitEntries[] = {
    {6, 30, u"gram", 0.001, u"tonne", 1000.0, 5},
    {7, 29, u"centimeter (cm)", 0.01, u"yard", 0.9144, 8},
    {8, 31, u"10 can", 0.00378541178, u"teaspoon(UK)", 5.919388388e-06, -1},
    {28, 11, u"cm/sec²", 0.01, u"yard/sec²", 0.9144, -1},
    {29, 23, u"degree", 1.0, u"turn", 360.0, 6},
    {30, 13, u"degree/day", 1.1574074074074073e-05, u"RPM", 6.0, -1},
    {31, 29, u"acre", 4046.873, u"yard²", 0.83612736, 9},
    {32, 7, u"abfarad", 1000000000.0, u"statfarad", 1.11265e-12, -1},
    {33, 8, u"abcoulomb", 10.0, u"statcoulomb", 3.335641e-10, -1},
    {34, 14, u"bit", 0.125, u"zettabyte", 1.180591621e+21, -1},
    {35, 11, u"abmho", 1000000000.0, u"statmho", 1.11265e-12, -1},
    {36, 20, u"grain/gallon", 0.017118061045270944, u"ton/yard³", 1186.5528424907347, -1},
    {37, 22, u"BTU(IT)", 1055.055853, u"watt·sec", 1.0, -1},
    {38, 34, u"cm³/hour", 2.7777777777777777e-10, u"yard³/sec", 0.764554858, -1},
    {39, 13, u"dyne", 1e-05, u"ton(long) force", 9964.016418, -1},
    {40, 10, u"cm·candle", 10000.0, u"phot", 10000.0, -1},
    {41, 29, u"centimeter (cm)", 0.01, u"yard", 0.9144, 8},
    {42, 30, u"BTU/hour(IT)", 0.2930710702, u"watt (w)", 1.0, -1},
    {43, 34, u"atmosphere", 101325.0, u"torr", 133.3223684, 7},
    {44, 30, u"foot/min", 0.00508, u"yard/sec", 0.9144, 8},
    {46, 18, u"century", 3153600000.0, u"year(365 days)", 31536000.0, -1},
    {47, 7, u"dyne·cm", 1e-07, u"pound-f·inch", 0.1129848, -1},
    {48, 22, u"centipoise", 0.001, u"slug/foot·sec", 47.88025898, -1},
    {49, 6, u"centimeter²/sec", 0.0001, u"stoke", 0.0001, -1},
    {50, 34, u"cc", 1e-06, u"yard³", 0.764554858, -1},
    {51, 6, u"barrel", 115.6271236, u"quart", 1.101220943, -1},
    {52, 30, u"gram", 0.001, u"tonne", 1000.0, 5},
};
// clang-format on

TEST(CatalogueTest, UnitEntriesShowTheirTableInBothLists) {
  // One converter walks through the whole table, so each step also proves that the lists of the
  // entry before it were fully replaced.
  Converter converter;
  for (const UnitEntryCase& c : kUnitEntries) {
    SCOPED_TRACE("entry " + std::to_string(c.index));
    converter.Category(c.index);
    const auto& from = converter.screen().rows(ListControl::kFrom).texts;
    const auto& to = converter.screen().rows(ListControl::kTo).texts;
    // The count must hold before front(), back() and from[row] are used. A failure here ends the
    // whole test, so later entries then go unchecked.
    ASSERT_EQ(static_cast<int>(from.size()), c.rows);
    EXPECT_EQ(from, to);
    EXPECT_EQ(from.front(), c.first);
    EXPECT_EQ(from.back(), c.last);
    const data::UnitTable units = Catalogue(c.index).units;
    EXPECT_EQ(units.front().factor, c.first_factor);
    EXPECT_EQ(units.back().factor, c.last_factor);
    for (int row = 0; row < c.rows; ++row) {
      // Comparing two booleans checks both directions: the named row must carry the phrase and the
      // others must not. With more_below at -1, no row may carry it.
      EXPECT_EQ(BeginsWithMoreBelow(from[row]), row == c.more_below) << "row " << row;
    }
    if (c.more_below >= 0) {
      // The more-below row fills a slot in the unit table too, which keeps list row and table
      // index equal for the units after it. Its factor there is 0.
      EXPECT_EQ(units[c.more_below].factor, 0.0);
    }
  }
}

// The two counts are separate because the lists of a chart can differ in length, such as 78 and 48
// rows for entry 10.
struct ListCountCase {
  int index;
  int from_rows;
  int to_rows;
};

// Together with kUnitEntries these cases reach each entry from 1 to 52 except 27, which like 0 is
// a heading.
TEST(CatalogueTest, OtherEntriesShowTheirRowCountsAndNoMoreBelowRow) {
  // clang-format off
  const ListCountCase cases[] = {
      {1, 64, 64}, {2, 64, 64}, {3, 19, 20}, {4, 12, 12}, {5, 5, 5}, {9, 48, 49},
      {10, 78, 48}, {11, 53, 54}, {12, 35, 49}, {13, 42, 29}, {14, 22, 22}, {15, 20, 10},
      {16, 12, 6}, {17, 22, 11}, {18, 20, 10}, {19, 22, 11}, {20, 24, 12}, {21, 24, 12},
      {22, 28, 14}, {23, 28, 14}, {24, 20, 10}, {25, 48, 48}, {26, 46, 1}, {45, 5, 5},
  };
  // clang-format on
  Converter converter;
  for (const ListCountCase& c : cases) {
    SCOPED_TRACE("entry " + std::to_string(c.index));
    converter.Category(c.index);
    const auto& from = converter.screen().rows(ListControl::kFrom).texts;
    const auto& to = converter.screen().rows(ListControl::kTo).texts;
    EXPECT_EQ(static_cast<int>(from.size()), c.from_rows);
    EXPECT_EQ(static_cast<int>(to.size()), c.to_rows);
    for (const auto& row : from) EXPECT_FALSE(BeginsWithMoreBelow(row)) << "from row";
    for (const auto& row : to) EXPECT_FALSE(BeginsWithMoreBelow(row)) << "to row";
  }
}

TEST(CatalogueTest, TitlesInOrderWithBothHeadings) {
  Converter converter;
  const auto& titles = converter.screen().rows(ListControl::kCategory).texts;
  // Guards the fixed indexes below, the highest of which is 52.
  ASSERT_EQ(titles.size(), 53u);
  EXPECT_EQ(titles[0], u"------- Daily Conversions -------");
  EXPECT_EQ(titles[10], u"McDonald's & Burger King");
  EXPECT_EQ(titles[21], u"Women's Blouses, Sweater.");
  EXPECT_EQ(titles[25], u"-Currency Converter-");
  EXPECT_EQ(titles[26], u"-Update Currency (Manual)-");
  EXPECT_EQ(titles[27], u"---- Scientific Conversions ---");
  EXPECT_EQ(titles[52], u"Weight (Mass)");
  // These three subjects are listed under both headings. The link has to hold both ways, 5 to 45
  // and 45 to 5. The first pair spells out its type so that the other two can be plain brace
  // lists.
  for (const auto& [a, b] : {std::pair{5, 45}, {6, 52}, {7, 41}}) {
    EXPECT_EQ(titles[a], titles[b]);
    EXPECT_EQ(Catalogue(a).linked_with, b);
    EXPECT_EQ(Catalogue(b).linked_with, a);
  }
}

TEST(CatalogueTest, EditableInputRule) {
  // Starts at -1, which lies outside the 53 entries and must still give false, not a table access.
  for (int index = -1; index < 53; ++index) {
    SCOPED_TRACE(index);
    // Spelled out apart from the catalogue data. The heading at 27 falls just outside the first
    // range, while 28 is the first editable scientific entry.
    const bool expected = index > 27 || (index >= 5 && index <= 8) || index == 25 || index == 26;
    EXPECT_EQ(IsInputEditable(index), expected);
  }
}

// A hint is one quoted sentence split over the two captions, so the opening quote stands in `from`
// and the closing one in `to`. Entries without a hint expect both to be empty.
struct HintCase {
  int index;
  std::u16string from;
  std::u16string to;
};

TEST(CatalogueTest, ChartsShowTheirHintWithExactBlanks) {
  // clang-format off
  const HintCase cases[] = {
      {1, u" -->\"For Computers :", u"press Alt + Number\""},
      {2, u" -->\"For Computers :", u"press Alt + Number\""},
      {3, u"\"1998 = 1000+900+", u"90+8 = MCMXCVIII\""},
      {4, u"\"Standard Time P.M.", u"= Military Time - 12\""},
      {9, u"      Note :  \"Calories", u"per serving\"           "},
      {12, u"      Note :  \"Calories", u"per serving\"           "},
      {13, u"            \"Activity ---", u"-->(1 hour)\"              "},
      {14, u"       Note :  \"Height", u"vs. Weight\"           "},
      {15, u"     Note :  \"Cup Size", u"stays the same\"      "},
      {16, u"", u""},
      {24, u"", u""},
  };
  // clang-format on
  Converter converter;
  converter.Category(6);
  // Leaves a number and its result on screen first; otherwise the empty input and result expected
  // below would hold for the first chart even if nothing were cleared.
  converter.Type(u"5");
  for (const HintCase& c : cases) {
    SCOPED_TRACE("entry " + std::to_string(c.index));
    converter.Category(c.index);
    EXPECT_EQ(converter.FromCaption(), c.from);
    EXPECT_EQ(converter.ToCaption(), c.to);
    EXPECT_EQ(converter.Input(), u"");
    EXPECT_EQ(converter.Result(), u"");
    EXPECT_TRUE(converter.screen().InputReadOnly());
  }
}

TEST(CatalogueTest, DressesAndSkirtsShareOneChartButNotTheirRows) {
  Converter converter;
  converter.Category(22);
  // Taken as a copy, because the list on screen is about to be filled for another entry.
  const auto dresses = converter.screen().rows(ListControl::kFrom).texts;
  converter.From(3);
  converter.Category(23);
  EXPECT_EQ(converter.screen().rows(ListControl::kFrom).texts, dresses);
  // The selection belongs to the entry, not to the shared chart: row 3 chosen under 22 must not
  // show up under 23, yet must be back on the return to 22.
  EXPECT_EQ(converter.FromRow(), 0);
  converter.Category(22);
  EXPECT_EQ(converter.FromRow(), 3);
}

}  // namespace
}  // namespace vantiro
