// Today's euro reference rates: reading the bank's XML, the checks, the conversion to units
// per US Dollar, the one line, the record beside the state files, the text that says which
// rates are in use, and the window taking up an update.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "converter_fixture.h"
#include "data/currency.h"
#include "file_bytes.h"
#include "logic/menu.h"
#include "persistence/state_files.h"
#include "rates/calendar.h"
#include "rates/ecb_xml.h"
#include "rates/euro_rates.h"
#include "rates/failure.h"
#include "rates/one_line.h"
#include "rates/rates_in_use.h"
#include "rates/rates_record.h"
#include "rates/rates_store.h"
#include "rates/report.h"
#include "rates/source.h"
#include "tests/temp_folder.h"

namespace vantiro::rates {
namespace {

namespace fs = std::filesystem;
using testing::Converter;

// Handed to the calls in place of the clock, so the dates in the cases keep their meaning:
// 2026-12-25 counts as tomorrow and is accepted, 2026-12-26 is refused as lying in the future.
constexpr CalendarDate kToday{2026, 12, 24};
// Slots index the rate table and are at the same time bit numbers in a record's carried mask, so
// the Euro is bit 2 and the Yen bit 24. The slot after the Yen is a code row, which holds no rate
// of the bank, and Currency 'B' sits two slots after Currency 'A', at 46.
constexpr std::size_t kEuro = 2;
constexpr std::size_t kYen = 24;
constexpr std::size_t kRouble = 34;
constexpr std::size_t kCurrencyA = 44;
// The whole text the window shows, with the note behind both wordings, so that the comparisons
// below can be exact instead of searching for a part.
const std::u16string kFactory = std::u16string(u"factory rates").append(kFactoryRatesNote);
const std::u16string kFactoryEdited =
    std::u16string(u"factory rates, some edited by hand").append(kFactoryRatesNote);

/// The bank's envelope around `cubes` (the day's cube and what it holds).
std::string Envelope(const std::string& cubes) {
  // Cubes nest three deep: the one opened here has no attributes, the day's cube inside it carries
  // the time, and the cubes inside that carry one currency and its rate. The namespaces belong to
  // the root element, so a fragment from Day or Row has its meaning only inside this envelope.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
         "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
         "<gesmes:subject>Reference rates</gesmes:subject>\n"
         "<gesmes:Sender><gesmes:name>European Central Bank</gesmes:name></gesmes:Sender>\n"
         "<Cube>" +
         cubes + "</Cube>\n</gesmes:Envelope>\n";
}

// Nothing is escaped here or in Row, so a caller can put whole elements, or none, into the day.
// The attributes stand in single quotes while the envelope uses double ones; XML allows both.
std::string Day(const std::string& date, const std::string& rows) {
  return "<Cube time='" + date + "'>" + rows + "</Cube>";
}

// The rate stays text, because the parser hands it on as written and the number is checked later,
// in ApplyEuroRates.
std::string Row(const std::string& code, const std::string& rate) {
  return "<Cube currency='" + code + "' rate='" + rate + "'/>";
}

// The failure's words are fetched only when the expectation fails, since gtest evaluates the
// streamed message in that case alone; std::get would throw otherwise. After a failure an empty
// EuroRates lets the test go on, so callers assert the number of rates before they index.
EuroRates Parsed(const std::string& xml) {
  std::variant<EuroRates, Failure> parsed = ParseEuroRates(xml);
  EXPECT_TRUE(std::holds_alternative<EuroRates>(parsed)) << std::get<Failure>(parsed).words;
  return std::holds_alternative<EuroRates>(parsed) ? std::get<EuroRates>(parsed) : EuroRates{};
}

// A file that is read gives "parsed", which holds none of the words the cases look for, so a file
// accepted by mistake fails its case.
std::string ParseFailure(const std::string& xml) {
  std::variant<EuroRates, Failure> parsed = ParseEuroRates(xml);
  return std::holds_alternative<Failure>(parsed) ? std::get<Failure>(parsed).words : "parsed";
}

// Checks nothing, so bad dates and bad rates reach ApplyEuroRates without going through XML.
EuroRates File(const std::string& date, std::vector<std::pair<std::string, std::string>> rates) {
  return {date, std::move(rates)};
}

// Gives the whole text of the failure, or "applied". The base is the built-in table and the day is
// fixed, so the answer depends on the file alone.
std::string ApplyFailure(const EuroRates& file) {
  std::variant<RatesUpdate, Failure> applied =
      ApplyEuroRates(file, data::kFactoryRateTable, kToday);
  return std::holds_alternative<Failure>(applied) ? std::get<Failure>(applied).words : "applied";
}

TEST(EuroRatesXmlTest, ReadsTheDayAndEveryRateAsWritten) {
  const EuroRates file =
      Parsed(Envelope(Day("2026-12-23", Row("USD", "1.0427") + "\n" + Row("JPY", "163.54"))));
  EXPECT_EQ(file.date, "2026-12-23");
  // Stops the test before the indexing below. The line feed between the two rows is text inside
  // the day's cube and must not count as a third rate.
  ASSERT_EQ(file.rates.size(), 2U);
  // Compared as text: turning "1.0427" into a number here would hide whether the parser had
  // changed or rounded it.
  EXPECT_EQ(file.rates[0], (std::pair<std::string, std::string>{"USD", "1.0427"}));
  EXPECT_EQ(file.rates[1], (std::pair<std::string, std::string>{"JPY", "163.54"}));
}

TEST(EuroRatesXmlTest, RefusesWhatIsNotTheBanksFile) {
  // A day that would be accepted by itself; the cases cut it short or repeat it, so what is
  // refused is the one thing each case changes.
  const std::string good_day = Day("2026-12-23", Row("USD", "1.0427"));
  struct Case {
    const char* name;
    std::string xml;
    const char* says;
  };
  // The first case ends after 200 bytes, before the root element is closed, so the XML reader
  // itself complains and names a line; which line is left open. Both entity cases expect the same
  // words, because declaring a document type is enough for a refusal, whether the entity is
  // expanded from others or names a file outside.
  const Case cases[] = {
      {"malformed", Envelope(good_day).substr(0, 200), "line "},
      {"not XML", "<html><body>Service unavailable</body></html>", "not the bank's envelope"},
      {"empty", "", "line 1"},
      {"no day", Envelope(""), "no day of rates"},
      {"two days", Envelope(good_day + good_day), "more than one day"},
      {"day without time", Envelope("<Cube>" + Row("USD", "1") + "</Cube>"), "has no time"},
      {"currency twice", Envelope(Day("2026-12-23", Row("USD", "1") + Row("USD", "2"))),
       "USD twice"},
      {"entity bomb",
       "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
       "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]>"
       "<lolz>&lol2;</lolz>",
       "declares a document type"},
      {"external entity",
       "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>",
       "declares a document type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two parts are looked for: the words common to the refusals of the parser, and the ones that
    // tell this case from the others.
    const std::string what = ParseFailure(c.xml);
    EXPECT_NE(what.find("not the expected XML"), std::string::npos) << what;
    EXPECT_NE(what.find(c.says), std::string::npos) << what;
  }
}

TEST(EuroRatesXmlTest, ReadsOnlyTheBanksNesting) {
  // A cube outside the outer cube, and one without a rate, which the checks then refuse.
  const EuroRates file =
      Parsed(Envelope(Day("2026-12-23", "<Cube currency='JPY'/>")) + "<!-- trailing comment -->");
  // A currency without a rate is still kept by the parser, with empty text as its rate, so that
  // the later checks can name the currency in their message.
  ASSERT_EQ(file.rates.size(), 1U);
  EXPECT_EQ(file.rates[0].second, "");
  // The file has no dollar either, yet the Yen is what gets reported: a listed currency's own rate
  // is checked before the absence of the dollar is. Compare the "no dollar" case below, where the
  // Yen's rate is a good one.
  EXPECT_EQ(ApplyFailure(file), "the rate of JPY is missing");
}

TEST(ApplyEuroRatesTest, ConvertsToUnitsPerUsDollarInFullPrecision) {
  const EuroRates file =
      File("2026-12-23", {{"USD", "1.0427"}, {"JPY", "163.54"}, {"PLN", "4.25"}});
  // Currency 'A' and the Rouble are moved off their built-in values, so the loop below can tell
  // "kept from the current table" from "reset to the built-in one".
  RateTable current = data::kFactoryRateTable;
  current[kCurrencyA] = 2.5;
  current[kRouble] = 90.0;
  const auto applied = ApplyEuroRates(file, current, kToday);
  ASSERT_TRUE(std::holds_alternative<RatesUpdate>(applied));
  const RatesUpdate& update = std::get<RatesUpdate>(applied);
  EXPECT_EQ(update.date, (CalendarDate{2026, 12, 23}));
  EXPECT_EQ(update.table[0], 1.0);
  // The bank gives units per euro, the table units per US Dollar, so the dollar's rate divides the
  // others. With 1.0427 dollars a euro, the Euro becomes 1 / 1.0427, about 0.959, and the Yen
  // 163.54 / 1.0427, about 156.84. The comparison is exact: one division in double and no rounding
  // on the way.
  EXPECT_EQ(update.table[kEuro], 1.0 / 1.0427);
  EXPECT_EQ(update.table[kYen], 163.54 / 1.0427);
  // What the file does not carry keeps its rate, the custom currencies and code rows too.
  for (std::size_t slot = 0; slot < update.table.size(); ++slot) {
    // The two slots checked above are the ones this file may change. The Zloty in it has no slot
    // in the table and must leave no trace here.
    if (slot == kEuro || slot == kYen) continue;
    EXPECT_EQ(update.table[slot], current[slot]) << slot;
  }
  // The Euro counts although the file has no row for it, as its rate follows from the dollar's.
  // The dollar itself is the base and is not counted, nor is the unlisted Zloty: Euro and Yen make
  // two.
  EXPECT_EQ(UpdatedCount(update), 2);
  // The mask has bits 2 and 24, that is 4 + 16777216 = 16777220. The shift is done in 64 bits
  // because slots above 31 exist, Currency 'A' at 44 among them.
  EXPECT_EQ(update.carried, (std::uint64_t{1} << kEuro) | (std::uint64_t{1} << kYen));
}

TEST(ApplyEuroRatesTest, ReportsWhatWasUpdatedAndKept) {
  // Grown in two steps: first the dollar and nineteen listed currencies, later the Rouble as well,
  // so the second update differs from the first in one currency.
  std::vector<std::pair<std::string, std::string>> all{{"USD", "1.04"}};
  for (const char* code : {"AUD", "BRL", "GBP", "CAD", "CNY", "CZK", "DKK", "HKD", "HUF", "INR",
                           "JPY", "KRW", "MXN", "NZD", "NOK", "SGD", "ZAR", "SEK", "CHF"}) {
    all.emplace_back(code, "2.5");
  }
  const auto bank = ApplyEuroRates(File("2026-12-23", all), data::kFactoryRateTable, kToday);
  ASSERT_TRUE(std::holds_alternative<RatesUpdate>(bank));
  // Nineteen rows besides the dollar, and the Euro derived from it, make 20 updated. What the file
  // does not carry is named in the order of the table, the two custom currencies last.
  EXPECT_EQ(UpdatedLine(std::get<RatesUpdate>(bank)),
            "rates of 2026-12-23 from the European Central Bank: 20 updated; kept: Russian "
            "Rouble, Currency 'A', Currency 'B'");

  all.emplace_back("RUB", "98.5");
  const auto with_rouble = ApplyEuroRates(File("2026-12-23", all), data::kFactoryRateTable, kToday);
  ASSERT_TRUE(std::holds_alternative<RatesUpdate>(with_rouble));
  // The Rouble is treated like the others once the file carries it: 98.5 / 1.04, about 94.71 a
  // dollar. The count goes to 21 and its name leaves the list of what was kept.
  EXPECT_EQ(std::get<RatesUpdate>(with_rouble).table[kRouble], 98.5 / 1.04);
  EXPECT_EQ(UpdatedLine(std::get<RatesUpdate>(with_rouble)),
            "rates of 2026-12-23 from the European Central Bank: 21 updated; kept: Currency "
            "'A', Currency 'B'");
}

TEST(ApplyEuroRatesTest, RefusesEveryBadRateAndDate) {
  // The expected text is the whole failure, not a part of it, since these words are shown to the
  // user.
  struct Case {
    const char* name;
    EuroRates file;
    const char* says;
  };
  // Numbers are checked twice, as read and after the division. 1e300 / 1e-300 would be 1e600,
  // beyond what a double holds, and 1e-300 / 1e300 would end as 0; in both the Euro's own rate is
  // still finite, so the Yen is the one named. "nan" counts as no number but "inf" as out of
  // range, and blanks are not trimmed. The line feed in the date is written as \x0a, which gives
  // 76 bytes and stays under the 80 at which quoted text is cut.
  const Case cases[] = {
      {"no dollar", File("2026-12-23", {{"JPY", "163.5"}}),
       "the file has no rate of the US Dollar (USD)"},
      {"zero", File("2026-12-23", {{"USD", "1.04"}, {"JPY", "0"}}), "the rate of JPY is zero"},
      {"negative", File("2026-12-23", {{"USD", "1.04"}, {"GBP", "-0.8"}}),
       "the rate of GBP is negative"},
      {"words", File("2026-12-23", {{"USD", "1.04"}, {"CHF", "n/a"}}),
       "the rate of CHF is not a number"},
      {"comma", File("2026-12-23", {{"USD", "1,04"}}), "the rate of USD is not a number"},
      {"blank around", File("2026-12-23", {{"USD", " 1.04"}}), "the rate of USD is not a number"},
      {"not a number", File("2026-12-23", {{"USD", "nan"}}), "the rate of USD is not a number"},
      {"infinite", File("2026-12-23", {{"USD", "inf"}}), "the rate of USD is out of range"},
      {"too large", File("2026-12-23", {{"USD", "1e999"}}), "the rate of USD is out of range"},
      {"zero dollar", File("2026-12-23", {{"USD", "0"}}), "the rate of USD is zero"},
      {"quotient overflows", File("2026-12-23", {{"USD", "1e-300"}, {"JPY", "1e300"}}),
       "the rate of JPY is out of range"},
      // 100 JPY would be shown as "inf" US Dollars.
      {"quotient vanishes", File("2026-12-23", {{"USD", "1e300"}, {"JPY", "1e-300"}}),
       "the rate of JPY is out of range"},
      {"hostile date in one line",
       File("2026-12-23\nrates of 2026-12-23 from the European Central Bank: 20 updated",
            {{"USD", "1.04"}}),
       "the date \"2026-12-23\\x0arates of 2026-12-23 from the European Central Bank: 20 "
       "updated\" of the rates is not a real date"},
      {"missing", File("2026-12-23", {{"USD", ""}}), "the rate of USD is missing"},
      {"no real day", File("2026-02-30", {{"USD", "1.04"}}),
       "the date \"2026-02-30\" of the rates is not a real date"},
      {"not a date", File("23.12.2026", {{"USD", "1.04"}}),
       "the date \"23.12.2026\" of the rates is not a real date"},
      {"after tomorrow", File("2026-12-26", {{"USD", "1.04"}}),
       "the date 2026-12-26 of the rates lies in the future"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ApplyFailure(c.file), c.says);
  }
  // A currency the converter does not list is not read at all, and tomorrow is allowed.
  EXPECT_EQ(ApplyFailure(File("2026-12-25", {{"USD", "1.04"}, {"XYZ", "-1"}})), "applied");
  // The prefix is 19 bytes long; the test of the failure fields takes it off again with
  // substr(19).
  EXPECT_EQ(FailureLine(Failure{"the server answered HTTP 404"}),
            "rates not updated: the server answered HTTP 404");
}

TEST(DatesTest, RealDatesAndDayNumbers) {
  // The century rule in three steps: 2024 is divisible by 4, 2100 by 100 but not by 400, 2000 by
  // 400. So the first and the last have a 29 February.
  EXPECT_TRUE(IsRealDate({2024, 2, 29}));
  EXPECT_FALSE(IsRealDate({2100, 2, 29}));
  EXPECT_TRUE(IsRealDate({2000, 2, 29}));
  EXPECT_FALSE(IsRealDate({2026, 13, 1}));
  EXPECT_FALSE(IsRealDate({2026, 4, 31}));
  // Day numbers count from the first day of 1970. The differences below then check the step over a
  // year's end, and from 28 February to 1 March in a year without a leap day.
  EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
  EXPECT_EQ(DayNumber({2027, 1, 1}) - DayNumber({2026, 12, 31}), 1);
  EXPECT_EQ(DayNumber({2025, 3, 1}) - DayNumber({2025, 2, 28}), 1);
  // The form is strict: two digits for month and day. "2026-12-+3" has the right length of ten, so
  // it is the sign in the place of a digit that refuses it.
  EXPECT_FALSE(ReadIsoDate("2026-1-23"));
  EXPECT_FALSE(ReadIsoDate("2026-12-+3"));
  // Month and day are padded to two digits, so what IsoDate writes has the form ReadIsoDate asks
  // for.
  EXPECT_EQ(IsoDate({2026, 1, 5}), "2026-01-05");
}

TEST(SourceTest, OptionThenVariableThenTheBank) {
  // Option and variable differ in type on purpose: a missing option is nullopt, a missing variable
  // a null pointer, as getenv gives it.
  struct Case {
    const char* name;
    std::optional<std::string> option;
    const char* variable;
    Source::Kind kind;
    const char* location;
  };
  const Case cases[] = {
      {"default", std::nullopt, nullptr, Source::Kind::kWeb, kDefaultSource},
      {"empty variable", std::nullopt, "", Source::Kind::kWeb, kDefaultSource},
      {"variable", std::nullopt, "https://mirror.example/x.xml", Source::Kind::kWeb,
       "https://mirror.example/x.xml"},
      {"option over variable", "/tmp/saved.xml", "https://mirror.example/x.xml",
       Source::Kind::kFile, "/tmp/saved.xml"},
      {"file address", "file:///tmp/saved.xml", nullptr, Source::Kind::kFile, "/tmp/saved.xml"},
      {"file of localhost", "file://localhost/tmp/a.xml", nullptr, Source::Kind::kFile,
       "/tmp/a.xml"},
      {"file: and a path", "file:saved.xml", nullptr, Source::Kind::kFile, "saved.xml"},
      {"loopback http", "http://127.0.0.1:8080/x", nullptr, Source::Kind::kWeb,
       "http://127.0.0.1:8080/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto chosen = ChooseSource(c.option, c.variable);
    ASSERT_TRUE(std::holds_alternative<Source>(chosen));
    EXPECT_EQ(std::get<Source>(chosen).kind, c.kind);
    EXPECT_EQ(std::get<Source>(chosen).location, c.location);
  }
  // A scheme that is neither web nor file, and a file address naming another host than localhost,
  // give a Failure and no fallback to the default source.
  EXPECT_TRUE(std::holds_alternative<Failure>(ChooseSource("ftp://host/x.xml", nullptr)));
  EXPECT_TRUE(std::holds_alternative<Failure>(ChooseSource("file://host/x.xml", nullptr)));
}

TEST(RatesInUseTest, SaysWhichRatesTheTableHolds) {
  RateTable bank = data::kFactoryRateTable;
  bank[kEuro] = 1.0 / 1.0427;
  bank[kYen] = 163.54 / 1.0427;
  // The record keeps the table as the update stored it and which slots the bank's file carried.
  // RatesInUse compares the present table with both.
  const RatesRecord record{{2026, 12, 23}, (1U << kEuro) | (1U << kYen), bank};
  // Takes the table by value, so a case changes its own copy and calls can be nested, as in the
  // last case, without touching `bank`.
  const auto with = [](RateTable table, std::size_t slot, double rate) {
    table[slot] = rate;
    return table;
  };
  struct Case {
    const char* name;
    RateTable rates;
    std::optional<RatesRecord> record;
    std::u16string says;
  };
  // The bank is named as long as a carried rate is still the recorded one. With the Euro typed to
  // 0.9 the Yen still matches, so the text is the bank's date and "some edited by hand"; with the
  // Yen typed over too, nothing of the bank is left and the text falls back to the edited built-in
  // rates. A restored table counts as built-in although the record is still there. A custom
  // currency's rate does not count as an edit, a kept Rouble typed over does.
  const Case cases[] = {
      {"first start", data::kFactoryRateTable, std::nullopt, kFactory},
      {"restored after an update", data::kFactoryRateTable, record, kFactory},
      {"custom currency of the user's own", with(data::kFactoryRateTable, kCurrencyA, 2.5),
       std::nullopt, kFactory},
      {"edited", with(data::kFactoryRateTable, kEuro, 0.9), std::nullopt, kFactoryEdited},
      {"updated", bank, record, u"ECB reference rates of 23 Dec 2026"},
      {"updated, custom edited", with(bank, kCurrencyA, 3.0), record,
       u"ECB reference rates of 23 Dec 2026"},
      {"updated, then a rate typed", with(bank, kEuro, 0.9), record,
       u"ECB reference rates of 23 Dec 2026, some edited by hand"},
      {"updated, then a kept rate typed", with(bank, kRouble, 95.0), record,
       u"ECB reference rates of 23 Dec 2026, some edited by hand"},
      {"the bank's rates typed over", with(with(bank, kEuro, 0.9), kYen, 150.0), record,
       kFactoryEdited},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RatesInUse(c.rates, c.record), c.says);
  }
  RatesRecord early = record;
  // A date with a one-digit day in another month and year: the day is shown without a leading
  // zero, unlike in IsoDate.
  early.date = {2027, 1, 5};
  EXPECT_EQ(RatesInUse(bank, early), u"ECB reference rates of 5 Jan 2027");
}

TEST(OneLineTest, EscapesControlsAndCutsAtAWholeCharacter) {
  // `most` counts bytes of the result, after escaping and with the three dots included.
  struct Case {
    const char* name;
    std::string text;
    std::size_t most;
    std::string gives;
  };
  // Each escaped byte becomes four characters, so a three-byte character takes twelve. The case
  // "the neighbours stay" holds characters that directly border the escaped ranges, U+202F after
  // U+202E for one, and so catches a range that is one too wide. Some literals are split because a
  // hex escape runs on over following digits: "\x85b" would be read as one number. For a cut to 10
  // bytes 7 remain before the dots: after "abcdef" a two-byte letter would need 8, so the result
  // is 9 bytes long.
  const Case cases[] = {
      {"plain", "2026-12-23", 80, "2026-12-23"},
      {"line feed", "a\nb", 80, "a\\x0ab"},
      {"carriage return", "a\rb", 80, "a\\x0db"},
      {"escape and delete", "\x1b[2J\x7f", 80, "\\x1b[2J\\x7f"},
      {"next line, a C1 control",
       "a\xc2\x85"
       "b",
       80, "a\\xc2\\x85b"},
      {"line separator",
       "a\xe2\x80\xa8"
       "b",
       80, "a\\xe2\\x80\\xa8b"},
      {"paragraph separator",
       "a\xe2\x80\xa9"
       "b",
       80, "a\\xe2\\x80\\xa9b"},
      // What turns the text after it around: "2026-12-23" read as "32-21-6202".
      {"right-to-left override",
       "\xe2\x80\xae"
       "2026-12-23",
       80, "\\xe2\\x80\\xae2026-12-23"},
      {"embeddings, pop", "\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", 80,
       "\\xe2\\x80\\xaa\\xe2\\x80\\xab\\xe2\\x80\\xac\\xe2\\x80\\xad"},
      {"isolates", "\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9", 80,
       "\\xe2\\x81\\xa6\\xe2\\x81\\xa7\\xe2\\x81\\xa8\\xe2\\x81\\xa9"},
      {"marks", "\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", 80, "\\xe2\\x80\\x8e\\xe2\\x80\\x8f\\xd8\\x9c"},
      {"the neighbours stay", "\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xa5\xd8\x9b", 80,
       "\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xa5\xd8\x9b"},
      {"not UTF-8",
       "a\xff"
       "b\xc0\xaf",
       80, "a\\xffb\\xc0\\xaf"},
      {"letters of other scripts stay", "Z\xc3\xbcrich \xe2\x82\xac", 80,
       "Z\xc3\xbcrich \xe2\x82\xac"},
      {"cut", std::string(100, 'x'), 10, "xxxxxxx..."},
      {"exactly the most", std::string(10, 'x'), 10, std::string(10, 'x')},
      {"no character split", "abcdef\xc3\xbc\xc3\xbc\xc3\xbc", 10, "abcdef..."},
      {"no escape split", "abcde\n\n", 10, "abcde..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OneLine(c.text, c.most), c.gives);
  }
  // Quoted material is cut at 80 bytes, the whole line at 400.
  EXPECT_EQ(Quoted(std::string(500, 'q')), std::string(77, 'q') + "...");
  // A text of exactly the limit stays whole; the longer one above keeps 77 bytes and gets three
  // dots, 80 together.
  EXPECT_EQ(Quoted(std::string(80, 'q')), std::string(80, 'q'));
  // A 200,000-byte attribute makes a line of a few hundred bytes.
  const std::string line = FailureLine(Failure{"the date \"" + std::string(200000, '7') + "\""});
  // The limit holds for the finished line, prefix included, however long the failure's words are.
  EXPECT_LE(line.size(), kMaxLineBytes);
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

// The helper hands the window a failure as its code and words: read back, it gives the line
// the helper would have printed for a user, and what is no such line gives nothing.
TEST(FailureFieldsTest, WindowReadsTheFailureTheHelperHandsOver) {
  // Far longer than a line may be, so the cut is exercised in what is handed over as well as in
  // what is printed.
  const std::string long_date = "the date \"" + std::string(200000, '7') + "\"";
  // The form is one word for the code, a tab, and the words. The tab is the separator, so one
  // inside the words is escaped as \x09. For the long date the fields hold the finished line
  // without its 19-byte prefix: the words are cut to the room left beside the prefix, and the
  // reader's line comes out the same. The folder's error number has no place in this form and is
  // lost on the way.
  const struct {
    const char* name;
    Failure failure;
    std::string fields;
  } handed[] = {
      {"failed", Failure{"the server answered HTTP 404"}, "failed\tthe server answered HTTP 404"},
      {"refused", OlderRatesFailure({2026, 12, 20}, {2026, 12, 29}),
       "refused\tthe source's rates of 20 Dec 2026 are older than those in use, of 29 Dec 2026: "
       "nothing changed"},
      {"line end and tab escaped", Failure{"a\nb\tc"}, "failed\ta\\x0ab\\x09c"},
      {"cut as the line", Failure{long_date},
       "failed\t" + FailureLine(Failure{long_date}).substr(19)},
      {"a folder's error number is not handed over",
       Failure{"a folder", Failure::Code::kFailed, EISDIR}, "failed\ta folder"},
  };
  for (const auto& c : handed) {
    SCOPED_TRACE(c.name);
    // First the exact text is fixed, then the way back is checked, so an error made alike by
    // writer and reader would still show.
    EXPECT_EQ(FailureFields(c.failure), c.fields);
    // The line end is added by hand, as FailureFields gives none; the reader takes the line with
    // it or, as the last check of this test shows, without.
    const std::optional<Failure> read = ReadFailureFields(FailureFields(c.failure) + "\n");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->code, c.failure.code);
    // Comparing the code alone would not do: the code also decides the line's form. A failed
    // update gets the "rates not updated" prefix, a refused older one does not.
    EXPECT_EQ(FailureLine(*read), FailureLine(c.failure));
    EXPECT_EQ(FailureWords(*read), FailureWords(c.failure));
  }
  EXPECT_EQ(FailureWords(Failure{"no network"}), "no network");
  // Shows that the long case really was cut, down to the last byte allowed.
  EXPECT_EQ(FailureLine(Failure{long_date}).size(), kMaxLineBytes);

  // Among these are a known code word without its tab, an unknown word with one, and two good
  // lines in a row. The user's own form of the line is not accepted either, so printed text is not
  // mistaken for handed-over fields.
  for (const char* text :
       {"", "\n", "rates not updated: no network\n",
        "usage: vantiro-rates --state-dir DIR [--source URL-or-FILE]\n", "failed no network\n",
        "stored\tno network\n", "failed\tno network\nfailed\tand more\n"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ReadFailureFields(text).has_value());
  }
  EXPECT_EQ(ReadFailureFields("failed\tno network")->words, "no network");
}

TEST(RatesRecordTest, RoundTripAndDamagedRecords) {
  RatesRecord record{{2026, 12, 23}, (1U << kEuro) | (1U << kYen), data::kFactoryRateTable};
  // A third has no exact binary form, so a rate that lost digits in the encoding would come back
  // different.
  record.rates[kEuro] = 1.0 / 3.0;
  // The eight bytes all differ, so a swapped order or a lost half of the number would show in the
  // round trip.
  record.replacing = 0x0123456789abcdefU;
  const auto bytes = EncodeRatesRecord(record);
  // The date stands at the front as plain text of ten bytes; the mask begins at byte 16 and the
  // rates at byte 24.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 10), "2026-12-23");
  EXPECT_EQ(DecodeRatesRecord(bytes), record);
  // The records of older versions are read as they were: without the checksum, and the
  // oldest without the mark.
  EXPECT_EQ(DecodeRatesRecord(std::span(bytes).first(kUncheckedRatesRecordSize)), record);
  // The shortest layout has no place for the mark, so it comes back as 0, which stands for a
  // record that replaces nothing.
  RatesRecord unmarked = record;
  unmarked.replacing = 0;
  EXPECT_EQ(DecodeRatesRecord(std::span(bytes).first(kShortRatesRecordSize)), unmarked);
  // One byte less than the full size matches none of the three layouts, and the record is refused
  // rather than read as an older one.
  EXPECT_FALSE(DecodeRatesRecord(std::span(bytes).first(kRatesRecordSize - 1)));
  // Any byte changed is caught by the checksum, also a rate that is still a fine rate.
  auto bigger_yen = bytes;
  const double yen = record.rates[kYen] * 1e6;
  // The rates are doubles in slot order from byte 24, so the Yen's begins at 24 + 24 * 8 = 216.
  // memcpy is used because the byte array need not be aligned for a double.
  std::memcpy(bigger_yen.data() + 24 + kYen * sizeof(double), &yen, sizeof yen);
  EXPECT_FALSE(DecodeRatesRecord(bigger_yen));
  auto other_mark = bytes;
  // Flips a single bit inside the mark. Without the checksum this would be a different but
  // well-formed mark, naming another rates file.
  other_mark[410] ^= 1U;
  EXPECT_FALSE(DecodeRatesRecord(other_mark));
  auto other_checksum = bytes;
  // The checksum is the tail of the record, so its last byte is changed here while the data it
  // covers stays good.
  other_checksum[kRatesRecordSize - 1] ^= 0x80U;
  EXPECT_FALSE(DecodeRatesRecord(other_checksum));
  auto bad_date = bytes;
  bad_date[6] = '3';  // month 13
  EXPECT_FALSE(DecodeRatesRecord(bad_date));
  auto stray = bytes;
  // Byte 12 lies between the date, bytes 0 to 9, and the mask at byte 16. A change there matters
  // too, although it alters no field.
  stray[12] = 'x';
  EXPECT_FALSE(DecodeRatesRecord(stray));
}

TEST(RatesRecordTest, OnlyWhatAnUpdateCanWriteIsRead) {
  RatesRecord good{{2026, 12, 23}, (1U << kEuro) | (1U << kYen), data::kFactoryRateTable};
  // The unchanged record must be accepted first; otherwise the refusals below would prove nothing
  // about the one thing each case changes.
  ASSERT_TRUE(DecodeRatesRecord(EncodeRatesRecord(good)));
  // Sets the slot's bit and its rate together. The record is encoded after the change, so its
  // checksum fits, and it is the check of the contents that has to refuse it.
  const auto carrying = [&](std::size_t slot, double rate) {
    RatesRecord damaged = good;
    damaged.carried |= std::uint64_t{1} << slot;
    damaged.rates[slot] = rate;
    return damaged;
  };
  // Changes a rate without touching the mask, so for the Euro and the Yen it is a carried rate,
  // and for Currency 'A' one that was kept.
  const auto with_rate = [&](std::size_t slot, double rate) {
    RatesRecord damaged = good;
    damaged.rates[slot] = rate;
    return damaged;
  };
  RatesRecord no_euro = good;
  // Leaves the Yen as the sole carried rate. An update cannot produce this, because the Euro's
  // rate follows from the dollar's, which every accepted file has.
  no_euro.carried = 1U << kYen;
  RatesRecord beyond = good;
  // The wide type is needed here: shifting a 32-bit one by 50 places is undefined.
  beyond.carried |= std::uint64_t{1} << 50;
  struct Case {
    const char* name;
    RatesRecord record;
  };
  // The first five cases claim that the bank carried a slot it cannot carry: the base, a row of
  // codes, a custom currency or one outside the table. The last four damage a carried rate, which
  // has to be finite and above zero.
  const Case cases[] = {
      {"the US Dollar, the base", carrying(0, 2.0)},
      {"a code row", carrying(kYen + 1, 5.0)},
      {"Currency 'A'", carrying(kCurrencyA, 999.0)},
      {"Currency 'B'", carrying(kCurrencyA + 2, 999.0)},
      {"a slot past the table", beyond},
      {"without the Euro", no_euro},
      {"not a number", with_rate(kYen, std::nan(""))},
      {"negative", with_rate(kYen, -5.0)},
      {"zero", with_rate(kEuro, 0.0)},
      {"infinite", with_rate(kYen, HUGE_VAL)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DecodeRatesRecord(EncodeRatesRecord(c.record)));
  }
  // A rate the update did not carry is the table's own (a custom currency may be anything).
  EXPECT_TRUE(DecodeRatesRecord(EncodeRatesRecord(with_rate(kCurrencyA, 0.0))));
}

/// The rates file in `dir`, as a first start saves it when there is none, read back.
ConverterState SavedByAFirstStart(const fs::path& dir) {
  // The temporary window is gone at the end of this statement, so the file is read after the save
  // and with no window left on the folder.
  Converter(dir).logic().End(kResultOk);
  ConverterState on_disk;
  // Fills in the stamp along with the rates. Both are needed by the callers that take the file's
  // fingerprint or write it back.
  DecodeRatesFile(test::ReadAll(dir / kRatesFileName), on_disk);
  return on_disk;
}

/// The record an update of the rates of 23 Dec (1.25 US Dollars and 150 Yen a euro) writes
/// first over the rates file `on_disk`: marked as being stored over that file.
RatesRecord MarkedOver(const ConverterState& on_disk) {
  // Works out to 1 / 1.25 = 0.8 for the Euro and 150 / 1.25 = 120 for the Yen, the numbers the
  // stories below look for. The other rates come from `on_disk`.
  const auto applied =
      ApplyEuroRates(File("2026-12-23", {{"USD", "1.25"}, {"JPY", "150"}}), on_disk.rates, kToday);
  RatesRecord marked = RecordOf(std::get<RatesUpdate>(applied));
  // The mark is the fingerprint of the file as it was before the update. While the rates file
  // still has it, the update has not reached that file, and a reader knows that it must finish the
  // job.
  marked.replacing = RatesFileFingerprint(on_disk);
  return marked;
}

/// A state folder of its own for each story.
class StoreRatesTest : public ::testing::Test {
 protected:
  std::variant<std::string, Failure> Store(const EuroRates& file) {
    return StoreEuroRates(dir_, file, kToday);
  }

  // Declared before `dir_`, which is set from it: members are initialised in the order of their
  // declaration. It also has to live as long as the test, since the folder belongs to it.
  const test::TempFolder temp_;
  const fs::path dir_ = temp_.path();
};

TEST_F(StoreRatesTest, StoresTheRatesAndTheRecordKeepingTheStamp) {
  // A first start and its close leave a rates file with a stamp, so the update has something to
  // keep.
  Converter first(dir_);
  first.logic().End(kResultOk);
  const test::Bytes before = test::ReadAll(dir_ / kRatesFileName);

  const auto stored = Store(File("2026-12-23", {{"USD", "1.25"}, {"JPY", "150"}}));
  ASSERT_TRUE(std::holds_alternative<std::string>(stored));
  const test::Bytes after = test::ReadAll(dir_ / kRatesFileName);
  ASSERT_EQ(after.size(), kRatesFileSize);
  // The stamp stays; the table has the new rates.
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 16, after.begin()));
  ConverterState state;
  DecodeRatesFile(after, state);
  // 1 / 1.25 and, below, 150 / 1.25: the same conversion as in ApplyEuroRates, now read back from
  // the disk.
  EXPECT_EQ(state.rates[kEuro], 0.8);
  EXPECT_EQ(state.rates[kYen], 120.0);
  const std::optional<RatesRecord> record = ReadRatesRecord(dir_);
  ASSERT_TRUE(record);
  // The rates file and the record must agree on the whole table, kept rates included; a difference
  // would later be taken for an edit by hand.
  EXPECT_EQ(record->rates, state.rates);

  // A second window that has nothing in memory from the first: 100 US Dollars at 0.8 give 80
  // Euros, which shows that the stored table is the one in use.
  Converter next(dir_);
  next.Category(25);
  next.From(0);
  next.To(2);
  next.Type(u"100");
  EXPECT_EQ(next.Result(), u"80");
  EXPECT_EQ(next.screen().RatesInUseShown(), u"ECB reference rates of 23 Dec 2026");
}

TEST_F(StoreRatesTest, WithoutARatesFileStartsFromTheBuiltInRates) {
  const auto stored = Store(File("2026-12-23", {{"USD", "1.25"}}));
  ASSERT_TRUE(std::holds_alternative<std::string>(stored));
  ConverterState state;
  DecodeRatesFile(test::ReadAll(dir_ / kRatesFileName), state);
  EXPECT_EQ(state.rates[kEuro], 0.8);
  // The file carries the dollar alone, so the Yen comes from the built-in table that stands in for
  // the missing rates file.
  EXPECT_EQ(state.rates[kYen], data::kFactoryRateTable[kYen]);
  // With no old file there is no stamp to keep, and the new file gets one of its own instead of
  // zeros.
  EXPECT_NE(state.stamp[0], 0);
}

TEST_F(StoreRatesTest, AFaultChangesNoFile) {
  Converter first(dir_);
  first.logic().End(kResultOk);
  const test::Bytes before = test::ReadAll(dir_ / kRatesFileName);
  // The dollar is good and the Yen is not. One bad rate refuses the whole file, and this happens
  // before anything is written: neither the Euro's new rate nor a record may appear.
  const auto refused = Store(File("2026-12-23", {{"USD", "1.25"}, {"JPY", "-1"}}));
  ASSERT_TRUE(std::holds_alternative<Failure>(refused));
  EXPECT_EQ(test::ReadAll(dir_ / kRatesFileName), before);
  EXPECT_FALSE(fs::exists(dir_ / kRatesRecordFileName));

  // A record that cannot be written (a folder of its name) puts the rates back as they were.
  fs::create_directory(dir_ / kRatesRecordFileName);
  // The rates are valid this time, so the failure comes from writing. A folder of the record's
  // name cannot be replaced by a file.
  const auto unwritable = Store(File("2026-12-23", {{"USD", "1.25"}}));
  ASSERT_TRUE(std::holds_alternative<Failure>(unwritable));
  EXPECT_NE(std::get<Failure>(unwritable).words.find("cannot write"), std::string::npos);
  EXPECT_EQ(test::ReadAll(dir_ / kRatesFileName), before);
}

TEST_F(StoreRatesTest, AFolderThatStaysInUseIsLeftAlone) {
  Converter first(dir_);
  first.logic().End(kResultOk);
  const test::Bytes before = test::ReadAll(dir_ / kRatesFileName);
  // A save (of another process, as far as the lock goes) that does not end.
  const StateFolderLock saving(dir_, LOCK_SH, 0);
  // Without the lock in hand the call below would simply succeed, so the test stops here if it was
  // not obtained.
  ASSERT_TRUE(saving.locked());
  // A lock made with flock belongs to the open file, not to the process, so it keeps out a second
  // opening in the same process as it would another program. The call gives up once the 5 seconds
  // named in its message are over, and this test takes that long.
  const auto refused = Store(File("2026-12-23", {{"USD", "1.25"}}));
  ASSERT_TRUE(std::holds_alternative<Failure>(refused));
  EXPECT_EQ(std::get<Failure>(refused).words,
            "the state folder is in use: another update or a save did not end within 5 s");
  EXPECT_EQ(test::ReadAll(dir_ / kRatesFileName), before);
  EXPECT_FALSE(fs::exists(dir_ / kRatesRecordFileName));
}

TEST_F(StoreRatesTest, ARecordOfAnotherSizeIsNotRead) {
  ASSERT_TRUE(std::holds_alternative<std::string>(Store(File("2026-12-23", {{"USD", "1.25"}}))));
  const test::Bytes whole = test::ReadAll(dir_ / kRatesRecordFileName);
  ASSERT_EQ(whole.size(), kRatesRecordSize);
  // The whole record is readable before the cases change its length.
  ASSERT_TRUE(ReadRatesRecord(dir_));
  struct Case {
    const char* name;
    test::Bytes bytes;
  };
  // Takes the bytes by value and lengthens the copy; `whole` stays as the source for the other
  // cases.
  const auto longer = [&](test::Bytes bytes) {
    bytes.push_back(0);
    return bytes;
  };
  // These bytes alone would be read as the oldest layout, without mark and checksum. One byte more
  // makes them neither that layout nor the next, so the size has to match exactly.
  const test::Bytes short_layout(whole.begin(), whole.begin() + kShortRatesRecordSize);
  const Case cases[] = {
      {"one byte too long", longer(whole)},
      {"one byte short", test::Bytes(whole.begin(), whole.end() - 1)},
      {"the older layout and one byte", longer(short_layout)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteAll(dir_ / kRatesRecordFileName, c.bytes);
    EXPECT_FALSE(ReadRatesRecord(dir_));
  }
}

TEST_F(StoreRatesTest, ARunningWindowTakesNothingFromADamagedRecord) {
  Converter window(dir_);
  window.Category(25);
  ASSERT_TRUE(std::holds_alternative<std::string>(
      Store(File("2026-12-23", {{"USD", "1.25"}, {"JPY", "150"}}))));
  // The window takes up a good update first. Its rates and its text are then the ones that the
  // damaged records must leave alone.
  window.logic().TakeUpUpdatedRates();
  const test::Bytes whole = test::ReadAll(dir_ / kRatesRecordFileName);
  const RateTable before = window.state().rates;
  const std::u16string said = window.screen().RatesInUseShown();
  // Where the mask and the rates begin in the record; the cases change the stored bytes directly
  // instead of encoding a record anew.
  constexpr std::size_t kMaskAt = 16;
  constexpr std::size_t kRatesAt = 24;
  // The mask is stored with its lowest byte first. Slot 44 is therefore bit 4 of byte 16 + 5 = 21.
  // Setting a bit that is already set, as for the Euro, changes nothing.
  const auto mask_bit = [&](std::size_t slot) {
    test::Bytes bytes = whole;
    bytes[kMaskAt + slot / 8] |= static_cast<std::uint8_t>(1U << (slot % 8));
    return bytes;
  };
  // Marks the slot as carried and then overwrites its rate, the Euro's at 24 + 2 * 8 = 40. The
  // checksum is left as it was, so these records are what damage on the disk would look like.
  const auto rate = [&](std::size_t slot, double value) {
    test::Bytes bytes = mask_bit(slot);
    std::memcpy(bytes.data() + kRatesAt + slot * sizeof(double), &value, sizeof value);
    return bytes;
  };
  struct Case {
    const char* name;
    test::Bytes bytes;
  };
  const Case cases[] = {
      {"the US Dollar's base rate", rate(0, 2.0)},
      {"a code row", rate(kYen + 1, 5.0)},
      {"a custom currency", rate(kCurrencyA, 999.0)},
      {"not a number", rate(kEuro, std::nan(""))},
      {"negative", rate(kEuro, -5.0)},
      {"zero", rate(kEuro, 0.0)},
      {"infinite", rate(kEuro, HUGE_VAL)},
      {"cut short", test::Bytes(whole.begin(), whole.end() - 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteAll(dir_ / kRatesRecordFileName, c.bytes);
    // The call is made again for each damaged record, as if the window had been told of another
    // update. It must go on with what it has rather than drop the rates or the text.
    window.logic().TakeUpUpdatedRates();
    EXPECT_EQ(window.state().rates, before);
    EXPECT_EQ(window.screen().RatesInUseShown(), said);
  }
}

TEST_F(StoreRatesTest, AnUpdateStoppedBeforeItsRatesFileIsFinishedByTheNextReader) {
  const ConverterState on_disk = SavedByAFirstStart(dir_);
  const test::Bytes old_rates = test::ReadAll(dir_ / kRatesFileName);
  // What a helper killed between its record and the rates file leaves.
  const RatesRecord marked = MarkedOver(on_disk);
  // The rates file is left alone: the record is new, its mark fits the old file, and that is what
  // tells a reader the update is unfinished.
  test::WriteAll(dir_ / kRatesRecordFileName, test::ToBytes(EncodeRatesRecord(marked)));

  Converter window(dir_);
  window.Category(25);
  // The rates file on the disk still has the built-in Yen at this point, so 120 can come from
  // nowhere but the marked record.
  EXPECT_EQ(window.state().rates[kYen], 120.0);
  EXPECT_EQ(window.screen().RatesInUseShown(), u"ECB reference rates of 23 Dec 2026");
  window.logic().End(kResultOk);
  ConverterState saved;
  DecodeRatesFile(test::ReadAll(dir_ / kRatesFileName), saved);
  EXPECT_EQ(saved.rates[kYen], 120.0);

  // Once the rates file is another, the mark names nothing: a restore saved by hand stays.
  window.logic().OnCommand(kCommandRestoreRates);
  // The close writes the restored table. From here on the file is no longer the one the update
  // wrote, and the start below must read it as it is.
  window.logic().End(kResultOk);
  Converter restored(dir_);
  EXPECT_EQ(restored.state().rates[kYen], data::kFactoryRateTable[kYen]);

  // The helper finishes a stopped update before it applies its own file.
  test::WriteAll(dir_ / kRatesFileName, old_rates);
  test::WriteAll(dir_ / kRatesRecordFileName, test::ToBytes(EncodeRatesRecord(marked)));
  // This file carries no Yen. The 120 found below therefore comes from the stopped update, which
  // had to be finished first; applied straight to the old file, the new one would have left the
  // built-in Yen. The Euro is the new file's, 1 / 1.6 = 0.625.
  ASSERT_TRUE(std::holds_alternative<std::string>(Store(File("2026-12-24", {{"USD", "1.6"}}))));
  ConverterState finished;
  DecodeRatesFile(test::ReadAll(dir_ / kRatesFileName), finished);
  EXPECT_EQ(finished.rates[kYen], 120.0);
  EXPECT_EQ(finished.rates[kEuro], 1.0 / 1.6);
  const std::optional<RatesRecord> record = ReadRatesRecord(dir_);
  ASSERT_TRUE(record);
  // Zero means that the rates file and the record belong together and nothing is left to finish.
  EXPECT_EQ(record->replacing, 0U);
  EXPECT_EQ(record->rates, finished.rates);

  // A running window told of an update that was cancelled half way finishes it on disk too.
  Converter running(dir_);
  // The files are put back after the window has started, so it can learn of the unfinished update
  // through the call below and not from its start.
  test::WriteAll(dir_ / kRatesFileName, old_rates);
  test::WriteAll(dir_ / kRatesRecordFileName, test::ToBytes(EncodeRatesRecord(marked)));
  running.logic().TakeUpUpdatedRates();
  EXPECT_EQ(running.state().rates[kYen], 120.0);
  ConverterState taken_up;
  DecodeRatesFile(test::ReadAll(dir_ / kRatesFileName), taken_up);
  // The window had a Yen of 120 since its start, so it is the file that shows the work being
  // finished: it held the old rates a moment ago.
  EXPECT_EQ(taken_up.rates[kYen], 120.0);
  ASSERT_TRUE(ReadRatesRecord(dir_));
  EXPECT_EQ(ReadRatesRecord(dir_)->replacing, 0U);
}

/// What a helper killed between writing the rates file and clearing the record's mark leaves
/// in `dir` over the rates file `on_disk`: the update's rates in "VTcur", the record still
/// marked with the file it replaced.
RatesRecord StoppedBeforeTheUnmark(const fs::path& dir, ConverterState on_disk) {
  // Taken before the table is overwritten, since the mark must be the fingerprint of the old file.
  // `on_disk` is a copy and keeps its stamp, so the file written below differs from the old one in
  // its rates alone.
  const RatesRecord marked = MarkedOver(on_disk);
  on_disk.rates = marked.rates;
  test::WriteAll(dir / kRatesFileName, test::ToBytes(EncodeRatesFile(on_disk)));
  test::WriteAll(dir / kRatesRecordFileName, test::ToBytes(EncodeRatesRecord(marked)));
  return marked;
}

// Runs the same story for three first readers. Whoever meets the marked record first has to clear
// the mark, even if it stores nothing itself.
TEST_F(StoreRatesTest, AMarkOutlivesNoReaderSoARestoreIsNeverUndone) {
  struct Case {
    const char* name;
    // The first reader of the marked record.
    std::function<void(const fs::path&)> reader;
  };
  const Case cases[] = {
      {"a start", [](const fs::path& dir) { Converter(dir).logic().End(kResultOk); }},
      {"a running window told of an update",
       [](const fs::path& dir) {
         // Starting the window already settles the record, so the marked one is put back from the
         // copy named "marked". That makes the call after it, and not the start, the reader under
         // test.
         Converter window(dir);
         test::WriteAll(dir / kRatesRecordFileName, test::ReadAll(dir / "marked"));
         window.logic().TakeUpUpdatedRates();
         window.logic().End(kResultOk);
       }},
      {"an update that stores nothing",
       [](const fs::path& dir) {
         // The update is refused because of the negative rate, but it has opened the folder and
         // must leave the mark cleared all the same. ASSERT returns from this lambda only; the
         // checks after the reader still run.
         ASSERT_TRUE(std::holds_alternative<Failure>(
             StoreEuroRates(dir, File("2026-12-23", {{"USD", "-1"}}), kToday)));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each reader, as the story needs a first start and a record that nobody has
    // read yet.
    const test::TempFolder temp;
    const fs::path& dir = temp.path();
    const ConverterState first = SavedByAFirstStart(dir);
    const test::Bytes factory_file = test::ReadAll(dir / kRatesFileName);
    const RatesRecord marked = StoppedBeforeTheUnmark(dir, first);
    // Kept aside for the reader that needs the marked record a second time; the name means nothing
    // to the converter.
    test::WriteAll(dir / "marked", test::ReadAll(dir / kRatesRecordFileName));
    c.reader(dir);
    const std::optional<RatesRecord> settled = ReadRatesRecord(dir);
    ASSERT_TRUE(settled);
    EXPECT_EQ(settled->replacing, 0U);
    EXPECT_EQ(settled->rates, marked.rates);

    // The user restores the built-in rates, which writes back the very file the update
    // replaced; the next start keeps them.
    {
      // In a block of its own, so that this window is gone before the file is read and the next
      // one starts.
      Converter window(dir);
      EXPECT_EQ(window.state().rates[kYen], 120.0);
      window.logic().OnCommand(kCommandRestoreRates);
      window.logic().End(kResultOk);
    }
    // The restored file equals the old one byte for byte, stamp included, and so has the same
    // fingerprint. A mark still standing would fit it again, and the next start would bring the
    // bank's rates back over the user's restore.
    EXPECT_EQ(test::ReadAll(dir / kRatesFileName), factory_file);
    Converter next(dir);
    next.Category(25);
    EXPECT_EQ(next.state().rates[kYen], data::kFactoryRateTable[kYen]);
    EXPECT_EQ(next.state().rates[kEuro], data::kFactoryRateTable[kEuro]);
    EXPECT_EQ(next.screen().RatesInUseShown(), kFactory);
  }
}

TEST_F(StoreRatesTest, AMarkNamingAnotherRatesFileBringsNoRates) {
  const ConverterState on_disk = SavedByAFirstStart(dir_);
  RatesRecord marked = MarkedOver(on_disk);
  // The rates file it replaced held other rates: the user's, restored or typed since.
  ConverterState other = on_disk;
  other.rates[kYen] = 99.0;
  // The fingerprint of a file that is not there: it differs from the real one by a Yen of 99. A
  // mark that does not fit means the rates file was written since, and what it holds goes before
  // the record.
  marked.replacing = RatesFileFingerprint(other);
  test::WriteAll(dir_ / kRatesRecordFileName, test::ToBytes(EncodeRatesRecord(marked)));
  const test::Bytes rates_file = test::ReadAll(dir_ / kRatesFileName);
  // Gives the rates file's own table when the mark does not fit, so the record's 120 for the Yen
  // is passed over.
  EXPECT_EQ(BelievedRates(marked, on_disk), on_disk.rates);

  Converter window(dir_);
  window.Category(25);
  EXPECT_EQ(window.state().rates, on_disk.rates);
  EXPECT_EQ(test::ReadAll(dir_ / kRatesFileName), rates_file);
  ASSERT_TRUE(ReadRatesRecord(dir_));
  // The mark is cleared although no rates were taken, so that a later file which happens to match
  // cannot make it count again.
  EXPECT_EQ(ReadRatesRecord(dir_)->replacing, 0U);
}

TEST_F(StoreRatesTest, ADamagedRateUnderAMatchingMarkIsNotTaken) {
  const ConverterState on_disk = SavedByAFirstStart(dir_);
  const test::Bytes rates_file = test::ReadAll(dir_ / kRatesFileName);
  const RatesRecord marked = MarkedOver(on_disk);
  test::Bytes bytes = test::ToBytes(EncodeRatesRecord(marked));
  // The Yen's rate, a million times what was stored: still a finite positive number.
  const double damaged = marked.rates[kYen] * 1e6;
  // Byte 216, as in the record test above: 120 becomes 120 million. The mark fits and the number
  // is a possible rate, so the checksum, left unchanged, is what gives the damage away.
  std::memcpy(bytes.data() + 24 + kYen * sizeof(double), &damaged, sizeof damaged);
  test::WriteAll(dir_ / kRatesRecordFileName, bytes);

  Converter window(dir_);
  window.Category(25);
  EXPECT_EQ(window.state().rates, on_disk.rates);
  EXPECT_EQ(window.screen().RatesInUseShown(), kFactory);
  window.logic().End(kResultOk);
  // The close writes the same bytes as before. A refused record must not reach the rates file by
  // way of the window's own save.
  EXPECT_EQ(test::ReadAll(dir_ / kRatesFileName), rates_file);
  // The next update replaces the damaged record.
  ASSERT_TRUE(std::holds_alternative<std::string>(Store(File("2026-12-23", {{"USD", "1.25"}}))));
  ASSERT_TRUE(ReadRatesRecord(dir_));
}

TEST_F(StoreRatesTest, OlderRatesNeverReplaceTheBanksNewerOnes) {
  ASSERT_TRUE(std::holds_alternative<std::string>(
      StoreEuroRates(dir_, File("2026-12-29", {{"USD", "1.25"}, {"JPY", "150"}}), {2027, 1, 4})));
  // Both files are kept for comparison: a refusal may touch neither the rates nor the record that
  // dates them.
  const test::Bytes rates_file = test::ReadAll(dir_ / kRatesFileName);
  const test::Bytes record = test::ReadAll(dir_ / kRatesRecordFileName);
  const auto older =
      StoreEuroRates(dir_, File("2026-12-20", {{"USD", "1.5"}, {"JPY", "170"}}), {2027, 1, 4});
  ASSERT_TRUE(std::holds_alternative<Failure>(older));
  // This refusal has no "rates not updated" prefix, as it is an answer about the source and not a
  // failed attempt.
  EXPECT_EQ(FailureLine(std::get<Failure>(older)),
            "the source's rates of 20 Dec 2026 are older than those in use, of 29 Dec 2026: "
            "nothing changed");
  EXPECT_EQ(test::ReadAll(dir_ / kRatesFileName), rates_file);
  EXPECT_EQ(test::ReadAll(dir_ / kRatesRecordFileName), record);
  // The same day again is stored as before.
  EXPECT_TRUE(std::holds_alternative<std::string>(
      StoreEuroRates(dir_, File("2026-12-29", {{"USD", "1.25"}}), {2027, 1, 4})));

  // Once none of the bank's rates is in use (the built-in ones restored), older ones are
  // newer than those.
  {
    // The record of 29 December stays in the folder after this restore, but none of its rates is
    // in the table any more. The date alone therefore does not decide; the bank's rates must also
    // be in use.
    Converter window(dir_);
    window.logic().OnCommand(kCommandRestoreRates);
    window.logic().End(kResultOk);
  }
  EXPECT_TRUE(std::holds_alternative<std::string>(
      StoreEuroRates(dir_, File("2026-12-20", {{"USD", "1.5"}}), {2027, 1, 4})));
  EXPECT_EQ(ReadRatesRecord(dir_)->date, (CalendarDate{2026, 12, 20}));
}

TEST_F(StoreRatesTest, ARecordDatedAfterTomorrowIsNotBelieved) {
  ASSERT_TRUE(std::holds_alternative<std::string>(
      StoreEuroRates(dir_, File("2026-12-29", {{"USD", "1.25"}, {"JPY", "150"}}), {2027, 1, 4})));
  // The base for the cases below, which change nothing but its date.
  const RatesRecord stored = *ReadRatesRecord(dir_);
  // Read once, so that both dates below are counted from the same day even if midnight passes
  // during the test.
  const CalendarDate today = TodayUtc();
  const CalendarDate tomorrow = DateOfDayNumber(DayNumber(today) + 1);
  const CalendarDate after_tomorrow = DateOfDayNumber(DayNumber(today) + 2);
  // Encodes the record anew, so the checksum fits the changed date and a refusal can come from the
  // date alone.
  const auto dated = [&](const CalendarDate& date) {
    RatesRecord record = stored;
    record.date = date;
    return test::ToBytes(EncodeRatesRecord(record));
  };
  // The limit is one day ahead, as for the date in the bank's file: tomorrow is believed, the day
  // after is not.
  EXPECT_TRUE(BelievedRatesRecord(dated(tomorrow), today));
  EXPECT_FALSE(BelievedRatesRecord(dated(after_tomorrow), today));
  test::WriteAll(dir_ / kRatesRecordFileName, dated({2099, 6, 1}));
  EXPECT_FALSE(ReadRatesRecord(dir_));
  // Not believed, it is replaced by the next update, older as it is.
  EXPECT_TRUE(std::holds_alternative<std::string>(
      StoreEuroRates(dir_, File("2026-12-30", {{"USD", "1.25"}}), {2027, 1, 4})));
  // A record dated 2099 would otherwise make every real update look older and refuse it for good.
  // As it is not believed, the update of 30 December replaces it.
  EXPECT_EQ(ReadRatesRecord(dir_)->date, (CalendarDate{2026, 12, 30}));
}

TEST_F(StoreRatesTest, TheCloseKeepsEveryUpdateTheWindowWasNotToldOf) {
  Converter window(dir_);
  window.Category(25);
  ASSERT_TRUE(std::holds_alternative<std::string>(
      Store(File("2026-12-22", {{"USD", "1.25"}, {"JPY", "150"}}))));
  window.logic().TakeUpUpdatedRates();
  EXPECT_EQ(window.state().rates[kYen], 120.0);
  // The next one came while the window was closing.
  ASSERT_TRUE(std::holds_alternative<std::string>(
      Store(File("2026-12-23", {{"USD", "1.6"}, {"JPY", "160"}}))));
  // The window still holds 120 for the Yen from the first update. A plain save would write that
  // over the second one, so the close has to look at the folder again: 160 / 1.6 = 100 is what
  // must remain.
  window.logic().End(kResultOk);
  ConverterState saved;
  DecodeRatesFile(test::ReadAll(dir_ / kRatesFileName), saved);
  EXPECT_EQ(saved.rates[kYen], 100.0);
  EXPECT_EQ(saved.rates[kEuro], 1.0 / 1.6);
}

TEST_F(StoreRatesTest, TheCloseKeepsRatesStoredMeanwhileButNotOverTypedOnes) {
  Converter window(dir_);
  window.Category(26);
  window.From(0);  // the Euro
  // Changed in the window but not yet saved, so the update below finds the built-in Euro on the
  // disk.
  window.Edit(u"0.9");
  // An update the window was not told of (its request came while the window was closing).
  ASSERT_TRUE(std::holds_alternative<std::string>(
      Store(File("2026-12-23", {{"USD", "1.25"}, {"JPY", "150"}}))));
  // The close decides slot by slot. The Yen was not touched in the window and takes the stored
  // 120; the Euro was typed and keeps 0.9 instead of the bank's 0.8. This is the opposite of an
  // update the window is told of, which takes the bank's rate over a typed one.
  window.logic().End(kResultOk);
  ConverterState saved;
  DecodeRatesFile(test::ReadAll(dir_ / kRatesFileName), saved);
  EXPECT_EQ(saved.rates[kYen], 120.0);
  EXPECT_EQ(saved.rates[kEuro], 0.9);
}

TEST_F(StoreRatesTest, AStartRemovesTheRecordsTemporaryFileOfAKilledUpdate) {
  // A helper killed (Cancel) while it wrote the record leaves its temporary file.
  test::WriteAll(dir_ / ".VTecb.ab12CD", test::Bytes(3, 1));
  // Seven characters follow the last dot here, six in the name above. A name outside the temporary
  // files' pattern is left alone, even though it begins in the same way.
  test::WriteAll(dir_ / ".VTecb.notours", test::Bytes(3, 1));
  // The start alone does the clearing; there is no need to close the window or run an update.
  const Converter window(dir_);
  EXPECT_FALSE(fs::exists(dir_ / ".VTecb.ab12CD"));
  EXPECT_TRUE(fs::exists(dir_ / ".VTecb.notours"));
}

TEST_F(StoreRatesTest, RunningWindowTakesUpOnlyWhatTheUpdateCarried) {
  Converter window(dir_);
  window.Category(26);
  // The rate editor's row 42 is Currency 'A' (slot 44), row 32 the Russian Rouble (34), row 0
  // the Euro: three edits not yet saved.
  for (const auto& [row, text] :
       {std::pair{42, u"2.5"}, std::pair{32, u"95"}, std::pair{0, u"0.9"}}) {
    // Rows of the editor are not slots, so the row is chosen as the user would and the results are
    // checked by slot further down.
    window.From(row);
    window.Edit(text);
  }
  EXPECT_EQ(window.screen().RatesInUseShown(), kFactoryEdited);

  // Stores to the folder and knows nothing of the three edits, which exist in the window alone.
  // Its record therefore has the built-in Rouble and Currency 'A'.
  ASSERT_TRUE(std::holds_alternative<std::string>(
      Store(File("2026-12-23", {{"USD", "1.25"}, {"JPY", "150"}}))));
  window.logic().TakeUpUpdatedRates();
  // The Euro is shown in the editor and takes the bank's rate at once.
  EXPECT_EQ(window.Input(), u"0.8");
  // Carried by the file and not edited: the bank's rate. The two edits below were not carried, so
  // the window keeps its own values rather than the record's.
  EXPECT_EQ(window.state().rates[kYen], 120.0);
  EXPECT_EQ(window.state().rates[kCurrencyA], 2.5);
  EXPECT_EQ(window.state().rates[kRouble], 95.0);
  // The Rouble at 95 differs from the recorded rate and causes the second half of the text.
  // Currency 'A' would not, being the user's own.
  EXPECT_EQ(window.screen().RatesInUseShown(),
            u"ECB reference rates of 23 Dec 2026, some edited by hand");

  // Taking up the same update again changes nothing, also not a rate typed since.
  window.Edit(u"0.75");
  // Read back from the window instead of written as a number, so the comparison below holds
  // whatever the editor makes of the text.
  const double typed = window.state().rates[kEuro];
  // The same record a second time. Were it applied again, the Euro would fall back to 0.8 and the
  // rate typed after the update would be lost.
  window.logic().TakeUpUpdatedRates();
  EXPECT_EQ(window.state().rates[kEuro], typed);
  EXPECT_EQ(window.Input(), u"0.75");

  // The close saves the taken-up table, not the old one.
  window.logic().End(kResultOk);
  ConverterState saved;
  DecodeRatesFile(test::ReadAll(dir_ / kRatesFileName), saved);
  // The close joins the update and the edits in one file: the Yen from the bank, Currency 'A' from
  // the user.
  EXPECT_EQ(saved.rates[kYen], 120.0);
  EXPECT_EQ(saved.rates[kCurrencyA], 2.5);
}

TEST_F(StoreRatesTest, MenuUpdateReportsASentenceAndRestoreSaysFactoryAgain) {
  Converter window(dir_);
  window.Category(25);
  EXPECT_EQ(window.screen().RatesInUseShown(), kFactory);
  // Empties the list of boxes, so the one counted after the update can come from nothing earlier.
  window.screen().TakeDialogs();
  std::string line;
  // Has to be set before the command is sent. The lambda takes the place of the helper's work: it
  // stores the rates in the folder and keeps the helper's line, and the window then takes up what
  // it finds there.
  window.updater().SetOutcome(
      {u"rates of 2026-12-23 from the European Central Bank", std::nullopt}, [&] {
        line = std::get<std::string>(Store(File("2026-12-23", {{"USD", "1.25"}, {"JPY", "150"}})));
      });
  EXPECT_TRUE(window.logic().OnCommand(kCommandUpdateRates));
  // One command makes one request, and the user is shown its progress.
  EXPECT_EQ(window.updater().TakeRequests(), std::vector<std::string>{"progress"});
  // The box reads as a sentence; the helper's line stays the command line's.
  EXPECT_TRUE(
      line.starts_with("rates of 2026-12-23 from the European Central Bank: 2 updated; "
                       "kept: Australian Dollar, "))
      << line;
  const std::vector<std::u16string> boxes = window.screen().TakeDialogs();
  // A successful update opens a single box. The date in it is written out and the count has its
  // noun, while the helper's line keeps the ISO form.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(
      boxes[0].starts_with(u"Rates of 23 Dec 2026 from the European Central Bank: 2 "
                           u"currencies updated. Kept as they were: Australian Dollar, "));
  EXPECT_TRUE(boxes[0].ends_with(u"Swiss Franc, Currency 'A', Currency 'B'."));
  EXPECT_EQ(window.screen().RatesInUseShown(), u"ECB reference rates of 23 Dec 2026");
  // The window has the new rates as soon as the command returns, with no restart and no further
  // call.
  EXPECT_EQ(window.state().rates[kEuro], 0.8);

  // The About box takes its text from the same rates, so it has to name the same date as the
  // window.
  window.logic().OnCommand(kCommandAbout);
  EXPECT_EQ(window.screen().RatesInUseInAbout(), u"ECB reference rates of 23 Dec 2026");

  window.logic().OnCommand(kCommandRestoreRates);
  // The record is still in the folder, but the table is the built-in one again, and the text
  // follows the table.
  EXPECT_EQ(window.screen().RatesInUseShown(), kFactory);
  // Outside the currency entries nothing is said.
  window.Category(5);
  // The text is empty rather than left over from the currency entry shown before.
  EXPECT_EQ(window.screen().RatesInUseShown(), u"");
}

}  // namespace
}  // namespace vantiro::rates
