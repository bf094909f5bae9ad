// Quick answers: how questions are read (names, abbreviations, plurals, case, the pair that
// decides, ambiguity, every refusal), that each answer carries the digits the replay tool
// shows for the same conversion, and which rates a currency answer uses and says it used.
#include "quick/quick_answer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/utf.h"
#include "data/currency.h"
#include "file_bytes.h"
#include "logic/converter_driver.h"
#include "persistence/state_files.h"
#include "quick/unit_names.h"
#include "rates/euro_rates.h"
#include "rates/rates_in_use.h"
#include "rates/rates_record.h"
#include "rates/rates_store.h"
#include "tests/temp_folder.h"
#include "tools/script/script_runner.h"

namespace vantiro::quick {
namespace {

namespace fs = std::filesystem;

// Checks the answers to typed conversion questions against fixed lines, against the replay tool
// and against a window started on the same rates. AnswerQuestion takes the question and an
// optional state folder, and gives either readings or a refusal. The table tests pass no folder
// and so get factory rates, while the rates tests fill a temporary folder first and compare its
// contents before and after asking. This helper turns the readings into lines in their given
// order, so comparisons with it also check the order of ambiguous answers.
std::vector<std::string> Lines(const QuickAnswer& answer) {
  std::vector<std::string> lines;
  for (const QuickReading& reading : answer.readings) lines.push_back(LineWithRates(reading));
  return lines;
}

// Test names come from the cases' own names.
struct CaseName {
  // A template, because GoogleTest passes a different info type for each case type; a case type
  // only needs a member called name. Those names must be unique within a suite and hold only
  // letters, digits and underscores, or GoogleTest rejects them.
  template <class ParamInfo>
  std::string operator()(const ParamInfo& param_info) const {
    return param_info.param.name;
  }
};

// ---------------------------------------------------------------------------------------------
// Questions and the lines they are answered with.

struct ReadingCase {
  const char* name;
  const char* question;
  // One line for each expected reading, in the order of the answer. An ambiguous question such as
  // "5 ton in kg" expects three.
  std::vector<std::string> lines;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter.
// Without it the case would appear as a dump of its bytes.
void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }

class QuestionReadingTest : public testing::TestWithParam<ReadingCase> {};

TEST_P(QuestionReadingTest, AnswersWithTheseLines) {
  const QuickAnswer answer = AnswerQuestion(GetParam().question, std::nullopt);
  // Checked before the lines so that a refused question shows its reason in the test output, and
  // not just an empty list.
  EXPECT_EQ(answer.refusal, "");
  EXPECT_EQ(Lines(answer), GetParam().lines);
}

// The ending of currency answers given without a state folder. The expected lines below join it to
// the conversion with a semicolon.
const std::string kFactory = "factory rates; not current";

// The expected text uses the row's own name but keeps the number as typed, so "1e3 m=km" answers
// with 1e3 and not 1000. Several cases use one word in two senses: "pounds" is money beside "eur"
// and weight beside "kg", and in "3 in in cm" the first "in" is the unit and the second joins the
// pair.
INSTANTIATE_TEST_SUITE_P(
    Questions, QuestionReadingTest,
    testing::Values(
        ReadingCase{"abbreviations", "5 ft in m", {"5 foot (ft) = 1.524 meter (m)"}},
        ReadingCase{"no_blank_after_the_number", "5ft to m", {"5 foot (ft) = 1.524 meter (m)"}},
        ReadingCase{"plurals_of_names",
                    "2.5 kilometers in miles",
                    {"2.5 kilometer (km) = 1.55342798 mile"}},
        ReadingCase{"irregular_plural", "3 feet as inches", {"3 foot (ft) = 36 inch (in)"}},
        ReadingCase{"british_spelling", "10 metres in yards", {"10 meter (m) = 10.936133 yard"}},
        ReadingCase{"upper_case", "5 FT IN M", {"5 foot (ft) = 1.524 meter (m)"}},
        ReadingCase{"tabs_as_blanks", "\t5\tft in\tm ", {"5 foot (ft) = 1.524 meter (m)"}},
        ReadingCase{"whole_row_text",
                    "1 light year (ly) to astron. unit(AU)",
                    {"1 light year (ly) = 63241.0615 astron. unit(AU)"}},
        ReadingCase{"names_with_a_dot_typed_as_blank",
                    "2 kilowatt hours in joules",
                    {"2 kilowatt\u00b7hour = 7200000 joule"}},
        ReadingCase{
            "per_for_slash", "60 miles per hour in km/h", {"60 mile/hour = 96.56064 km/hour"}},
        ReadingCase{"squares_written_with_a_2",
                    "10 m2 in ft^2",
                    {"10 meter\u00b2 (m\u00b2) = 107.639104 foot\u00b2 (ft\u00b2)"}},
        ReadingCase{"joining_word_as_a_unit", "3 in in cm", {"3 inch (in) = 7.62 centimeter (cm)"}},
        ReadingCase{"equals_sign_without_blanks", "1e3 m=km", {"1e3 meter (m) = 1 kilometer (km)"}},
        ReadingCase{"arrow", "2 inches -> cm", {"2 inch (in) = 5.08 centimeter (cm)"}},
        ReadingCase{"negative_number", "-40 c to f", {"-40 Celsius = -40 Fahrenheit"}},
        ReadingCase{
            "scale_letters_and_the_speed_of_light", "20 c to f", {"20 Celsius = 68 Fahrenheit"}},
        ReadingCase{"degree_signs", "98.6 \u00b0F in \u00b0C", {"98.6 Fahrenheit = 37 Celsius"}},
        ReadingCase{"deg_spelling", "300 K in degC", {"300 Kelvin = 26.85 Celsius"}},
        ReadingCase{"currency_codes",
                    "100 usd in eur",
                    {"100 US Dollar (USD) = 80.8 Euro (EUR); " + kFactory}},
        ReadingCase{"currency_exponent",
                    "1e3 EUR = JPY",
                    {"1e3 Euro (EUR) = 137004.95 Japanese Yen (JPY); " + kFactory}},
        ReadingCase{"currency_name_of_two_rows",
                    "5 hong kong dollars to usd",
                    {"5 Hong Kong Dollar (HKD) = 0.64115716 US Dollar (USD); " + kFactory}},
        ReadingCase{"currency_sign",
                    "10 \u00a3 in $",
                    {"10 British Pound (GBP) = 18.6046512 US Dollar (USD); " + kFactory}},
        ReadingCase{"pair_decides_pound_is_money",
                    "100 pounds in eur",
                    {"100 British Pound (GBP) = 150.325581 Euro (EUR); " + kFactory}},
        ReadingCase{"pair_decides_pound_is_weight",
                    "2 pounds in kg",
                    {"2 pound (lb) = 0.90718474 kilogram (kg)"}},
        ReadingCase{
            "pair_decides_ounce_is_weight", "1 ounce in grams", {"1 ounce (oz) = 28.3495231 gram"}},
        ReadingCase{"abbreviation_before_a_name_with_its_qualifier",
                    "1 hp in kw",
                    {"1 horsepower (hp) = 0.745699872 kilowatt (kw)"}},
        ReadingCase{"shown_names_before_other_names",
                    "3 cups in ml",
                    {"3 cup = 709.76471 milliliter (ml/cc)"}},
        ReadingCase{"two_tables_showing_the_same_line_give_one",
                    "1 gallon in liters",
                    {"1 gallon = 3.78541178 liter (lt)"}},
        ReadingCase{"ambiguous_within_a_table",
                    "5 ton in kg",
                    {"5 ton(long) = 5080.23455 kilogram (kg)", "5 ton(metric) = 5000 kilogram (kg)",
                     "5 ton(short) = 4535.9237 kilogram (kg)"}},
        ReadingCase{"ambiguous_currency_name",
                    "100 krone in usd",
                    {"100 Danish Krone (DKK) = 16.6386583 US Dollar (USD); " + kFactory,
                     "100 Norwegian Krone (NOK) = 14.9564021 US Dollar (USD); " + kFactory}}),
    CaseName());

TEST(QuickReadingTest, NamesTheWindowsEntryRowsAndShortAnswer) {
  const QuickAnswer answer = AnswerQuestion("5 ft in m", std::nullopt);
  // An assertion that stops the test, because the next line takes a reference to the first
  // reading.
  ASSERT_EQ(answer.readings.size(), 1U);
  const QuickReading& reading = answer.readings[0];
  EXPECT_EQ(reading.category, 7);
  // Rows count from 0 in the category's list. Here foot is row 1 and meter row 4.
  EXPECT_EQ(reading.from_row, 1);
  EXPECT_EQ(reading.to_row, 4);
  EXPECT_EQ(reading.value_text, "5");
  EXPECT_EQ(reading.result_text, "1.524");
  EXPECT_EQ(reading.answer, "1.524 m");
  EXPECT_EQ(reading.rates_used, "");

  // The reading is copied out, since the answer it belongs to is a temporary that is gone after
  // this statement. The checked access throws if the question was refused, which fails the test
  // instead of reading past the end.
  const QuickReading degrees = AnswerQuestion("20 c to f", std::nullopt).readings.at(0);
  EXPECT_EQ(degrees.answer, "68 \u00b0F");
  const QuickReading yen = AnswerQuestion("1e3 EUR = JPY", std::nullopt).readings.at(0);
  EXPECT_EQ(yen.category, 25);
  // A currency takes two rows, its name and then its code, so name rows have even numbers: Euro is
  // 2 and Yen is 24. The rate arrays used further down are indexed by these same numbers.
  EXPECT_EQ(yen.from_row, 2);
  EXPECT_EQ(yen.to_row, 24);
  EXPECT_EQ(yen.value_text, "1e3");
  EXPECT_EQ(yen.answer, "137004.95 JPY");
  EXPECT_EQ(yen.rates_used, kFactory);
}

// ---------------------------------------------------------------------------------------------
// Every refusal, as one printable line.

struct RefusalCase {
  const char* name;
  // An owning string, because some cases build their question at run time, such as the one with a
  // million digits.
  std::string question;
  std::string refusal;
};

// Prints the case by its name, as for the reading cases.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class QuestionRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(QuestionRefusalTest, RefusesWithThisLine) {
  const QuickAnswer answer = AnswerQuestion(GetParam().question, std::nullopt);
  // A refusal comes with no readings, so a caller can tell the two outcomes apart by either
  // member.
  EXPECT_TRUE(answer.readings.empty());
  EXPECT_EQ(answer.refusal, GetParam().refusal);
}

// Some cases fix the order of the checks. "5 ft in m" with 600 blanks after it is 609 bytes and is
// refused for its length, so blanks are not trimmed first. Control characters and bytes that are
// not UTF-8 come back as \x escapes, which keeps the refusal printable on one line. An unknown
// name of 200 letters is cut to 77 and three dots, 80 characters in all.
INSTANTIATE_TEST_SUITE_P(
    Refusals, QuestionRefusalTest,
    testing::Values(
        RefusalCase{"empty", "", "no question; ask as in \"5 ft in m\""},
        RefusalCase{"blanks_only", " \t ", "no question; ask as in \"5 ft in m\""},
        RefusalCase{"too_long", "5 ft in m" + std::string(600, ' '),
                    "the question is longer than 512 bytes"},
        RefusalCase{"a_million_digits", std::string(1000000, '9') + " m in ft",
                    "the question is longer than 512 bytes"},
        RefusalCase{"many_words", "5 in in in in in in in in in in in in in in in in in m",
                    "the question has more than 16 words after its number"},
        RefusalCase{"not_utf8", "5 ft in \xff\xfe",
                    "the question is not UTF-8 text: \"5 ft in \\xff\\xfe\""},
        RefusalCase{"terminal_escape", "5 \x1b[2Jft in m",
                    "the question holds a control character: \"5 \\x1b[2Jft in m\""},
        RefusalCase{"line_break", "5 ft\nin m",
                    "the question holds a control character: \"5 ft\\x0ain m\""},
        RefusalCase{"bidirectional_override", "5 ft in \u202em",
                    "the question holds a control character: \"5 ft in \\xe2\\x80\\xaem\""},
        RefusalCase{"no_number", "ft in m",
                    "no number at the start of \"ft in m\"; ask as in \"5 ft in m\""},
        RefusalCase{"decimal_comma", "5,5 m in ft",
                    "write the number with a full stop: \"5.5\", not \"5,5\""},
        RefusalCase{"number_only", "5", "no unit after \"5\"; ask as in \"5 ft in m\""},
        RefusalCase{"one_unit", "5 ft",
                    "no second unit to convert \"ft\" to; ask as in \"5 ft in m\""},
        RefusalCase{"no_joining_word", "5 ft m",
                    "no \"in\", \"to\", \"as\", \"=\" or \"->\" between two units in \"ft m\""},
        RefusalCase{"unknown_unit_with_close_names", "5 blorgs in m",
                    "no unit \"blorgs\"; did you mean \"slug\", \"BRL\" or \"barn\"?"},
        RefusalCase{"misspelt_unit", "20 celcius in f",
                    "no unit \"celcius\"; did you mean \"Celsius\" or \"Kelvin\"?"},
        RefusalCase{"unknown_second_unit", "5 m in qqqqqqqqqq", "no unit \"qqqqqqqqqq\""},
        RefusalCase{"long_unknown_unit_cut", "5 m in " + std::string(200, 'x'),
                    "no unit \"" + std::string(77, 'x') + "...\""},
        RefusalCase{"different_tables", "5 ft in kg",
                    "no conversion from \"ft\" to \"kg\": they measure different things"}),
    CaseName());

// ---------------------------------------------------------------------------------------------
// The digits of the replay tool.

/// A number as a user may type it: whole, with decimals, with an exponent, signed.
std::string RandomValue(std::mt19937& random) {
  // Both ends of a distribution are included, so the six forms are 0 to 5, with 5 handled by the
  // default branch.
  std::uniform_int_distribution<int> form(0, 5);
  std::uniform_int_distribution<int> digits(0, 99999);
  std::uniform_int_distribution<int> exponent(-30, 30);
  switch (form(random)) {
    case 0:
      return std::to_string(digits(random));
    case 1:
      // The remainder keeps the whole part to at most two digits: 12345 gives 45, and a second
      // draw of 678 makes "45.678".
      return std::to_string(digits(random) % 100) + "." + std::to_string(digits(random));
    case 2:
      return "-" + std::to_string(digits(random) % 1000) + "." + std::to_string(digits(random));
    case 3:
      // The exponent may be negative and then brings its own sign, as in "7e-12".
      return std::to_string(digits(random) % 10) + "e" + std::to_string(exponent(random));
    case 4:
      // Adding 30 moves the exponent to the range 0 to 60. The text already holds a plus sign, so
      // a negative number here would give "E+-5".
      return "." + std::to_string(digits(random)) + "E+" + std::to_string(exponent(random) + 30);
    default:
      // The first part adds one or two digits after the point, and a second draw follows them: 5
      // and 678 give "0.5678".
      return "0." + std::to_string(digits(random) % 100) + std::to_string(digits(random));
  }
}

/// A name the question calls the row by: the list's own text, or for a currency its code.
std::string QuestionName(const CatalogueEntry& entry, int row) {
  // Units outside the currencies are asked for by the complete row text, abbreviation included.
  if (entry.kind != CategoryKind::Currency) return Utf16ToUtf8(entry.FromRowText(row));
  // The code stands in the row below the name, so the row passed in must be a name row. The caller
  // ensures this by never picking an odd currency row.
  const std::u16string_view code = entry.FromRowText(row + 1);
  const std::size_t open = code.find(u'(');
  // Takes the text between the brackets. The length leaves out everything up to the opening
  // bracket and the closing one at the end: for "(USD)" the size is 5 and the bracket is at 0,
  // which leaves 3 characters.
  const std::u16string_view inside = code.substr(open + 1, code.size() - open - 2);
  // The two custom currencies share their code: their names tell them apart.
  return Utf16ToUtf8(inside == u"Custom" ? entry.FromRowText(row).substr(1) : inside);
}

TEST(QuickDigitsTest, EveryAnswerCarriesTheReplayToolsDigits) {
  std::vector<CategoryIndex> categories;
  for (CategoryIndex c = 0; c < kCategoryCount; ++c) {
    const CategoryKind kind = Catalogue(c).kind;
    // Keeps the three kinds of category whose rows convert a number from one unit to another; the
    // others have nothing to compare with a quick answer.
    if (kind == CategoryKind::Linear || kind == CategoryKind::Temperature ||
        kind == CategoryKind::Currency) {
      categories.push_back(c);
    }
  }
  // The fixed seed repeats the same conversions on each run of a build, so a failure can be
  // reproduced.
  std::mt19937 random(20270104);
  std::ostringstream ignored;
  // One runner serves all the conversions. Each round therefore sets the category, both rows and
  // the value again, so that nothing from the previous round decides the result.
  ScriptRunner replay(std::nullopt, ignored);
  constexpr int kConversions = 3000;
  for (int n = 0; n < kConversions; ++n) {
    const CategoryIndex c =
        categories[std::uniform_int_distribution<std::size_t>(0, categories.size() - 1)(random)];
    const CatalogueEntry& entry = Catalogue(c);
    // Draws rows until one names a unit. It skips the code rows of the currencies and the rows
    // that only say there is more below, and it would not return for a category without a usable
    // row.
    const auto pick_row = [&] {
      for (;;) {
        const int row = std::uniform_int_distribution<int>(0, entry.FromRowCount() - 1)(random);
        const bool code_row = entry.kind == CategoryKind::Currency && row % 2 != 0;
        if (!code_row && entry.FromRowText(row) != data::kMoreBelowText) return row;
      }
    };
    const int from = pick_row();
    // Drawn from the count of the left list as well, and later named by that list's text, so the
    // test relies on both lists having the same unit in the same row.
    const int to = pick_row();
    const std::string value = RandomValue(random);
    // The category goes first because the row numbers belong to it. The value goes last, when both
    // units are set.
    for (const std::string& line : {"category " + std::to_string(c), "from " + std::to_string(from),
                                    "to " + std::to_string(to), "edit \"" + value + "\""}) {
      // Stops the test at once, since a command that did not take effect would leave the screen
      // showing some other conversion.
      ASSERT_EQ(replay.RunLine(line).status, ScriptRunner::Status::kContinue) << line;
    }
    const std::string shown = Utf16ToUtf8(replay.screen().Texts().result);
    // Makes a question such as "45.678 USD in EUR" from the drawn value and rows.
    const std::string question =
        value + " " + QuestionName(entry, from) + " in " + QuestionName(entry, to);
    const QuickAnswer answer = AnswerQuestion(question, std::nullopt);
    // The same names may stand for units of other tables too: one of the readings of these
    // rows is this table's, or one that gives the very same line.
    bool found = false;
    for (const QuickReading& reading : answer.readings) {
      const CatalogueEntry& shown_in = Catalogue(reading.category);
      // Compares row texts instead of category and row numbers, so a reading from another table
      // with the same units and digits counts too. The value must match as typed, without any
      // rewriting.
      found = found || (shown_in.FromRowText(reading.from_row) == entry.FromRowText(from) &&
                        shown_in.ToRowText(reading.to_row) == entry.ToRowText(to) &&
                        reading.result_text == shown && reading.value_text == value);
    }
    EXPECT_TRUE(found) << question << " shows " << shown << ": " << Lines(answer).size()
                       << " readings " << answer.refusal;
  }
}

// ---------------------------------------------------------------------------------------------
// The rates of the state folder, as a window starting on that folder would use them.

class QuickRatesTest : public testing::Test {
 protected:
  /// Stores an update of the bank's rates of 23 Dec 2026 (the Yen at 160 per euro).
  void StoreUpdate() {
    // The rates are per euro, while the converter keeps them per US dollar. With 160 yen and 1.25
    // dollars to the euro, the stored yen rate is 160 / 1.25 = 128.
    const rates::EuroRates file{"2026-12-23", {{"USD", "1.25"}, {"JPY", "160"}, {"GBP", "0.8"}}};
    ASSERT_TRUE(std::holds_alternative<std::string>(
        rates::StoreEuroRates(folder_.path(), file, {2026, 12, 24})));
  }

  /// Every entry of the folder with its bytes and modification time.
  std::map<std::string, std::pair<test::Bytes, std::int64_t>> Snapshot() const {
    // A map sorted by file name, so two snapshots compare equal whatever order the directory gives
    // its entries in.
    std::map<std::string, std::pair<test::Bytes, std::int64_t>> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_.path())) {
      struct stat status {};
      ::lstat(entry.path().c_str(), &status);
      // The time is kept in nanoseconds beside the bytes, so a file rewritten with the same
      // content still shows as a change.
      entries[entry.path().filename().string()] = {
          test::ReadAll(entry.path()),
          static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
    }
    return entries;
  }

  /// What a window started on a copy of the folder shows for `category`, `from`, `to`, `value`,
  /// and the rates it says it uses.
  std::pair<std::string, std::string> WindowShows(int from, int to, const char* value) {
    // The window gets a copy because it may write to its folder, which would spoil the snapshot
    // comparisons of the tests. The copy is declared before the window and so outlives it.
    const test::TempFolder copy;
    fs::copy(folder_.path(), copy.path(), fs::copy_options::recursive);
    ConverterDriver window(copy.path());
    // Category 25 holds the currencies. It is chosen before the rows are picked, because the row
    // numbers count within its lists.
    window.ChooseCategory(25);
    window.PickRow(ListControl::kFrom, from);
    window.PickRow(ListControl::kTo, to);
    window.Edit(Utf8ToUtf16(value));
    return {Utf16ToUtf8(window.screen().Texts().result), Utf16ToUtf8(window.logic().RatesInUse())};
  }

  // GoogleTest builds a new fixture for each test, so no test sees rates stored by another.
  test::TempFolder folder_;
};

TEST_F(QuickRatesTest, AnUpdatesRatesAreUsedAndNamedByTheirDay) {
  StoreUpdate();
  // Taken after the update is stored, so that only the question itself, and the window on its
  // copy, could cause a difference.
  const auto before = Snapshot();
  const QuickAnswer answer = AnswerQuestion("1000 jpy in usd", folder_.path());
  ASSERT_EQ(answer.readings.size(), 1U);
  // At 128 yen to the dollar, 1000 yen are 1000 / 128 = 7.8125 dollars.
  EXPECT_EQ(LineWithRates(answer.readings[0]),
            "1000 Japanese Yen (JPY) = 7.8125 US Dollar (USD); ECB reference rates of 23 Dec 2026");
  // Row 24 is the Yen and row 0 the US Dollar, the same pair as in the question.
  EXPECT_EQ(answer.readings[0].result_text, WindowShows(24, 0, "1000").first);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(QuickRatesTest, ARateEditedByHandIsUsedAndSaidSo) {
  StoreUpdate();
  ConverterState state;
  std::vector<std::uint8_t> bytes = test::ReadAll(folder_.path() / kRatesFileName);
  // Starts from the stored rates so that the edit below changes one of them and leaves the others
  // as the update wrote them.
  DecodeRatesFile(bytes, state);
  // Replaces the 128 of the update, so 300 yen become 300 / 150 = 2 dollars. The file is written
  // directly and the record of the update stays as it was; the two now disagree, which is how the
  // edit is noticed.
  state.rates[24] = 150.0;
  test::WriteAll(folder_.path() / kRatesFileName, test::ToBytes(EncodeRatesFile(state)));
  const QuickReading reading = AnswerQuestion("300 yen in usd", folder_.path()).readings.at(0);
  EXPECT_EQ(reading.result_text, "2");
  EXPECT_EQ(reading.rates_used, "ECB reference rates of 23 Dec 2026, some edited by hand");
  const auto [result, rates_in_use] = WindowShows(24, 0, "300");
  EXPECT_EQ(reading.result_text, result);
  EXPECT_EQ(reading.rates_used, rates_in_use);
}

TEST_F(QuickRatesTest, AnUpdateStoppedHalfWayIsBelievedAsTheWindowFinishesIt) {
  // The record of an update names the rates file it replaces; the rates file is still that one.
  ConverterState on_disk;
  test::WriteAll(folder_.path() / kRatesFileName, test::ToBytes(EncodeRatesFile(on_disk)));
  rates::RatesRecord record;
  record.date = {2026, 12, 23};
  record.rates = data::kFactoryRateTable;
  // Makes the interrupted update tell itself apart from the file on disk: 10 dollars give 9 euros
  // with this rate, but 8.08 with the factory one.
  record.rates[2] = 0.9;
  // The bit number is the index of the changed rate, 2.
  record.carried = 1U << 2;
  // Must be taken from the same state that was written as the rates file above. The match is what
  // marks the update as begun but not finished.
  record.replacing = rates::RatesFileFingerprint(on_disk);
  test::WriteAll(folder_.path() / kRatesRecordFileName,
                 test::ToBytes(rates::EncodeRatesRecord(record)));
  const auto before = Snapshot();
  const QuickReading reading = AnswerQuestion("10 usd in eur", folder_.path()).readings.at(0);
  EXPECT_EQ(reading.result_text, "9");
  const auto [result, rates_in_use] = WindowShows(0, 2, "10");
  EXPECT_EQ(reading.result_text, result);
  EXPECT_EQ(reading.rates_used, rates_in_use);
  // The question reckons with the rates of the unfinished update but leaves the finishing to the
  // window; the folder keeps its old rates file and its record.
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(QuickRatesTest, WithoutFilesTheFactoryRatesAreUsedAndNothingIsMade) {
  // A path inside the temporary folder that is never created, so the check at the end can tell
  // whether asking made it.
  const fs::path missing = folder_.path() / "vantiro";
  const QuickReading reading = AnswerQuestion("10 usd in eur", missing).readings.at(0);
  EXPECT_EQ(reading.result_text, "8.08");
  EXPECT_EQ(reading.rates_used, "factory rates; not current");
  EXPECT_FALSE(fs::exists(missing));
}

// ---------------------------------------------------------------------------------------------
// Names.

TEST(UnitNamesTest, FoldsSpellingsToOneForm) {
  // Case and British spelling are evened out but the plural s stays, as it does in "miles/hour"
  // below. Matching a plural to its row is therefore not done by this function.
  EXPECT_EQ(FoldName(u"Kilometres"), u"kilometers");
  EXPECT_EQ(FoldName(u"foot (ft)"), u"foot(ft)");
  // Compares two folded forms with each other, because what matters is that a hyphen and a middle
  // dot meet in one spelling, not which one.
  EXPECT_EQ(FoldName(u"kilowatt-hour"), FoldName(u"kilowatt\u00b7hour"));
  EXPECT_EQ(FoldName(u"miles per hour"), u"miles/hour");
  // A caret with a digit and a bare digit after the unit both lead to the raised digit that the
  // row texts use.
  EXPECT_EQ(FoldName(u"km^2"), u"km\u00b2");
  EXPECT_EQ(FoldName(u"m3"), u"m\u00b3");
  // The input holds the masculine ordinal sign, which looks like the degree sign but is another
  // character. It becomes the degree sign, and the blank after it goes.
  EXPECT_EQ(FoldName(u"\u00ba C"), u"\u00b0c");
  EXPECT_EQ(FoldName(u"Currency 'A'"), u"currency a");
  // The hyphen turns into a blank while the full stop at the end is dropped.
  EXPECT_EQ(FoldName(u"quart-liq."), u"quart liq");
}

}  // namespace
}  // namespace vantiro::quick
