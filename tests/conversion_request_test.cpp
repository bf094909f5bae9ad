// Conversions asked for from outside the window: the request's text read back as untrusted,
// and the window showing a request as the user's own picks and edit would.
#include "logic/conversion_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "converter_fixture.h"
#include "core/utf.h"
#include "logic/converter_logic.h"
#include "tests/temp_folder.h"

namespace vantiro {
namespace {

using testing::Converter;

// Takes a conversion request from text to the window and on to the next start. The text cases are
// read, and an accepted text is written again and compared. The show cases drive two converters,
// one through ShowConversion and one through single picks and an edit, and compare what both show
// and remember. Refused requests must leave a converter as it was, and the last test closes one
// converter and opens another on the same folder to find the shown conversion there.
struct TextCase {
  const char* name;
  std::string text;
  std::optional<ConversionRequest> read;
};

class RequestTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RequestTextTest, OnlyAValidRequestIsRead) {
  const TextCase& c = GetParam();
  EXPECT_EQ(ReadConversionRequest(c.text), c.read);
  // An accepted text must be written back unchanged, which leaves one spelling for a request:
  // 07,0,1,5 would come back starting with 7, and the LeadingZero case expects it to be refused.
  if (c.read) {
    EXPECT_EQ(WriteConversionRequest(*c.read), c.text);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, RequestTextTest, ::testing::Values(
    TextCase{"FeetToMeters", "7,1,4,5", ConversionRequest{7, 1, 4, "5"}},
    TextCase{"Exponent", "41,0,1,1e3", ConversionRequest{41, 0, 1, "1e3"}},
    TextCase{"NegativeTemperature", "5,1,0,-40", ConversionRequest{5, 1, 0, "-40"}},
    TextCase{"CurrencyRows", "25,2,0,100", ConversionRequest{25, 2, 0, "100"}},
    TextCase{"LongestValue", "7,0,1," + std::string(64, '9'),
             ConversionRequest{7, 0, 1, std::string(64, '9')}},
    TextCase{"ValueTooLong", "7,0,1," + std::string(65, '9'), std::nullopt},
    TextCase{"Empty", "", std::nullopt},
    TextCase{"NoValue", "7,0,1,", std::nullopt},
    TextCase{"TooFewNumbers", "7,0", std::nullopt},
    TextCase{"LeadingZero", "07,0,1,5", std::nullopt},
    TextCase{"Sign", "+7,0,1,5", std::nullopt},
    TextCase{"Blank", " 7,0,1,5", std::nullopt},
    TextCase{"CommaInTheValue", "7,0,1,5,6", std::nullopt},
    TextCase{"WordInTheValue", "7,0,1,5;rm", std::nullopt},
    TextCase{"ControlByteInTheValue", "7,0,1,5\x1b", std::nullopt},
    TextCase{"HugeNumber", "99999999999,0,1,5", std::nullopt},
    TextCase{"NoSuchEntry", "53,0,1,5", std::nullopt},
    TextCase{"FirstHeading", "0,0,0,5", std::nullopt},
    TextCase{"SecondHeading", "27,0,0,5", std::nullopt},
    TextCase{"Chart", "11,0,0,5", std::nullopt},
    TextCase{"RateEditor", "26,0,0,5", std::nullopt},
    TextCase{"RowPastTheList", "5,5,0,5", std::nullopt},
    TextCase{"ToRowPastTheList", "5,0,5,5", std::nullopt}),
    [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

struct ShowCase {
  // Becomes the last part of the test's name, so it must be unique in the list and hold no blanks
  // or punctuation.
  const char* name;
  ConversionRequest request;
};

// The plain tests below share this suite's name without a clash, because the instantiated cases
// run as Requests/ShowConversionTest.
class ShowConversionTest : public ::testing::TestWithParam<ShowCase> {};

TEST_P(ShowConversionTest, ShowsWhatTheUsersPicksWould) {
  const ConversionRequest& request = GetParam().request;
  Converter asked;
  // Stops here on a refusal, since comparing a window that shows no request would only add
  // misleading failures.
  ASSERT_TRUE(asked.logic().ShowConversion(request));
  Converter picked;
  // The category goes first because the row numbers count within the lists of the current
  // category.
  picked.Category(request.category);
  picked.From(request.from_row);
  picked.To(request.to_row);
  picked.Edit(Utf8ToUtf16(request.value_text));
  EXPECT_EQ(asked.CurrentCategory(), request.category);
  EXPECT_EQ(asked.screen().Texts(), picked.screen().Texts());
  // The rows are compared with the picked window and not with the request, because a pick can be
  // moved on: row 3 of category 25 does not stay chosen.
  EXPECT_EQ(asked.FromRow(), picked.FromRow());
  EXPECT_EQ(asked.ToRow(), picked.ToRow());
  EXPECT_EQ(asked.screen().Focus(), Control::kInput);
  EXPECT_EQ(asked.state().session, picked.state().session);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Requests, ShowConversionTest, ::testing::Values(
    ShowCase{"FeetToMeters", {7, 1, 4, "5"}},
    ShowCase{"ScientificLengthWithAnExponent", {41, 0, 1, "1e3"}},
    ShowCase{"FahrenheitToCelsius", {5, 1, 0, "98.6"}},
    ShowCase{"Currency", {25, 2, 0, "100"}},
    // Rows a tap would be moved off: a currency's code row, the first "-- more(below) --".
    ShowCase{"CurrencyCodeRow", {25, 3, 1, "100"}},
    ShowCase{"MoreBelowRow", {7, 8, 0, "2"}}),
    [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

TEST(ShowConversionTest, InvalidRequestChangesNothing) {
  // One thing is wrong in each request: a category out of range or with nothing to convert (0, 11,
  // 26), a row before or past its list, or a value that is no number.
  for (const ConversionRequest& request :
       {ConversionRequest{-1, 0, 0, "5"}, ConversionRequest{53, 0, 0, "5"},
        ConversionRequest{0, 0, 0, "5"}, ConversionRequest{11, 0, 0, "5"},
        ConversionRequest{26, 0, 0, "5"}, ConversionRequest{7, -1, 0, "5"},
        ConversionRequest{7, 0, 99, "5"}, ConversionRequest{7, 0, 1, "5 ft"},
        ConversionRequest{7, 0, 1, ""}}) {
    Converter converter;
    // Text typed beforehand gives the window something to lose, so a refusal that cleared the
    // entry would show.
    converter.Type(u"12");
    const ScreenTexts before = converter.screen().Texts();
    const ConverterState state = converter.state();
    EXPECT_FALSE(converter.logic().ShowConversion(request)) << WriteConversionRequest(request);
    EXPECT_EQ(converter.screen().Texts(), before);
    EXPECT_EQ(converter.state(), state);
  }
}

TEST(ShowConversionTest, ShownConversionIsKeptByTheClose) {
  const test::TempFolder folder;
  {
    // The inner block ends the first converter before the second one starts, so the second can
    // know the conversion only from the folder.
    Converter first{folder.path()};
    ASSERT_TRUE(first.logic().ShowConversion({7, 1, 4, "5"}));
    ASSERT_TRUE(first.logic().End(kResultOk));
  }
  Converter second{folder.path()};
  EXPECT_EQ(second.CurrentCategory(), 7);
  EXPECT_EQ(second.FromRow(), 1);
  EXPECT_EQ(second.ToRow(), 4);
  EXPECT_EQ(second.Input(), u"5");
  // Five feet are 5 * 0.3048 = 1.524 meters; the result is worked out again from the category,
  // rows and value that were kept.
  EXPECT_EQ(second.Result(), u"1.524");
}

}  // namespace
}  // namespace vantiro
