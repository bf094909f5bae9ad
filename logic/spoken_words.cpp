#include "logic/spoken_words.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>

#include "calculator/keys.h"
#include "core/entry_text.h"
#include "core/utf.h"
#include "data/menu_labels.h"
#include "data/unit_table.h"

namespace vantiro {

// Appended literals as views, whose lengths are known when the program is built.
using namespace std::string_view_literals;

namespace {

constexpr std::u16string_view kUnavailable = u"Unavailable: a chart has nothing to calculate";
constexpr std::u16string_view kNotePrefix = u"Note on the chart: ";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

/// Appends `text` to `out` without blanks at either end and with each run of blanks inside
/// made one space.
void AppendSimplified(std::u16string_view text, std::u16string& out) {
  // Most texts are simple already: one space between words, none at either end.
  bool simple = text.empty() || (text.front() != u' ' && text.back() != u' ');
  for (std::size_t i = 0; simple && i < text.size(); ++i) {
    simple = text[i] == u' ' ? text[i + 1] != u' ' : !IsBlank(text[i]);
  }
  if (simple) {
    out += text;
    return;
  }
  bool blank = false;
  bool any = false;
  for (const char16_t c : text) {
    if (IsBlank(c)) {
      blank = any;
      continue;
    }
    if (blank) out += u' ';
    blank = false;
    any = true;
    out += c;
  }
}

std::u16string Simplified(std::u16string_view text) {
  std::u16string out;
  AppendSimplified(text, out);
  return out;
}

/// `description`, followed by the rates in use where a currency entry is shown.
std::u16string WithRatesNote(std::u16string_view description, std::u16string_view rates) {
  std::u16string text(description);
  if (!rates.empty()) {
    text += u". "sv;
    text += rates;
  }
  return text;
}

void AppendNumberWords(const std::u16string& shown, std::u16string& out) {
  if (shown.empty()) {
    out += u"empty"sv;
  } else {
    AppendSpokenNumber(shown, out);
  }
}

std::u16string NumberWords(const std::u16string& shown) {
  std::u16string words;
  AppendNumberWords(shown, words);
  return words;
}

/// What the keypad's focused key tells of the display, the input and the answer, written
/// into `display`.
void KeyDisplayInto(const ScreenTexts& texts, const std::u16string& answer,
                    std::u16string& display) {
  if (texts.input.empty() && texts.result.empty()) {
    display.assign(u"Value empty"sv);
    return;
  }
  display.assign(u"Value "sv);
  AppendSpokenNumber(texts.input, display);
  if (!texts.result.empty()) {
    display += u", "sv;
    display += answer;
  }
}

/// The system's reason for a failed save in words a user knows, from its error number: the
/// system's own text is in the language of the user's locale.
std::string PlainReason(int error, const std::string& why) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "you are not allowed to write there";
    case ENOSPC:
      return "the disk is full";
    case EDQUOT:
      return "your disk quota is used up";
    case EROFS:
      return "the disk can only be read";
    case EISDIR:
      return "a folder stands where a settings file belongs";
    case EWOULDBLOCK:
      return "another program kept the folder in use";
    default:
      break;
  }
  return why.empty() ? std::string("the system refused it") : "the system said: " + why;
}

}  // namespace

std::u16string AboutNotice(std::u16string_view rates_in_use) {
  return u"About Vantiro. Vantiro for Pocket PC, version 1.0. Currency: " +
         std::u16string(rates_in_use);
}

std::u16string SaveFailureText(const std::vector<UnsavedFile>& files) {
  std::string folder;
  std::string reasons;
  std::string details;
  for (const UnsavedFile& file : files) {
    if (folder.empty()) folder = file.folder;
    const std::string& why = file.failure.words;
    const std::string reason = PlainReason(file.failure.error, why);
    if (reasons.find(reason) == std::string::npos)
      reasons += (reasons.empty() ? "" : "; ") + reason;
    details += "\n" + file.name + (why.empty() ? "" : ": " + why);
  }
  std::string text = "Your settings could not be saved: Vantiro could not write to ";
  text += folder.empty() ? std::string("its data folder") : "the folder " + folder;
  text += " because " + reasons + ".\n\n";
  text +=
      "Retry tries again, for example once you have made room on the disk or allowed writing "
      "to the folder. Close without saving closes Vantiro without them: the settings saved "
      "last time stay as they were.\n";
  text += details;
  return Utf8ToUtf16(text);
}

void AppendSpokenNumber(std::u16string_view shown, std::u16string& out) {
  // A number the program writes in exponent form is short ("-1.23456789e-100"); a longer
  // text was typed and is read as it is, without a search through all of it at every key.
  // So is a number without letters, as most are: one look at each character.
  constexpr std::size_t kLongestWrittenNumber = 24;
  if (shown.size() > kLongestWrittenNumber ||
      std::none_of(shown.begin(), shown.end(), [](char16_t c) { return c >= u'A'; })) {
    out += shown;
    return;
  }
  // What "%.9g" writes for the results that are no number.
  if (shown == u"inf" || shown == u"-inf") {
    out += shown == u"inf" ? u"infinity" : u"minus infinity";
    return;
  }
  if (shown == u"nan" || shown == u"-nan") {
    out += u"not a number"sv;
    return;
  }
  const std::size_t e = shown.find_first_of(u"eE");
  if (e == std::u16string_view::npos || e == 0) {
    out += shown;
    return;
  }
  std::u16string_view exponent = shown.substr(e + 1);
  bool negative = false;
  if (exponent.starts_with(u'+') || exponent.starts_with(u'-')) {
    negative = exponent.front() == u'-';
    exponent.remove_prefix(1);
  }
  // The exponent's leading zeros are not said ("e-05" is "minus 5").
  while (exponent.size() > 1 && exponent.front() == u'0') exponent.remove_prefix(1);
  if (exponent.empty() || exponent.find_first_not_of(u"0123456789") != std::u16string_view::npos) {
    out += shown;
    return;
  }
  out += shown.substr(0, e);
  out += u" times ten to the "sv;
  if (negative) out += u"minus "sv;
  out += exponent;
}

std::u16string SpokenNumber(std::u16string_view shown) {
  std::u16string words;
  AppendSpokenNumber(shown, words);
  return words;
}

void AppendSpokenAnswer(const ScreenTexts& texts, const WordsContext& context,
                        std::u16string& spoken) {
  if (context.kind == CategoryKind::RateEditor) {
    if (texts.input.empty()) {
      spoken += u"0"sv;
    } else {
      AppendSpokenNumber(texts.input, spoken);
    }
    spoken += u" "sv;
    spoken += context.from_unit;
    spoken += u" per "sv;
    spoken += context.to_unit;
    return;
  }
  if (!texts.result.empty()) {
    spoken += u"Result: "sv;
    AppendSpokenNumber(texts.result, spoken);
    spoken += u" "sv;
    spoken += context.to_unit;
  } else {
    spoken += u"Value "sv;
    AppendNumberWords(texts.input, spoken);
  }
  if (const Key* key = FindKey(context.pending_operator)) {
    spoken += u", "sv;
    spoken += key->spoken;
    spoken += u" pending"sv;
  }
}

std::u16string SpokenAnswer(const ScreenTexts& texts, const WordsContext& context) {
  std::u16string spoken;
  AppendSpokenAnswer(texts, context, spoken);
  return spoken;
}

void DescribeCategoryWords(CategoryIndex category, std::u16string_view rates_in_use,
                           ReaderWords& words) {
  const CatalogueEntry* entry = IsCatalogueIndex(category) ? &Catalogue(category) : nullptr;
  if (entry != nullptr && entry->kind == CategoryKind::Chart) {
    // A chart's two columns; its note runs across the two captions, and the columns tell it.
    const std::u16string note = ChartNote(entry->hint);
    words.from_list_name = u"Left column";
    words.to_list_name = u"Right column";
    words.from_list_description = words.to_list_description =
        note.empty() ? std::u16string(entry->title)
                     : std::u16string(entry->title) + u". " + std::u16string(kNotePrefix) + note;
    words.from_caption_description = words.to_caption_description =
        std::u16string(kNotePrefix) + note;
  } else {
    // In the currency entries the lists and the result also tell which rates are in use.
    words.from_list_name = u"From unit";
    words.to_list_name = u"To unit";
    words.from_list_description = WithRatesNote(u"The unit of the value", rates_in_use);
    words.to_list_description = WithRatesNote(u"The unit of the result", rates_in_use);
    words.from_caption_description = u"Name of the from unit";
    words.to_caption_description = u"Name of the to unit";
  }
  words.result_description = WithRatesNote(u"The value in the to unit", rates_in_use);
  words.keypad_description =
      IsInputEditable(category)
          ? std::u16string(u"Calculator keys. The arrow keys choose a key, Space presses it.")
          : std::u16string(kUnavailable);
}

void DescribeAnswerWords(CategoryIndex category, const ScreenTexts& texts,
                         const WordsContext& context, ReaderWords& words) {
  words.answer.clear();
  AppendSpokenAnswer(texts, context, words.answer);
  const std::u16string& answer = words.answer;
  words.result_shown = !texts.result.empty();
  if (IsInputEditable(category)) {
    KeyDisplayInto(texts, answer, words.key_display);
  } else {
    words.key_display.assign(kUnavailable);
  }
}

ReaderWords DescribeWindow(CategoryIndex category, const ScreenTexts& texts,
                           const WordsContext& context) {
  ReaderWords words;
  DescribeCategoryWords(category, context.rates_in_use, words);
  DescribeAnswerWords(category, texts, context, words);
  return words;
}

void KeyNoticeInto(int key, const ScreenTexts& texts, const WordsContext& context, double memory,
                   std::u16string_view answer, std::u16string& notice) {
  notice.clear();
  const Key* pressed = FindKey(key);
  if (pressed != nullptr) {
    switch (pressed->action) {
      case KeyAction::kMemoryClear:
        notice += u"Memory cleared. "sv;
        break;
      case KeyAction::kMemoryRecall:
        notice += u"Memory recalled, "sv;
        AppendSpokenNumber(FormatResult(memory), notice);
        notice += u". "sv;
        break;
      case KeyAction::kMemoryAdd:
        notice += u"Added to memory, memory now "sv;
        AppendSpokenNumber(FormatResult(memory), notice);
        notice += u". "sv;
        break;
      case KeyAction::kSwapUnits:
        // The new direction.
        if (context.kind != CategoryKind::RateEditor) {
          notice += context.from_unit;
          notice += u" to "sv;
          notice += context.to_unit;
          notice += u". "sv;
        }
        break;
      default:
        break;
    }
  }
  // The number being calculated comes first, where the answer does not already say it.
  if (context.kind != CategoryKind::RateEditor && !texts.input.empty() && !texts.result.empty()) {
    AppendSpokenNumber(texts.input, notice);
    notice += u". "sv;
  }
  notice += answer;
}

std::u16string KeyNotice(int key, const ScreenTexts& texts, const WordsContext& context,
                         double memory) {
  std::u16string notice;
  KeyNoticeInto(key, texts, context, memory, SpokenAnswer(texts, context), notice);
  return notice;
}

void OpeningNoticeInto(std::u16string_view title, const ScreenTexts& texts,
                       const WordsContext& context, std::u16string& notice) {
  notice.assign(title);
  if (context.kind == CategoryKind::Chart || texts.from_caption.empty()) return;
  notice += u", "sv;
  notice += context.from_unit;
  notice += u" to "sv;
  notice += context.to_unit;
}

std::u16string CategoryNotice(std::u16string_view title, CategoryIndex category,
                              std::u16string_view rates_in_use) {
  std::u16string more;
  if (!rates_in_use.empty()) {
    more = rates_in_use;
  } else if (IsCatalogueIndex(category)) {
    const std::u16string note = ChartNote(Catalogue(category).hint);
    if (!note.empty()) more = std::u16string(kNotePrefix) + note;
  }
  if (title.empty() || more.empty()) return std::u16string(title) + more;
  return std::u16string(title) + (rates_in_use.empty() ? u". " : u", ") + more;
}

std::u16string AutoUpdateNotice(bool on) {
  return on ? u"Automatic rates updates on" : u"Automatic rates updates off";
}

std::u16string MenuOpenedNotice(std::u16string_view label) {
  return std::u16string(data::MenuName(label)) + u" menu";
}

std::u16string KeySoundDescription(bool in_use) { return in_use ? u"in use" : u""; }

std::u16string AutoUpdatedNotice(std::u16string_view rates_in_use) {
  return u"Rates updated automatically: now " + std::u16string(rates_in_use);
}

std::u16string AutoUpdateFailedNotice(std::u16string_view failure) {
  return u"The automatic rates update failed: " + std::u16string(failure);
}

std::u16string ChartNote(const ChartHint& hint) {
  std::u16string note = Simplified(hint.from_caption);
  const std::u16string rest = Simplified(hint.to_caption);
  // A half that ends in a sign or a dash goes on in the other half ("1000+900+" "90+8").
  if (!note.empty() && !rest.empty() && note.back() != u'+' && note.back() != u'-') note += u' ';
  note += rest;
  std::erase(note, u'"');
  constexpr std::u16string_view kShownPrefix = u"Note : ";
  if (note.starts_with(kShownPrefix)) note.erase(0, kShownPrefix.size());
  return note;
}

namespace {

std::vector<std::u16string> BuildSpokenRows(CategoryIndex category, ListControl list) {
  std::vector<std::u16string> spoken;
  const CatalogueEntry& entry = Catalogue(category);
  const bool from = list == ListControl::kFrom;
  const int count = from ? entry.FromRowCount() : entry.ToRowCount();
  const auto row_text = [&entry, from](int row) {
    return from ? entry.FromRowText(row) : entry.ToRowText(row);
  };
  if (entry.kind == CategoryKind::Currency || (entry.kind == CategoryKind::RateEditor && from)) {
    // The currencies by their names; the rate editor's "=1 US Dollar (USD)" is read as shown.
    const data::TextColumn names = from ? entry.from_spoken : entry.to_spoken;
    spoken.assign(names.begin(), names.end());
    return spoken;
  }
  if (entry.kind == CategoryKind::Linear) {
    // A unit with marks by the words an answer says it with; the others as they are shown.
    const auto marked = [](const data::UnitRow& row) { return data::HasReadAloudMarks(row.name); };
    if (std::ranges::none_of(entry.units, marked)) return spoken;
    for (const data::UnitRow& row : entry.units) {
      spoken.emplace_back(marked(row) ? row.SpokenName() : std::u16string_view());
    }
    return spoken;
  }
  if (entry.kind != CategoryKind::Chart) return spoken;
  // A chart's entry begins on a marked row and goes on over the rows below that begin with a
  // blank.
  spoken.resize(static_cast<std::size_t>(count));
  for (int row = 0; row < count;) {
    if (!row_text(row).starts_with(data::kRowMark)) {
      ++row;
      continue;
    }
    int end = row + 1;
    while (end < count && row_text(end).starts_with(u' ')) ++end;
    std::u16string whole(row_text(row).substr(1));
    for (int part = row + 1; part < end; ++part) whole += row_text(part);
    whole = Simplified(whole);
    for (; row < end; ++row) spoken[static_cast<std::size_t>(row)] = whole;
  }
  return spoken;
}

}  // namespace

const std::vector<std::u16string>& SpokenRows(CategoryIndex category, ListControl list) {
  static const std::vector<std::u16string> kNone;
  if (!IsCatalogueIndex(category)) return kNone;
  // The rows are the catalogue's constant texts: an entry's names are worded at its first
  // change only, and every later change passes them on.
  struct EntryNames {
    std::once_flag worded;
    std::array<std::vector<std::u16string>, 2> lists;
  };
  static std::array<EntryNames, kCategoryCount> names;
  EntryNames& entry = names[static_cast<std::size_t>(category)];
  std::call_once(entry.worded, [&entry, category] {
    entry.lists = {BuildSpokenRows(category, ListControl::kFrom),
                   BuildSpokenRows(category, ListControl::kTo)};
  });
  return entry.lists[list == ListControl::kFrom ? 0 : 1];
}

std::u16string CopiedNotice(std::u16string_view copied) {
  if (copied.empty()) return u"Nothing to copy";
  return u"Copied " + SpokenNumber(copied);
}

std::u16string PastedNotice(const ScreenTexts& texts, const WordsContext& context) {
  return u"Pasted " + NumberWords(texts.input) + u". " + SpokenAnswer(texts, context);
}

std::u16string ReplacedInputNotice(InputEdit edit, const ScreenTexts& texts,
                                   const WordsContext& context) {
  switch (edit) {
    case InputEdit::kTyped:
      break;
    case InputEdit::kPasted:
      return PastedNotice(texts, context);
    case InputEdit::kUndone:
      return u"Undone: " + NumberWords(texts.input) + u". " + SpokenAnswer(texts, context);
    case InputEdit::kRedone:
      return u"Redone: " + NumberWords(texts.input) + u". " + SpokenAnswer(texts, context);
  }
  return SpokenAnswer(texts, context);
}

}  // namespace vantiro
