/*
 * Checks ParseEntry, which turns UTF-16 text into a double, and FormatResult, which turns a double
 * into text. Tables of named cases drive one parameterised test for each function, and the parsed
 * values are compared bit for bit. Digit runs of thousands of units are checked against
 * DigitByDigit, a plain reference reader whose order of double operations decides the expected
 * rounding. The last test joins both directions: a formatted text must parse to a value that
 * formats the same way.
 */
#include "core/entry_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace vantiro {
namespace {

struct ParseCase {
  // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
  // letters, digits and underscores.
  const char* name;
  std::u16string text;
  // Often written as the arithmetic of the reading, since a rounded literal may differ in the last
  // bit: 98.6 is given as 98.0 + 6.0 * (1.0 / 10.0).
  double expected;
};

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

class ParseEntryTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseEntryTest, ReadsExactlyTheNumberPrefix) {
  const ParseCase& c = GetParam();
  const double got = ParseEntry(c.text);
  // Bit patterns, so that negative zero and last-place differences count.
  EXPECT_EQ(Bits(got), Bits(c.expected)) << "got " << got << ", expected " << c.expected;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Grammar, ParseEntryTest, ::testing::Values(
    ParseCase{"Empty", u"", 0.0},
    ParseCase{"LeadingBlankStops", u" 5", 0.0},
    ParseCase{"BlankEndsNumber", u"5 2", 5.0},
    ParseCase{"PlusSign", u"+5", 5.0},
    ParseCase{"SignAfterSignStops", u"+-5", 0.0},
    ParseCase{"LoneMinusIsNegativeZero", u"-", -0.0},
    ParseCase{"MinusPointFive", u"-.5", -0.5},
    ParseCase{"PointFive", u".5", 0.5},
    ParseCase{"LonePoint", u".", 0.0},
    ParseCase{"Exponent", u"1e5", 100000.0},
    ParseCase{"CapitalExponentWithSign", u"1E+2", 100.0},
    ParseCase{"FractionWithNegativeExponent", u"1.5e-3", std::pow(10.0, -3.0) * 1.5},
    ParseCase{"DanglingExponent", u"5e", 5.0},
    ParseCase{"DanglingExponentSign", u"5e+", 5.0},
    ParseCase{"SecondPointStops", u"12..3", 12.0},
    ParseCase{"ThirdGroupIgnored", u"12.3.4", 12.0 + 3.0 * (1.0 / 10.0)},
    ParseCase{"SecondExponentStops", u"1e2e3", 100.0},
    ParseCase{"PointInExponentStops", u"1e-2.5", std::pow(10.0, -2.0)},
    ParseCase{"ExponentWithoutMantissa", u"e5", 0.0},
    ParseCase{"LetterStops", u"12a3", 12.0},
    ParseCase{"LeadingLetter", u"a12", 0.0},
    ParseCase{"NonAsciiDigitStops", u"1\u0663", 1.0},
    ParseCase{"FullwidthDigitStops", u"\uff15", 0.0},
    ParseCase{"MinusInsideNumberStops", u"5-3", 5.0},
    ParseCase{"CommaIsNoDecimalPoint", u"1,5", 1.0},
    // The fraction is added digit by digit as d * (1 / 10^k): 0.3 is 3 * 0.1, one unit in
    // the last place above the double nearest to 0.3.
    ParseCase{"FractionDigitByDigit", u"0.3", 3.0 * 0.1},
    ParseCase{"TwoFractionDigits", u"98.6", (98.0 + 6.0 * (1.0 / 10.0))},
    ParseCase{"ResultTextReadsBack", u"123456789e+20", std::pow(10.0, 20.0) * 123456789.0},
    ParseCase{"HugeExponentIsInfinite", u"1e999", std::numeric_limits<double>::infinity()},
    ParseCase{"NegativeHugeExponent", u"-1e999", -std::numeric_limits<double>::infinity()}),
    [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

TEST(ParseEntryTest, ZeroTimesInfiniteExponentIsNotANumber) {
  // 10^999 overflows to infinity, and infinity times the mantissa 0 is NaN. Bits are not compared
  // here because a NaN has many bit patterns.
  EXPECT_TRUE(std::isnan(ParseEntry(u"0e999")));
}

TEST(ParseEntryTest, ThirtyDigitFractionMatchesDigitByDigitSum) {
  std::u16string text = u"0.";
  double expected = 0.0;
  for (int k = 1; k <= 30; ++k) {
    text += u'7';
    // Dividing before multiplying, and adding from the first digit on, are part of the expected
    // result: another order can round differently.
    expected = (1.0 / std::pow(10.0, k)) * 7.0 + expected;
  }
  EXPECT_EQ(Bits(ParseEntry(text)), Bits(expected));
}

// The entry grammar read one character at a time with the same double steps, without any
// shortcut: [sign] digits [. digits] [e|E [sign] digits], stopping at anything else.
double DigitByDigit(std::u16string_view text) {
  // Checks the bound before reading, so callers may pass an index at the end of the text.
  const auto digit = [&](std::size_t i) {
    return i < text.size() && u'0' <= text[i] && text[i] <= u'9';
  };
  // Adds the whole code unit and then takes off 48, the code of '0'. For "127", the last step is
  // (12 * 10 + 55) - 48 = 127. Once values pass 2^53, adding the digit directly could round to
  // another double.
  const auto step = [&](double y, std::size_t i) {
    return (y * 10.0 + static_cast<double>(text[i])) - 48.0;
  };
  std::size_t i = 0;
  double sign = 1.0;
  // Takes one sign at most. In "+-5" the minus is then no digit, so the mantissa stays 0.
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
    sign = text[i++] == u'-' ? -1.0 : 1.0;
  double mantissa = 0.0;
  for (; digit(i); ++i) mantissa = step(mantissa, i);
  if (i < text.size() && text[i] == u'.') {
    // Keeps the point's index so that i - point is the digit's decimal place: in "12.5" the point
    // is at 2 and the 5 at 3, giving 1/10 * 5 + 12.
    const std::size_t point = i++;
    for (; digit(i); ++i) {
      const double d = static_cast<double>(text[i] - u'0');
      mantissa = (1.0 / std::pow(10.0, static_cast<double>(i - point))) * d + mantissa;
    }
  }
  double exponent = 0.0;
  double exponent_sign = 1.0;
  // The letter counts only after something else, even a lone sign. Without i > 0, "e999" would
  // give infinity times 0, a NaN, instead of 0.
  if (i > 0 && i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
      exponent_sign = text[i++] == u'-' ? -1.0 : 1.0;
    // A double exponent runs to infinity on a long digit run, where an integer would overflow.
    for (; digit(i); ++i) exponent = step(exponent, i);
  }
  // With no exponent digits the power is 1. The sign is multiplied in last, which turns a zero
  // mantissa after a minus into -0.0.
  return std::pow(10.0, exponent_sign * exponent) * mantissa * sign;
}

std::u16string Repeat(std::size_t count, char16_t unit) { return std::u16string(count, unit); }

// Entries as long as the input field holds: far more digits than a double can tell apart.
TEST(ParseEntryTest, LongDigitRunsReadAsOneDigitAtATime) {
  const std::size_t n = 32000;
  // The runs push each part past its limits: 32000 nines overflow the mantissa to infinity, and
  // fraction places beyond 308 add 0 because 1 / infinity is 0. Long runs of zeros must leave the
  // digits after them in effect, so "1e0...02" is still 100.
  const std::u16string cases[] = {
      Repeat(n, u'9'),
      u"-" + Repeat(n, u'1'),
      u"1" + Repeat(n, u'0'),
      Repeat(n, u'0') + u"12.5",
      u"0." + Repeat(n, u'7'),
      u"0." + Repeat(300, u'0') + u"5" + Repeat(n, u'3'),
      u"0." + Repeat(n, u'0') + u"5",
      u"123." + Repeat(40, u'0') + u"1e-" + Repeat(n, u'0') + u"3",
      u"1e" + Repeat(n, u'0') + u"2",
      u"7E-" + Repeat(n, u'1'),
      u"0e" + Repeat(n, u'9'),
      Repeat(400, u'8') + u"e-" + Repeat(n, u'9'),
      u"." + Repeat(20, u'3') + u"e+" + Repeat(n, u'0'),
      Repeat(n, u'5') + u"x" + Repeat(n, u'5'),
  };
  for (const std::u16string& text : cases) {
    // Needs at least 12 units in every case, all ASCII so that narrowing to char keeps them.
    SCOPED_TRACE(std::string(text.begin(), text.begin() + 12) + "... (" +
                 std::to_string(text.size()) + " units)");
    const double expected = DigitByDigit(text);
    const double value = ParseEntry(text);
    // Two cases end here: 0 times an infinite power, and an overflowed mantissa times a power of
    // 0.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(value));
    } else {
      EXPECT_EQ(Bits(value), Bits(expected)) << value << " instead of " << expected;
    }
  }
}

struct FormatCase {
  const char* name;
  double value;
  std::u16string expected;
};

class FormatResultTest : public ::testing::TestWithParam<FormatCase> {};

// The whole text is compared, so the two-digit exponent and the dropped trailing zeros count too.
TEST_P(FormatResultTest, WritesNineSignificantDigits) {
  EXPECT_EQ(FormatResult(GetParam().value), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(PercentNineG, FormatResultTest, ::testing::Values(
    FormatCase{"Half", 0.5, u"0.5"},
    FormatCase{"Hundred", 100.0, u"100"},
    FormatCase{"SmallUsesExponent", 2.5e-5, u"2.5e-05"},
    FormatCase{"TenDigitIntegerUsesExponent", 1234567890.0, u"1.23456789e+09"},
    FormatCase{"NineDigitIntegerStaysPlain", 123456789.0, u"123456789"},
    FormatCase{"RoundsToNineDigits", 1.0 / 3.0, u"0.333333333"},
    FormatCase{"JustBelowOneShowsNines", 0.9999999994, u"0.999999999"},
    FormatCase{"JustBelowSixteenRoundsUp", 15.999999999999998, u"16"},
    FormatCase{"NegativeZero", -0.0, u"-0"},
    FormatCase{"Negative", -273.15, u"-273.15"},
    FormatCase{"TenThousandth", 0.0001, u"0.0001"},
    FormatCase{"Infinity", std::numeric_limits<double>::infinity(), u"inf"},
    FormatCase{"NegativeInfinity", -std::numeric_limits<double>::infinity(), u"-inf"},
    FormatCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), u"nan"}),
    [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

TEST(FormatResultTest, NineDigitTextParsesBackToTheSameText) {
  // The text is compared, not the value, because nine digits may lose some: 1/7 becomes
  // "0.142857143", which parses to a different double but formats the same.
  for (const double v : {1.0 / 7.0, 6.02214076e23, -1.6e-35, 212.0, 0.1 + 0.2}) {
    SCOPED_TRACE(v);
    const std::u16string text = FormatResult(v);
    EXPECT_EQ(FormatResult(ParseEntry(text)), text);
  }
}

}  // namespace
}  // namespace vantiro
