// The UTF-8 and UTF-16 conversions and where the input field cuts a text of surrogate pairs.
#include "core/utf.h"

#include <gtest/gtest.h>

#include <string>

#include "core/screen.h"

namespace vantiro {
namespace {

// The text is compared only for valid bytes, so the invalid cases leave it empty.
struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
  std::u16string text;  // what valid bytes convert to
};

class Utf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, ValidatesAndConverts) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
  if (c.valid) {
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.text);
    EXPECT_EQ(Utf16ToUtf8(c.text), c.bytes);
  }
}

// The bytes of MiddleDot are split from "Euro" because a hex escape takes every hex digit that
// follows, and E is one. The invalid cases are a two-byte form of a one-byte character, the
// surrogate U+D800, the value 0x110000 just past U+10FFFF, and a three-byte sequence without its
// last byte.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Test,
    testing::Values(Utf8Case{"Ascii", "12.5", true, u"12.5"},
                    Utf8Case{"MiddleDot",
                             "\xC2\xB7"
                             "Euro",
                             true, u"\u00B7Euro"},
                    Utf8Case{"Superscript", "m\xC2\xB3", true, u"m\u00B3"},
                    Utf8Case{"OutsideTheBasicPlane", "\xF0\x9F\x98\x80", true, u"\U0001F600"},
                    Utf8Case{"Overlong", "\xC0\xAF", false, u""},
                    Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", false, u""},
                    Utf8Case{"PastTheLastCodePoint", "\xF4\x90\x80\x80", false, u""},
                    Utf8Case{"CutShort", "\xE2\x82", false, u""}),
    [](const testing::TestParamInfo<Utf8Case>& case_info) {
      return std::string(case_info.param.name);
    });

// Covers a high surrogate with nothing after it and a low one with no high before it. Each becomes
// U+FFFD, the bytes EF BF BD, and the neighbouring 'a' is kept.
TEST(Utf16Test, LoneSurrogateBecomesReplacementCharacter) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'\xD83D'}), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', u'\xDE00'}), "a\xEF\xBF\xBD");
}

struct CapCase {
  const char* name;
  std::u16string tail;   // what follows kInputMaxLength - 2 digits
  std::size_t expected;  // the field's length, counted from the limit
};

class EntryCapTest : public testing::TestWithParam<CapCase> {};

// With "2" and a pair as the tail, the digits fill kInputMaxLength - 1 units and the high half
// would take the last one. The cut goes before it, so the length is one below the limit.
TEST_P(EntryCapTest, NeverCutsAPairAtTheLimit) {
  const CapCase& c = GetParam();
  std::u16string text(kInputMaxLength - 2, u'1');
  text.append(c.tail);
  EXPECT_EQ(EntryCapLength(text), kInputMaxLength - c.expected);
}

// Together the two halves form the valid pair for U+1F600; the cases use them alone or in order.
constexpr char16_t kHigh = u'\xD83D';
constexpr char16_t kLow = u'\xDE00';

// A surrogate without its partner in the last unit is dropped as well, even where the text is no
// longer than the limit.
INSTANTIATE_TEST_SUITE_P(Tails, EntryCapTest,
                         testing::Values(CapCase{"ShorterThanTheLimit", u"2", 1},
                                         CapCase{"DigitsPastTheLimit", u"2345", 0},
                                         CapCase{"PairEndsAtTheLimit", {kHigh, kLow, u'9'}, 0},
                                         CapCase{"PairAcrossTheLimit", {u'2', kHigh, kLow}, 1},
                                         CapCase{"LoneHighSurrogateAtTheLimit", {u'2', kHigh}, 1},
                                         CapCase{
                                             "LoneLowSurrogateAtTheLimit", {u'2', kLow, u'9'}, 1}),
                         [](const testing::TestParamInfo<CapCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

}  // namespace
}  // namespace vantiro
