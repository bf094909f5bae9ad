// Tests of the nutrition, fitness and size reference charts: lengths, exact row texts and the
// row forms every chart keeps to.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf.h"
#include "data/clothing_charts.h"
#include "data/nutrition_charts.h"

namespace vantiro::data {
namespace {

// Opens each item in the calorie charts; a row without it continues the item above.
constexpr char16_t kDot = u'\u00B7';

// Converts to UTF-8 so that a failure message shows the row readably, with the dot and each blank
// visible between the quotes.
std::string RowTrace(std::size_t row, std::u16string_view text) {
  return "row " + std::to_string(row) + ": \"" + Utf16ToUtf8(text) + "\"";
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// True when the text ends with an equals sign, one blank and a whole number.
bool EndsWithValue(std::u16string_view text) {
  // Counts digits backwards from the end. For " (12 oz.)= 240" it finds 3, which leaves a head
  // ending in "= ", so the row has a value.
  std::size_t digits = 0;
  while (digits < text.size() && IsDigit(text[text.size() - 1 - digits])) ++digits;
  // Without this a row ending in a bare "= " would count as having a value.
  if (digits == 0) return false;
  std::u16string_view head = text.substr(0, text.size() - digits);
  // The size test keeps the subtraction from wrapping below zero when the text is nothing but
  // digits. The blank is required too: "=95" is no value.
  return head.size() >= 2 && head.substr(head.size() - 2) == u"= ";
}

// Test names come from the cases' own names.
struct CaseName {
  // A template because GoogleTest passes a different info type for each parameter struct; a struct
  // used with it needs a `name` member.
  template <class ParamInfo>
  std::string operator()(const ParamInfo& param_info) const {
    return param_info.param.name;
  }
};

// ---------------------------------------------------------------------------------------------
// Lengths and the first and last rows of both columns of every chart.

struct ShapeCase {
  // Used as the test name, so it has to be unique within its table and free of blanks and
  // punctuation.
  const char* name;
  ChartTable chart;
  std::size_t left_rows;
  std::size_t right_rows;
  // The expected end rows are views of string literals, which live as long as the program, so the
  // table can hold them without copies.
  std::u16string_view left_first;
  std::u16string_view left_last;
  std::u16string_view right_first;
  std::u16string_view right_last;
};

// GoogleTest finds this through the namespace of the struct and prints the short name instead of
// the raw bytes of the case.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const ShapeCase kShapeCases[] = {
    {"FoodCalories", kFoodCalories, 48, 49, u"·Apple= 53", u" 200 gr.)= 250", u"·Coffee", u" = 139"},
    {"McDonaldsBurgerKing", kFastFoodA, 78, 48, u" -- McDonald's --", u" (12 oz.)= 240", u" -- Burger King --", u" w/Cheese= 770"},
    {"KfcTacoBell", kFastFoodB, 53, 54, u"      -- KFC --", u"·Biscuit= 180", u" -- TACO BELL --", u" Quesadilla= 540"},
    {"WendysSubway", kFastFoodC, 35, 49, u"  -- WENDY'S--", u" Sauce= 130", u"   -- Subway --", u" Chili Beef)= 250"},
    {"CaloriesBurned", kCaloriesBurned, 42, 29, u"·Aerobics= 354", u"·Hunting= 295", u"·Jogging= 413", u" lifting= 177"},
    {"IdealBodyWeight", kIdealBodyWeight, 22, 22, u"-------- Men --------", u"6'7\"(197-217)lb.", u"------ Women -----", u"6'7\"(187-207)lb."},
    {"BraSize", kBraSize, 20, 10, u"(USA)<-->(Eur)", u"  100 <--> 115", u"(USA)<-->(Fra)", u"    44 <--> 115"},
    {"ChildrensClothing", kChildrensClothing, 12, 6, u"(USA)<-->(Eur)", u"  122 <--> 26 ", u"(USA)<-->(UK)", u"   6X <--> 26 "},
    {"ChildrensShoes", kChildrensShoes, 22, 11, u"(USA)<-->(Eur)", u"    34 <--> 2 ", u"(USA)<-->(UK)", u"      3 <--> 2 "},
    {"MensShirts", kMensShirts, 20, 10, u"(USA)<-->(Eur)", u"    44 <--> 17.5 ", u"(USA)<-->(UK)", u" 17.5 <--> 17.5 "},
    {"MensShoes", kMensShoes, 22, 11, u"(USA)<-->(Eur)", u"    47 <--> 12 ", u"(USA)<-->(UK)", u"    13 <--> 12 "},
    {"MensSuits", kMensSuits, 24, 12, u"(USA)<-->(Eur)", u"    58 <--> 48", u"(USA)<-->(UK)", u"    48 <--> 48"},
    {"WomensBlouses", kWomensBlouses, 24, 12, u"(USA)<-->(Eur)", u"    54 <--> 48", u"(USA)<-->(UK)", u"    26 <--> 48"},
    {"WomensDresses", kWomensDresses, 28, 14, u"(USA)<-->(Eur)", u"    48 <--> 20", u"(USA)<-->(UK)", u"    18 <--> 20"},
    {"WomensShoes", kWomensShoes, 20, 10, u"(USA)<-->(Eur)", u"    42 <--> 9.5", u"(USA)<-->(UK)", u"    11 <--> 9.5"},
};
// clang-format on

class ChartShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ChartShapeTest, LengthsAndEndRows) {
  const ShapeCase& c = GetParam();
  // Both lengths are fatal checks because front() and back() on an empty column would be
  // undefined.
  ASSERT_EQ(c.chart.left.size(), c.left_rows);
  ASSERT_EQ(c.chart.right.size(), c.right_rows);
  // Compared as UTF-8 so that a mismatch prints as readable text; the conversion is applied to
  // both sides alike.
  EXPECT_EQ(Utf16ToUtf8(c.chart.left.front()), Utf16ToUtf8(c.left_first));
  EXPECT_EQ(Utf16ToUtf8(c.chart.left.back()), Utf16ToUtf8(c.left_last));
  EXPECT_EQ(Utf16ToUtf8(c.chart.right.front()), Utf16ToUtf8(c.right_first));
  EXPECT_EQ(Utf16ToUtf8(c.chart.right.back()), Utf16ToUtf8(c.right_last));
}

INSTANTIATE_TEST_SUITE_P(Charts, ChartShapeTest, ::testing::ValuesIn(kShapeCases), CaseName());

// ---------------------------------------------------------------------------------------------
// Single rows whose blanks, quote marks and apostrophes are easy to get wrong.

struct RowCase {
  const char* name;
  TextColumn column;
  // Zero-based and counting headings and banners as rows, so the first row of a column is 0.
  std::size_t row;
  std::u16string_view text;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const RowCase kRowCases[] = {
    {"FoodContinuationRow", kFoodCalories.left, 2, u" pear= 275"},
    {"FoodValueOnlyRow", kFoodCalories.left, 9, u" = 125"},
    {"FoodCadburysApostrophe", kFoodCalories.left, 19, u"·Cadbury's"},
    {"BurgerKingCroissanwichApostrophe", kFastFoodA.right, 1, u"·Croissan'wich"},
    {"BurgerKingHersheysApostrophe", kFastFoodA.right, 26, u"·Hershey's"},
    {"BurgerKingRepeatedBanner", kFastFoodA.right, 41, u" -- Burger King --"},
    {"McDonaldsRepeatedBanner", kFastFoodA.left, 72, u" -- McDonald's --"},
    {"KfcBannerSixBlanks", kFastFoodB.left, 46, u"      -- KFC --"},
    {"KfcColonelsApostrophe", kFastFoodB.left, 35, u"·Colonel's"},
    {"KfcBlankBeforeEquals", kFastFoodB.left, 40, u" Strips (3) = 377"},
    {"TacoBellRepeatedBanner", kFastFoodB.right, 51, u" -- TACO BELL --"},
    {"WendysBannerNoBlankBeforeDashes", kFastFoodC.left, 28, u"  -- WENDY'S--"},
    {"WendysBlankBeforeEquals", kFastFoodC.left, 27, u" Potato = 370"},
    {"SubwayBannerThreeBlanks", kFastFoodC.right, 42, u"   -- Subway --"},
    {"SubwayMeatballInchMark", kFastFoodC.right, 1, u"·Meatball (6\")"},
    {"SubwaySteakInchMark", kFastFoodC.right, 4, u" (6\")= 362"},
    {"SubwayMeltInchMark", kFastFoodC.right, 6, u" (6\")= 384"},
    {"SubwaySouthwestInchMark", kFastFoodC.right, 10, u" (6\")= 412"},
    {"SubwayTurkeyInchMark", kFastFoodC.right, 14, u" (6\")= 275"},
    {"ActivityTwoRowItemStart", kCaloriesBurned.right, 27, u"·Weight"},
    {"MenHeadingRow", kIdealBodyWeight.left, 1, u"Height (Weight)"},
    {"WomenHeadingRow", kIdealBodyWeight.right, 1, u"Height (Weight)"},
    {"MenFiveFootTen", kIdealBodyWeight.left, 12, u"5'10\"(151-171)lb."},
    {"MenFiveFootZero", kIdealBodyWeight.left, 2, u"5'0\"(100-120)lb."},
    {"WomenSixFootFive", kIdealBodyWeight.right, 19, u"6'5\"(177-197)lb."},
    {"BraEurToFraHeader", kBraSize.left, 10, u" (Eur)<-->(Fra)"},
    {"BraFourLeadingBlanks", kBraSize.left, 18, u"    95 <--> 110"},
    {"ChildrensClothingThreeBlanksTrailingBlank", kChildrensClothing.left, 5, u"   6X <--> 122 "},
    {"ChildrensClothingTwoBlanks", kChildrensClothing.left, 8, u"  104 <--> 20 "},
    {"ChildrensShoesSizeRestartsAtOne", kChildrensShoes.left, 8, u"      1 <--> 32 "},
    {"ChildrensShoesUkRestartsAtOne", kChildrensShoes.right, 9, u"      2 <--> 1 "},
    {"MensShirtsHalfSize", kMensShirts.left, 2, u" 14.5 <--> 37 "},
    {"MensShirtsEurToUkHeader", kMensShirts.left, 16, u" (Eur)<-->(UK)"},
    {"MensShoesHalfSizeEur", kMensShoes.left, 14, u" 39.5 <--> 6 "},
    {"MensShoesFiveBlanks", kMensShoes.right, 1, u"     5 <--> 4 "},
    {"WomensBlousesFiveBlanks", kWomensBlouses.left, 1, u"     8 <--> 36"},
    {"WomensDressesThirdUsaHeader", kWomensDresses.left, 12, u"(USA)<-->(Eur)"},
    {"WomensDressesEurToUkHeader", kWomensDresses.left, 26, u" (Eur)<-->(UK)"},
    {"WomensShoesHalfSizeUk", kWomensShoes.right, 1, u"      4 <--> 2.5"},
};
// clang-format on

class ChartRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(ChartRowTest, ExactText) {
  const RowCase& c = GetParam();
  // Has to stop the test, since indexing past the end of the column would be undefined.
  ASSERT_LT(c.row, c.column.size());
  EXPECT_EQ(Utf16ToUtf8(c.column[c.row]), Utf16ToUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Charts, ChartRowTest, ::testing::ValuesIn(kRowCases), CaseName());

// ---------------------------------------------------------------------------------------------
// Calorie charts: items spread over rows, and the restaurant banners between them.

struct CalorieColumnCase {
  const char* name;
  TextColumn column;
  std::u16string_view banner;  // Empty when the column has no banner rows.
};

void PrintTo(const CalorieColumnCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const CalorieColumnCase kCalorieColumnCases[] = {
    {"FoodCaloriesLeft", kFoodCalories.left, u""},
    {"FoodCaloriesRight", kFoodCalories.right, u""},
    {"McDonalds", kFastFoodA.left, u" -- McDonald's --"},
    {"BurgerKing", kFastFoodA.right, u" -- Burger King --"},
    {"Kfc", kFastFoodB.left, u"      -- KFC --"},
    {"TacoBell", kFastFoodB.right, u" -- TACO BELL --"},
    {"Wendys", kFastFoodC.left, u"  -- WENDY'S--"},
    {"Subway", kFastFoodC.right, u"   -- Subway --"},
    {"CaloriesBurnedLeft", kCaloriesBurned.left, u""},
    {"CaloriesBurnedRight", kCaloriesBurned.right, u""},
};
// clang-format on

class CalorieColumnTest : public ::testing::TestWithParam<CalorieColumnCase> {};

// Walks the column once as a small state machine. A dot row opens an item, rows with one leading
// blank continue it, and a row ending in a value closes it. Banners may stand only between items.
// Most checks are non-fatal, so one bad row does not hide the next.
TEST_P(CalorieColumnTest, RowsFormItemsEndingInAValue) {
  const CalorieColumnCase& c = GetParam();
  ASSERT_FALSE(c.column.empty());
  if (!c.banner.empty()) {
    EXPECT_EQ(Utf16ToUtf8(c.column.front()), Utf16ToUtf8(c.banner))
        << "the column begins with its banner";
  }
  // The largest size_t, which no row index can reach, stands for "between items".
  constexpr std::size_t kNoItem = static_cast<std::size_t>(-1);
  std::size_t item_start = kNoItem;
  // Empty until the first banner, because there is no distance to measure before that.
  std::optional<std::size_t> last_banner;
  for (std::size_t i = 0; i < c.column.size(); ++i) {
    const std::u16string_view text = c.column[i];
    SCOPED_TRACE(RowTrace(i, text));
    // Has to come before the search for "--" further down, because a proper banner contains that
    // text itself.
    if (!c.banner.empty() && text == c.banner) {
      EXPECT_EQ(item_start, kNoItem) << "banner inside an item";
      if (last_banner) {
        // Banners recur at intervals of 6 to 9 rows: after one at row 41 the next must stand
        // somewhere from row 47 to 50.
        EXPECT_GE(i - *last_banner, 6u) << "banners too close together";
        EXPECT_LE(i - *last_banner, 9u) << "banners too far apart";
      }
      last_banner = i;
      // A banner starts with neither a dot nor a single-blank item row, so the item checks below
      // must not see it.
      continue;
    }
    // Catches a banner with a wrong blank or letter, which would fail the exact comparison above
    // and otherwise pass for an ordinary row.
    EXPECT_EQ(text.find(u"--"), std::u16string_view::npos) << "stray banner text";
    // Makes text[1] and back() valid for the checks that follow.
    ASSERT_GE(text.size(), 2u);
    if (text[0] == kDot) {
      // An open item here means that the rows before ended without a calorie figure.
      EXPECT_EQ(item_start, kNoItem) << "new item before the previous one gave its value";
      EXPECT_NE(text[1], u' ') << "the name follows the dot directly";
      item_start = i;
    } else {
      EXPECT_EQ(text[0], u' ') << "a further row of an item begins with a blank";
      // The second character may be an equals sign, as in the value-only row " = 125", but not
      // another blank.
      EXPECT_NE(text[1], u' ') << "a further row begins with one blank only";
      EXPECT_TRUE(item_start != kNoItem) << "further row outside an item";
    }
    EXPECT_NE(text.back(), u' ') << "trailing blank";
    if (EndsWithValue(text)) {
      // Without an open item the subtraction would wrap to a meaningless distance and add a second
      // failure to the one already reported. A one-row item such as "·Apple= 53" opens and closes
      // in the same pass, at distance 0.
      if (item_start != kNoItem) {
        EXPECT_LE(i - item_start, 3u) << "an item takes at most four rows";
      }
      // Closes the item, so the next row has to be a dot row or a banner.
      item_start = kNoItem;
    } else {
      // Finds figures in the wrong form: "=95" without the blank is not accepted as a value and
      // ends up here.
      EXPECT_EQ(text.find(u'='), std::u16string_view::npos) << "equals sign outside a value";
    }
  }
  // The loop sees a missing value only when another item or banner follows, so the end of the
  // column needs its own check.
  EXPECT_EQ(item_start, kNoItem) << "the last item has no value";
}

// Only the sized Subway rows carry a double-quote character, and always as the inch mark "(6\")".
TEST_P(CalorieColumnTest, DoubleQuoteOnlyAsSubwayInchMark) {
  const CalorieColumnCase& c = GetParam();
  // Recognises the column by the address of its storage, not by its name or text. This works
  // because the case's column refers to the same rows as the chart.
  const bool is_subway = c.column.data() == kFastFoodC.right.data();
  std::vector<std::size_t> quoted;
  for (std::size_t i = 0; i < c.column.size(); ++i) {
    const std::u16string_view text = c.column[i];
    if (text.find(u'"') == std::u16string_view::npos) continue;
    SCOPED_TRACE(RowTrace(i, text));
    // A quote on its own is not enough; the row must hold the full size in brackets.
    EXPECT_NE(text.find(u"(6\")"), std::u16string_view::npos);
    quoted.push_back(i);
  }
  // The whole list is compared, so both a lost inch mark and an extra one fail. The other columns
  // expect an empty list.
  const std::vector<std::size_t> expected =
      is_subway ? std::vector<std::size_t>{1, 4, 6, 10, 14} : std::vector<std::size_t>{};
  EXPECT_EQ(quoted, expected);
}

INSTANTIATE_TEST_SUITE_P(Charts, CalorieColumnTest, ::testing::ValuesIn(kCalorieColumnCases),
                         CaseName());

// ---------------------------------------------------------------------------------------------
// Ideal body weight: one height per row, the same in both columns, each range 20 pounds wide.

struct HeightRow {
  // Feet and inches as one number, so that neighbouring heights differ by 1 even across a foot:
  // 5'11" is 71 and 6'0" is 72.
  int inches_total = 0;
  int low = 0;
  int high = 0;
};

// Reads a number at `pos`, advancing it; returns -1 if there is no digit there.
int ReadNumber(std::u16string_view text, std::size_t& pos) {
  // Leaves `pos` where it was. Since real numbers are never negative here, callers can test for -1
  // with a plain sign check.
  if (pos >= text.size() || !IsDigit(text[pos])) return -1;
  int value = 0;
  while (pos < text.size() && IsDigit(text[pos])) value = value * 10 + (text[pos++] - u'0');
  return value;
}

// Steps over a fixed piece of text and moves `pos` only on a match. `pos` may equal the text's
// length, where substr gives an empty view and the comparison fails; beyond it substr would throw.
// ReadNumber keeps within that limit.
bool Expect(std::u16string_view text, std::size_t& pos, std::u16string_view what) {
  if (text.substr(pos, what.size()) != what) return false;
  pos += what.size();
  return true;
}

// Parses rows like 5'10"(151-171)lb.
std::optional<HeightRow> ParseHeightRow(std::u16string_view text) {
  std::size_t pos = 0;
  const int feet = ReadNumber(text, pos);
  if (feet < 0 || !Expect(text, pos, u"'")) return std::nullopt;
  // A single 0 is followed by the inch mark and passes, as in 5'0", while 5'05" is refused.
  if (pos < text.size() && text[pos] == u'0' && pos + 1 < text.size() && IsDigit(text[pos + 1])) {
    return std::nullopt;  // no leading zero on the inches
  }
  const int inches = ReadNumber(text, pos);
  if (inches < 0 || !Expect(text, pos, u"\"(")) return std::nullopt;
  const int low = ReadNumber(text, pos);
  if (low < 0 || !Expect(text, pos, u"-")) return std::nullopt;
  const int high = ReadNumber(text, pos);
  // The end position is compared as well, so text after "lb." or a trailing blank makes the row
  // invalid.
  if (high < 0 || !Expect(text, pos, u")lb.") || pos != text.size()) return std::nullopt;
  return HeightRow{feet * 12 + inches, low, high};
}

TEST(IdealBodyWeightTest, OneHeightPerRowInBothColumns) {
  // Lets the last loop use one index for both columns.
  ASSERT_EQ(kIdealBodyWeight.left.size(), kIdealBodyWeight.right.size());
  for (const TextColumn column : {kIdealBodyWeight.left, kIdealBodyWeight.right}) {
    std::optional<HeightRow> previous;
    // Rows 0 and 1 are the two heading rows, so the heights begin at row 2.
    for (std::size_t i = 2; i < column.size(); ++i) {
      SCOPED_TRACE(RowTrace(i, column[i]));
      const std::optional<HeightRow> row = ParseHeightRow(column[i]);
      ASSERT_TRUE(row.has_value()) << "not of the form 5'10\"(151-171)lb.";
      // Row 2 is 5'0" or 60 inches, row 12 is 70 inches or 5'10", and row 21 ends the chart at 79
      // inches or 6'7". A skipped or doubled height therefore shows up at once.
      EXPECT_EQ(row->inches_total, 60 + static_cast<int>(i) - 2);
      EXPECT_EQ(row->high - row->low, 20);
      if (previous) {
        // The lower limit must climb by 4 to 6 pounds per inch. Since each range is 20 pounds
        // wide, the upper limit climbs with it.
        EXPECT_GE(row->low - previous->low, 4);
        EXPECT_LE(row->low - previous->low, 6);
      }
      previous = row;
    }
  }
  for (std::size_t i = 2; i < kIdealBodyWeight.left.size(); ++i) {
    SCOPED_TRACE(RowTrace(i, kIdealBodyWeight.left[i]));
    const std::optional<HeightRow> men = ParseHeightRow(kIdealBodyWeight.left[i]);
    const std::optional<HeightRow> women = ParseHeightRow(kIdealBodyWeight.right[i]);
    // Both rows have to be parsed before they are dereferenced below.
    ASSERT_TRUE(men && women);
    EXPECT_EQ(men->inches_total, women->inches_total);
  }
}

// ---------------------------------------------------------------------------------------------
// Size charts: header rows, pair rows and how the sections agree with each other.

struct SizePair {
  // Kept as text, since sizes such as 6X are not numbers and 9.5 should be compared exactly as
  // written.
  std::u16string first;
  std::u16string second;
};

// All pair rows of one conversion, joined across the repeated headers that interrupt them in the
// column. The header is a view of the chart's own text and is not copied.
struct Section {
  std::u16string_view header;
  std::vector<SizePair> pairs;
};

// Matches the whole row. The headers that start from the European size carry a leading blank as
// part of their text, so one without it is no header and fails as a pair row too.
bool IsHeader(std::u16string_view text) {
  for (std::u16string_view header : {u"(USA)<-->(Eur)", u"(USA)<-->(UK)", u"(USA)<-->(Fra)",
                                     u" (Eur)<-->(UK)", u" (Eur)<-->(Fra)"}) {
    if (text == header) return true;
  }
  return false;
}

// Covers sizes such as 17.5 and 6X. Blanks are left out on purpose of the pair check, which relies
// on that to refuse stray ones.
bool IsSizeChar(char16_t c) { return IsDigit(c) || (c >= u'A' && c <= u'Z') || c == u'.'; }

// Parses "<1 to 6 blanks><size> <--> <size>" with one trailing blank exactly when wanted.
std::optional<SizePair> ParsePairRow(std::u16string_view text, bool trailing_blank) {
  // With the flag set, exactly one blank is removed. A second blank, or one in a chart that should
  // have none, stays in the right-hand size and is refused by IsSizeChar.
  if (trailing_blank) {
    if (text.empty() || text.back() != u' ') return std::nullopt;
    text.remove_suffix(1);
  }
  std::size_t blanks = 0;
  while (blanks < text.size() && text[blanks] == u' ') ++blanks;
  // The left-hand size is padded for alignment, from one blank before 14.5 to six before a single
  // digit.
  if (blanks < 1 || blanks > 6) return std::nullopt;
  text.remove_prefix(blanks);
  const std::size_t arrow = text.find(u" <--> ");
  if (arrow == std::u16string_view::npos) return std::nullopt;
  const std::u16string_view first = text.substr(0, arrow);
  // Skips the six characters of " <--> ". For "   6X <--> 122 " this leaves 6X on the left and 122
  // on the right.
  const std::u16string_view second = text.substr(arrow + 6);
  for (std::u16string_view size : {first, second}) {
    // The character loop would accept an empty size without looking at anything.
    if (size.empty()) return std::nullopt;
    for (char16_t c : size) {
      if (!IsSizeChar(c)) return std::nullopt;
    }
  }
  return SizePair{std::u16string(first), std::u16string(second)};
}

// Splits a column into sections, checking each row's form and where the headers stand.
std::vector<Section> ReadSections(TextColumn column, bool trailing_blank) {
  std::vector<Section> sections;
  std::size_t position = 0;  // row index within the current section
  for (std::size_t i = 0; i < column.size(); ++i) {
    const std::u16string_view text = column[i];
    SCOPED_TRACE(RowTrace(i, text));
    if (IsHeader(text)) {
      // A header equal to the current one only repeats it after five pairs and continues the
      // section; a different one opens a new section.
      if (sections.empty() || sections.back().header != text) {
        sections.push_back({text, {}});
        position = 0;
      }
      // A group is one header and five pair rows, so headers stand at 0, 6 and 12 within a
      // section. A new section has just been set back to 0, so the group before it may be shorter
      // than five.
      EXPECT_EQ(position % 6, 0u) << "header not at the start of a group";
      // Looks at the row above, which would be missing for row 0.
      EXPECT_FALSE(i > 0 && IsHeader(column[i - 1])) << "header without pair rows";
    } else {
      const std::optional<SizePair> pair = ParsePairRow(text, trailing_blank);
      EXPECT_TRUE(pair.has_value()) << "neither a header nor a pair row";
      EXPECT_FALSE(sections.empty()) << "pair row before any header";
      // Position 6 is where the header should be repeated, so a sixth pair row in a run lands
      // there and fails.
      EXPECT_NE(position % 6, 0u) << "more than five pair rows under one header";
      // Both conditions were only reported above, so they are tested again here before the pair is
      // read and back() is called on the list.
      if (pair && !sections.empty()) sections.back().pairs.push_back(*pair);
    }
    // Counts headers as well as pairs, which the test for multiples of 6 depends on.
    ++position;
  }
  return sections;
}

struct SizeCase {
  const char* name;
  ChartTable chart;
  // Holds for the whole chart: either each pair row ends in one blank or none does. Header rows
  // are not affected.
  bool trailing_blank;
  std::u16string_view first_header;   // left column, first section
  std::u16string_view second_header;  // left column, second section
  std::u16string_view right_header;   // the only section of the right column
  // Repeated headers are not counted. Eleven pairs take three headers, at positions 0, 6 and 12,
  // which makes 14 rows per section.
  std::size_t pairs;                  // pair rows in each section
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const SizeCase kSizeCases[] = {
    {"BraSize", kBraSize, false, u"(USA)<-->(Eur)", u" (Eur)<-->(Fra)", u"(USA)<-->(Fra)", 8},
    {"ChildrensClothing", kChildrensClothing, true, u"(USA)<-->(Eur)", u" (Eur)<-->(UK)", u"(USA)<-->(UK)", 5},
    {"ChildrensShoes", kChildrensShoes, true, u"(USA)<-->(Eur)", u" (Eur)<-->(UK)", u"(USA)<-->(UK)", 9},
    {"MensShirts", kMensShirts, true, u"(USA)<-->(Eur)", u" (Eur)<-->(UK)", u"(USA)<-->(UK)", 8},
    {"MensShoes", kMensShoes, true, u"(USA)<-->(Eur)", u" (Eur)<-->(UK)", u"(USA)<-->(UK)", 9},
    {"MensSuits", kMensSuits, false, u"(USA)<-->(Eur)", u" (Eur)<-->(UK)", u"(USA)<-->(UK)", 10},
    {"WomensBlouses", kWomensBlouses, false, u"(USA)<-->(Eur)", u" (Eur)<-->(UK)", u"(USA)<-->(UK)", 10},
    {"WomensDresses", kWomensDresses, false, u"(USA)<-->(Eur)", u" (Eur)<-->(UK)", u"(USA)<-->(UK)", 11},
    {"WomensShoes", kWomensShoes, false, u"(USA)<-->(Eur)", u" (Eur)<-->(UK)", u"(USA)<-->(UK)", 8},
};
// clang-format on

class SizeChartTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeChartTest, RightColumnHalfAsLong) {
  const SizeCase& c = GetParam();
  // The left column holds two sections and the right column one of the same length, as with 28 and
  // 14 rows.
  EXPECT_EQ(c.chart.right.size() * 2, c.chart.left.size());
}

TEST_P(SizeChartTest, SectionsAndRowForms) {
  const SizeCase& c = GetParam();
  std::vector<Section> left;
  std::vector<Section> right;
  {
    // The trace lives for this block only, so each failure inside ReadSections is labelled with
    // the column it came from.
    SCOPED_TRACE("left column");
    left = ReadSections(c.chart.left, c.trailing_blank);
  }
  {
    SCOPED_TRACE("right column");
    right = ReadSections(c.chart.right, c.trailing_blank);
  }
  // Stops here if the section count is off, because left[1] and right[0] are indexed below.
  ASSERT_EQ(left.size(), 2u);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(Utf16ToUtf8(left[0].header), Utf16ToUtf8(c.first_header));
  EXPECT_EQ(Utf16ToUtf8(left[1].header), Utf16ToUtf8(c.second_header));
  EXPECT_EQ(Utf16ToUtf8(right[0].header), Utf16ToUtf8(c.right_header));
  EXPECT_EQ(left[0].pairs.size(), c.pairs);
  EXPECT_EQ(left[1].pairs.size(), c.pairs);
  EXPECT_EQ(right[0].pairs.size(), c.pairs);
}

// USA to European followed by European to the third system gives the USA to third-system row.
TEST_P(SizeChartTest, SectionsAgreeRowByRow) {
  const SizeCase& c = GetParam();
  const std::vector<Section> left = ReadSections(c.chart.left, c.trailing_blank);
  const std::vector<Section> right = ReadSections(c.chart.right, c.trailing_blank);
  ASSERT_EQ(left.size(), 2u);
  ASSERT_EQ(right.size(), 1u);
  const std::vector<SizePair>& usa_eur = left[0].pairs;
  const std::vector<SizePair>& eur_other = left[1].pairs;
  const std::vector<SizePair>& usa_other = right[0].pairs;
  // One index runs through all three lists, so unequal lengths must end the test first.
  ASSERT_EQ(usa_eur.size(), eur_other.size());
  ASSERT_EQ(usa_eur.size(), usa_other.size());
  for (std::size_t i = 0; i < usa_eur.size(); ++i) {
    SCOPED_TRACE("pair " + std::to_string(i));
    // Rows are joined by position, not looked up by size. In the children's clothing chart the
    // last pairs are 6X to 122, 122 to 26 and 6X to 26: the shared 122 links the first two, and
    // their outer sizes must give the third.
    EXPECT_EQ(Utf16ToUtf8(usa_eur[i].second), Utf16ToUtf8(eur_other[i].first));
    EXPECT_EQ(Utf16ToUtf8(usa_eur[i].first), Utf16ToUtf8(usa_other[i].first));
    EXPECT_EQ(Utf16ToUtf8(eur_other[i].second), Utf16ToUtf8(usa_other[i].second));
  }
}

INSTANTIATE_TEST_SUITE_P(Charts, SizeChartTest, ::testing::ValuesIn(kSizeCases), CaseName());

}  // namespace
}  // namespace vantiro::data
