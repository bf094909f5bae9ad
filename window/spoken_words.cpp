#include "window/spoken_words.h"

#include "calculator/keys.h"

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

std::u16string NumberWords(const std::u16string& shown) {
  return shown.empty() ? std::u16string(u"empty") : shown;
}

/// What the keypad's focused key tells of the display: the input and the answer.
std::u16string KeyDisplay(const ScreenTexts& texts, const std::u16string& answer) {
  if (texts.input.empty() && texts.result.empty()) return u"Value empty";
  std::u16string display = u"Value " + texts.input;
  if (!texts.result.empty()) display += u", " + answer;
  return display;
}

}  // namespace

std::u16string SpokenUnit(std::u16string_view caption) {
  std::u16string name = Simplified(caption);
  if (name.starts_with(u"=1 ")) name.erase(0, 3);
  // The dot that marks the currencies' name rows ("·Euro").
  if (name.starts_with(u'\u00B7')) name.erase(0, 1);
  // "Euro (EUR)" is read "Euro".
  if (name.ends_with(u')')) {
    const std::size_t open = name.rfind(u" (");
    if (open != std::u16string::npos && open > 0) name.resize(open);
  }
  return name;
}

std::u16string SpokenAnswer(const ScreenTexts& texts, const WordsContext& context) {
  if (context.kind == CategoryKind::RateEditor) {
    return (texts.input.empty() ? std::u16string(u"0") : texts.input) + u" " +
           SpokenUnit(texts.from_caption) + u" per " + SpokenUnit(texts.to_caption);
  }
  std::u16string spoken;
  if (!texts.result.empty()) {
    spoken = u"Result: " + texts.result + u" " + SpokenUnit(texts.to_caption);
  } else {
    spoken = u"Value " + NumberWords(texts.input);
  }
  if (const Key* key = FindKey(context.pending_operator)) {
    spoken += u", ";
    spoken += key->spoken;
    spoken += u" pending";
  }
  return spoken;
}

ReaderWords DescribeWindow(CategoryIndex category, const ScreenTexts& texts,
                           const WordsContext& context) {
  ReaderWords words;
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
    words.from_list_description = WithRatesNote(u"The unit of the value", context.rates_in_use);
    words.to_list_description = WithRatesNote(u"The unit of the result", context.rates_in_use);
    words.from_caption_description = u"Name of the from unit";
    words.to_caption_description = u"Name of the to unit";
  }
  words.result_description = WithRatesNote(u"The value in the to unit", context.rates_in_use);

  const std::u16string answer = SpokenAnswer(texts, context);
  words.input_description =
      texts.result.empty() ? std::u16string(u"The number to convert, in the from unit") : answer;
  if (IsInputEditable(category)) {
    words.keypad_description = u"Calculator keys. The arrow keys choose a key, Space presses it.";
    words.key_display = KeyDisplay(texts, answer);
  } else {
    words.keypad_description = words.key_display = kUnavailable;
  }
  if (!texts.result.empty()) words.chosen_row_description = answer;
  return words;
}

}  // namespace vantiro
