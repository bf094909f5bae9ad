/*
 * Replays a script of user actions, one a line, on the converter and prints its screen as lines of
 * JSON. RunScript reads the lines and hands each to RunLine, which looks the first word up in
 * kScriptCommands and passes the rest to Run. Run parses the arguments as the table entry says,
 * checks their range and calls the converter. Every line answers with an Outcome, from which
 * RunScript decides whether to go on and which exit status to return. One converter serves the
 * whole run, so a line acts on the state the earlier lines left.
 */
#include "tools/script/script_runner.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <istream>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/utf.h"
#include "logic/menu.h"

namespace vantiro {
namespace {

using Json = nlohmann::ordered_json;

// Only spaces and tabs count as blanks. Once a first non-blank is found a last one exists too, so
// the second search needs no check.
std::string_view TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// Splits off the first blank-separated word.
std::string_view NextWord(std::string_view& rest) {
  rest = TrimBlanks(rest);
  const auto end = rest.find_first_of(" \t");
  // Without a blank, end is npos and substr takes all that is left; rest then becomes empty, which
  // ends the callers' loops.
  const std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  return word;
}

// The whole word must be a number that fits an int: "12a" stops before its end, "+5" fails because
// from_chars takes no plus sign, and a value too large sets ec. A minus sign is accepted, so the
// range checks in Run must also look below zero.
std::optional<int> ParseInteger(std::string_view word) {
  int value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Reads exactly `count` integers from the arguments.
std::optional<std::vector<int>> ParseIntegers(std::string_view arguments, std::size_t count) {
  std::vector<int> values;
  while (!TrimBlanks(arguments).empty()) {
    const auto value = ParseInteger(NextWord(arguments));
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  if (values.size() != count) return std::nullopt;
  return values;
}

// The third argument turns exceptions off: malformed text, or a literal with something after it,
// gives a discarded value that is not a string. Valid JSON of another type, such as 12 without
// quotes, is refused by the same test.
std::optional<std::u16string> ParseText(std::string_view arguments) {
  const Json parsed = Json::parse(arguments, nullptr, false);
  if (!parsed.is_string()) return std::nullopt;
  return Utf8ToUtf16(parsed.get<std::string>());
}

// At most this many characters of the user's input are shown in an error line.
constexpr std::size_t kShownInputLength = 80;

// Whether the UTF-8 `character` is one of the controls of bidirectional text (U+061C,
// U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), which would show the line's text in
// another order than it has.
bool IsBidiControl(std::string_view character) {
  const auto at = [&character](std::size_t i) { return static_cast<unsigned char>(character[i]); };
  // D8 9C is U+061C. The others take three bytes, with E2 80 8E for U+200E, E2 80 AA for U+202A
  // and E2 81 A6 for U+2066.
  if (character.size() == 2) return at(0) == 0xD8 && at(1) == 0x9C;
  if (character.size() != 3 || at(0) != 0xE2) return false;
  return (at(1) == 0x80 && (at(2) == 0x8E || at(2) == 0x8F || (at(2) >= 0xAA && at(2) <= 0xAE))) ||
         (at(1) == 0x81 && at(2) >= 0xA6 && at(2) <= 0xA9);
}

// `input` (well-formed UTF-8) as an error line shows it: the bytes of control characters
// (C0, DEL and C1, which include the terminal's escape sequences, and the controls of
// bidirectional text) and of the backslash written as \xNN, cut after kShownInputLength
// characters with "..." after it.
std::string Shown(std::string_view input) {
  std::string shown;
  const auto escape = [&shown](char c) {
    // Room for the backslash, the x, two digits and the closing null. The cast keeps a byte from
    // 0x80 up at two digits where char is signed.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
    shown += escaped;
  };
  std::size_t i = 0;
  for (std::size_t characters = 0; i < input.size() && characters < kShownInputLength;
       ++characters) {
    const auto byte = static_cast<unsigned char>(input[i]);
    // The lead byte alone gives the length. This relies on well-formed input, which RunLine checks
    // first; it also guarantees that character[1] exists after a 0xC2.
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    const std::string_view character = input.substr(i, length);
    // U+0080 to U+009F are encoded as C2 80 to C2 9F; from C2 A0 on the characters are printable.
    const bool c1 = byte == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
    if (byte < 0x20 || byte == 0x7F || byte == '\\' || c1 || IsBidiControl(character)) {
      for (const char c : character) escape(c);
    } else {
      shown += character;
    }
    i += length;
  }
  // The limit counts characters of the input, not of the output: 80 control bytes become 320
  // characters. An input of exactly 80 characters gets no dots.
  if (i < input.size()) shown += "...";
  return shown;
}

ScriptRunner::Outcome Error(std::string what) {
  return {ScriptRunner::Status::kError, std::move(what)};
}

Json RowsOf(const MemoryScreen& screen, ListControl list) {
  // Starts as an array so that a list without rows prints as [] and not as null.
  Json rows = Json::array();
  for (const std::u16string& row : screen.rows(list).texts) rows.push_back(Utf16ToUtf8(row));
  return rows;
}

}  // namespace

// The table drives the lookup in RunLine, the help and the error texts. The words in the arguments
// column also set how many integers Run demands. The numbers column is text only, so a changed
// limit in Run must be changed here too. A new entry needs a larger array size and a branch in
// Run, without which the command would succeed and do nothing.
const std::array<ScriptCommand, 16> kScriptCommands = {{
    {"category", ScriptCommand::Takes::kIntegers, "N", "one integer", "0 to 52"},
    {"from", ScriptCommand::Takes::kIntegers, "R", "one integer", "a row of the left list"},
    {"to", ScriptCommand::Takes::kIntegers, "R", "one integer", "a row of the right list"},
    {"type", ScriptCommand::Takes::kText, "TEXT", "one JSON string literal", ""},
    {"edit", ScriptCommand::Takes::kText, "TEXT", "one JSON string literal", ""},
    {"key", ScriptCommand::Takes::kIntegers, "K", "one key number", "1000 to 1002, 1010 to 1033"},
    {"down", ScriptCommand::Takes::kIntegers, "X Y", "two integers X Y", "0 to 239, 0 to 269"},
    {"up", ScriptCommand::Takes::kNothing, "", "", ""},
    {"focus", ScriptCommand::Takes::kIntegers, "C", "one control number", "1003 to 1009"},
    {"menu", ScriptCommand::Takes::kIntegers, "M", "one command number",
     "32774, 32780 to 32784, 32787, 32805"},
    {"clipboard", ScriptCommand::Takes::kText, "TEXT", "one JSON string literal", ""},
    {"show", ScriptCommand::Takes::kNothing, "", "", ""},
    {"rows", ScriptCommand::Takes::kNothing, "", "", ""},
    {"titles", ScriptCommand::Takes::kNothing, "", "", ""},
    {"close", ScriptCommand::Takes::kNothing, "", "", ""},
    {"cancel", ScriptCommand::Takes::kNothing, "", "", ""},
}};

void WriteScriptHelp(std::ostream& out) {
  constexpr std::size_t kColumn = 18;
  out << kUsage << "\n"
      << "Replays user actions from standard input, one command a line, and prints what the\n"
      << "screen shows. Commands and the numbers they take:\n";
  for (const ScriptCommand& command : kScriptCommands) {
    std::string line = "  ";
    line += command.name;
    if (!command.arguments.empty()) {
      line += ' ';
      line += command.arguments;
    }
    if (!command.needs.empty()) {
      // Pads to column 18, or adds a single blank where the command is too long for that. "
      // category N" has 12 characters and gets six blanks.
      line.resize(std::max(line.size() + 1, kColumn), ' ');
      line += command.needs;
      if (!command.numbers.empty()) {
        line += ": ";
        line += command.numbers;
      }
    }
    out << line << '\n';
  }
}

ScriptRunner::ScriptRunner(std::optional<std::filesystem::path> state_dir, std::ostream& out)
    : out_(out), converter_(std::move(state_dir), &log_) {}

ScriptRunner::Outcome ScriptRunner::RunLine(std::string_view line) {
  // getline removes only the line feed, so a script with CRLF line ends would otherwise carry a
  // carriage return into its last argument.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Must come before anything that can reach Shown, which steps through the text by its lead
  // bytes.
  if (!IsValidUtf8(line)) return Error("invalid UTF-8");
  std::string_view rest = line;
  const std::string_view command = NextWord(rest);
  // A blank line or a comment counts as a success. A # is special only at the start of the first
  // word; later it belongs to the arguments.
  if (command.empty() || command.front() == '#') return {};
  for (const ScriptCommand& known : kScriptCommands) {
    if (known.name == command) return Run(known, TrimBlanks(rest));
  }
  return Error("unknown command \"" + Shown(command) + "\"");
}

// Works in two steps: the arguments are parsed by kind, then the name picks the action. A
// malformed argument therefore returns before the converter is touched.
ScriptRunner::Outcome ScriptRunner::Run(const ScriptCommand& command, std::string_view arguments) {
  const std::string name(command.name);
  const std::string needs = name + " needs " + std::string(command.needs);
  std::vector<int> values;
  std::u16string text;
  switch (command.takes) {
    case ScriptCommand::Takes::kNothing:
      if (!arguments.empty()) return Error(name + " takes no arguments");
      break;
    case ScriptCommand::Takes::kText: {
      std::optional<std::u16string> parsed = ParseText(arguments);
      if (!parsed) return Error(needs);
      text = std::move(*parsed);
      break;
    }
    case ScriptCommand::Takes::kIntegers: {
      // As many integers as the command's arguments have words.
      std::string_view words = command.arguments;
      // "N" gives 1 and "X Y" gives 2. ParseIntegers insists on this count, which is what makes
      // values.front() and values[1] valid below.
      std::size_t count = 0;
      while (!NextWord(words).empty()) ++count;
      std::optional<std::vector<int>> parsed = ParseIntegers(arguments, count);
      if (!parsed) return Error(needs);
      values = std::move(*parsed);
      break;
    }
  }
  const std::string_view is = command.name;
  const std::string range = " (" + std::string(command.numbers) + ")";

  if (is == "category" || is == "from" || is == "to") {
    const int n = values.front();
    const ListControl list = is == "category" ? ListControl::kCategory
                             : is == "from"   ? ListControl::kFrom
                                              : ListControl::kTo;
    // The limit comes from the list as it stands now, as the rows on the left and right depend on
    // the category picked before.
    if (n < 0 || n >= converter_.screen().RowCount(list)) {
      return Error(name + " " + std::to_string(n) + ": no such row (0 to " +
                   std::to_string(converter_.screen().RowCount(list) - 1) + ")");
    }
    converter_.PickRow(list, n);
  } else if (is == "clipboard") {
    converter_.clipboard().SetText(text);
  } else if (is == "edit") {
    converter_.Edit(text);
  } else if (is == "type") {
    converter_.Type(text);
  } else if (is == "focus") {
    const int c = values.front();
    // The number is cast to Control only after this check.
    if (c < static_cast<int>(Control::kFromList) || c > static_cast<int>(Control::kToCaption)) {
      return Error("focus " + std::to_string(c) + ": no such control" + range);
    }
    converter_.Focus(static_cast<Control>(c));
  } else if (is == "key") {
    if (!converter_.TapKey(values.front())) {
      return Error("key " + std::to_string(values.front()) + ": no such key" + range);
    }
  } else if (is == "down") {
    const int x = values[0];
    const int y = values[1];
    if (x < 0 || x >= kClientWidth || y < 0 || y >= kClientHeight) {
      return Error("down " + std::to_string(x) + " " + std::to_string(y) + ": outside the window" +
                   range);
    }
    // Sends the press alone. The release is the separate command `up`, so a script can put a
    // `show` between them.
    converter_.logic().OnStylusDown(x, y);
  } else if (is == "menu") {
    const int m = values.front();
    // A number that is not a menu command does nothing, and says so. The rates updates, by
    // hand or automatic, are not commands of the replay tool: they reach the network, which a
    // replay never does.
    if (m == kCommandUpdateRates || m == kCommandAutoUpdateRates ||
        !converter_.logic().OnCommand(m)) {
      return Error("menu " + std::to_string(m) + ": no such menu command");
    }
  } else if (is == "up") {
    converter_.logic().OnKeyUp();
  } else if (is == "show") {
    Show();
  } else if (is == "rows") {
    Rows();
  } else if (is == "titles") {
    Titles();
  } else if (is == "close" || is == "cancel") {
    // Both commands end the run and differ only in the result passed to End. Its answer decides
    // between kEnded and kNotSaved, and the latter becomes exit status 1.
    const bool saved = converter_.logic().End(is == "close" ? kResultOk : kResultCancel);
    return {saved ? Status::kEnded : Status::kNotSaved, {}};
  }
  return {};
}

void ScriptRunner::Show() {
  const ScreenTexts texts = converter_.screen().Texts();
  const std::vector<int> pressed = converter_.screen().VisibleKeyImages();
  Json dialogs = Json::array();
  for (const std::u16string& dialog : converter_.screen().TakeDialogs())
    dialogs.push_back(Utf16ToUtf8(dialog));
  // The ordered JSON type keeps the keys in the order they are set here, so moving a line changes
  // the output.
  Json shown;
  shown["category"] = converter_.screen().Selection(ListControl::kCategory);
  shown["from"] = converter_.screen().Selection(ListControl::kFrom);
  shown["to"] = converter_.screen().Selection(ListControl::kTo);
  shown["fromCount"] = converter_.screen().RowCount(ListControl::kFrom);
  shown["toCount"] = converter_.screen().RowCount(ListControl::kTo);
  shown["input"] = Utf16ToUtf8(texts.input);
  shown["result"] = Utf16ToUtf8(texts.result);
  shown["fromCaption"] = Utf16ToUtf8(texts.from_caption);
  shown["toCaption"] = Utf16ToUtf8(texts.to_caption);
  shown["inputReadOnly"] = converter_.screen().InputReadOnly();
  shown["keypad"] = converter_.logic().engine().KeypadEnabled();
  shown["focus"] = static_cast<int>(converter_.screen().Focus());
  // Prints a single key, the first visible image, and 0 when none is shown.
  shown["pressed"] = pressed.empty() ? 0 : pressed.front();
  shown["clipboard"] = Utf16ToUtf8(converter_.clipboard().Text());
  // The sounds are written name by name from their runs, as the array of their names would
  // be dumped: a long run without a `show` holds one run per change of sound, not a name for
  // every click.
  std::string line = shown.dump();
  // Replaces the closing brace by a comma, so {"a":1} becomes {"a":1, and the object stays open
  // for the sounds and dialogs. The brace written after the dialogs closes it.
  line.back() = ',';
  out_ << line << "\"sounds\":[";
  // Declared outside both loops so that the comma is also right between runs: a run of two A and
  // one of B print as "A","A","B".
  bool first = true;
  for (const FakeClickPlayer::Run& run : converter_.clicks().TakeRuns()) {
    const std::string name = Json(std::string(ClickName(run.click))).dump();
    for (std::size_t i = 0; i < run.count; ++i) {
      out_ << (first ? "" : ",") << name;
      first = false;
    }
  }
  out_ << "],\"dialogs\":" << dialogs.dump() << "}\n";
}

void ScriptRunner::Rows() {
  Json rows;
  rows["from"] = RowsOf(converter_.screen(), ListControl::kFrom);
  rows["to"] = RowsOf(converter_.screen(), ListControl::kTo);
  out_ << rows.dump() << '\n';
}

void ScriptRunner::Titles() {
  Json titles;
  titles["titles"] = RowsOf(converter_.screen(), ListControl::kCategory);
  out_ << titles.dump() << '\n';
}

// Returns 0 when the script ran through, 1 when reading, writing or saving failed, and 2 at the
// first line in error. A script that stops without `close` or `cancel` still returns 0, but End is
// not called for it.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err,
              std::optional<std::filesystem::path> state_dir) {
  ScriptRunner runner(std::move(state_dir), out);
  std::string line;
  int status = 0;
  // Blank and comment lines are counted too, so the number in an error matches the line in the
  // script.
  for (long number = 1; std::getline(in, line); ++number) {
    const ScriptRunner::Outcome outcome = runner.RunLine(line);
    if (outcome.status == ScriptRunner::Status::kEnded) break;
    if (outcome.status == ScriptRunner::Status::kNotSaved) {
      status = 1;  // the line that says why is on stderr already
      break;
    }
    if (outcome.status == ScriptRunner::Status::kError) {
      // Puts the results of the earlier lines out before the error, which keeps the order right
      // when both streams go to one place.
      out.flush();
      err << "vantiro-script: line " << number << ": " << outcome.error << '\n';
      return 2;
    }
  }
  // A read error (the input is a folder, say) is no end of the script.
  if (in.bad()) {
    // The check uses bad() because getline sets failbit at an ordinary end of input as well.
    err << "vantiro-script: the input could not be read\n";
    status = 1;
  }
  // Buffered output may fail only when it is flushed, on a full disk for example. This also runs
  // after a failed save, so both problems are reported.
  if (!out.flush()) {
    err << "vantiro-script: the output could not be written\n";
    status = 1;
  }
  return status;
}

}  // namespace vantiro
