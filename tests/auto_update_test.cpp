// The automatic rates update: the days the bank publishes on, and the window logic that
// starts an update in the background only when it is on and newer rates may be out, takes up
// what it stored without overwriting a rate typed by hand, and says when it failed.
#include "logic/auto_update.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <variant>

#include "converter_fixture.h"
#include "core/utf.h"
#include "file_bytes.h"
#include "logic/menu.h"
#include "rates/calendar.h"
#include "rates/euro_rates.h"
#include "rates/failure.h"
#include "rates/rates_store.h"

namespace vantiro {
namespace {

namespace fs = std::filesystem;
using rates::CalendarDate;
using testing::Converter;

constexpr int kCurrencyConverter = 25;
constexpr int kRateEditor = 26;
constexpr int kTemperature = 5;
constexpr std::size_t kEuro = 2;
constexpr std::size_t kYen = 24;

std::int64_t At(CalendarDate day, int hour_utc, int minute = 0) {
  return rates::DayNumber(day) * 86400 + std::int64_t{hour_utc} * 3600 + std::int64_t{minute} * 60;
}

TEST(PublishDayTest, LatestPublishedDayFollowsWorkingDaysAndTheAfternoon) {
  struct Case {
    const char* name;
    std::int64_t now;
    CalendarDate latest;
  };
  const Case cases[] = {
      {"a working day before the hour", At({2026, 12, 31}, 14, 59), {2026, 12, 30}},
      {"a working day at the hour", At({2026, 12, 31}, 15), {2026, 12, 31}},
      {"New Year's Day", At({2027, 1, 1}, 18), {2026, 12, 31}},
      {"the Saturday after", At({2027, 1, 2}, 12), {2026, 12, 31}},
      {"Monday morning", At({2027, 1, 4}, 10), {2026, 12, 31}},
      {"Monday afternoon", At({2027, 1, 4}, 15, 30), {2027, 1, 4}},
      {"after Christmas and Boxing Day", At({2026, 12, 28}, 9), {2026, 12, 24}},
      // 26 December on a working day.
      {"after Boxing Day on a Friday", At({2025, 12, 29}, 9), {2025, 12, 24}},
      {"after Good Friday and Easter Monday", At({2027, 3, 30}, 9), {2027, 3, 25}},
      {"Labour Day", At({2026, 5, 1}, 18), {2026, 4, 30}},
      {"just after midnight", At({2027, 1, 5}, 0, 1), {2027, 1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rates::LatestPublishedDay(c.now), c.latest);
  }
  EXPECT_TRUE(rates::NewerRatesMayBeOut(std::nullopt, At({2027, 1, 1}, 12)));
  // The days around Easter in years whose date needs every term of the computation (Easter
  // Sunday on 18 April 2049 and 19 April 2076, by another computation).
  for (const auto& [thursday, friday, monday] :
       {std::tuple{CalendarDate{2049, 4, 15}, CalendarDate{2049, 4, 16}, CalendarDate{2049, 4, 19}},
        std::tuple{CalendarDate{2076, 4, 16}, CalendarDate{2076, 4, 17}, CalendarDate{2076, 4, 20}},
        std::tuple{CalendarDate{2027, 3, 25}, CalendarDate{2027, 3, 26}, CalendarDate{2027, 3, 29}},
        std::tuple{CalendarDate{2038, 4, 22}, CalendarDate{2038, 4, 23},
                   CalendarDate{2038, 4, 26}}}) {
    SCOPED_TRACE(rates::IsoDate(friday));
    EXPECT_TRUE(rates::IsPublishingDay(thursday));
    EXPECT_FALSE(rates::IsPublishingDay(friday));
    EXPECT_FALSE(rates::IsPublishingDay(monday));
    EXPECT_TRUE(rates::IsPublishingDay(rates::DateOfDayNumber(rates::DayNumber(monday) + 1)));
  }
  EXPECT_FALSE(rates::NewerRatesMayBeOut(CalendarDate{2026, 12, 31}, At({2027, 1, 2}, 12)));
  EXPECT_TRUE(rates::NewerRatesMayBeOut(CalendarDate{2026, 12, 31}, At({2027, 1, 4}, 16)));
}

TEST(PublishDayTest, DayNumbersGoBackToTheirDates) {
  for (const CalendarDate date :
       {CalendarDate{1970, 1, 1}, CalendarDate{2000, 2, 29}, CalendarDate{2026, 12, 31},
        CalendarDate{1969, 12, 31}, CalendarDate{2400, 3, 1}}) {
    EXPECT_EQ(rates::DateOfDayNumber(rates::DayNumber(date)), date) << rates::IsoDate(date);
  }
}

class AutoUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vantiro-auto-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  /// What the helper does on success: stores the bank's rates of `date` in the folder, with
  /// these rates of the US Dollar and the Yen per euro.
  void Store(const std::string& date, const std::string& usd = "1.25",
             const std::string& yen = "150") {
    const rates::EuroRates file{date, {{"USD", usd}, {"JPY", yen}}};
    ASSERT_TRUE(std::holds_alternative<std::string>(
        rates::StoreEuroRates(dir_, file, *rates::ReadIsoDate(date))));
  }
  /// Makes the next update store the rates of `date`.
  void UpdateWillStore(Converter& window, const std::string& date, const std::string& usd = "1.25",
                       const std::string& yen = "150") {
    window.updater().SetOutcome({u"rates of " + Utf8ToUtf16(date), std::nullopt},
                                [this, date, usd, yen] { Store(date, usd, yen); });
  }

  fs::path dir_;
};

TEST_F(AutoUpdateTest, OffUntilTurnedOnAndTheChoiceIsKept) {
  {
    Converter window(dir_);
    EXPECT_FALSE(window.logic().AutoUpdateOn());
    EXPECT_FALSE(window.logic().OnAutoUpdateTime());
    EXPECT_TRUE(window.updater().TakeRequests().empty());
    EXPECT_FALSE(fs::exists(dir_ / kAutoUpdateFileName));

    // Turned on, it looks at once: with no update yet, newer rates are always out.
    EXPECT_TRUE(window.logic().OnCommand(kCommandAutoUpdateRates));
    EXPECT_TRUE(window.logic().AutoUpdateOn());
    EXPECT_EQ(window.updater().TakeRequests(), std::vector<std::string>{"background"});
    EXPECT_EQ(test::ReadAll(dir_ / kAutoUpdateFileName), (test::Bytes{'o', 'n', '\n'}));
    window.updater().FinishBackground();
  }
  {
    Converter window(dir_);
    EXPECT_TRUE(window.logic().AutoUpdateOn());
    window.logic().OnCommand(kCommandAutoUpdateRates);
    EXPECT_FALSE(window.logic().AutoUpdateOn());
    EXPECT_FALSE(window.logic().OnAutoUpdateTime());
    EXPECT_TRUE(window.updater().TakeRequests().empty());
  }
}

TEST_F(AutoUpdateTest, OnlyTheLineOnIsOn) {
  struct Case {
    const char* name;
    std::string text;
    bool on;
  };
  const Case cases[] = {
      {"on", "on\n", true},
      {"off", "off\n", false},
      {"no line end", "on", false},
      {"more after the line", "on\nx", false},
      {"a longer word", "onx\n", false},
      {"a blank after", "on \n", false},
      {"capitals", "ON\n", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteAll(dir_ / kAutoUpdateFileName, test::Bytes(c.text.begin(), c.text.end()));
    EXPECT_EQ(ReadAutoUpdateChoice(dir_), c.on);
    EXPECT_EQ(Converter(dir_).logic().AutoUpdateOn(), c.on);
  }
}

TEST_F(AutoUpdateTest, AsksOnlyWhenNewerRatesMayBeOutAndNeverTwiceAtOnce) {
  Store("2026-12-31");
  test::WriteAll(dir_ / kAutoUpdateFileName, test::Bytes{'o', 'n', '\n'});
  Converter window(dir_);
  // New Year's Day and the weekend after: the record has the latest rates.
  window.SetTime({At({2027, 1, 2}, 12), {2027, 1, 2}});
  EXPECT_FALSE(window.logic().OnAutoUpdateTime());
  EXPECT_TRUE(window.updater().TakeRequests().empty());

  window.SetTime({At({2027, 1, 4}, 16), {2027, 1, 4}});
  EXPECT_TRUE(window.logic().OnAutoUpdateTime());
  EXPECT_FALSE(window.logic().OnAutoUpdateTime());
  EXPECT_EQ(window.updater().TakeRequests(), std::vector<std::string>{"background"});
  // The Help menu's update takes over the running one instead of starting a second.
  UpdateWillStore(window, "2027-01-04");
  window.logic().OnCommand(kCommandUpdateRates);
  EXPECT_EQ(window.updater().TakeRequests(), std::vector<std::string>{"progress"});
  EXPECT_FALSE(window.updater().FinishBackground());
  window.Category(kCurrencyConverter);
  EXPECT_EQ(window.screen().RatesInUseShown(), u"ECB reference rates of 4 Jan 2027");
}

TEST_F(AutoUpdateTest, TakesUpTheNewRatesAtOnceAndKeepsARateTypedByHand) {
  Store("2026-12-30");
  test::WriteAll(dir_ / kAutoUpdateFileName, test::Bytes{'o', 'n', '\n'});
  Converter window(dir_);
  window.Category(kRateEditor);
  window.From(0);  // the Euro
  window.Edit(u"0.9");
  window.Category(kCurrencyConverter);
  window.screen().TakeDialogs();

  // Other rates than the day before's: the Yen's left by the update before goes on.
  UpdateWillStore(window, "2026-12-31", "1.6", "160");
  ASSERT_TRUE(window.logic().OnAutoUpdateTime());
  window.updater().FinishBackground();
  EXPECT_EQ(window.state().rates[kEuro], 0.9);
  EXPECT_EQ(window.state().rates[kYen], 100.0);
  EXPECT_EQ(window.screen().RatesInUseShown(),
            u"ECB reference rates of 31 Dec 2026, some edited by hand");
  // No box: the background update says nothing but the rates in use.
  EXPECT_TRUE(window.screen().TakeDialogs().empty());
}

TEST_F(AutoUpdateTest, AFailureChangesNoRateAndIsSaid) {
  Store("2026-12-30");
  test::WriteAll(dir_ / kAutoUpdateFileName, test::Bytes{'o', 'n', '\n'});
  Converter window(dir_);
  window.Category(kCurrencyConverter);
  const ConverterState before = window.state();
  window.updater().SetOutcome({{}, Failure{"no network"}});
  ASSERT_TRUE(window.logic().OnAutoUpdateTime());
  window.screen().TakeNotices();
  window.updater().FinishBackground();
  // Readers hear of the failure once, as it happens.
  EXPECT_EQ(window.screen().TakeNotices(),
            (std::vector<MemoryScreen::Notice>{
                {u"The automatic rates update failed: no network", NoticeTiming::kPolite}}));
  EXPECT_EQ(window.state().rates, before.rates);
  EXPECT_EQ(window.screen().RatesInUseShown(),
            u"ECB reference rates of 30 Dec 2026; the update of 1 Jan failed: no network");
  window.logic().ShowAbout();
  EXPECT_EQ(window.screen().RatesInUseInAbout(),
            u"ECB reference rates of 30 Dec 2026; the update of 1 Jan failed: no network");

  // A later update that succeeds is the latest word.
  UpdateWillStore(window, "2026-12-31");
  ASSERT_TRUE(window.logic().OnAutoUpdateTime());
  window.screen().TakeNotices();
  window.updater().FinishBackground();
  EXPECT_EQ(window.screen().RatesInUseShown(), u"ECB reference rates of 31 Dec 2026");
  EXPECT_EQ(window.screen().TakeNotices(),
            (std::vector<MemoryScreen::Notice>{
                {u"Rates updated automatically: now ECB reference rates of 31 Dec 2026",
                 NoticeTiming::kPolite}}));
}

TEST_F(AutoUpdateTest, OlderRatesAreNoFailureAndTheMenuSaysSoInASentence) {
  Store("2026-12-30");
  test::WriteAll(dir_ / kAutoUpdateFileName, test::Bytes{'o', 'n', '\n'});
  Converter window(dir_);
  window.Category(kCurrencyConverter);
  window.updater().SetOutcome(
      {{}, rates::OlderRatesFailure(CalendarDate{2026, 12, 20}, CalendarDate{2026, 12, 30})});
  ASSERT_TRUE(window.logic().OnAutoUpdateTime());
  window.screen().TakeNotices();
  window.updater().FinishBackground();
  EXPECT_EQ(window.screen().RatesInUseShown(), u"ECB reference rates of 30 Dec 2026");
  // Nothing changed, and nothing failed: readers are told nothing.
  EXPECT_TRUE(window.screen().TakeNotices().empty());

  window.screen().TakeDialogs();
  window.logic().OnCommand(kCommandUpdateRates);
  EXPECT_EQ(window.screen().TakeDialogs(),
            std::vector<std::u16string>{u"The source's rates of 20 Dec 2026 are older than those "
                                        u"in use, of 30 Dec 2026: nothing changed."});
}

TEST_F(AutoUpdateTest, WaitsWhileTheRateEditorIsShown) {
  test::WriteAll(dir_ / kAutoUpdateFileName, test::Bytes{'o', 'n', '\n'});
  Converter window(dir_);
  window.Category(kRateEditor);
  EXPECT_FALSE(window.logic().OnAutoUpdateTime());
  EXPECT_TRUE(window.updater().TakeRequests().empty());
  // Leaving the editor starts the update that waited.
  window.Category(kTemperature);
  EXPECT_EQ(window.updater().TakeRequests(), std::vector<std::string>{"background"});

  // An update that ends while the editor is shown is taken up once the editor is left.
  window.Category(kRateEditor);
  window.From(0);
  const std::u16string shown = window.Input();
  UpdateWillStore(window, "2026-12-31");
  window.updater().FinishBackground();
  EXPECT_EQ(window.Input(), shown);
  EXPECT_NE(window.state().rates[kYen], 120.0);
  window.Category(kCurrencyConverter);
  EXPECT_EQ(window.state().rates[kYen], 120.0);
  EXPECT_EQ(window.screen().RatesInUseShown(), u"ECB reference rates of 31 Dec 2026");
}

}  // namespace
}  // namespace vantiro
