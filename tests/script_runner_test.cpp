// The replay tool as a user of it meets it: the longest entry it types, and the error lines
// for input that is not a command.
#include "tools/script/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace vantiro {
namespace {

using namespace std::string_literals;

struct Ran {
  int status;
  std::string out;
  std::string err;
};

Ran RunLines(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunScript(in, out, err, std::nullopt);
  return {status, out.str(), err.str()};
}

// The field holds as much as the window's field: typing stops there, and what is shown is
// what a paste of the same text shows.
TEST(ScriptRunnerTest, TypingStopsAtTheLongestEntry) {
  const std::string digits = "0." + std::string(40000, '3');
  std::ostringstream ignored;
  ScriptRunner typed(std::nullopt, ignored);
  ASSERT_EQ(typed.RunLine("category 6").status, ScriptRunner::Status::kContinue);
  ASSERT_EQ(typed.RunLine("type \"" + digits + "\"").status, ScriptRunner::Status::kContinue);
  ScriptRunner pasted(std::nullopt, ignored);
  ASSERT_EQ(pasted.RunLine("category 6").status, ScriptRunner::Status::kContinue);
  ASSERT_EQ(pasted.RunLine("clipboard \"" + digits + "\"").status, ScriptRunner::Status::kContinue);
  ASSERT_EQ(pasted.RunLine("menu 32787").status, ScriptRunner::Status::kContinue);

  const ScreenTexts shown = typed.screen().Texts();
  EXPECT_EQ(shown.input.size(), kInputMaxLength);
  EXPECT_EQ(shown.input, std::u16string(u"0.") + std::u16string(kInputMaxLength - 2, u'3'));
  EXPECT_EQ(shown, pasted.screen().Texts());
  EXPECT_FALSE(shown.result.empty());
}

TEST(ScriptRunnerTest, ErrorLinesShowAShortHarmlessExcerpt) {
  struct Case {
    const char* name;
    std::string line;
    std::string error;
  };
  // The expected line, built with append: GCC 12 warns falsely about operator+ here.
  const auto unknown = [](std::string_view shown) {
    return std::string("unknown command \"").append(shown).append("\"");
  };
  const Case cases[] = {
      {"a long word is cut after 80 characters", std::string(100000, 'w').append(" 1"),
       unknown(std::string(80, 'w').append("..."))},
      {"control characters and the backslash are escaped",
       "\x1b]0;owned\x07\rx\0y\xc2\x9b"
       "2J\\"s,
       unknown(R"(\x1b]0;owned\x07\x0dx\x00y\xc2\x9b2J\x5c)")},
      {"other characters are kept, and counted as characters",
       std::string(79, 'a').append("\xc3\xa9\xc3\xa9"),
       unknown(std::string(79, 'a').append("\xc3\xa9..."))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ran ran = RunLines("show\n" + c.line + "\nshow\n");
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.err, "vantiro-script: line 2: " + c.error + "\n");
    EXPECT_EQ(ran.out.find('\n'), ran.out.size() - 1);  // only the first show ran
  }
}

}  // namespace
}  // namespace vantiro
