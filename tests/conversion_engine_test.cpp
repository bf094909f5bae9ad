// Stories of the conversion engine on the in-memory screen, each on a fresh converter.
#include "core/conversion_engine.h"

#include <gtest/gtest.h>

#include <string>

#include "converter_fixture.h"
#include "core/entry_text.h"

namespace vantiro {
namespace {

using testing::Converter;

// The numbers are positions in the lists, not unit identifiers, so inserting a category or a unit
// row shifts the cases after it.
struct ConversionCase {
  const char* name;
  int category;
  // May name a row that is no unit of its own. Row 5 of category 6 is stepped over to the carat in
  // row 6, so 2.5 gives 0.5 gram, and row 3 of the currencies, a code row, counts as the Euro's
  // name row 2.
  int from;
  int to;
  std::u16string input;
  // The exact result text, rounding included: one light-year appears as 9.46073e+12 kilometers.
  // Input that does not start as a number, such as abc or a leading blank, converts as zero.
  std::u16string result;
};

// Both tests below run over the same table, so one new case covers typing last and picking units
// last.
class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, TypedValueConvertsToResultText) {
  const ConversionCase& c = GetParam();
  Converter converter;
  converter.Category(c.category);
  converter.From(c.from);
  converter.To(c.to);
  converter.Type(c.input);
  EXPECT_EQ(converter.Result(), c.result);
}

// With the value typed first, the result on show belongs to the starting units. Each pick must
// convert the kept entry again, or the old result would stay beside the new captions.
TEST_P(ConversionTest, PickingUnitsAfterTypingGivesTheSameText) {
  const ConversionCase& c = GetParam();
  Converter converter;
  converter.Category(c.category);
  converter.Type(c.input);
  converter.From(c.from);
  converter.To(c.to);
  EXPECT_EQ(converter.Result(), c.result);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Everyday, ConversionTest, ::testing::Values(
    ConversionCase{"CelsiusToFahrenheit", 5, 0, 1, u"100", u"212"},
    ConversionCase{"CelsiusToReaumur", 5, 0, 4, u"100", u"80"},
    ConversionCase{"FahrenheitToCelsius", 5, 1, 0, u"98.6", u"37"},
    ConversionCase{"KelvinToCelsius", 5, 2, 0, u"0", u"-273.15"},
    ConversionCase{"FahrenheitToKelvin", 45, 1, 2, u"212", u"373.15"},
    ConversionCase{"CelsiusToRankine", 45, 0, 3, u"100", u"671.67"},
    ConversionCase{"CelsiusToCelsius", 5, 0, 0, u"-40", u"-40"},
    ConversionCase{"KilogramToOunce", 6, 1, 3, u"1", u"35.2739619"},
    ConversionCase{"PoundToKilogram", 6, 4, 1, u"1", u"0.45359237"},
    ConversionCase{"PoundToOunceJustBelowSixteen", 6, 4, 3, u"1", u"16"},
    ConversionCase{"CaratThroughMoreBelowRow", 6, 5, 0, u"2.5", u"0.5"},
    ConversionCase{"GramToGramOfFullList", 52, 0, 11, u"15.7", u"15.7"},
    ConversionCase{"MetricTonToTonne", 6, 27, 29, u"3", u"3"},
    ConversionCase{"FootToInch", 7, 1, 2, u"1", u"12"},
    ConversionCase{"LightYearToKilometer", 41, 19, 18, u"1", u"9.46073e+12"},
    ConversionCase{"TenCanToGallon", 8, 0, 11, u"1", u"0.999999999"},
    ConversionCase{"TwoAndAHalfCanToQuart", 8, 1, 26, u"1", u"1"},
    ConversionCase{"LiterToMilliliter", 8, 16, 17, u"1", u"1000"},
    ConversionCase{"NotANumberConvertsZero", 6, 4, 1, u"abc", u"0"},
    ConversionCase{"LeadingBlankConvertsZero", 6, 4, 1, u" 5", u"0"},
    ConversionCase{"DollarToEuro", 25, 0, 2, u"1", u"0.808"},
    ConversionCase{"EuroToDollar", 25, 2, 0, u"100", u"123.762376"},
    ConversionCase{"EuroToYenMultipliesFirst", 25, 2, 24, u"100", u"13700.495"},
    ConversionCase{"EuroCodeRowActsAsNameRow", 25, 3, 0, u"100", u"123.762376"},
    ConversionCase{"DollarToCustomCurrencyUnchanged", 25, 0, 44, u"7.25", u"7.25"},
    ConversionCase{"CustomToCustomUnchanged", 25, 47, 44, u"3", u"3"}),
    [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

TEST(EngineTest, FirstStartShowsCelsiusToFahrenheitWithFocusInTheInput) {
  Converter converter;
  // Category 5 is the temperature entry, and it starts with different rows on the two sides.
  EXPECT_EQ(converter.CurrentCategory(), 5);
  EXPECT_EQ(converter.FromRow(), 0);
  EXPECT_EQ(converter.ToRow(), 1);
  EXPECT_EQ(converter.Input(), u"");
  EXPECT_EQ(converter.Result(), u"");
  EXPECT_EQ(converter.FromCaption(), u"Celsius");
  EXPECT_EQ(converter.ToCaption(), u"Fahrenheit");
  EXPECT_EQ(converter.screen().Focus(), Control::kInput);
  EXPECT_TRUE(converter.logic().engine().KeypadEnabled());
}

TEST(EngineTest, OtherEntriesFirstShowRowZeroAndAnEmptyInput) {
  Converter converter;
  // The entries are visited with one converter, so this also checks that showing one leaves no row
  // or value behind in the next.
  for (const int index : {6, 7, 8, 25, 28, 44, 52}) {
    SCOPED_TRACE(index);
    converter.Category(index);
    EXPECT_EQ(converter.FromRow(), 0);
    EXPECT_EQ(converter.ToRow(), 0);
    EXPECT_EQ(converter.Input(), u"");
  }
  // The rate editor is the exception: it fills the field with the rate of the selected currency.
  converter.Category(26);
  EXPECT_EQ(converter.Input(), u"0.808");
}

// A heading has no units to convert, so choosing index 0 or 27 has to land on the next index, 1 or
// 28.
TEST(EngineTest, HeadingsRedirectToTheEntryBelow) {
  Converter converter;
  converter.Category(0);
  EXPECT_EQ(converter.CurrentCategory(), 1);
  EXPECT_EQ(converter.screen().rows(ListControl::kFrom).texts.front(), u"0: null");
  converter.Category(27);
  EXPECT_EQ(converter.CurrentCategory(), 28);
  EXPECT_EQ(converter.FromCaption(), u"cm/sec²");
  EXPECT_EQ(converter.state().session.FromRow[0], 0);
  // The session keeps the entry actually shown, not the heading that was chosen.
  EXPECT_EQ(converter.state().session.CurrentCategory, 28);
}

// Row 5 only points to the units below it. Both lists move on to row 6, so converting 2.5 there
// compares the carat with itself and gives 2.5.
TEST(EngineTest, MoreBelowRowIsSteppedOverInBothLists) {
  Converter converter;
  converter.Category(6);
  converter.Type(u"2.5");
  converter.From(5);
  converter.To(5);
  EXPECT_EQ(converter.FromRow(), 6);
  EXPECT_EQ(converter.ToRow(), 6);
  EXPECT_EQ(converter.FromCaption(), u"carat");
  EXPECT_EQ(converter.Result(), u"2.5");
  // The corrected row is the one remembered, so coming back to the entry does not select the
  // pointer row again.
  EXPECT_EQ(converter.state().session.FromRow[6], 6);
}

// A currency takes two rows, its name on an even row and its code on the next. Picking code row 3
// or 25 therefore selects 2 or 24, and the caption shows the name.
TEST(EngineTest, CurrencyCaptionsShowTheNameRows) {
  Converter converter;
  converter.Category(25);
  converter.From(3);
  converter.To(25);
  EXPECT_EQ(converter.FromRow(), 2);
  EXPECT_EQ(converter.ToRow(), 24);
  EXPECT_EQ(converter.FromCaption(), u"·Euro");
  EXPECT_EQ(converter.ToCaption(), u"·Japanese Yen");
}

TEST(EngineTest, ClearingTheInputEmptiesTheResultAndForgetsTheValue) {
  Converter converter;
  converter.Category(6);
  converter.Type(u"12");
  // The focus is moved away first, so that finding it in the input afterwards proves that clearing
  // brought it back.
  converter.Focus(Control::kFromList);
  converter.Edit(u"");
  EXPECT_EQ(converter.Result(), u"");
  EXPECT_EQ(converter.screen().Focus(), Control::kInput);
  EXPECT_EQ(converter.state().session.EnteredValue[6], 0.0);
  converter.Category(7);
  converter.Category(6);
  // A remembered value of zero comes back as an empty field, not as the text 0.
  EXPECT_EQ(converter.Input(), u"");
}

TEST(EngineTest, RememberedValueAndRowsComeBackWithTheEntry) {
  Converter converter;
  converter.Category(8);
  converter.From(3);
  converter.To(16);
  converter.Type(u"0.25");
  converter.Category(25);
  converter.Category(8);
  EXPECT_EQ(converter.FromRow(), 3);
  EXPECT_EQ(converter.ToRow(), 16);
  EXPECT_EQ(converter.Input(), u"0.25");
  // The expected text is computed in the order value times source factor, then divided by the
  // target factor, and passed through the same formatting, which gives about 0.0591470591.
  EXPECT_EQ(converter.Result(), FormatResult((0.0002365882365 * 0.25) / 0.001));
}

// Entries 7 and 41 share their rows and value, as do 5 and 45. A change made on either side must
// show on the other, so the test edits first in 7 and then in 41.
TEST(EngineTest, LinkedEntriesShareRowsAndValueBothWays) {
  Converter converter;
  converter.Category(7);
  converter.From(3);
  converter.To(22);
  converter.Type(u"42");
  converter.Category(41);
  EXPECT_EQ(converter.FromRow(), 3);
  EXPECT_EQ(converter.ToRow(), 22);
  EXPECT_EQ(converter.Input(), u"42");
  converter.From(1);
  converter.Edit(u"7");
  converter.Category(7);
  EXPECT_EQ(converter.FromRow(), 1);
  EXPECT_EQ(converter.Input(), u"7");

  converter.Category(5);
  converter.Type(u"100");
  converter.Category(45);
  EXPECT_EQ(converter.Input(), u"100");
  // The temperature pair shares its starting rows as well, so 100 is converted from Celsius to
  // Fahrenheit without a pick.
  EXPECT_EQ(converter.Result(), u"212");
}

TEST(EngineTest, ChartEmptiesTheTextsAndKeepsOperandEntered) {
  Converter converter;
  converter.Category(6);
  converter.Type(u"3");
  converter.Key(kKeyPlus);  // clears OperandEntered
  // Stops here if the flag is still set, since the check after the switch would then say nothing
  // about the chart.
  ASSERT_FALSE(converter.logic().engine().OperandEntered());
  converter.Category(4);
  EXPECT_FALSE(converter.logic().engine().OperandEntered());
  EXPECT_TRUE(converter.screen().InputReadOnly());
  EXPECT_FALSE(converter.logic().engine().KeypadEnabled());
  EXPECT_EQ(converter.FromCaption(), u"\"Standard Time P.M.");
  EXPECT_EQ(converter.ToCaption(), u"= Military Time - 12\"");
  // Picking rows in a chart converts nothing, and the 3 typed in the other entry must not appear
  // here.
  converter.From(7);
  converter.To(11);
  EXPECT_EQ(converter.Input(), u"");
  EXPECT_EQ(converter.Result(), u"");
  converter.Category(3);
  converter.Category(4);
  // The two rows of a chart are remembered separately, like those of a converting entry.
  EXPECT_EQ(converter.FromRow(), 7);
  EXPECT_EQ(converter.ToRow(), 11);
}

// Editing goes straight into the rates that the currency entry converts with, so the test ends by
// using the changed rate there.
TEST(EngineTest, RateEditorEditsTheSelectedRateOnEveryChange) {
  Converter converter;
  converter.Category(26);
  EXPECT_EQ(converter.FromCaption(), u"·Euro");
  EXPECT_EQ(converter.ToCaption(), u"=1 US Dollar (USD)");
  EXPECT_EQ(converter.Input(), u"0.808");
  EXPECT_EQ(converter.Result(), u"1");
  // Rates are stated per US Dollar, so that is the single row on this side.
  EXPECT_EQ(converter.screen().RowCount(ListControl::kTo), 1);
  converter.Edit(u"0.9");
  EXPECT_EQ(converter.state().rates[2], 0.9);
  converter.Edit(u"");
  // An emptied field stores a rate of zero and does not restore the previous one.
  EXPECT_EQ(converter.state().rates[2], 0.0);
  EXPECT_EQ(converter.Result(), u"");
  EXPECT_EQ(converter.screen().Focus(), Control::kInput);

  converter.From(1);  // the code row of the Euro selects its name row
  EXPECT_EQ(converter.FromRow(), 0);
  // Unlike a remembered value in other entries, a zero rate is shown as 0.
  EXPECT_EQ(converter.Input(), u"0");
  converter.From(2);
  EXPECT_EQ(converter.Input(), u"1.3949");
  EXPECT_EQ(converter.FromCaption(), u"·Australian Dollar");

  converter.Category(25);
  converter.From(0);
  converter.To(2);
  converter.Type(u"5");
  // An amount is multiplied by the target rate and divided by the source rate: 5 times 0 over 1 is
  // 0, while in the other direction 5 times 1 over 0 is the infinity of floating-point division.
  EXPECT_EQ(converter.Result(), u"0");  // into a zero rate
  converter.From(2);
  converter.To(0);
  EXPECT_EQ(converter.Result(), u"inf");  // from a zero rate
}

TEST(EngineTest, RestoringRatesKeepsTheCustomCurrencies) {
  Converter converter;
  converter.Category(26);
  converter.Edit(u"0.9");
  // Row 42 of the editor is rate 44, because the editor's list leaves out the two rows of the
  // dollar.
  converter.From(42);  // Currency 'A'
  converter.Edit(u"2.5");
  // The Euro is selected again so that the restored rate has to appear in the visible field.
  converter.From(0);
  ASSERT_TRUE(converter.logic().OnCommand(32805));
  EXPECT_EQ(converter.Input(), u"0.808");
  EXPECT_EQ(converter.Result(), u"1");
  EXPECT_EQ(converter.screen().TakeDialogs(),
            std::vector<std::u16string>{u"Origina Currency Rates have been restored!"});
  // The custom currency keeps its typed 2.5, although the same command put the Euro back to 0.808.
  EXPECT_EQ(converter.state().rates[44], 2.5);
  converter.From(42);
  EXPECT_EQ(converter.Input(), u"2.5");
}

// The rates themselves are restored here too; what must stay untouched is the field, which holds
// an amount of another entry and not a rate.
TEST(EngineTest, RestoringRatesElsewhereOnlyShowsTheMessage) {
  Converter converter;
  converter.Category(26);
  converter.Edit(u"2");
  converter.Category(6);
  converter.Type(u"3");
  converter.logic().OnCommand(32805);
  EXPECT_EQ(converter.Input(), u"3");
  EXPECT_EQ(converter.screen().TakeDialogs().size(), 1u);
  converter.Category(25);
  converter.To(2);
  converter.Edit(u"1");
  // One dollar gives 0.808 euros again, not the 2 typed in the editor.
  EXPECT_EQ(converter.Result(), u"0.808");
}

// The calculator's silent clear forgets only the number being typed: the field keeps showing
// it, and the value remembered for the entry stays the shown one.
TEST(EngineTest, SilentClearKeepsTheShownEntry) {
  MemoryScreen screen;
  FakeRatesUpdater updater;
  FakeClipboard clipboard;
  FakeClickPlayer clicks;
  KeptMessageLog messages;
  // Declared last, so the logic is destroyed before the screen, updater, clipboard, click player
  // and message log it was built with.
  ConverterLogic dialog(screen, StateFiles(std::nullopt), updater, clipboard, clicks, messages,
                        [] { return UpdateTime{}; });
  dialog.Initialise();
  screen.SetText(Control::kInput, u"100");
  // The screen's field and the logic's copy are set by separate calls in this test; they need the
  // same text for the later comparison to mean anything.
  dialog.OnInputChanged(u"100");
  EXPECT_EQ(screen.Texts().result, u"212");
  dialog.OnStylusDown(140, 250);  // +
  dialog.OnKeyUp();
  EXPECT_EQ(screen.Texts().input, u"100");
  EXPECT_EQ(dialog.engine().Texts().input, u"100");
  // With the typed entry forgotten, the next digit can start a new number while 100 is still on
  // show.
  EXPECT_EQ(dialog.engine().Entry(), u"");
  EXPECT_EQ(dialog.state().session.EnteredValue[5], 100.0);
}

// Rows from a stored session may not exist in the list. The engine has to replace them with row 0
// before using them to look up a unit or a rate.
TEST(EngineTest, ListsWithoutASelectionAreTreatedAsRowZero) {
  MemoryScreen screen;
  ConverterState state;
  state.session.FromRow[6] = 99;
  state.session.ToRow[6] = -7;
  state.session.FromRow[26] = 1000;
  ConversionEngine engine(screen, state);
  engine.FillCategories();
  engine.SelectRow(ListControl::kCategory, 6);
  engine.SelectCategory(6);
  EXPECT_EQ(screen.Selection(ListControl::kFrom), 0);
  EXPECT_EQ(screen.Selection(ListControl::kTo), 0);
  // The replacement is written back to the session, so the bad row is gone and not merely hidden
  // on the screen.
  EXPECT_EQ(state.session.FromRow[6], 0);
  EXPECT_EQ(state.session.FromRow[52], 0);

  engine.SelectRow(ListControl::kCategory, 26);
  engine.SelectCategory(26);
  // Row 1000 has become row 0, the Euro, so its rate is shown.
  EXPECT_EQ(screen.Texts().input, u"0.808");
  // A list reports -1 when nothing is selected. The edit that follows must still go to row 0,
  // which is rate 2.
  engine.TakeChosenRow(ListControl::kFrom, -1);
  engine.TakeInput(u"0.75");
  // Recalculating works on the text taken just before, so the two calls must stay in this order.
  engine.RecalcFromInput();
  EXPECT_EQ(state.rates[2], ParseEntry(u"0.75"));
}

TEST(TemperatureTest, ConversionPassesThroughCelsius) {
  // Rankine 491.67 is 0 degrees Celsius; each step is one double operation.
  const double t = 491.67 * 0.5555555555555556 - 273.15;
  // The factor for five ninths is a rounded double, so the expected value repeats the same
  // operations and need not be exactly zero.
  EXPECT_EQ(ConvertTemperature(491.67, TemperatureScale::kRankine, TemperatureScale::kCelsius), t);
  // Equal scales give the value back by way of Celsius: 80 Réaumur is 100 and then 80 again, and
  // 32 Fahrenheit is 0 and then 32.
  EXPECT_EQ(ConvertTemperature(80.0, TemperatureScale::kReaumur, TemperatureScale::kReaumur),
            (80.0 * 1.25) * 0.8);
  EXPECT_EQ(ConvertTemperature(32.0, TemperatureScale::kFahrenheit, TemperatureScale::kFahrenheit),
            ((32.0 - 32.0) * 0.5555555555555556) * 1.8 + 32.0);
}

}  // namespace
}  // namespace vantiro
