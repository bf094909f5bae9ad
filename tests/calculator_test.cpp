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

// The steps run in order in one converter, so what an operator, the memory or a result leaves
// behind carries over to the next key. With 2, plus, 3 and three presses of equals, the entry goes
// 5, 8, 11: each further equals adds the 3 again to the number shown.
struct KeyStory {
  // Becomes the last part of the GoogleTest test name, so it must be unique in the table and hold
  // only letters, digits and underscores.
  const char* name;
  int category;
  std::vector<int> steps;
  // Compared as exact text, not as a number. 1 divided by 3 shows 0.333333333, and that text times
  // 3 gives 0.999999999; a calculator that kept the unrounded quotient would show 1 and fail the
  // row.
  std::u16string shown;
};

class KeyStoryTest : public ::testing::TestWithParam<KeyStory> {};

// The percent rows depend on the waiting operator: 200 plus 10 percent adds 10 percent of 200 and
// shows 220, while 200 times 10 percent shows just that share, 20.
TEST_P(KeyStoryTest, ShowsTheExpectedEntry) {
  const KeyStory& story = GetParam();
  Converter converter;
  converter.Category(story.category);
  for (const int step : story.steps) {
    // The action must be told apart before the step is used as a key number. It is negative, so
    // this works as long as no key constant is -1.
    if (step == kPickToRow3) {
      // A unit picked after an operator turns the shown number back into the entry being typed. In
      // 5, plus, pick, 3 the digit is appended and gives 53, and equals then adds the waiting 5 to
      // make 58.
      converter.To(3);
    } else {
      converter.Key(step);
    }
  }
  // Only the text after the last step is checked, so a story about an intermediate display has to
  // end at that step.
  EXPECT_EQ(converter.Input(), story.shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, KeyStoryTest, ::testing::Values(
    KeyStory{"AddThenEquals", 6, {kKey2, kKeyPlus, kKey3, kKeyEquals}, u"5"},
    KeyStory{"EqualsRepeatsAddition", 6, {kKey2, kKeyPlus, kKey3, kKeyEquals, kKeyEquals, kKeyEquals}, u"11"},
    KeyStory{"EqualsRepeatsSubtractionFromShown", 6, {kKey1, kKey0, kKeyMinus, kKey3, kKeyEquals, kKeyEquals}, u"4"},
    KeyStory{"EqualsRepeatsDivision", 6, {kKey1, kKey0, kKey0, kKeyDivide, kKey2, kKeyEquals, kKeyEquals}, u"25"},
    KeyStory{"NoPrecedence", 6, {kKey2, kKeyPlus, kKey3, kKeyTimes, kKey4, kKeyEquals}, u"20"},
    KeyStory{"ShownNumberIsRightOperand", 6, {kKey5, kKeyPlus, kKeyEquals}, u"10"},
    KeyStory{"ShownNumberRepeats", 6, {kKey5, kKeyPlus, kKeyEquals, kKeyEquals}, u"15"},
    KeyStory{"SecondOperatorReplacesFirst", 6, {kKey5, kKeyPlus, kKeyTimes, kKey2, kKeyEquals}, u"10"},
    KeyStory{"PercentUnderPlus", 6, {kKey2, kKey0, kKey0, kKeyPlus, kKey1, kKey0, kKeyPercent}, u"220"},
    KeyStory{"PercentUnderMinus", 6, {kKey2, kKey0, kKey0, kKeyMinus, kKey1, kKey0, kKeyPercent}, u"180"},
    KeyStory{"PercentUnderTimes", 6, {kKey2, kKey0, kKey0, kKeyTimes, kKey1, kKey0, kKeyPercent}, u"20"},
    KeyStory{"PercentUnderDivide", 6, {kKey5, kKey0, kKeyDivide, kKey2, kKey0, kKey0, kKeyPercent}, u"25"},
    KeyStory{"PercentWithoutOperatorDoesNothing", 6, {kKey5, kKey0, kKeyPercent}, u"50"},
    KeyStory{"EqualsAfterPercentDoesNothing", 6, {kKey2, kKey0, kKey0, kKeyPlus, kKey1, kKey0, kKeyPercent, kKeyEquals}, u"220"},
    KeyStory{"OperandsReadBackFromShownText", 6, {kKey1, kKeyDivide, kKey3, kKeyTimes, kKey3, kKeyEquals}, u"0.999999999"},
    KeyStory{"TypedNumberAfterResultDisarmsEquals", 6, {kKey2, kKeyPlus, kKey3, kKeyEquals, kKey4, kKeyEquals}, u"4"},
    KeyStory{"DigitAfterRootStartsNewNumber", 6, {kKey9, kKeySquareRoot, kKey5}, u"5"},
    KeyStory{"RootShowsResult", 6, {kKey9, kKeySquareRoot}, u"3"},
    KeyStory{"DigitAfterOperatorStartsNewNumber", 6, {kKey1, kKey2, kKeyPlus, kKey7}, u"7"},
    KeyStory{"PointAfterEqualsStartsNewNumber", 6, {kKey1, kKeyPlus, kKey1, kKeyEquals, kKeyPoint, kKey5}, u".5"},
    KeyStory{"SignAfterOperatorIsLoneMinus", 6, {kKey1, kKey2, kKeyPlus, kKeySignChange}, u"-"},
    KeyStory{"BackspaceAfterOperatorEmpties", 6, {kKey1, kKey2, kKeyPlus, kKeyBackspace}, u""},
    KeyStory{"DigitAfterReciprocal", 6, {kKey4, kKeyReciprocal, kKey8}, u"8"},
    KeyStory{"Reciprocal", 6, {kKey4, kKeyReciprocal}, u"0.25"},
    KeyStory{"ReciprocalOfZero", 6, {kKey0, kKeyReciprocal}, u"inf"},
    KeyStory{"RootOfNegative", 6, {kKey4, kKeySignChange, kKeySquareRoot}, u"-nan"},
    KeyStory{"DivideByZero", 6, {kKey1, kKeyDivide, kKey0, kKeyEquals}, u"inf"},
    KeyStory{"UnitChangeReadsShownNumberBack", 6, {kKey5, kKeyPlus, kPickToRow3, kKey3}, u"53"},
    KeyStory{"UnitChangeThenEquals", 6, {kKey5, kKeyPlus, kPickToRow3, kKey3, kKeyEquals}, u"58"},
    KeyStory{"SwapDropsPendingOperator", 6, {kKey5, kKeyPlus, kKeySwapUnits, kKey3, kKeyEquals}, u"53"},
    KeyStory{"ClearEntryKeepsPendingOperator", 6, {kKey5, kKeyPlus, kKey3, kKeyClearEntry, kKey4, kKeyEquals}, u"9"},
    KeyStory{"ClearDropsPendingOperator", 6, {kKey5, kKeyPlus, kKey3, kKeyClear, kKey4, kKeyEquals}, u"4"},
    KeyStory{"MemoryRecallOfEmptyMemory", 6, {kKeyMemoryRecall}, u"0"},
    KeyStory{"MemoryAddTwice", 6, {kKey7, kKeyMemoryAdd, kKeyMemoryAdd, kKeyMemoryRecall}, u"14"},
    KeyStory{"DigitAfterMemoryAddStartsNewNumber", 6, {kKey7, kKeyMemoryAdd, kKey2}, u"2"},
    KeyStory{"MemoryClearChangesNothingShown", 6, {kKey7, kKeyMemoryAdd, kKey3, kKeyMemoryClear}, u"3"},
    KeyStory{"MemoryClearEmptiesMemory", 6, {kKey7, kKeyMemoryAdd, kKeyMemoryClear, kKeyMemoryRecall}, u"0"},
    KeyStory{"SignRemovesMinus", 6, {kKey1, kKey2, kKeySignChange, kKeySignChange}, u"12"},
    KeyStory{"SignOnEmptyEntry", 6, {kKeySignChange}, u"-"},
    KeyStory{"SignOnNumber", 6, {kKey1, kKey2, kKeySignChange}, u"-12"},
    KeyStory{"BackspaceOnOneCharacter", 6, {kKey7, kKeyBackspace}, u""},
    KeyStory{"BackspaceOnEmpty", 6, {kKeyBackspace}, u""},
    KeyStory{"LeadingZerosAndSecondPointKept", 6, {kKey0, kKey0, kKeyPoint, kKey5, kKeyPoint, kKey1}, u"00.5.1"},
    KeyStory{"RateEditorEditsRate", 26, {kKeyClear, kKey0, kKeyPoint, kKey8, kKeyTimes, kKey1, kKeyPoint, kKey1, kKeyEquals}, u"0.88"}),
    [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

TEST(CalculatorTest, SignTurnsALeadingPlusIntoAMinus) {
  Converter converter;
  converter.Category(6);
  converter.Type(u"+12");
  converter.Key(kKeySignChange);
  EXPECT_EQ(converter.Input(), u"-12");
  // The second press removes the minus but does not bring the plus back: +12 becomes -12 and then
  // 12.
  converter.Key(kKeySignChange);
  EXPECT_EQ(converter.Input(), u"12");
}

// A number the calculator puts in the field has to go through the same conversion as a typed one,
// with no further key or unit change needed.
TEST(CalculatorTest, EveryShownNumberConvertsAtOnce) {
  Converter converter;
  converter.Category(6);
  converter.From(4);  // pound
  converter.To(1);    // kilogram
  converter.Keys({kKey2, kKeyPlus, kKey3, kKeyEquals});
  // The sum, 5 pounds, is converted: 5 times 0.45359237 is 2.26796185.
  EXPECT_EQ(converter.Result(), u"2.26796185");
  // The value remembered for the entry is the shown sum, not the 3 typed last.
  EXPECT_EQ(converter.state().session.EnteredValue[6], 5.0);
}

// The editor has no separate step to confirm a rate, so operands and intermediate numbers are
// stored as rates too, until equals puts the final one in place.
TEST(CalculatorTest, EachNumberShownInTheRateEditorBecomesTheRate) {
  Converter converter;
  converter.Category(26);
  // The field opens with the Euro's current rate, so it is cleared before the new number is typed.
  converter.Keys({kKeyClear, kKey0, kKeyPoint, kKey8, kKeyTimes});
  // Row 0 of the editor is the Euro, whose rate has index 2: editor rows lie two below the indexes
  // of the rates.
  EXPECT_EQ(converter.state().rates[2], 0.8);
  converter.Keys({kKey1, kKeyPoint, kKey1});
  // While the multiplication waits, the rate is the right operand alone, not the product.
  EXPECT_EQ(converter.state().rates[2], 1.1);
  converter.Key(kKeyEquals);
  // The product of the doubles 0.8 and 1.1 is not exactly the double 0.88, so this exact
  // comparison holds only because the rate comes from the rounded text in the field.
  EXPECT_EQ(converter.state().rates[2], 0.88);
  EXPECT_EQ(converter.Result(), u"1");
}

// The typed 1 stays and only the rows trade places, so the result changes from pounds in kilograms
// to kilograms in pounds.
TEST(CalculatorTest, SwapExchangesTheUnits) {
  Converter converter;
  converter.Category(6);
  converter.From(4);
  converter.To(1);
  converter.Type(u"1");
  converter.Key(kKeySwapUnits);
  EXPECT_EQ(converter.FromRow(), 1);
  EXPECT_EQ(converter.ToRow(), 4);
  EXPECT_EQ(converter.Result(), u"2.20462262");
}

// The right-hand list of the editor has a single row, so a plain exchange would select row 8 where
// none exists. Both lists end on row 0, and the field shows the rate of the Euro, which is that
// row.
TEST(CalculatorTest, SwapInTheRateEditorLeavesValidSelections) {
  Converter converter;
  converter.Category(26);
  converter.From(8);  // British Pound
  converter.Key(kKeySwapUnits);
  EXPECT_EQ(converter.FromRow(), 0);
  EXPECT_EQ(converter.ToRow(), 0);
  EXPECT_EQ(converter.Input(), u"0.808");
  EXPECT_EQ(converter.ToCaption(), u"=1 US Dollar (USD)");
}

// Fixes what equals leaves behind for the next key: no operator waits, but the last operation is
// armed so that another equals can repeat it.
TEST(CalculatorTest, StateTableAfterEquals) {
  Converter converter;
  converter.Category(6);
  converter.Keys({kKey6, kKeyTimes, kKey7, kKeyEquals});
  const CalculatorState& s = converter.logic().calculator().state();
  EXPECT_EQ(s.PendingOperator, 0);
  EXPECT_TRUE(s.RepeatArmed);
  EXPECT_EQ(s.RepeatOperator, kKeyTimes);
  // The right operand is the one repeated. The left side of a repeat is the number shown, as in 10
  // minus 3, where two presses of equals give 7 and then 4.
  EXPECT_EQ(s.RepeatOperand, 7.0);
  // The accumulator keeps the left operand of the finished operation; the product is found in
  // LastResult.
  EXPECT_EQ(s.Accumulator, 6.0);
  EXPECT_EQ(s.LastResult, 42.0);
  EXPECT_FALSE(converter.logic().engine().OperandEntered());
  EXPECT_EQ(converter.Input(), u"42");
  // The entry being typed was forgotten silently; the field, and the logic's copy of what it
  // shows, still hold 42.
  EXPECT_EQ(converter.logic().engine().Entry(), u"");
  EXPECT_EQ(converter.logic().engine().Texts().input, u"42");
}

}  // namespace
}  // namespace vantiro
