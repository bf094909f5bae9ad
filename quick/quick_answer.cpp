#include "quick/quick_answer.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/catalogue.h"
#include "core/conversion_engine.h"
#include "core/memory_screen.h"
#include "core/utf.h"
#include "quick/unit_names.h"
#include "rates/one_line.h"
#include "rates/rates_in_use.h"
#include "rates/rates_store.h"

namespace vantiro::quick {
namespace {

constexpr std::string_view kExample = "ask as in \"5 ft in m\"";
/// The most close names a refusal offers.
constexpr std::size_t kCloseNamesOffered = 3;
/// The most words after the number: two names of units, the longest of four words, and the
/// joining word fit well within it; each joining word is one more reading to try.
constexpr std::size_t kMostWords = 16;

/// Text from the question as a refusal quotes it: in double quotes, controls and bytes that
/// are not UTF-8 written out, cut to a short length.
std::string Quote(std::string_view text) { return '"' + rates::Quoted(text) + '"'; }
std::string Quote(std::u16string_view text) { return Quote(Utf16ToUtf8(text)); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsBlank(char16_t c) { return c == u' '; }

/// The length of the number at the start of `text` as the input field writes one: an
/// optional sign, digits with at most one full stop (at least one digit), and an exponent
/// ("e", an optional sign, digits) only when digits follow it; 0 when there is none.
std::size_t NumberLength(std::u16string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == u'.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

bool IsJoiningWord(std::u16string_view word) {
  std::u16string lower(word);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return lower == u"in" || lower == u"to" || lower == u"as" || lower == u"=" || lower == u"->" ||
         lower == u"\u2192";
}

/// The words of the question after its number: split at blanks, with "=", "->" and "→"
/// words of their own also where no blank stands around them.
std::vector<std::u16string> Words(std::u16string_view text) {
  std::vector<std::u16string> words;
  std::u16string word;
  const auto end_word = [&] {
    if (!word.empty()) words.push_back(std::exchange(word, {}));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsBlank(c)) {
      end_word();
    } else if (c == u'=' || c == u'\u2192') {
      end_word();
      words.emplace_back(1, c);
    } else if (c == u'-' && i + 1 < text.size() && text[i + 1] == u'>') {
      end_word();
      words.emplace_back(u"->");
      ++i;
    } else {
      word += c;
    }
  }
  end_word();
  return words;
}

std::u16string Joined(const std::vector<std::u16string>& words, std::size_t first,
                      std::size_t end) {
  std::u16string text;
  for (std::size_t i = first; i < end; ++i) {
    if (!text.empty()) text += u' ';
    text += words[i];
  }
  return text;
}

std::string UnknownUnit(std::u16string_view text) {
  std::string refusal = "no unit " + Quote(text);
  const std::vector<std::u16string> close = CloseNames(text, kCloseNamesOffered);
  for (std::size_t i = 0; i < close.size(); ++i) {
    refusal += i == 0 ? "; did you mean " : i + 1 == close.size() ? " or " : ", ";
    refusal += Quote(close[i]);
  }
  if (!close.empty()) refusal += '?';
  return refusal;
}

/// A conversion the question may mean, and how well its two names fit.
struct Candidate {
  UnitPlace from;
  UnitPlace to;
  int fit = 0;
};

/// The window's conversion engine over an in-memory screen, shown each conversion as the
/// window is when the user picks the category and the two units and types the value.
class WindowCopy {
 public:
  explicit WindowCopy(const RateTable& rates) : engine_(screen_, state_) {
    state_.rates = rates;
    for (CategoryIndex c = 0; c < kCategoryCount; ++c) {
      screen_.InsertRow(ListControl::kCategory, c, Catalogue(c).title);
    }
  }

  std::u16string Result(CategoryIndex category, int from_row, int to_row,
                        std::u16string_view value) {
    state_.session.FromRow[category] = from_row;
    state_.session.ToRow[category] = to_row;
    state_.session.EnteredValue[category] = 0.0;
    screen_.Select(ListControl::kCategory, category);
    engine_.SelectCategory(category);
    engine_.ShowEntry(std::u16string(value));
    return engine_.Texts().result;
  }

 private:
  MemoryScreen screen_;
  ConverterState state_;
  ConversionEngine engine_;
};

/// What a currency answer says of its rates: the window's words, the factory rates' long
/// advice (a menu item of the window) shortened to "not current".
std::string RatesUsed(const rates::StoredRates& stored) {
  std::u16string text = rates::RatesInUse(stored.rates, stored.record);
  if (text.ends_with(rates::kFactoryRatesNote)) {
    text.resize(text.size() - rates::kFactoryRatesNote.size());
    text += u"; not current";
  }
  return Utf16ToUtf8(text);
}

QuickAnswer Refusal(std::string text) { return {{}, std::move(text)}; }

}  // namespace

QuickAnswer AnswerQuestion(std::string_view question,
                           const std::optional<std::filesystem::path>& state_folder) {
  if (question.size() > kMaxQuestionBytes) {
    return Refusal("the question is longer than " + std::to_string(kMaxQuestionBytes) + " bytes");
  }
  if (!IsValidUtf8(question)) return Refusal("the question is not UTF-8 text: " + Quote(question));
  // A tab is a blank; every other character that one line writes out is refused.
  std::string blanked(question);
  std::replace(blanked.begin(), blanked.end(), '\t', ' ');
  if (rates::OneLine(blanked, std::string::npos) != blanked) {
    return Refusal("the question holds a control character: " + Quote(question));
  }
  const std::u16string text = Utf8ToUtf16(blanked);
  std::u16string_view rest = text;
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
  if (rest.empty()) return Refusal(std::string("no question; ") + std::string(kExample));

  const std::size_t number_length = NumberLength(rest);
  if (number_length == 0) {
    return Refusal("no number at the start of " + Quote(rest) + "; " + std::string(kExample));
  }
  const std::u16string value(rest.substr(0, number_length));
  rest.remove_prefix(number_length);
  if (rest.size() >= 2 && rest[0] == u',' && IsDigit(rest[1])) {
    const std::u16string digit(rest.substr(1, 1));
    return Refusal("write the number with a full stop: " + Quote(value + u"." + digit) + ", not " +
                   Quote(value + u"," + digit));
  }

  const std::vector<std::u16string> words = Words(rest);
  if (words.empty()) {
    return Refusal("no unit after " + Quote(value) + "; " + std::string(kExample));
  }
  if (words.size() > kMostWords) {
    return Refusal("the question has more than " + std::to_string(kMostWords) +
                   " words after its number");
  }
  std::vector<Candidate> candidates;
  std::string diagnosis;
  bool joined = false;
  for (std::size_t k = 1; k + 1 < words.size(); ++k) {
    if (!IsJoiningWord(words[k])) continue;
    joined = true;
    const std::u16string left = Joined(words, 0, k);
    const std::u16string right = Joined(words, k + 1, words.size());
    const std::vector<UnitMatch> from = FindUnits(left);
    const std::vector<UnitMatch> to = FindUnits(right);
    const std::size_t before = candidates.size();
    for (const UnitMatch& f : from) {
      for (const UnitMatch& t : to) {
        if (f.unit.category != t.unit.category) continue;
        candidates.push_back({f.unit, t.unit, static_cast<int>(f.fit) + static_cast<int>(t.fit)});
      }
    }
    if (candidates.size() != before || !diagnosis.empty()) continue;
    if (from.empty()) {
      diagnosis = UnknownUnit(left);
    } else if (to.empty()) {
      diagnosis = UnknownUnit(right);
    } else {
      diagnosis = "no conversion from " + Quote(left) + " to " + Quote(right) +
                  ": they measure different things";
    }
  }
  if (candidates.empty()) {
    if (!diagnosis.empty()) return Refusal(diagnosis);
    const std::u16string all = Joined(words, 0, words.size());
    if (!joined && words.size() > 1) {
      return Refusal("no \"in\", \"to\", \"as\", \"=\" or \"->\" between two units in " +
                     Quote(all));
    }
    if (FindUnits(all).empty()) return Refusal(UnknownUnit(all));
    return Refusal("no second unit to convert " + Quote(all) + " to; " + std::string(kExample));
  }

  // The best fitting readings; the same conversion found twice is one.
  const int best =
      std::max_element(candidates.begin(), candidates.end(),
                       [](const Candidate& a, const Candidate& b) { return a.fit < b.fit; })
          ->fit;
  std::erase_if(candidates, [best](const Candidate& c) { return c.fit != best; });
  const auto key = [](const Candidate& c) {
    return std::tuple(c.from.category, c.from.row, c.to.row);
  };
  std::sort(candidates.begin(), candidates.end(),
            [&](const Candidate& a, const Candidate& b) { return key(a) < key(b); });
  candidates.erase(
      std::unique(candidates.begin(), candidates.end(),
                  [&](const Candidate& a, const Candidate& b) { return key(a) == key(b); }),
      candidates.end());

  const bool currency = std::any_of(candidates.begin(), candidates.end(), [](const Candidate& c) {
    return Catalogue(c.from.category).kind == CategoryKind::Currency;
  });
  rates::StoredRates stored{data::kFactoryRateTable, std::nullopt};
  if (currency && state_folder) stored = rates::ReadStoredRates(*state_folder);
  const std::string rates_used = currency ? RatesUsed(stored) : std::string();

  WindowCopy window(stored.rates);
  QuickAnswer answer;
  const std::string value_text = Utf16ToUtf8(value);
  for (const Candidate& c : candidates) {
    QuickReading reading;
    reading.category = c.from.category;
    reading.from_row = c.from.row;
    reading.to_row = c.to.row;
    reading.value_text = value_text;
    reading.result_text = Utf16ToUtf8(window.Result(c.from.category, c.from.row, c.to.row, value));
    reading.answer = reading.result_text + ' ' + Utf16ToUtf8(ShortName(c.to));
    reading.line = value_text + ' ' + Utf16ToUtf8(ListName(c.from)) + " = " + reading.result_text +
                   ' ' + Utf16ToUtf8(ListName(c.to));
    if (Catalogue(c.from.category).kind == CategoryKind::Currency) reading.rates_used = rates_used;
    // Two tables that show the same conversion alike give one reading.
    const bool shown = std::any_of(answer.readings.begin(), answer.readings.end(),
                                   [&](const QuickReading& r) { return r.line == reading.line; });
    if (!shown) answer.readings.push_back(std::move(reading));
  }
  return answer;
}

std::string LineWithRates(const QuickReading& reading) {
  return reading.rates_used.empty() ? reading.line : reading.line + "; " + reading.rates_used;
}

}  // namespace vantiro::quick
