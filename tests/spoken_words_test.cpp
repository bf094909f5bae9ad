// What a screen reader hears of the window, for each kind of category, with and without an
// operator waiting, with empty and filled fields and with the rates in use.
#include "logic/spoken_words.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "calculator/keys.h"
#include "converter_fixture.h"
#include "core/utf.h"
#include "data/currency.h"
#include "data/unit_table.h"
#include "logic/menu.h"

namespace vantiro {
namespace {

using testing::Converter;

// These constants are the indexes that Catalogue() is asked with, and the tables below spell out
// titles, units and row numbers of those entries. A change to the order of the catalogue therefore
// has to be followed here, or the cases compare the words of one entry with those of another.
constexpr CategoryIndex kTemperature = 5;
constexpr CategoryIndex kWeight = 6;
constexpr CategoryIndex kCurrency = 25;
constexpr CategoryIndex kRateEditor = 26;
constexpr CategoryIndex kChart = 14;
constexpr CategoryIndex kRomanNumerals = 3;
constexpr CategoryIndex kMilitaryTime = 4;
constexpr CategoryIndex kFoodCalories = 9;
constexpr CategoryIndex kCaloriesBurned = 13;
constexpr CategoryIndex kChildrensClothing = 16;
constexpr CategoryIndex kAcceleration = 28;
constexpr CategoryIndex kArea = 31;
constexpr CategoryIndex kDensity = 36;
constexpr CategoryIndex kEnergy = 37;
constexpr CategoryIndex kPower = 42;

// One state of the window and the words it must give. The first part is the input of SpokenAnswer
// and DescribeWindow, and the fields from answer on are the expected output. The cases fill it by
// position, so a new field has to go into every case at the same place.
struct WordsCase {
  // Becomes part of the test's name through the lambda at the end of the table. GoogleTest accepts
  // just ASCII letters, digits and underscores there, and no two cases of a suite may share a
  // name.
  const char* name;
  CategoryIndex category;
  // The number of the operator key that waits for its second operand, such as kKeyPlus, or 0 when
  // none waits.
  int pending_operator;
  // Given in the order input, result, from caption, to caption: {u"100", u"212", u"Celsius",
  // u"Fahrenheit"}. The captions are as shown, marks included, while the expected words have the
  // unit without them: "·Euro" is shown and "Euro" is said.
  ScreenTexts texts;
  // The chosen rows of the two lists, whose units the captions show.
  int from_row;
  // A row of the list, not a count of units. A currency takes two rows, its name and then its
  // code, so the Euro, second in the list, is row 2.
  int to_row;
  std::u16string_view rates_in_use;
  // Expected words.
  std::u16string answer;
  // With a result this is the answer again. Without one it is kNoNumber, even where the answer has
  // something to say: with multiply pending, or with "0 Euro per US Dollar" in the rate editor.
  std::u16string input_description;
  // The value followed by the answer, as in "Value 100, Result: 212 Fahrenheit". An empty entry
  // gives just "Value empty", without the operator that waits, and a chart gives kUnavailable.
  std::u16string key_display;
  std::u16string from_list;  // name, then description
  std::u16string to_caption_description;
};

// Holds no state of its own: what a case needs comes in through GetParam(), so the cases can run
// in any order.
class SpokenWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(SpokenWordsTest, WordsFollowWhatIsShown) {
  const WordsCase& c = GetParam();
  const CatalogueEntry& entry = Catalogue(c.category);
  // The same context goes to SpokenAnswer and to DescribeWindow, so that the answer and the
  // descriptions built around it speak of the same units, operator and rates.
  WordsContext context{entry.kind, c.pending_operator, c.rates_in_use};
  // The columns of a chart are not units, so for a chart both unit texts keep their initial state.
  // The answer expected for ChartColumns names no unit.
  if (entry.kind != CategoryKind::Chart) {
    context.from_unit = entry.FromUnitWords(c.from_row);
    context.to_unit = entry.ToUnitWords(c.to_row);
  }
  EXPECT_EQ(SpokenAnswer(c.texts, context), c.answer);
  const ReaderWords words = DescribeWindow(c.category, c.texts, context);
  EXPECT_EQ(words.InputDescription(), c.input_description);
  EXPECT_EQ(words.key_display, c.key_display);
  // Name and description are joined here so that one expected text covers both. A chart changes
  // both of them: the name turns from "From unit" into "Left column", and the description carries
  // the title and the note.
  EXPECT_EQ(words.from_list_name + u": " + words.from_list_description, c.from_list);
  EXPECT_EQ(words.to_caption_description, c.to_caption_description);
  // The chosen rows tell the answer only while there is a result.
  EXPECT_EQ(words.ChosenRowDescription(), c.texts.result.empty() ? u"" : c.answer);
}

// Expected as the input's description whenever the result is empty, charts included. It tells what
// the field is for, while "Value empty" is left to the answer and the key display.
const std::u16string kNoNumber = u"The number to convert, in the from unit";
const std::u16string kUnavailable = u"Unavailable: a chart has nothing to calculate";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, SpokenWordsTest, ::testing::Values(
    WordsCase{"TemperatureEmpty", kTemperature, 0, {u"", u"", u"Celsius", u"Fahrenheit"}, 0, 1, u"",
              u"Value empty", kNoNumber, u"Value empty",
              u"From unit: The unit of the value", u"Name of the to unit"},
    WordsCase{"TemperatureFilled", kTemperature, 0, {u"100", u"212", u"Celsius", u"Fahrenheit"}, 0, 1, u"",
              u"Result: 212 Fahrenheit", u"Result: 212 Fahrenheit",
              u"Value 100, Result: 212 Fahrenheit", u"From unit: The unit of the value",
              u"Name of the to unit"},
    WordsCase{"LinearPendingPlus", kWeight, kKeyPlus, {u"5", u"5", u"gram", u"gram"}, 0, 0, u"",
              u"Result: 5 gram, plus pending", u"Result: 5 gram, plus pending",
              u"Value 5, Result: 5 gram, plus pending", u"From unit: The unit of the value",
              u"Name of the to unit"},
    WordsCase{"LinearEmptyPendingTimes", kWeight, kKeyTimes, {u"", u"", u"gram", u"gram"}, 0, 0, u"",
              u"Value empty, multiply pending", kNoNumber, u"Value empty",
              u"From unit: The unit of the value", u"Name of the to unit"},
    WordsCase{"CurrencyWithRates", kCurrency, 0,
              {u"100", u"80.8", u"·US Dollar", u"·Euro"}, 0, 2, u"factory rates",
              u"Result: 80.8 Euro", u"Result: 80.8 Euro", u"Value 100, Result: 80.8 Euro",
              u"From unit: The unit of the value. factory rates", u"Name of the to unit"},
    WordsCase{"CurrencyEmptyBankRates", kCurrency, 0, {u"", u"", u"·Japanese Yen", u"·Euro"}, 24, 2,
              u"ECB reference rates of 31 Dec 2026", u"Value empty", kNoNumber, u"Value empty",
              u"From unit: The unit of the value. ECB reference rates of 31 Dec 2026",
              u"Name of the to unit"},
    WordsCase{"RateEditorRate", kRateEditor, 0,
              {u"0.808", u"1", u"·Euro", u"=1 US Dollar (USD)"}, 0, 0, u"factory rates",
              u"0.808 Euro per US Dollar", u"0.808 Euro per US Dollar",
              u"Value 0.808, 0.808 Euro per US Dollar",
              u"From unit: The unit of the value. factory rates", u"Name of the to unit"},
    WordsCase{"RateEditorEmpty", kRateEditor, 0, {u"", u"", u"·Euro", u"=1 US Dollar (USD)"}, 0, 0,
              u"factory rates", u"0 Euro per US Dollar", kNoNumber, u"Value empty",
              u"From unit: The unit of the value. factory rates", u"Name of the to unit"},
    WordsCase{"ChartColumns", kChart, 0, {u"", u"", u"  Note : a", u"b  "}, 0, 0, u"",
              u"Value empty", kNoNumber, kUnavailable,
              std::u16string(u"Left column: ") + std::u16string(Catalogue(kChart).title) +
                  u". Note on the chart: Height vs. Weight",
              u"Note on the chart: Height vs. Weight"}
), [](const ::testing::TestParamInfo<WordsCase>& c) { return std::string(c.param.name); });
// clang-format on

// Every unit a caption can show, in every list of every entry, is said in words: no mark
// that a screen reader names aloud ("middle dot", "slash", "superscript 2", "left paren",
// "dash"), no symbol or code in brackets after the name, no "=1 ".
TEST(SpokenUnitTest, EveryUnitIsSaidWithoutMarksOrSymbol) {
  // Walks the catalogue itself instead of a table of samples, so a unit added later is checked
  // without a change here.
  for (CategoryIndex c = 0; c < kCategoryCount; ++c) {
    const CatalogueEntry& entry = Catalogue(c);
    // Entries whose input cannot be edited are left out, since their lists hold no units to
    // convert between.
    if (!IsInputEditable(c)) continue;
    for (const ListControl list : {ListControl::kFrom, ListControl::kTo}) {
      const bool from = list == ListControl::kFrom;
      // The two lists of an entry can differ in length, so the count is asked of the list being
      // walked. The row number then serves both the shown text and the spoken words.
      const int count = from ? entry.FromRowCount() : entry.ToRowCount();
      for (int row = 0; row < count; ++row) {
        const std::u16string_view shown = from ? entry.FromRowText(row) : entry.ToRowText(row);
        // A currency's code row and the row that divides the lists never reach a caption.
        if ((ListsCurrencies(entry.kind) && row % 2 != 0 && shown != data::kRateEditorTarget[0]) ||
            shown == data::kMoreBelowText) {
          // Currency names stand on even rows and their codes on odd ones: "Hong Kong Dollar" is
          // row 18 and its code row 19. The comparison with kRateEditorTarget[0] keeps a row with
          // that text in the check even if it falls on an odd row.
          continue;
        }
        const std::u16string_view said = from ? entry.FromUnitWords(row) : entry.ToUnitWords(row);
        // Added to each failure below, because the loops run over many rows and the failed
        // condition alone would not tell which one it was. It is turned into UTF-8 because
        // GoogleTest's messages are made of char.
        const std::string where =
            Utf16ToUtf8(entry.title) + ": " + Utf16ToUtf8(shown) + " -> " + Utf16ToUtf8(said);
        // Comes first because an empty text would slip through the searches that follow: there is
        // nothing in it for them to find.
        EXPECT_FALSE(said.empty()) << where;
        EXPECT_FALSE(data::HasReadAloudMarks(said)) << where;
        // These characters are spelled out here although HasReadAloudMarks looks for marks too.
        // The test then does not rest on that helper alone, and a narrower set of marks there
        // would still be noticed here.
        EXPECT_EQ(said.find_first_of(u"()-"), std::u16string_view::npos) << where;
        EXPECT_FALSE(said.starts_with(u"=1 ")) << where;
        // The middle dot and the bullet. Currency captions are shown with a middle dot in front,
        // as in "·Euro", so this fails if the shown text is handed on as it is.
        EXPECT_EQ(said.find_first_of(u"\u00B7\u2022"), std::u16string_view::npos) << where;
        // Taking a mark or a bracketed symbol out of a name can leave two spaces in the middle or
        // one at an end. This check and the next catch such leftovers.
        EXPECT_EQ(said.find(u"  "), std::u16string_view::npos) << where;
        EXPECT_FALSE(said.starts_with(u' ') || said.ends_with(u' ')) << where;
      }
    }
  }
}

TEST(MenuOpenedNoticeTest, MenusAreNamedWithoutTheirPadding) {
  std::vector<std::u16string> notices;
  notices.reserve(kMenuBar.size());
  for (const MenuButton& button : kMenuBar) notices.push_back(MenuOpenedNotice(button.label));
  // Comparing the whole list also fixes the number and the order of the menus, so a menu added to
  // kMenuBar needs its notice added here.
  EXPECT_EQ(notices,
            (std::vector<std::u16string>{u"Edit menu", u"Key Sounds menu", u"Help... menu"}));
}

// One unit of one list and the words for it. The case names tell which form of shown text is
// covered: a symbol in brackets, a dot between units, a squared time, a qualifier such as IT.
struct UnitWordsCase {
  const char* name;
  CategoryIndex category;
  ListControl list;
  // Counted in list rows, as in WordsCase. The Hong Kong Dollar is row 18 because each currency
  // before it takes two rows.
  int row;
  std::u16string_view said;
};

class UnitWordsTest : public ::testing::TestWithParam<UnitWordsCase> {};

TEST_P(UnitWordsTest, UnitIsSaidByItsWords) {
  const UnitWordsCase& c = GetParam();
  const CatalogueEntry& entry = Catalogue(c.category);
  // The list decides which of the two lookups is used. The same row number can mean different
  // units in the two lists, so the list belongs to the case as much as the row does.
  EXPECT_EQ(c.list == ListControl::kFrom ? entry.FromUnitWords(c.row) : entry.ToUnitWords(c.row),
            c.said);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Units, UnitWordsTest, ::testing::Values(
    UnitWordsCase{"PlainName", kWeight, ListControl::kFrom, 0, u"gram"},
    UnitWordsCase{"SymbolInBrackets", kWeight, ListControl::kTo, 1, u"kilogram"},
    UnitWordsCase{"DotBetweenUnits", kAcceleration, ListControl::kFrom, 6, u"km per hour second"},
    UnitWordsCase{"SquaredTime", kAcceleration, ListControl::kFrom, 0, u"cm per second squared"},
    UnitWordsCase{"SquareUnitWithSymbol", kArea, ListControl::kFrom, 2, u"square foot"},
    UnitWordsCase{"CubicUnitBelowPer", kDensity, ListControl::kTo, 1, u"gram per cubic cm"},
    UnitWordsCase{"QualifierInBrackets", kEnergy, ListControl::kFrom, 0, u"IT BTU"},
    UnitWordsCase{"QualifierOfTheWholeRate", kPower, ListControl::kFrom, 0, u"IT BTU per hour"},
    UnitWordsCase{"TemperatureScale", kTemperature, ListControl::kTo, 1, u"Fahrenheit"},
    UnitWordsCase{"CurrencyName", kCurrency, ListControl::kFrom, 18, u"Hong Kong Dollar"},
    UnitWordsCase{"RateEditorCurrency", kRateEditor, ListControl::kFrom, 0, u"Euro"},
    UnitWordsCase{"RateEditorTarget", kRateEditor, ListControl::kTo, 0, u"US Dollar"}
), [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

TEST(SpokenKeyNameTest, EveryKeyHasADistinctSpokenName) {
  for (const Key& a : kKeyTable) {
    // Needed besides the comparison of pairs: a single key without a name would still differ from
    // all the others.
    EXPECT_FALSE(a.spoken.empty()) << a.number;
    for (const Key& b : kKeyTable) {
      // The number is what tells a key from itself, so two entries of kKeyTable with the same
      // number would not be compared. Each pair is visited twice, which changes nothing in the
      // outcome.
      if (a.number != b.number) {
        EXPECT_NE(a.spoken, b.spoken) << a.number << " " << b.number;
      }
    }
  }
}

// The logic hands the words to the screen after each action, and tells what an action did.
TEST(ReaderDeliveryTest, LogicDescribesAndAnnounces) {
  Converter converter;
  converter.Category(kTemperature);
  // TakeNotices hands over the notices and empties the list. Choosing the category may have added
  // some, and they must not be mistaken for those of the typing below.
  converter.screen().TakeNotices();
  EXPECT_EQ(converter.screen().Description(ReaderItem::kFromList).name, u"From unit");
  EXPECT_EQ(converter.screen().Description(ReaderItem::kKeypad).name, u"Keypad");
  // 100 Celsius is 100 * 9 / 5 + 32 = 212 Fahrenheit, the number expected in the description and
  // in the notice.
  converter.Type(u"100");
  EXPECT_EQ(converter.screen().Description(ReaderItem::kChosenRows).description,
            u"Result: 212 Fahrenheit");
  const std::vector<MemoryScreen::Notice> typed = converter.screen().TakeNotices();
  // Stops the test here if there is no notice, because back() on an empty vector is undefined.
  // Typing may give a notice for each character, so just the last one is compared.
  ASSERT_FALSE(typed.empty());
  // Typed text is announced with kAfterTyping. The keys of the keypad in KeyNoticeTest give kNow,
  // so the timing is part of what is compared.
  EXPECT_EQ(typed.back(),
            (MemoryScreen::Notice{u"Result: 212 Fahrenheit", NoticeTiming::kAfterTyping}));

  EXPECT_EQ(converter.screen().Description(ReaderItem::kWindow).description,
            u"Temperature, Celsius to Fahrenheit");

  // Moves the same converter from units to a chart, so the descriptions below must replace the
  // earlier ones: "From unit" becomes "Left column", and the window is described by its title
  // alone.
  converter.Category(kChart);
  EXPECT_EQ(converter.screen().Description(ReaderItem::kWindow).description,
            Catalogue(kChart).title);
  EXPECT_EQ(converter.screen().Description(ReaderItem::kFromList).name, u"Left column");
  EXPECT_EQ(converter.screen().Description(ReaderItem::kFocusedKey).description,
            u"Unavailable: a chart has nothing to calculate");
  // Chosen from the list, whose box then tells the title: the chart's note.
  const std::vector<MemoryScreen::Notice> chosen = converter.screen().TakeNotices();
  // Exactly one is expected, which holds because the notices of the typing were taken before. A
  // second notice would make a reader say more than the note.
  ASSERT_EQ(chosen.size(), 1U);
  EXPECT_EQ(chosen[0].text, u"Note on the chart: Height vs. Weight");
  EXPECT_EQ(chosen[0].timing, NoticeTiming::kNow);
  // By a key on the closed box: the title with the note.
  converter.PickRowByKey(ListControl::kCategory, kWeight);
  // The chart is already the entry shown, so the step to kWeight just before makes this pick a
  // change. That step may leave a notice as well, and therefore the last one is compared.
  converter.PickRowByKey(ListControl::kCategory, kChart);
  EXPECT_EQ(converter.screen().TakeNotices().back().text,
            std::u16string(Catalogue(kChart).title) + u". Note on the chart: Height vs. Weight");
}

// A chart and the note drawn from its hint. The note stands without the words "Note on the chart:
// ", which the window's descriptions and the category notice put in front of it.
struct NoteCase {
  const char* name;
  CategoryIndex chart;
  // Empty for a chart without a note. CategoryNotice then gives the title alone, as its case
  // ChartWithoutNote shows for the same chart.
  std::u16string note;
};

class ChartNoteTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(ChartNoteTest, NoteIsOneSentence) {
  const NoteCase& c = GetParam();
  EXPECT_EQ(ChartNote(Catalogue(c.chart).hint), c.note);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Charts, ChartNoteTest, ::testing::Values(
    NoteCase{"WordsJoinedWithASpace", kChart, u"Height vs. Weight"},
    NoteCase{"SumJoinedWithout", kRomanNumerals, u"1998 = 1000+900+90+8 = MCMXCVIII"},
    NoteCase{"ArrowJoinedWithout", kCaloriesBurned, u"Activity ----->(1 hour)"},
    NoteCase{"SignAfterAStop", kMilitaryTime, u"Standard Time P.M. = Military Time - 12"},
    NoteCase{"CaloriesPerServing", kFoodCalories, u"Calories per serving"},
    NoteCase{"NoNote", kChildrensClothing, u""}
), [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

struct RowsCase {
  const char* name;
  CategoryIndex category;
  ListControl list;
  // A negative row means that no row of this list needs words of its own, so SpokenRows must
  // return an empty vector. Units of weight are such a list.
  int row;
  // Empty when this row is read as it is shown although other rows of the entry have words:
  // kAcceleration has them for row 6 of the to list but none for row 2 of the from list.
  std::u16string spoken;
};

class SpokenRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(SpokenRowsTest, RowsAreReadWholeWithoutMarks) {
  const RowsCase& c = GetParam();
  const std::vector<std::u16string> rows = SpokenRows(c.category, c.list);
  // Has to come before the indexing below: -1 turned into std::size_t is the largest value of that
  // type and not a row.
  if (c.row < 0) {
    EXPECT_TRUE(rows.empty());
    return;
  }
  // An ASSERT and not an EXPECT, because the next line indexes the vector and a short one must end
  // the test first.
  ASSERT_GT(rows.size(), static_cast<std::size_t>(c.row));
  // An entry spread over several rows gives its full text on each of them. Rows 1 and 2 of the
  // food chart both say "Avocado pear= 275", so it is heard whole whichever row is chosen.
  EXPECT_EQ(rows[static_cast<std::size_t>(c.row)], c.spoken);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lists, SpokenRowsTest, ::testing::Values(
    RowsCase{"CurrencyName", kCurrency, ListControl::kFrom, 2, u"Euro"},
    RowsCase{"CurrencyNameOverTwoRows", kCurrency, ListControl::kTo, 18, u"Hong Kong Dollar"},
    RowsCase{"CurrencyCodeRow", kCurrency, ListControl::kTo, 19, u"Hong Kong Dollar (HKD)"},
    RowsCase{"RateEditorCurrency", kRateEditor, ListControl::kFrom, 0, u"Euro"},
    RowsCase{"RateEditorTargetAsShown", kRateEditor, ListControl::kTo, -1, u""},
    RowsCase{"EntryFirstRow", kFoodCalories, ListControl::kFrom, 1, u"Avocado pear= 275"},
    RowsCase{"EntrySecondRow", kFoodCalories, ListControl::kFrom, 2, u"Avocado pear= 275"},
    RowsCase{"EntryOverThreeRows", kFoodCalories, ListControl::kFrom, 8, u"Beef gravy, canned(1 cup) = 125"},
    RowsCase{"EntryOnOneRow", kFoodCalories, ListControl::kFrom, 0, u"Apple= 53"},
    RowsCase{"ChartRowAsShown", kChart, ListControl::kFrom, 0, u""},
    RowsCase{"UnitsAsShown", kWeight, ListControl::kFrom, -1, u""},
    RowsCase{"UnitWithMarks", kAcceleration, ListControl::kTo, 6, u"km per hour second"},
    RowsCase{"UnitWithoutMarksAsShown", kAcceleration, ListControl::kFrom, 2, u""}
), [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

struct ShownNamesCase {
  const char* name;
  // Chosen one after the other on a single converter. The order is the point of a case: many names
  // before few, names before none, or the same entry twice.
  std::vector<CategoryIndex> categories;
};

class ShownRowNamesTest : public ::testing::TestWithParam<ShownNamesCase> {};

// The in-memory screen reuses the names of the entry before: after each change it holds the
// names of the entry shown, none left over from the one before.
TEST_P(ShownRowNamesTest, ScreenHoldsTheShownEntrysNames) {
  // One converter serves the whole sequence. A new one for each category would have nothing left
  // over from the entry before, and the test could not fail for the reason it exists.
  Converter converter;
  for (const CategoryIndex category : GetParam().categories) {
    converter.Category(category);
    for (const ListControl list : {ListControl::kFrom, ListControl::kTo}) {
      // SpokenRows builds the expected names anew, so the comparison covers length as well as
      // content, and an entry without names must leave an empty vector. It is made after each
      // step, since a later change could hide a leftover.
      EXPECT_EQ(converter.screen().rows(list).spoken, SpokenRows(category, list))
          << category << (list == ListControl::kFrom ? " from" : " to");
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Changes, ShownRowNamesTest, ::testing::Values(
    ShownNamesCase{"SameChartAgain", {kFoodCalories, kFoodCalories}},
    ShownNamesCase{"ChartThenFewerNames", {kFoodCalories, kAcceleration}},
    ShownNamesCase{"NamesThenNone", {kFoodCalories, kWeight, kChart}},
    ShownNamesCase{"NamesThenNoneTwice", {kFoodCalories, kWeight, kWeight}},
    ShownNamesCase{"NoneThenNames", {kWeight, kCurrency, kWeight, kFoodCalories}},
    ShownNamesCase{"CurrenciesAndChartInTurn", {kCurrency, kFoodCalories, kCurrency}}
), [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

struct CategoryNoticeCase {
  // More than a label here: a name that ends with "TheTitle" makes the test pass an empty title.
  // Renaming a case can therefore change what it tests.
  const char* name;
  // May be -1, for no category at all. The notice is then the title alone.
  CategoryIndex category;
  std::u16string_view rates_in_use;
  std::u16string notice;
};

class CategoryNoticeTest : public ::testing::TestWithParam<CategoryNoticeCase> {};

TEST_P(CategoryNoticeTest, NoticeTellsTheTitleWithWhatGoesWithIt) {
  const CategoryNoticeCase& c = GetParam();
  // An empty title stands for a title the list's box has already said. What goes with it must then
  // come without a separator in front: "Title, factory rates" becomes "factory rates", and "Title.
  // Note on the chart: ..." starts at "Note".
  const std::u16string_view title = std::string_view(c.name).ends_with("TheTitle") ? u"" : u"Title";
  EXPECT_EQ(CategoryNotice(title, c.category, c.rates_in_use), c.notice);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Categories, CategoryNoticeTest, ::testing::Values(
    CategoryNoticeCase{"Units", kWeight, u"", u"Title"},
    CategoryNoticeCase{"Currency", kCurrency, u"factory rates", u"Title, factory rates"},
    CategoryNoticeCase{"ChartWithNote", kChart, u"",
                       u"Title. Note on the chart: Height vs. Weight"},
    CategoryNoticeCase{"ChartWithoutNote", kChildrensClothing, u"", u"Title"},
    CategoryNoticeCase{"NoCategory", -1, u"", u"Title"},
    CategoryNoticeCase{"UnitsAfterTheBoxSaidTheTitle", kWeight, u"", u""},
    CategoryNoticeCase{"RatesAfterTheBoxSaidTheTitle", kCurrency, u"factory rates",
                       u"factory rates"},
    CategoryNoticeCase{"NoteAfterTheBoxSaidTheTitle", kChart, u"",
                       u"Note on the chart: Height vs. Weight"}
), [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

TEST(SpokenNumberTest, ExponentsAreReadAsPeopleSayThem) {
  EXPECT_EQ(SpokenNumber(u"1.8e+12"), u"1.8 times ten to the 12");
  // The zero that pads the exponent is dropped and its sign becomes a word, so "-05" is said as
  // "minus 5". The plus sign in the line before is left out altogether.
  EXPECT_EQ(SpokenNumber(u"1e-05"), u"1 times ten to the minus 5");
  // Just the sign of the exponent is put into words. The minus in front of the number stays the
  // character it was.
  EXPECT_EQ(SpokenNumber(u"-2.5e+100"), u"-2.5 times ten to the 100");
  EXPECT_EQ(SpokenNumber(u"212"), u"212");
  // The results that are no number, in words.
  EXPECT_EQ(SpokenNumber(u"inf"), u"infinity");
  EXPECT_EQ(SpokenNumber(u"-inf"), u"minus infinity");
  EXPECT_EQ(SpokenNumber(u"nan"), u"not a number");
  // The sign of a nan tells nothing about the value, so it is dropped, while the sign of an
  // infinity is kept and spoken.
  EXPECT_EQ(SpokenNumber(u"-nan"), u"not a number");
  // Typed texts that are not a number in exponent form are read as they are.
  EXPECT_EQ(SpokenNumber(u"1e"), u"1e");
  EXPECT_EQ(SpokenNumber(u"e5"), u"e5");
  EXPECT_EQ(SpokenNumber(u"2e+x"), u"2e+x");
  // A long entry: thirty digits and an exponent without a sign, 32 characters in all, which must
  // come back unchanged.
  const std::u16string typed = std::u16string(30, u'1') + u"e5";
  EXPECT_EQ(SpokenNumber(typed), typed);
}

// Keys pressed one after the other on a new converter, and the notice the last of them must leave.
struct NoticeCase {
  const char* name;
  int category;
  // ExponentSpoken multiplies 999999 by itself: the product 999998000001 is shown as 9.99998e+11
  // and said as "9.99998 times ten to the 11".
  std::vector<int> keys;
  // Starts with the entry after the last key, then the answer: 12 + 3 = 15, and 15 Celsius is 15 *
  // 9 / 5 + 32 = 59 Fahrenheit. Memory keys and the swap put what they did in front. In the rate
  // editor the answer already holds the number, so it is not said twice.
  std::u16string notice;
};

class KeyNoticeTest : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(KeyNoticeTest, KeySaysTheNumberWithTheAnswer) {
  const NoticeCase& c = GetParam();
  Converter converter;
  converter.Category(c.category);
  for (const int key : c.keys) converter.Key(key);
  // Nothing is taken between the keys, so this holds the notices of the category and of all the
  // keys. The one compared is the last.
  const std::vector<MemoryScreen::Notice> notices = converter.screen().TakeNotices();
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back(), (MemoryScreen::Notice{c.notice, NoticeTiming::kNow}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, KeyNoticeTest, ::testing::Values(
    NoticeCase{"Equals", kTemperature, {kKey1, kKey2, kKeyPlus, kKey3, kKeyEquals},
               u"15. Result: 59 Fahrenheit"},
    NoticeCase{"OperatorPending", kWeight, {kKey5, kKeyPlus}, u"5. Result: 5 gram, plus pending"},
    NoticeCase{"SquareRoot", kWeight, {kKey9, kKeySquareRoot}, u"3. Result: 3 gram"},
    NoticeCase{"ClearedEntry", kWeight, {kKey9, kKeyClearEntry}, u"Value empty"},
    NoticeCase{"MemoryAdd", kWeight, {kKey4, kKeyMemoryAdd, kKey2, kKeyMemoryAdd},
               u"Added to memory, memory now 6. 2. Result: 2 gram"},
    NoticeCase{"MemoryRecall", kWeight, {kKey4, kKeyMemoryAdd, kKeyClear, kKeyMemoryRecall},
               u"Memory recalled, 4. 4. Result: 4 gram"},
    NoticeCase{"MemoryClear", kWeight, {kKey4, kKeyMemoryAdd, kKeyMemoryClear},
               u"Memory cleared. 4. Result: 4 gram"},
    NoticeCase{"SwapSaysTheNewDirection", kTemperature, {kKey1, kKey0, kKey0, kKeySwapUnits},
               u"Fahrenheit to Celsius. 100. Result: 37.7777778 Celsius"},
    NoticeCase{"DivisionByZero", kTemperature, {kKey1, kKeyDivide, kKey0, kKeyEquals},
               u"infinity. Result: 32 Fahrenheit"},
    NoticeCase{"RateEditorSaysTheRateOnce", kRateEditor, {kKeyClear, kKey2},
               u"2 Euro per US Dollar"},
    NoticeCase{"ExponentSpoken", kWeight, {kKey9, kKey9, kKey9, kKey9, kKey9, kKey9, kKeyTimes,
                                          kKey9, kKey9, kKey9, kKey9, kKey9, kKey9, kKeyEquals},
               u"9.99998 times ten to the 11. Result: 9.99998 times ten to the 11 gram"}
), [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

// A save that failed for the system's reason `error`, which the system worded as `words`.
Failure Reason(std::string words, int error) {
  // The text and the number travel separately: SaveFailureText words its reason from the number
  // where it knows it and quotes the text in the details. Passing 0 stands for a failure without a
  // number from the system.
  return {std::move(words), Failure::Code::kFailed, error};
}

struct SaveFailureCase {
  const char* name;
  // Each file is given as its name, its folder and its failure. An empty folder is allowed and is
  // worded as "its data folder".
  std::vector<UnsavedFile> files;
  std::u16string opening;  // the text up to the blank line
  std::u16string details;  // the text after the explanation of the buttons
};

class SaveFailureTextTest : public ::testing::TestWithParam<SaveFailureCase> {};

TEST_P(SaveFailureTextTest, BoxSaysWhichFolderWhyAndWhatTheButtonsDo) {
  const SaveFailureCase& c = GetParam();
  const std::u16string text = SaveFailureText(c.files);
  const std::size_t blank = text.find(u"\n\n");
  // Without a blank line substr(0, npos) would return the whole text and the checks after it would
  // mislead, so the test ends here. The message keeps just the low byte of each unit, which is
  // enough for the ASCII texts of this table.
  ASSERT_NE(blank, std::u16string::npos) << std::string(text.begin(), text.end());
  // The folder is named once however many files failed. Equal reasons are also given once, as in
  // PermissionDenied, while different ones are joined with a semicolon, as in DiskFullAndReadOnly.
  EXPECT_EQ(text.substr(0, blank), c.opening);
  // Of the explanation of the buttons just these two phrases are fixed, so the rest of its wording
  // can change without touching the table.
  EXPECT_NE(text.find(u"Retry tries again"), std::u16string::npos);
  EXPECT_NE(text.find(u"Close without saving closes Vantiro"), std::u16string::npos);
  // The details are the last thing in the box, one line for each file and no line break after the
  // last. A failure without a text leaves the bare file name, without a colon.
  EXPECT_TRUE(text.ends_with(c.details));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Failures, SaveFailureTextTest, ::testing::Values(
    SaveFailureCase{"PermissionDenied",
                    {{"VTdat", "/home/a/.local/share/vantiro",
                      Reason("create: Permission denied", EACCES)},
                     {"VTcur", "/home/a/.local/share/vantiro",
                      Reason("create: Permission denied", EACCES)}},
                    u"Your settings could not be saved: Vantiro could not write to the folder "
                    u"/home/a/.local/share/vantiro because you are not allowed to write there.",
                    u"\nVTdat: create: Permission denied\nVTcur: create: Permission denied"},
    SaveFailureCase{"DiskFullAndReadOnly",
                    {{"VTdat", "/d", Reason("write: No space left on device", ENOSPC)},
                     {"VTcur", "/d", Reason("create: Read-only file system", EROFS)}},
                    u"Your settings could not be saved: Vantiro could not write to the folder /d "
                    u"because the disk is full; the disk can only be read.",
                    u"\nVTdat: write: No space left on device\nVTcur: create: Read-only file system"},
    // The reason comes from the number: the system's text may be in any language.
    SaveFailureCase{"ReasonOfTheNumberNotOfTheText",
                    {{"VTdat", "/d", Reason("create: Keine Berechtigung", EACCES)}},
                    u"Your settings could not be saved: Vantiro could not write to the folder /d "
                    u"because you are not allowed to write there.",
                    u"\nVTdat: create: Keine Berechtigung"},
    SaveFailureCase{"FolderInUse",
                    {{"VTdat", "/d", Reason("the folder is in use by another program",
                                            EWOULDBLOCK)},
                     {"VTcur", "/d", Reason("the folder is in use by another program",
                                            EWOULDBLOCK)}},
                    u"Your settings could not be saved: Vantiro could not write to the folder /d "
                    u"because another program kept the folder in use.",
                    u"\nVTdat: the folder is in use by another program"
                    u"\nVTcur: the folder is in use by another program"},
    SaveFailureCase{"UnknownReason",
                    {{"VTcur", "/d", Reason("rename: Input/output error", EIO)}},
                    u"Your settings could not be saved: Vantiro could not write to the folder /d "
                    u"because the system said: rename: Input/output error.",
                    u"\nVTcur: rename: Input/output error"},
    SaveFailureCase{"FolderNotNamable", {{"VTdat", "", Reason("", 0)}},
                    u"Your settings could not be saved: Vantiro could not write to its data "
                    u"folder because the system refused it.",
                    u"\nVTdat"}
), [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

TEST(ActionNoticeTest, CopyPasteAndCategoryTellWhatTheyDid) {
  Converter converter;
  converter.Category(kTemperature);
  converter.Type(u"100");
  converter.screen().TakeNotices();
  converter.logic().OnCommand(kCommandCopy);
  // The result is copied, not the entry: 212 and not the typed 100.
  EXPECT_EQ(converter.screen().TakeNotices().back().text, u"Copied 212");
  converter.clipboard().SetText(u"0");
  converter.logic().OnCommand(kCommandPaste);
  EXPECT_EQ(converter.screen().TakeNotices().back().text, u"Pasted 0. Result: 32 Fahrenheit");
  // A clipboard whose owner does not answer leaves the entry as it was, and says so.
  converter.clipboard().SetText(u"5");
  // The clipboard now holds 5 but does not answer. The entry must stay at the 0 pasted before,
  // which the check of Input() below tells apart from a paste that went through.
  converter.clipboard().SetSilent(true);
  converter.logic().OnCommand(kCommandPaste);
  EXPECT_EQ(converter.screen().TakeNotices().back().text, kClipboardSilentNotice);
  EXPECT_EQ(converter.Input(), u"0");
  converter.clipboard().SetSilent(false);
  converter.PickRowByKey(ListControl::kCategory, kCurrency);
  // Picked by a key on the closed box, so the title is part of the notice. The rates are asked of
  // the logic, which keeps this line true whichever rates are in use.
  EXPECT_EQ(converter.screen().TakeNotices().back().text,
            u"-Currency Converter-, " + converter.logic().RatesInUse());
  converter.PickRowByKey(ListControl::kCategory, kWeight);
  EXPECT_EQ(converter.screen().TakeNotices().back().text, u"Weight (Mass)");
  // Chosen from the list, whose box tells the title: only the rates in use.
  converter.Category(kCurrency);
  EXPECT_EQ(converter.screen().TakeNotices().back().text, converter.logic().RatesInUse());
  converter.Category(kWeight);
  // The list's box has said the title and units have nothing to add, so there must be no notice at
  // all, not even an empty one.
  EXPECT_TRUE(converter.screen().TakeNotices().empty());
  converter.logic().OnCommand(kCommandCopy);
  // The change of category has left no result, and the command has to say so instead of staying
  // silent.
  EXPECT_EQ(converter.screen().TakeNotices().back().text, u"Nothing to copy");
  // A choice says its state once it is made.
  converter.logic().OnCommand(kCommandAutoUpdateRates);
  EXPECT_EQ(converter.screen().TakeNotices().back().text, u"Automatic rates updates on");
  // The same command again turns the choice back, so the notice must follow the new state and not
  // just the command.
  converter.logic().OnCommand(kCommandAutoUpdateRates);
  EXPECT_EQ(converter.screen().TakeNotices().back().text, u"Automatic rates updates off");
}

TEST(ActionNoticeTest, TextReplacedWholeInTheInputIsToldAtOnce) {
  struct Case {
    InputEdit edit;
    std::u16string notice;
  };
  // The three edits differ in their first words alone. In each case 5 Celsius gives 5 * 9 / 5 + 32
  // = 41 Fahrenheit.
  const Case cases[] = {
      {InputEdit::kPasted, u"Pasted 5. Result: 41 Fahrenheit"},
      {InputEdit::kUndone, u"Undone: 5. Result: 41 Fahrenheit"},
      {InputEdit::kRedone, u"Redone: 5. Result: 41 Fahrenheit"},
  };
  for (const Case& c : cases) {
    Converter converter;
    converter.Category(kTemperature);
    // Puts the text into the field first, since OnInputChanged reports a change the field already
    // shows. Notices up to this point are then taken, so that just those of the report remain.
    converter.screen().SetText(Control::kInput, u"5");
    converter.screen().TakeNotices();
    converter.logic().OnInputChanged(u"5", c.edit);
    // The whole list is compared, so there must be exactly one notice, and it must have kNow and
    // not the kAfterTyping of typed text.
    EXPECT_EQ(converter.screen().TakeNotices(),
              (std::vector<MemoryScreen::Notice>{{c.notice, NoticeTiming::kNow}}));
  }
}

TEST(ActionNoticeTest, ClickSoundInUseIsTold) {
  Converter converter;
  const int sounds[] = {kCommandSoundNone, kCommandSoundTypewriter, kCommandSoundComputer2,
                        kCommandSoundComputer1};
  // The click used when nothing was chosen yet.
  for (const int command : sounds) {
    // All four sounds are checked, not just the one in use, because a mark on a second sound would
    // be as wrong as a missing one.
    EXPECT_EQ(converter.screen().CommandDescription(command),
              command == kCommandSoundComputer1 ? u"in use" : u"")
        << command;
  }
  // The choice has to do two things: mark the new sound and take the mark from
  // kCommandSoundComputer1. The loop below checks both.
  converter.logic().OnCommand(kCommandSoundTypewriter);
  for (const int command : sounds) {
    EXPECT_EQ(converter.screen().CommandDescription(command),
              command == kCommandSoundTypewriter ? u"in use" : u"")
        << command;
  }
}

}  // namespace
}  // namespace vantiro
