// The replay tool as a user of it meets it: the longest entry it types, and the error lines
// for input that is not a command.
#include "tools/script/script_runner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "logic/menu.h"
#include "tests/temp_folder.h"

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
// Neither rates update is a replay command: a replay never reaches the network.
TEST(ScriptRunnerTest, RatesUpdatesAreNoMenuCommands) {
  for (const int command : {kCommandUpdateRates, kCommandAutoUpdateRates}) {
    const Ran ran = RunLines("menu " + std::to_string(command) + "\n");
    EXPECT_NE(ran.status, 0);
    EXPECT_EQ(ran.err, "vantiro-script: line 1: menu " + std::to_string(command) +
                           ": no such menu command\n");
  }
}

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
      {"controls of bidirectional text are escaped", "a\u202eb\u2066c\u200f\u061c",
       unknown(R"(a\xe2\x80\xaeb\xe2\x81\xa6c\xe2\x80\x8f\xd8\x9c)")},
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

// At the entry's limit a character of two code units goes in whole or not at all, typed or
// pasted; a key typed after it still takes the last place.
TEST(ScriptRunnerTest, LongestEntryKeepsSurrogatePairsWhole) {
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string typed;
    std::u16string pasted;
  };
  const std::u16string fill(kInputMaxLength - 1, u'1');
  const std::u16string face = u"\U0001F600";
  const Case cases[] = {
      {"a pair at the last place", fill + face, fill, fill},
      {"a pair that just fits", fill.substr(1) + face, fill.substr(1) + face,
       fill.substr(1) + face},
      {"a pair at the last place, more after it", fill + face + u"22", fill + u"2", fill},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string json = "\"";
    for (const char16_t unit : c.text) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(unit));
      json += unit == u'1' ? std::string("1") : unit == u'2' ? std::string("2") : escaped;
    }
    json += "\"";
    for (const bool typed : {true, false}) {
      SCOPED_TRACE(typed ? "typed" : "pasted");
      std::ostringstream ignored;
      ScriptRunner runner(std::nullopt, ignored);
      ASSERT_EQ(runner.RunLine("category 6").status, ScriptRunner::Status::kContinue);
      ASSERT_EQ(runner.RunLine((typed ? "type " : "clipboard ") + json).status,
                ScriptRunner::Status::kContinue);
      if (!typed) {
        ASSERT_EQ(runner.RunLine("menu 32787").status, ScriptRunner::Status::kContinue);
      }
      const std::u16string input = runner.screen().Texts().input;
      const std::u16string& expected = typed ? c.typed : c.pasted;
      EXPECT_EQ(input.size(), expected.size());
      EXPECT_TRUE(input == expected) << "the kept text differs";
    }
  }
}

// The status says whether the run did what it was asked: its output written, its input
// read, its state saved.
TEST(ScriptRunnerTest, StatusTellsOfOutputInputAndSaveThatFailed) {
  struct Case {
    const char* name;
    std::string command;
    int status;
    std::string err;
  };
  const std::string tool = VANTIRO_SCRIPT;
  const test::TempFolder folder;
  const std::string dir = folder.path().string();
  const Case cases[] = {
      {"output on a full disk", "printf 'show\\n' | " + tool + " >/dev/full", 1,
       "vantiro-script: the output could not be written\n"},
      {"output closed", "printf 'show\\n' | " + tool + " >&-", 1,
       "vantiro-script: standard output is closed\n"},
      {"input a folder", tool + " <" + dir, 1, "vantiro-script: the input could not be read\n"},
      {"state file a folder at the close",
       "mkdir " + dir + "/s " + dir + "/s/VTdat && printf 'close\\n' | " + tool + " --state-dir " +
           dir + "/s >/dev/null",
       1,
       "vantiro-script: " + dir + "/s/VTdat not read (a folder): starting from the defaults\n" +
           "vantiro-script: " + dir + "/s/VTdat not saved (a folder)\n"},
      {"all well", "printf 'show\\n' | " + tool + " >/dev/null", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string err_file = dir + "/err";
    const int status = std::system(("(" + c.command + ") 2>" + err_file).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    std::ifstream in(err_file);
    const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(err, c.err);
  }
}

// --help lists every command the reader knows, each with what it takes, and exits 0; a
// wrong option still gives the usage line and status 2.
TEST(ScriptRunnerTest, HelpListsTheCommandsTheReaderKnows) {
  const std::string tool = VANTIRO_SCRIPT;
  const test::TempFolder folder;
  const std::string out_file = folder.path().string() + "/out";
  const std::string err_file = folder.path().string() + "/err";
  const auto run = [&](const std::string& options) {
    const int status =
        std::system((tool + " " + options + " </dev/null >" + out_file + " 2>" + err_file).c_str());
    EXPECT_TRUE(WIFEXITED(status));
    std::ifstream out(out_file);
    std::ifstream err(err_file);
    return Ran{WEXITSTATUS(status),
               std::string(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>()),
               std::string(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>())};
  };
  const Ran help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("usage: vantiro-script [--state-dir DIR] < script\n"));
  EXPECT_NE(help.out.find("\n  focus C         one control number: 1003 to 1009\n"),
            std::string::npos);
  EXPECT_NE(help.out.find("\n  down X Y        two integers X Y: 0 to 239, 0 to 269\n"),
            std::string::npos);
  for (const ScriptCommand& command : kScriptCommands) {
    SCOPED_TRACE(std::string(command.name));
    EXPECT_NE(help.out.find("\n  " + std::string(command.name)), std::string::npos);
    // The reader knows it, and asks for what the help says it takes.
    const Ran wrong = RunLines(std::string(command.name) + " x y z\n");
    EXPECT_EQ(wrong.status, 2);
    const std::string expected = command.takes == ScriptCommand::Takes::kNothing
                                     ? " takes no arguments\n"
                                     : " needs " + std::string(command.needs) + "\n";
    EXPECT_EQ(wrong.err, "vantiro-script: line 1: " + std::string(command.name) + expected);
  }
  const Ran wrong = run("--state-dir");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, "usage: vantiro-script [--state-dir DIR] < script\n");
}

}  // namespace
}  // namespace vantiro
