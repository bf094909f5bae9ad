/*
 * Builds the English sentences given to screen readers, and the message for a failed save, from
 * the texts and values passed in. SpokenNumber and SpokenUnit turn displayed text into speakable
 * words, SpokenAnswer joins them into the current answer, and the key and paste notices and the
 * descriptions build on that. DescribeCategoryWords and DescribeAnswerWords fill separate fields
 * of one ReaderWords, so a caller can renew the answer without redoing the category. Nothing is
 * kept between calls.
 */
#include "window/spoken_words.h"

#include <cerrno>

#include "calculator/keys.h"
#include "core/entry_text.h"
#include "core/utf.h"

namespace vantiro {
namespace {

constexpr std::u16string_view kUnavailable = u"Unavailable: a chart has nothing to calculate";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

/// `text` without blanks at either end and with each run of blanks inside made one space.
std::u16string Simplified(std::u16string_view text) {
  std::u16string out;
  bool blank = false;
  for (const char16_t c : text) {
    if (IsBlank(c)) {
      // A run of blanks is only noted here and written as one space when the next other character
      // arrives. Blanks at the start are dropped because out is still empty, and those at the end
      // because nothing follows: "  a \t b " becomes "a b".
      blank = !out.empty();
      continue;
    }
    if (blank) out += u' ';
    blank = false;
    out += c;
  }
  return out;
}

/// `description`, followed by the rates in use where a currency entry is shown.
std::u16string WithRatesNote(std::u16string_view description, std::u16string_view rates) {
  std::u16string text(description);
  if (!rates.empty()) {
    text += u". ";
    text += rates;
  }
  return text;
}

// An empty text would otherwise be spoken as silence, so it is given a word.
std::u16string NumberWords(const std::u16string& shown) {
  return shown.empty() ? std::u16string(u"empty") : SpokenNumber(shown);
}

/// What the keypad's focused key tells of the display: the input and the answer.
std::u16string KeyDisplay(const ScreenTexts& texts, const std::u16string& answer) {
  if (texts.input.empty() && texts.result.empty()) return u"Value empty";
  std::u16string display = u"Value " + SpokenNumber(texts.input);
  // Added only when there is a result: without one, the answer of an ordinary entry itself begins
  // with "Value" and the input, and the number would be heard twice.
  if (!texts.result.empty()) display += u", " + answer;
  return display;
}

/// The system's reason for a failed save in words a user knows, from its error number: the
/// system's own text is in the language of the user's locale.
std::string PlainReason(int error, const std::string& why) {
  // Gives a clause that fits after "because" in SaveFailureText, so a new case needs the same
  // form: no capital and no full stop.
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

// Makes one message for all the files: the first folder that has a name, each different reason
// once, then a line for each file.
std::u16string SaveFailureText(const std::vector<UnsavedFile>& files) {
  std::string folder;
  std::string reasons;
  std::string details;
  for (const UnsavedFile& file : files) {
    if (folder.empty()) folder = file.folder;
    const std::string reason = PlainReason(file.error, file.why);
    // The search covers all the reasons gathered so far, so two files that failed alike give one
    // clause. Different ones are joined with "; ".
    if (reasons.find(reason) == std::string::npos)
      reasons += (reasons.empty() ? "" : "; ") + reason;
    details += "\n" + file.name + (file.why.empty() ? "" : ": " + file.why);
  }
  std::string text = "Your settings could not be saved: Vantiro could not write to ";
  // A folder arrives empty when its name could not be shown, and general words then take its
  // place.
  text += folder.empty() ? std::string("its data folder") : "the folder " + folder;
  text += " because " + reasons + ".\n\n";
  text +=
      "Retry tries again, for example once you have made room on the disk or allowed writing "
      "to the folder. Close without saving closes Vantiro without them: the settings saved "
      "last time stay as they were.\n";
  text += details;
  // The text is put together as UTF-8 and converted once at the end, so the names and reasons
  // passed in have to be UTF-8 as well.
  return Utf8ToUtf16(text);
}

// Strips a caption down to the unit's name. The blanks are tidied first, so the tests on the start
// and end meet no stray spaces: "=1 Euro (EUR)" loses "=1 ", then " (EUR)", and leaves "Euro".
std::u16string SpokenUnit(std::u16string_view caption) {
  std::u16string name = Simplified(caption);
  // Three characters go: the equals sign, the digit and the space.
  if (name.starts_with(u"=1 ")) name.erase(0, 3);
  // The dot that marks the currencies' name rows ("·Euro").
  if (name.starts_with(u'\u00B7')) name.erase(0, 1);
  // "Euro (EUR)" is read "Euro".
  if (name.ends_with(u')')) {
    // The search runs from the end, so only the last bracket goes: "A (B) (C)" becomes "A (B)". A
    // bracket at the very start stays, as cutting there would leave no name.
    const std::size_t open = name.rfind(u" (");
    if (open != std::u16string::npos && open > 0) name.resize(open);
  }
  return name;
}

// Rewrites exponent form for speech: "1.5e-05" becomes "1.5 times ten to the minus 5". Text that
// does not fit the form comes back unchanged, so typed input of any kind may be passed in.
std::u16string SpokenNumber(std::u16string_view shown) {
  // A number the program writes in exponent form is short ("-1.23456789e-100"); a longer
  // text was typed and is read as it is, without a search through all of it at every key.
  constexpr std::size_t kLongestWrittenNumber = 24;
  if (shown.size() > kLongestWrittenNumber) return std::u16string(shown);
  const std::size_t e = shown.find_first_of(u"eE");
  // Without an e, or with nothing in front of it, there is no number to multiply, and the text is
  // read as it stands.
  if (e == std::u16string_view::npos || e == 0) return std::u16string(shown);
  std::u16string_view exponent = shown.substr(e + 1);
  bool negative = false;
  if (exponent.starts_with(u'+') || exponent.starts_with(u'-')) {
    negative = exponent.front() == u'-';
    exponent.remove_prefix(1);
  }
  // The exponent's leading zeros are not said ("e-05" is "minus 5").
  while (exponent.size() > 1 && exponent.front() == u'0') exponent.remove_prefix(1);
  // Only digits may remain after the sign. "1e" leaves nothing and "1e+-5" leaves a second sign,
  // so both are returned as typed. The loop above keeps the last digit, so an exponent of "000"
  // still says "0".
  if (exponent.empty() || exponent.find_first_not_of(u"0123456789") != std::u16string_view::npos) {
    return std::u16string(shown);
  }
  std::u16string words(shown.substr(0, e));
  words += u" times ten to the ";
  if (negative) words += u"minus ";
  words += exponent;
  return words;
}

// Gives the rate in the rate editor, the result with its unit where there is one, and otherwise
// the input alone.
std::u16string SpokenAnswer(const ScreenTexts& texts, const WordsContext& context) {
  if (context.kind == CategoryKind::RateEditor) {
    // The input itself is the rate here: "2" with the captions "A" and "B" gives "2 A per B". An
    // empty input is spoken as 0, and a pending operator is not mentioned.
    return (texts.input.empty() ? std::u16string(u"0") : SpokenNumber(texts.input)) + u" " +
           SpokenUnit(texts.from_caption) + u" per " + SpokenUnit(texts.to_caption);
  }
  std::u16string spoken;
  if (!texts.result.empty()) {
    spoken = u"Result: " + SpokenNumber(texts.result) + u" " + SpokenUnit(texts.to_caption);
  } else {
    spoken = u"Value " + NumberWords(texts.input);
  }
  // FindKey gives null when the pending operator matches no key, and then nothing is added.
  // Otherwise the sentence ends with the key's spoken name and "pending".
  if (const Key* key = FindKey(context.pending_operator)) {
    spoken += u", ";
    spoken += key->spoken;
    spoken += u" pending";
  }
  return spoken;
}

// Both branches and the lines after them set every field this function owns, so a ReaderWords used
// for an earlier category keeps none of its old words.
void DescribeCategoryWords(CategoryIndex category, std::u16string_view rates_in_use,
                           ReaderWords& words) {
  // An index outside the catalogue leaves entry null and gets the ordinary unit words instead of a
  // read past the end.
  const CatalogueEntry* entry =
      category >= 0 && category < kCategoryCount ? &Catalogue(category) : nullptr;
  if (entry != nullptr && entry->kind == CategoryKind::Chart) {
    // A chart's two columns; its note runs across the two captions.
    const std::u16string note = Simplified(std::u16string(entry->hint.from_caption) +
                                           std::u16string(entry->hint.to_caption));
    words.from_list_name = u"Left column";
    words.to_list_name = u"Right column";
    words.from_list_description = words.to_list_description = std::u16string(entry->title);
    words.from_caption_description = words.to_caption_description = u"Note on the chart: " + note;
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

// Has to run again whenever the texts or the context change. It too sets all its fields each time;
// the chosen row's description is cleared when there is no result, or it would go on telling the
// old answer.
void DescribeAnswerWords(CategoryIndex category, const ScreenTexts& texts,
                         const WordsContext& context, ReaderWords& words) {
  words.answer = SpokenAnswer(texts, context);
  const std::u16string& answer = words.answer;
  if (texts.result.empty()) {
    words.input_description = u"The number to convert, in the from unit";
    words.chosen_row_description.clear();
  } else {
    words.input_description = answer;
    words.chosen_row_description = answer;
  }
  // A read-only entry has no calculation to tell, so the focused key gives the reason and not a
  // value.
  words.key_display =
      IsInputEditable(category) ? KeyDisplay(texts, answer) : std::u16string(kUnavailable);
}

ReaderWords DescribeWindow(CategoryIndex category, const ScreenTexts& texts,
                           const WordsContext& context) {
  ReaderWords words;
  DescribeCategoryWords(category, context.rates_in_use, words);
  DescribeAnswerWords(category, texts, context, words);
  return words;
}

// Puts up to three parts in order: what a memory key did, the number being calculated, then the
// answer. Clearing the memory with input "2", result "3" and the to caption "Metre" gives "Memory
// cleared. 2. Result: 3 Metre".
std::u16string KeyNotice(int key, const ScreenTexts& texts, const WordsContext& context,
                         double memory) {
  std::u16string notice;
  const Key* pressed = FindKey(key);
  if (pressed != nullptr) {
    switch (pressed->action) {
      case KeyAction::kMemoryClear:
        notice = u"Memory cleared. ";
        break;
      case KeyAction::kMemoryRecall:
        // The memory value passed in must be the one after the key has acted, since the add notice
        // below says "memory now".
        notice = u"Memory recalled, " + SpokenNumber(FormatResult(memory)) + u". ";
        break;
      case KeyAction::kMemoryAdd:
        notice = u"Added to memory, memory now " + SpokenNumber(FormatResult(memory)) + u". ";
        break;
      default:
        break;
    }
  }
  // The number being calculated comes first, where the answer does not already say it.
  if (context.kind != CategoryKind::RateEditor && !texts.input.empty() && !texts.result.empty()) {
    // Skipped without a result and in the rate editor, because there SpokenAnswer speaks the input
    // itself.
    notice += SpokenNumber(texts.input) + u". ";
  }
  return notice + SpokenAnswer(texts, context);
}

std::u16string OpeningNotice(std::u16string_view title, const ScreenTexts& texts,
                             CategoryKind kind) {
  std::u16string notice(title);
  // A chart's captions hold its note and not unit names, so "to" between them would make no sense;
  // the title stands alone. Other entries give, for example, "Length, Metre to Foot".
  if (kind == CategoryKind::Chart || texts.from_caption.empty()) return notice;
  notice += u", " + SpokenUnit(texts.from_caption) + u" to " + SpokenUnit(texts.to_caption);
  return notice;
}

std::u16string CategoryNotice(std::u16string_view title, std::u16string_view rates_in_use) {
  std::u16string notice(title);
  if (!rates_in_use.empty()) {
    notice += u", ";
    notice += rates_in_use;
  }
  return notice;
}

std::u16string CopiedNotice(std::u16string_view copied) {
  if (copied.empty()) return u"Nothing to copy";
  return u"Copied " + SpokenNumber(copied);
}

// Says the input as the screen now holds it, not the clipboard's text, so it has to be called
// after the paste is done.
std::u16string PastedNotice(const ScreenTexts& texts, const WordsContext& context) {
  return u"Pasted " + NumberWords(texts.input) + u". " + SpokenAnswer(texts, context);
}

}  // namespace vantiro
