// Checks the reference charts and the currency list rows against the rules they are built by.
#include "data/symbol_charts.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf.h"
#include "data/currency.h"

namespace vantiro::data {
namespace {

// Reads a run of decimal digits at the front of `text` and removes it; nullopt without digits.
std::optional<int> TakeNumber(std::u16string_view& text) {
  int value = 0;
  std::size_t digits = 0;
  // Reading from the left, "158: x" gives 1, 15 and 158 and leaves ": x" in the view. Leading
  // zeros are accepted, so callers that forbid them check for that themselves. The run of digits
  // has to fit in an int.
  while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9') {
    value = value * 10 + (text[digits] - u'0');
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  text.remove_prefix(digits);
  return value;
}

// The view is cut only on a match. Together with TakeNumber this reads a row from left to right,
// and the tests assert the result because the following step would otherwise start at the wrong
// place.
bool TakePrefix(std::u16string_view& text, std::u16string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Both columns of a chart, left first.
std::vector<std::u16string_view> AllRows(const ChartTable& chart) {
  // The result holds views of the chart's texts. With 64 rows on the left, index 64 is the first
  // row on the right, which lets the tests number a chart by one running index.
  std::vector<std::u16string_view> rows(chart.left.begin(), chart.left.end());
  rows.insert(rows.end(), chart.right.begin(), chart.right.end());
  return rows;
}

// ---------------------------------------------------------------------------------------------
// Character code charts

struct CodeChartCase {
  const char* name;
  const ChartTable* chart;
  // Code of the chart's first row; row i stands for first_code + i, so row 70 of the high chart is
  // code 198.
  int first_code;
};

void PrintTo(const CodeChartCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const CodeChartCase kCodeCharts[] = {
    {"AsciiLow", &kAsciiLow, 0},
    {"AsciiHigh", &kAsciiHigh, 128},
};
// clang-format on

class CodeChartTest : public ::testing::TestWithParam<CodeChartCase> {};

// CodeRow depends on these sizes, as it splits the codes at 64, 128 and 192 by fixed numbers.
TEST_P(CodeChartTest, ColumnsHoldSixtyFourCodesEach) {
  const CodeChartCase& c = GetParam();
  EXPECT_EQ(c.chart->left.size(), 64u);
  EXPECT_EQ(c.chart->right.size(), 64u);
}

TEST_P(CodeChartTest, RowsAreCodeColonBlankTextWithCodesContiguous) {
  const CodeChartCase& c = GetParam();
  const std::vector<std::u16string_view> rows = AllRows(*c.chart);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + Utf16ToUtf8(rows[i]));
    std::u16string_view rest = rows[i];
    const std::optional<int> code = TakeNumber(rest);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, c.first_code + static_cast<int>(i));
    // No leading zeros: the digits are the shortest decimal form of the code.
    EXPECT_EQ(Utf16ToUtf8(rows[i].substr(0, rows[i].size() - rest.size())), std::to_string(*code));
    ASSERT_TRUE(TakePrefix(rest, u": "));
    EXPECT_FALSE(rest.empty());
  }
}

TEST_P(CodeChartTest, ShownCharactersAreDistinctApartFromTheDuplicatedPairs) {
  // Each code describes a different character, except 169/170 (both the not sign) and
  // 249/250 (both the middle dot); the "(not visible)" rows are left out.
  const CodeChartCase& c = GetParam();
  const std::vector<std::u16string_view> rows = AllRows(*c.chart);
  std::set<std::u16string_view> seen;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int code = c.first_code + static_cast<int>(i);
    std::u16string_view text = rows[i];
    // The first ": " is the separator, because only digits come before it. A colon in the text
    // itself does no harm: "58: :" leaves ":".
    text.remove_prefix(text.find(u": ") + 2);
    // Only the second code of each pair is skipped, so the set still receives the characters of
    // 169 and 249 and would reject a third use.
    if (text == u"(not visible)" || code == 170 || code == 250) continue;
    SCOPED_TRACE("code " + std::to_string(code) + ": " + Utf16ToUtf8(rows[i]));
    EXPECT_TRUE(seen.insert(text).second);
  }
}

INSTANTIATE_TEST_SUITE_P(Charts, CodeChartTest, ::testing::ValuesIn(kCodeCharts),
                         [](const ::testing::TestParamInfo<CodeChartCase>& test_info) {
                           return std::string(test_info.param.name);
                         });

// Row text of `code` in the two code charts.
std::u16string_view CodeRow(int code) {
  // `code` has to be 0 to 255, as the index is not checked here. Code 200 reaches the last line
  // and reads row 200 - 192 = 8 of the right column.
  if (code < 64) return kAsciiLow.left[code];
  if (code < 128) return kAsciiLow.right[code - 64];
  if (code < 192) return kAsciiHigh.left[code - 128];
  return kAsciiHigh.right[code - 192];
}

// Builds the part before the text, such as u"65: " for 65. It is all ASCII, so widening each char
// keeps its value. Some tests use only its length, to cut a row.
std::u16string CodePrefix(int code) {
  std::u16string out;
  for (char ch : std::to_string(code) + ": ") out += static_cast<char16_t>(ch);
  return out;
}

TEST(AsciiLowChart, PrintableCodesShowTheirOwnCharacter) {
  // Starts at 33 because 32 is shown as a word. Up to 126 a code equals its UTF-16 unit, so the
  // cast below yields the character.
  for (int code = 33; code <= 126; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    std::u16string expected = CodePrefix(code);
    expected += static_cast<char16_t>(code);
    EXPECT_EQ(CodeRow(code), expected);
  }
}

TEST(AsciiLowChart, ControlCodesAreNamedNotShown) {
  std::set<std::u16string_view> names;
  // Visits 0 to 32 and then jumps to 127, whose successor 128 ends the loop; the printable codes
  // between are left out.
  for (int code = 0; code <= 127; code = (code == 32 ? 127 : code + 1)) {
    SCOPED_TRACE("code " + std::to_string(code));
    std::u16string_view text = CodeRow(code);
    text.remove_prefix(CodePrefix(code).size());
    EXPECT_GT(text.size(), 2u);
    EXPECT_TRUE(names.insert(text).second);
  }
}

TEST(AsciiHighChart, NotVisibleExactlyForTheHiddenCodes) {
  auto hidden = [](int code) {
    return (code >= 176 && code <= 223) || code == 239 || code == 240 || code == 244 ||
           code == 245 || code == 254;
  };
  for (int code = 128; code <= 255; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    std::u16string_view text = CodeRow(code);
    text.remove_prefix(CodePrefix(code).size());
    // The check works both ways: a hidden code has to show the placeholder, and a visible one
    // fails if it shows it, since the placeholder is longer than one unit.
    if (hidden(code)) {
      EXPECT_EQ(text, u"(not visible)");
    } else if (code == 255) {
      EXPECT_EQ(text, u" Space");
    } else {
      // One character, all of which lie in the Basic Multilingual Plane.
      EXPECT_EQ(text.size(), 1u);
    }
  }
}

struct KnownRowCase {
  const char* name;
  int code;
  std::u16string_view text;
};

void PrintTo(const KnownRowCase& c, std::ostream* os) { *os << c.name; }

// Rows that are easy to get wrong: blanks, escapes, look-alike characters and the duplicates.
// clang-format off
const KnownRowCase kKnownRows[] = {
    {"Null", 0, u"0: null"},
    {"SpaceHasTwoBlanks", 32, u"32:  Space"},
    {"DoubleQuote", 34, u"34: \""},
    {"Backslash", 92, u"92: \\"},
    {"LastOfLeftLow", 63, u"63: ?"},
    {"FirstOfRightLow", 64, u"64: @"},
    {"Delete", 127, u"127: DEL"},
    {"CCedilla", 128, u"128: \u00C7"},
    {"Peseta", 158, u"158: \u20A7"},
    {"FHook", 159, u"159: \u0192"},
    {"NotSignAt169", 169, u"169: \u00AC"},
    {"NotSignAt170", 170, u"170: \u00AC"},
    {"FirstHidden", 176, u"176: (not visible)"},
    {"LastHidden", 223, u"223: (not visible)"},
    {"SharpSNotBeta", 225, u"225: \u00DF"},
    {"CapitalGamma", 226, u"226: \u0393"},
    {"MicroSignNotMu", 230, u"230: \u00B5"},
    {"Infinity", 236, u"236: \u221E"},
    {"SuperscriptN", 252, u"252: \u207F"},
    {"MiddleDotAt249", 249, u"249: \u00B7"},
    {"MiddleDotAt250", 250, u"250: \u00B7"},
    {"SuperscriptTwo", 253, u"253: \u00B2"},
    {"LastSpaceHasTwoBlanks", 255, u"255:  Space"},
};
// clang-format on

class KnownCodeRowTest : public ::testing::TestWithParam<KnownRowCase> {};

// The chart tests above check shape and uniqueness, so a look-alike such as Greek beta in place of
// U+00DF would pass them; this comparison pins the exact character.
TEST_P(KnownCodeRowTest, MatchesExpectedText) {
  EXPECT_EQ(CodeRow(GetParam().code), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Charts, KnownCodeRowTest, ::testing::ValuesIn(kKnownRows),
                         [](const ::testing::TestParamInfo<KnownRowCase>& test_info) {
                           return std::string(test_info.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// Roman numerals

int RomanValue(char16_t letter) {
  switch (letter) {
    case u'I':
      return 1;
    case u'V':
      return 5;
    case u'X':
      return 10;
    case u'L':
      return 50;
    case u'C':
      return 100;
    case u'D':
      return 500;
    case u'M':
      return 1000;
    default:
      return -1;
  }
}

// Value of a numeral by the subtractive rule; -1 for a letter that is not a numeral.
int RomanToInt(std::u16string_view numeral) {
  int total = 0;
  for (std::size_t i = 0; i < numeral.size(); ++i) {
    const int v = RomanValue(numeral[i]);
    if (v < 0) return -1;
    // The last letter sees 0 as its successor and is therefore added. An unknown successor gives
    // -1, so the current letter is added too, and the next pass returns -1.
    const int next = i + 1 < numeral.size() ? RomanValue(numeral[i + 1]) : 0;
    // A letter before a larger one counts as negative: "XIV" runs 10, then 10 - 1 = 9, then 9 + 5
    // = 14.
    total += v < next ? -v : v;
  }
  return total;
}

// Shortest standard numeral of n, used to reject forms like "IIII" that still add up.
std::u16string IntToRoman(int n) {
  struct Step {
    int value;
    std::u16string_view letters;
  };
  // The values have to fall, with the two-letter forms between the plain ones, as the loop takes
  // the largest step that still fits. For 19 it takes X, then IX; without the step for 9 it would
  // give "XVIV".
  const Step steps[] = {{1000, u"M"}, {900, u"CM"}, {500, u"D"}, {400, u"CD"}, {100, u"C"},
                        {90, u"XC"},  {50, u"L"},   {40, u"XL"}, {10, u"X"},   {9, u"IX"},
                        {5, u"V"},    {4, u"IV"},   {1, u"I"}};
  std::u16string out;
  for (const Step& s : steps) {
    while (n >= s.value) {
      out += s.letters;
      n -= s.value;
    }
  }
  return out;
}

struct RomanColumnCase {
  const char* name;
  TextColumn rows;
  std::vector<int> numbers;
};

void PrintTo(const RomanColumnCase& c, std::ostream* os) { *os << c.name; }

std::vector<int> RightColumnNumbers() {
  // Eight tens, nine hundreds and three thousands make 20 rows; the tens begin at 20 because the
  // left column runs through 19.
  std::vector<int> out;
  for (int n = 20; n <= 90; n += 10) out.push_back(n);
  for (int n = 100; n <= 900; n += 100) out.push_back(n);
  for (int n = 1000; n <= 3000; n += 1000) out.push_back(n);
  return out;
}

std::vector<int> LeftColumnNumbers() {
  std::vector<int> out;
  for (int n = 1; n <= 19; ++n) out.push_back(n);
  return out;
}

class RomanColumnTest : public ::testing::TestWithParam<RomanColumnCase> {};

TEST_P(RomanColumnTest, EachRowIsNumberEqualsItsNumeral) {
  const RomanColumnCase& c = GetParam();
  ASSERT_EQ(c.rows.size(), c.numbers.size());
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + Utf16ToUtf8(c.rows[i]));
    std::u16string_view rest = c.rows[i];
    const std::optional<int> number = TakeNumber(rest);
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(*number, c.numbers[i]);
    ASSERT_TRUE(TakePrefix(rest, u" = "));
    EXPECT_EQ(RomanToInt(rest), *number);
    EXPECT_EQ(rest, IntToRoman(*number));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Charts, RomanColumnTest,
    ::testing::Values(RomanColumnCase{"Left", kRomanNumerals.left, LeftColumnNumbers()},
                      RomanColumnCase{"Right", kRomanNumerals.right, RightColumnNumbers()}),
    [](const ::testing::TestParamInfo<RomanColumnCase>& test_info) {
      return std::string(test_info.param.name);
    });

// ---------------------------------------------------------------------------------------------
// Military time

struct ClockColumnCase {
  const char* name;
  TextColumn rows;
  int first_hour;
};

void PrintTo(const ClockColumnCase& c, std::ostream* os) { *os << c.name; }

class ClockColumnTest : public ::testing::TestWithParam<ClockColumnCase> {};

// Rows that pass are "00:00 - 12:00am", " 7:00 - 7:00am" and "13:00 - 1:00pm". For the last one,
// TakeNumber yields 13, the prefix ":00 - " is cut, the second number is 13 % 12 = 1, and ":00pm"
// is left for the final comparison.
TEST_P(ClockColumnTest, EachRowPairsTheHourInBothForms) {
  const ClockColumnCase& c = GetParam();
  ASSERT_EQ(c.rows.size(), 12u);
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    const int hour = c.first_hour + static_cast<int>(i);
    SCOPED_TRACE("hour " + std::to_string(hour) + ": " + Utf16ToUtf8(c.rows[i]));
    std::u16string_view rest = c.rows[i];
    // Removing two characters below needs two to be there, because the EXPECT in front of it does
    // not end the test.
    ASSERT_GE(rest.size(), 2u);
    // Two characters for the 24-hour hour: "00", a blank and one digit, or two digits.
    if (hour == 0) {
      EXPECT_EQ(rest.substr(0, 2), u"00");
      rest.remove_prefix(2);
    } else {
      if (hour < 10) {
        // Takes exactly one blank, and TakeNumber then refuses a second. It would read "07" as 7,
        // so a zero in place of the blank has to fail here.
        ASSERT_TRUE(TakePrefix(rest, u" "));
      }
      const std::optional<int> h24 = TakeNumber(rest);
      ASSERT_TRUE(h24.has_value());
      EXPECT_EQ(*h24, hour);
    }
    ASSERT_TRUE(TakePrefix(rest, u":00 - "));
    // TakeNumber would also accept "01" as 1, so the padded form is ruled out first.
    ASSERT_FALSE(rest.starts_with(u"0"));
    const std::optional<int> h12 = TakeNumber(rest);
    ASSERT_TRUE(h12.has_value());
    // Midnight and noon both leave remainder 0 and are written as 12; 13 becomes 1 and 23 becomes
    // 11.
    EXPECT_EQ(*h12, hour % 12 == 0 ? 12 : hour % 12);
    EXPECT_EQ(rest, hour < 12 ? u":00am" : u":00pm");
  }
}

// clang-format off
const ClockColumnCase kClockColumns[] = {
    {"Left", kMilitaryTime.left, 0},
    {"Right", kMilitaryTime.right, 12},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Charts, ClockColumnTest, ::testing::ValuesIn(kClockColumns),
                         [](const ::testing::TestParamInfo<ClockColumnCase>& test_info) {
                           return std::string(test_info.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// Currency list and factory rates

bool IsCodeSuffix(std::u16string_view text) {
  // This form is longer than five units, so it has to be tested before the length.
  if (text == u"(Custom)") return true;
  if (text.size() != 5 || text.front() != u'(' || text.back() != u')') return false;
  for (char16_t ch : text.substr(1, 3)) {
    if (ch < u'A' || ch > u'Z') return false;
  }
  return true;
}

TEST(CurrencyList, NameRowsAndCodeRowsAlternate) {
  // These are 24 currencies of two rows each, the name in row 2k and the code in row 2k + 1.
  // NamesAndCodesAreUnique steps by two on the same pairing.
  ASSERT_EQ(std::size(kCurrencyList), 48u);
  for (std::size_t i = 0; i < std::size(kCurrencyList); ++i) {
    const std::u16string_view row = kCurrencyList[i];
    SCOPED_TRACE("row " + std::to_string(i) + ": " + Utf16ToUtf8(row));
    if (i % 2 == 0) {
      ASSERT_TRUE(row.starts_with(u"\u00B7"));
      ASSERT_GT(row.size(), 1u);
      EXPECT_NE(row[1], u' ');
      EXPECT_NE(row.back(), u' ');
    } else {
      ASSERT_TRUE(row.starts_with(u"  "));
      ASSERT_GT(row.size(), 2u);
      EXPECT_NE(row[2], u' ');
      // The code in parentheses closes the row, at most preceded by one word without a blank.
      const std::size_t open = row.find(u'(');
      ASSERT_NE(open, std::u16string_view::npos);
      EXPECT_TRUE(IsCodeSuffix(row.substr(open)));
      // For "  (USD)" `open` is 2, so the piece is empty and passes. With a word in front the
      // piece is that word, and a blank between it and the parenthesis fails.
      EXPECT_EQ(row.substr(2, open - 2).find(u' '), std::u16string_view::npos);
    }
  }
}

TEST(CurrencyList, NamesAndCodesAreUnique) {
  std::set<std::u16string_view> names;
  std::set<std::u16string_view> codes;
  for (std::size_t i = 0; i < std::size(kCurrencyList); i += 2) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + Utf16ToUtf8(kCurrencyList[i]));
    EXPECT_TRUE(names.insert(kCurrencyList[i]).second);
    const std::u16string_view code_row = kCurrencyList[i + 1];
    const std::u16string_view code = code_row.substr(code_row.find(u'('));
    if (code != u"(Custom)") {
      EXPECT_TRUE(codes.insert(code).second);
    }
  }
}

TEST(CurrencyList, FirstCurrencyIsTheUsDollar) {
  EXPECT_EQ(kCurrencyList[0], u"\u00B7US Dollar");
  EXPECT_EQ(kCurrencyList[1], u"  (USD)");
  EXPECT_EQ(kFactoryRateTable[0], 1.0);
}

TEST(RateEditorList, IsTheCurrencyListWithoutTheUsDollar) {
  // One currency fills two rows, so leaving out the dollar shortens the list by two: editor row 0
  // is list row 2. The assertion also keeps j + 2 within the list.
  ASSERT_EQ(kRateEditorList.size() + 2, std::size(kCurrencyList));
  for (std::size_t j = 0; j < kRateEditorList.size(); ++j) {
    SCOPED_TRACE("editor row " + std::to_string(j));
    EXPECT_EQ(kRateEditorList[j], kCurrencyList[j + 2]);
  }
  ASSERT_EQ(std::size(kRateEditorTarget), 1u);
  EXPECT_EQ(kRateEditorTarget[0], u"=1 US Dollar (USD)");
}

TEST(FactoryRates, NameSlotsHoldPositiveRatesCodeSlotsZero) {
  // Rates share the index of the list rows, so a currency named in row 6 has its rate in slot 6
  // and a zero in slot 7.
  ASSERT_EQ(kFactoryRateTable.size(), std::size(kCurrencyList));
  for (std::size_t i = 0; i < kFactoryRateTable.size(); ++i) {
    SCOPED_TRACE("slot " + std::to_string(i));
    if (i % 2 == 0) {
      EXPECT_GT(kFactoryRateTable[i], 0.0);
    } else {
      EXPECT_EQ(kFactoryRateTable[i], 0.0);
    }
  }
}

TEST(FactoryRates, RestoreStopsAtTheCustomCurrencies) {
  ASSERT_LT(static_cast<std::size_t>(kRestoredRateSlots), std::size(kCurrencyList));
  // The constant counts slots, two per currency, and is thus also the index of the first row left
  // out. Two before it is the name row of the last restored currency.
  EXPECT_EQ(kCurrencyList[kRestoredRateSlots - 2], u"\u00B7Swiss Franc");
  EXPECT_EQ(kCurrencyList[kRestoredRateSlots], u"\u00B7Currency 'A'");
  for (std::size_t i = kRestoredRateSlots; i < std::size(kCurrencyList); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_TRUE(kCurrencyList[i].ends_with(u"(Custom)") ||
                kCurrencyList[i].starts_with(u"\u00B7Currency '"));
  }
}

}  // namespace
}  // namespace vantiro::data
