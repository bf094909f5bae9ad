#include "tools/script/script_runner.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <istream>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/dialog/menu.h"
#include "calculator/keys.h"
#include "tools/script/utf.h"

namespace vantiro {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kCommands[] = {
    kCommandAbout,     kCommandSoundComputer1, kCommandSoundComputer2, kCommandSoundTypewriter,
    kCommandSoundNone, kCommandCopy,           kCommandPaste,          kCommandRestoreRates};

// Client area of the window, in pixels.
constexpr int kClientWidth = 240;
constexpr int kClientHeight = 270;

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
  const std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  return word;
}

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

std::optional<std::u16string> ParseText(std::string_view arguments) {
  const Json parsed = Json::parse(arguments, nullptr, false);
  if (!parsed.is_string()) return std::nullopt;
  return Utf8ToUtf16(parsed.get<std::string>());
}

// At most this many characters of the user's input are shown in an error line.
constexpr std::size_t kShownInputLength = 80;

// `input` (well-formed UTF-8) as an error line shows it: the bytes of control characters
// (C0, DEL and C1, which include the terminal's escape sequences) and of the backslash
// written as \xNN, cut after kShownInputLength characters with "..." after it.
std::string Shown(std::string_view input) {
  std::string shown;
  const auto escape = [&shown](char c) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
    shown += escaped;
  };
  std::size_t i = 0;
  for (std::size_t characters = 0; i < input.size() && characters < kShownInputLength;
       ++characters) {
    const auto byte = static_cast<unsigned char>(input[i]);
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    const std::string_view character = input.substr(i, length);
    const bool c1 = byte == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
    if (byte < 0x20 || byte == 0x7F || byte == '\\' || c1) {
      for (const char c : character) escape(c);
    } else {
      shown += character;
    }
    i += length;
  }
  if (i < input.size()) shown += "...";
  return shown;
}

ScriptRunner::Outcome Error(std::string what) {
  return {ScriptRunner::Status::kError, std::move(what)};
}

std::string Utf8(std::u16string_view text) { return Utf16ToUtf8(text); }

Json RowsOf(const MemoryScreen& screen, ListControl list) {
  Json rows = Json::array();
  for (const std::u16string& row : screen.rows(list).texts) rows.push_back(Utf8(row));
  return rows;
}

}  // namespace

ScriptRunner::ScriptRunner(std::optional<std::filesystem::path> state_dir, std::ostream& out)
    : out_(out), dialog_(screen_, StateFiles(std::move(state_dir))) {
  dialog_.Initialise();
}

ScriptRunner::Outcome ScriptRunner::RunLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!IsValidUtf8(line)) return Error("invalid UTF-8");
  std::string_view rest = line;
  const std::string_view command = NextWord(rest);
  if (command.empty() || command.front() == '#') return {};
  return Run(command, TrimBlanks(rest));
}

ScriptRunner::Outcome ScriptRunner::Run(std::string_view command, std::string_view arguments) {
  const std::string name(command);
  const auto no_arguments = [&] { return arguments.empty(); };

  if (command == "category" || command == "from" || command == "to") {
    const auto values = ParseIntegers(arguments, 1);
    if (!values) return Error(name + " needs one integer");
    const int n = values->front();
    const ListControl list = command == "category" ? ListControl::kCategory
                             : command == "from"   ? ListControl::kFrom
                                                   : ListControl::kTo;
    if (n < 0 || n >= screen_.RowCount(list)) {
      return Error(name + " " + std::to_string(n) + ": no such row (0 to " +
                   std::to_string(screen_.RowCount(list) - 1) + ")");
    }
    const Control control = list == ListControl::kCategory ? Control::kCategory
                            : list == ListControl::kFrom   ? Control::kFromList
                                                           : Control::kToList;
    screen_.SetFocus(control);
    screen_.Select(list, n);
    if (list == ListControl::kCategory) {
      dialog_.OnCategoryChanged();
    } else {
      dialog_.OnListChanged(list);
    }
    return {};
  }
  if (command == "type" || command == "edit" || command == "clipboard") {
    const auto text = ParseText(arguments);
    if (!text) return Error(name + " needs one JSON string literal");
    if (command == "clipboard") {
      screen_.SetClipboardText(*text);
    } else {
      TypeInto(*text, command == "edit");
    }
    return {};
  }
  if (command == "focus") {
    const auto values = ParseIntegers(arguments, 1);
    if (!values) return Error("focus needs one control number");
    const int c = values->front();
    if (c < static_cast<int>(Control::kFromList) || c > static_cast<int>(Control::kToCaption)) {
      return Error("focus " + std::to_string(c) + ": no such control (1003 to 1009)");
    }
    screen_.SetFocus(static_cast<Control>(c));
    dialog_.OnFocusReceived(static_cast<Control>(c));
    return {};
  }
  if (command == "key") {
    const auto values = ParseIntegers(arguments, 1);
    if (!values) return Error("key needs one key number");
    const Key* key = FindKey(values->front());
    if (key == nullptr) {
      return Error("key " + std::to_string(values->front()) +
                   ": no such key (1000 to 1002, 1010 to 1033)");
    }
    dialog_.OnStylusDown((key->rect.left + key->rect.right) / 2,
                         (key->rect.top + key->rect.bottom) / 2);
    dialog_.OnStylusUp();
    return {};
  }
  if (command == "down") {
    const auto values = ParseIntegers(arguments, 2);
    if (!values) return Error("down needs two integers X Y");
    const int x = (*values)[0];
    const int y = (*values)[1];
    if (x < 0 || x >= kClientWidth || y < 0 || y >= kClientHeight) {
      return Error("down " + std::to_string(x) + " " + std::to_string(y) +
                   ": outside the window (0 to 239, 0 to 269)");
    }
    dialog_.OnStylusDown(x, y);
    return {};
  }
  if (command == "menu") {
    const auto values = ParseIntegers(arguments, 1);
    if (!values) return Error("menu needs one command number");
    const int m = values->front();
    if (std::find(std::begin(kCommands), std::end(kCommands), m) == std::end(kCommands)) {
      return Error("menu " + std::to_string(m) + ": no such menu command");
    }
    dialog_.OnCommand(m);
    return {};
  }
  if (command == "up" || command == "show" || command == "rows" || command == "titles" ||
      command == "close" || command == "cancel") {
    if (!no_arguments()) return Error(name + " takes no arguments");
    if (command == "up") dialog_.OnStylusUp();
    if (command == "show") Show();
    if (command == "rows") Rows();
    if (command == "titles") Titles();
    if (command == "close" || command == "cancel") {
      dialog_.End(command == "close" ? kResultOk : kResultCancel);
      return {Status::kEnded, {}};
    }
    return {};
  }
  return Error("unknown command \"" + Shown(command) + "\"");
}

void ScriptRunner::TypeInto(const std::u16string& text, bool replace) {
  screen_.SetFocus(Control::kInput);
  dialog_.OnFocusReceived(Control::kInput);
  if (screen_.Focus() != Control::kInput || screen_.InputReadOnly()) return;
  if (replace) {
    screen_.SelectAllText(Control::kInput);
    screen_.SetInputText(text);
    dialog_.OnInputChanged();
    return;
  }
  for (const char16_t unit : text) {
    if (screen_.TypeAtEnd(unit)) dialog_.OnInputChanged();
  }
}

void ScriptRunner::Show() {
  const ScreenTexts texts = screen_.Texts();
  const std::vector<int> pressed = screen_.VisibleKeyImages();
  Json sounds = Json::array();
  for (const std::string& sound : screen_.TakeSounds()) sounds.push_back(sound);
  Json dialogs = Json::array();
  for (const std::u16string& dialog : screen_.TakeDialogs()) dialogs.push_back(Utf8(dialog));
  Json shown;
  shown["category"] = screen_.Selection(ListControl::kCategory);
  shown["from"] = screen_.Selection(ListControl::kFrom);
  shown["to"] = screen_.Selection(ListControl::kTo);
  shown["fromCount"] = screen_.RowCount(ListControl::kFrom);
  shown["toCount"] = screen_.RowCount(ListControl::kTo);
  shown["input"] = Utf8(texts.input);
  shown["result"] = Utf8(texts.result);
  shown["fromCaption"] = Utf8(texts.from_caption);
  shown["toCaption"] = Utf8(texts.to_caption);
  shown["inputReadOnly"] = screen_.InputReadOnly();
  shown["keypad"] = dialog_.engine().KeypadEnabled;
  shown["focus"] = static_cast<int>(screen_.Focus());
  shown["pressed"] = pressed.empty() ? 0 : pressed.front();
  shown["clipboard"] = Utf8(screen_.ClipboardText());
  shown["sounds"] = std::move(sounds);
  shown["dialogs"] = std::move(dialogs);
  out_ << shown.dump() << '\n';
}

void ScriptRunner::Rows() {
  Json rows;
  rows["from"] = RowsOf(screen_, ListControl::kFrom);
  rows["to"] = RowsOf(screen_, ListControl::kTo);
  out_ << rows.dump() << '\n';
}

void ScriptRunner::Titles() {
  Json titles;
  titles["titles"] = RowsOf(screen_, ListControl::kCategory);
  out_ << titles.dump() << '\n';
}

int RunScript(std::istream& in, std::ostream& out, std::ostream& err,
              std::optional<std::filesystem::path> state_dir) {
  ScriptRunner runner(std::move(state_dir), out);
  std::string line;
  for (long number = 1; std::getline(in, line); ++number) {
    const ScriptRunner::Outcome outcome = runner.RunLine(line);
    if (outcome.status == ScriptRunner::Status::kEnded) break;
    if (outcome.status == ScriptRunner::Status::kError) {
      out.flush();
      err << "vantiro-script: line " << number << ": " << outcome.error << '\n';
      return 2;
    }
  }
  out.flush();
  return 0;
}

}  // namespace vantiro
