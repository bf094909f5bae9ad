// The replay tool as a user of it meets it: the longest entry it types.
#include "tools/script/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace vantiro {
namespace {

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

}  // namespace
}  // namespace vantiro
