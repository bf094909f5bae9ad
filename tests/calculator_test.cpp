// The calculator as key stories: each row is a fresh converter, a sequence of keys and what
// the input field shows afterwards.
#include "calculator/calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter_fixture.h"

namespace vantiro {
namespace {

using namespace testing;

// A step is a key number, or this action between keys.
constexpr int kPickToRow3 = -1;

struct KeyStory {
  const char* name;
  int category;
  std::vector<int> steps;
  std::u16string shown;
};

class KeyStoryTest : public ::testing::TestWithParam<KeyStory> {};

TEST_P(KeyStoryTest, ShowsTheExpectedEntry) {
  const KeyStory& story = GetParam();
  Converter converter;
  converter.Category(story.category);
  for (const int step : story.steps) {
    if (step == kPickToRow3) {
      converter.To(3);
    } else {
      converter.Key(step);
    }
  }
  EXPECT_EQ(converter.Input(), story.shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, KeyStoryTest, ::testing::Values(
    KeyStory{"AddThenEquals", 6, {k2, kPlus, k3, kEquals}, u"5"},
    KeyStory{"EqualsRepeatsAddition", 6, {k2, kPlus, k3, kEquals, kEquals, kEquals}, u"11"},
    KeyStory{"EqualsRepeatsSubtractionFromShown", 6, {k1, k0, kMinus, k3, kEquals, kEquals}, u"4"},
    KeyStory{"EqualsRepeatsDivision", 6, {k1, k0, k0, kDivide, k2, kEquals, kEquals}, u"25"},
    KeyStory{"NoPrecedence", 6, {k2, kPlus, k3, kTimes, k4, kEquals}, u"20"},
    KeyStory{"ShownNumberIsRightOperand", 6, {k5, kPlus, kEquals}, u"10"},
    KeyStory{"ShownNumberRepeats", 6, {k5, kPlus, kEquals, kEquals}, u"15"},
    KeyStory{"SecondOperatorReplacesFirst", 6, {k5, kPlus, kTimes, k2, kEquals}, u"10"},
    KeyStory{"PercentUnderPlus", 6, {k2, k0, k0, kPlus, k1, k0, kPercent}, u"220"},
    KeyStory{"PercentUnderMinus", 6, {k2, k0, k0, kMinus, k1, k0, kPercent}, u"180"},
    KeyStory{"PercentUnderTimes", 6, {k2, k0, k0, kTimes, k1, k0, kPercent}, u"20"},
    KeyStory{"PercentUnderDivide", 6, {k5, k0, kDivide, k2, k0, k0, kPercent}, u"25"},
    KeyStory{"PercentWithoutOperatorDoesNothing", 6, {k5, k0, kPercent}, u"50"},
    KeyStory{"EqualsAfterPercentDoesNothing", 6, {k2, k0, k0, kPlus, k1, k0, kPercent, kEquals}, u"220"},
    KeyStory{"OperandsReadBackFromShownText", 6, {k1, kDivide, k3, kTimes, k3, kEquals}, u"0.999999999"},
    KeyStory{"TypedNumberAfterResultDisarmsEquals", 6, {k2, kPlus, k3, kEquals, k4, kEquals}, u"4"},
    KeyStory{"DigitAfterRootStartsNewNumber", 6, {k9, kRoot, k5}, u"5"},
    KeyStory{"RootShowsResult", 6, {k9, kRoot}, u"3"},
    KeyStory{"DigitAfterOperatorStartsNewNumber", 6, {k1, k2, kPlus, k7}, u"7"},
    KeyStory{"PointAfterEqualsStartsNewNumber", 6, {k1, kPlus, k1, kEquals, kPoint, k5}, u".5"},
    KeyStory{"SignAfterOperatorIsLoneMinus", 6, {k1, k2, kPlus, kSign}, u"-"},
    KeyStory{"BackspaceAfterOperatorEmpties", 6, {k1, k2, kPlus, kBack}, u""},
    KeyStory{"DigitAfterReciprocal", 6, {k4, kInverse, k8}, u"8"},
    KeyStory{"Reciprocal", 6, {k4, kInverse}, u"0.25"},
    KeyStory{"ReciprocalOfZero", 6, {k0, kInverse}, u"inf"},
    KeyStory{"RootOfNegative", 6, {k4, kSign, kRoot}, u"-nan"},
    KeyStory{"DivideByZero", 6, {k1, kDivide, k0, kEquals}, u"inf"},
    KeyStory{"UnitChangeReadsShownNumberBack", 6, {k5, kPlus, kPickToRow3, k3}, u"53"},
    KeyStory{"UnitChangeThenEquals", 6, {k5, kPlus, kPickToRow3, k3, kEquals}, u"58"},
    KeyStory{"SwapDropsPendingOperator", 6, {k5, kPlus, kSwap, k3, kEquals}, u"53"},
    KeyStory{"ClearEntryKeepsPendingOperator", 6, {k5, kPlus, k3, kClearEntry, k4, kEquals}, u"9"},
    KeyStory{"ClearDropsPendingOperator", 6, {k5, kPlus, k3, kClear, k4, kEquals}, u"4"},
    KeyStory{"MemoryRecallOfEmptyMemory", 6, {kMemRecall}, u"0"},
    KeyStory{"MemoryAddTwice", 6, {k7, kMemAdd, kMemAdd, kMemRecall}, u"14"},
    KeyStory{"DigitAfterMemoryAddStartsNewNumber", 6, {k7, kMemAdd, k2}, u"2"},
    KeyStory{"MemoryClearChangesNothingShown", 6, {k7, kMemAdd, k3, kMemClear}, u"3"},
    KeyStory{"MemoryClearEmptiesMemory", 6, {k7, kMemAdd, kMemClear, kMemRecall}, u"0"},
    KeyStory{"SignRemovesMinus", 6, {k1, k2, kSign, kSign}, u"12"},
    KeyStory{"SignOnEmptyEntry", 6, {kSign}, u"-"},
    KeyStory{"SignOnNumber", 6, {k1, k2, kSign}, u"-12"},
    KeyStory{"BackspaceOnOneCharacter", 6, {k7, kBack}, u""},
    KeyStory{"BackspaceOnEmpty", 6, {kBack}, u""},
    KeyStory{"LeadingZerosAndSecondPointKept", 6, {k0, k0, kPoint, k5, kPoint, k1}, u"00.5.1"},
    KeyStory{"RateEditorEditsRate", 26, {kClear, k0, kPoint, k8, kTimes, k1, kPoint, k1, kEquals}, u"0.88"}),
    [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

TEST(CalculatorTest, SignTurnsALeadingPlusIntoAMinus) {
  Converter converter;
  converter.Category(6);
  converter.Type(u"+12");
  converter.Key(kSign);
  EXPECT_EQ(converter.Input(), u"-12");
  converter.Key(kSign);
  EXPECT_EQ(converter.Input(), u"12");
}

TEST(CalculatorTest, EveryShownNumberConvertsAtOnce) {
  Converter converter;
  converter.Category(6);
  converter.From(4);  // pound
  converter.To(1);    // kilogram
  converter.Keys({k2, kPlus, k3, kEquals});
  EXPECT_EQ(converter.Result(), u"2.26796185");
  EXPECT_EQ(converter.state().session.EnteredValue[6], 5.0);
}

TEST(CalculatorTest, EachNumberShownInTheRateEditorBecomesTheRate) {
  Converter converter;
  converter.Category(26);
  converter.Keys({kClear, k0, kPoint, k8, kTimes});
  EXPECT_EQ(converter.state().rates[2], 0.8);
  converter.Keys({k1, kPoint, k1});
  EXPECT_EQ(converter.state().rates[2], 1.1);
  converter.Key(kEquals);
  EXPECT_EQ(converter.state().rates[2], 0.88);
  EXPECT_EQ(converter.Result(), u"1");
}

TEST(CalculatorTest, SwapExchangesTheUnits) {
  Converter converter;
  converter.Category(6);
  converter.From(4);
  converter.To(1);
  converter.Type(u"1");
  converter.Key(kSwap);
  EXPECT_EQ(converter.FromRow(), 1);
  EXPECT_EQ(converter.ToRow(), 4);
  EXPECT_EQ(converter.Result(), u"2.20462262");
}

TEST(CalculatorTest, SwapInTheRateEditorLeavesValidSelections) {
  Converter converter;
  converter.Category(26);
  converter.From(8);  // British Pound
  converter.Key(kSwap);
  EXPECT_EQ(converter.FromRow(), 0);
  EXPECT_EQ(converter.ToRow(), 0);
  EXPECT_EQ(converter.Input(), u"0.808");
  EXPECT_EQ(converter.ToCaption(), u"=1 US Dollar (USD)");
}

TEST(CalculatorTest, StateTableAfterEquals) {
  Converter converter;
  converter.Category(6);
  converter.Keys({k6, kTimes, k7, kEquals});
  const CalculatorState& s = converter.logic().calculator().state();
  EXPECT_EQ(s.PendingOperator, 0);
  EXPECT_TRUE(s.RepeatArmed);
  EXPECT_EQ(s.RepeatOperator, kTimes);
  EXPECT_EQ(s.RepeatOperand, 7.0);
  EXPECT_EQ(s.Accumulator, 6.0);
  EXPECT_EQ(s.LastResult, 42.0);
  EXPECT_FALSE(converter.logic().engine().OperandEntered());
  EXPECT_EQ(converter.Input(), u"42");
  // The logic's copy of the entry was cleared silently, the field still shows 42.
  EXPECT_EQ(converter.logic().engine().Texts().input, u"");
}

}  // namespace
}  // namespace vantiro
