/*
 * Turns the names people type for units into places in the window's lists, and turns such places
 * back into names to show. On first use an index is built from the catalogue: each unit is
 * recorded once per table, with its shown names, abbreviations and other names, all passed through
 * the same folding that typed text gets. A lookup folds the text, adds possible singulars and
 * compares for equality, so it can return several units when a name is ambiguous. When nothing
 * matches, an edit distance over the same folded names yields suggestions. Since both sides depend
 * on one folding, a change to it affects lookups, suggestions and the telling apart of qualifiers
 * from abbreviations.
 */
#include "quick/unit_names.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

#include "core/utf.h"
#include "data/currency.h"
#include "data/everyday_units.h"
#include "rates/report.h"

namespace vantiro::quick {
namespace {

// FoldName rewrites "^2", and a "2" that ends a word after a letter, to this sign, so "m2", "m^2"
// and "m²" share one key; cubes work alike.
constexpr char16_t kSquared = u'\u00B2';
constexpr char16_t kCubed = u'\u00B3';
constexpr char16_t kDegree = u'\u00B0';

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// In both ranges the small letter lies 32 above its capital. Other letters, Greek ones included,
// come back unchanged.
char16_t LowerCase(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  // Latin-1's capitals, but the multiplication sign.
  if (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7') return static_cast<char16_t>(c + 32);
  return c;
}

// Hyphens and multiplication dots count as blanks, so "newton-meter", "newton·meter" and "newton
// meter" fold to the same key.
bool IsBlankLike(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u00B7' || c == u'\u22C5' ||
         c == u'-' || c == u'_' || c == u'*';
}

// The search resumes behind the inserted text, so a replacement is not scanned again. `from` must
// not be empty, or the loop would find a match at each step without end.
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  for (std::size_t at = text.find(from); at != std::u16string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

/// The names kept in a "|"-separated field of the data (or split at another separator).
std::vector<std::u16string_view> SplitNames(std::u16string_view names, char16_t separator = u'|') {
  // The parts are views into `names`, so the text behind it must outlive them. A separator at the
  // end adds no empty part, but two in a row do; AddName drops those.
  std::vector<std::u16string_view> parts;
  while (!names.empty()) {
    const std::size_t bar = names.find(separator);
    parts.push_back(names.substr(0, bar));
    // Without this exit, npos + 1 would wrap to 0, nothing would be removed and the loop would not
    // end.
    if (bar == std::u16string_view::npos) break;
    names.remove_prefix(bar + 1);
  }
  return parts;
}

/// The singular a folded word may be the plural of, or nothing: "feet" is "foot", "centuries"
/// "century"; a word ending in "es" may be its stem ("inches") or end in "e" ("ounces").
std::vector<std::u16string> SingularWords(std::u16string_view word) {
  // Superscripts at the end are set aside and put back later, so "feet²" yields "foot²".
  std::size_t end = word.size();
  while (end > 0 && (word[end - 1] == kSquared || word[end - 1] == kCubed)) --end;
  const std::u16string_view stem = word.substr(0, end);
  const std::u16string tail(word.substr(end));
  std::vector<std::u16string> singulars;
  // Stems under four letters are left alone, which keeps short abbreviations ending in "s" from
  // being cut. A stem with a blank, digit or other sign is refused too.
  if (stem.size() < 4 || !std::all_of(stem.begin(), stem.end(), IsAsciiLetter)) return singulars;
  if (stem == u"feet") singulars.push_back(u"foot" + tail);
  // The endings are tried independently, so one word can give several guesses: "centuries" gives
  // "century", "centuri" and "centurie". Wrong guesses do no harm in a lookup, which needs an
  // equal key.
  if (stem.ends_with(u"ies")) {
    singulars.push_back(std::u16string(stem.substr(0, stem.size() - 3)) + u"y" + tail);
  }
  if (stem.ends_with(u"es"))
    singulars.push_back(std::u16string(stem.substr(0, stem.size() - 2)) + tail);
  if (stem.ends_with(u's'))
    singulars.push_back(std::u16string(stem.substr(0, stem.size() - 1)) + tail);
  return singulars;
}

/// The folded name `key` and the singulars it may be the plural of: its first word's and its
/// last word's (before any "/"), as "feet/sec", "inches mercury" and "nautical miles" are
/// written.
std::vector<std::u16string> KeyAndSingulars(const std::u16string& key) {
  // The name as typed comes first. Singulars replace either the first word or the last, not both
  // at once.
  std::vector<std::u16string> keys{key};
  // Only the part before "/" is counted in the plural: in "feet/sec" this is 4, so "feet" is tried
  // as "foot" and "/sec" is kept. Without a "/" it is the whole length.
  const std::size_t counted = std::min(key.find(u'/'), key.size());
  const std::size_t first_end = std::min(key.find(u' '), counted);
  for (std::u16string& singular : SingularWords(std::u16string_view(key).substr(0, first_end))) {
    keys.push_back(singular + key.substr(first_end));
  }
  const std::size_t last_blank = key.rfind(u' ', counted);
  // A single word was handled above and is not tried twice. For "nautical miles" the last word
  // starts at 9, giving "nautical mil" and "nautical mile".
  if (last_blank != std::u16string::npos && last_blank + 1 < counted && first_end < counted) {
    const std::size_t start = last_blank + 1;
    for (std::u16string& singular :
         SingularWords(std::u16string_view(key).substr(start, counted - start))) {
      keys.push_back(key.substr(0, start) + singular + key.substr(counted));
    }
  }
  return keys;
}

/// A list row's text split at its brackets: "ounce(oz)-troy" is "ounce", "oz" and "-troy".
struct Bracketed {
  std::u16string_view before;
  std::u16string_view inside;
  std::u16string_view after;
};

// Uses the first "(" and the first ")" after it. Text that starts with the bracket has no name
// before it and counts as unbracketed. The pieces are views into `text`.
std::optional<Bracketed> SplitBrackets(std::u16string_view text) {
  const std::size_t open = text.find(u'(');
  const std::size_t close = text.find(u')', open);
  if (open == std::u16string_view::npos || close == std::u16string_view::npos || open == 0) {
    return std::nullopt;
  }
  return Bracketed{text.substr(0, open), text.substr(open + 1, close - open - 1),
                   text.substr(close + 1)};
}

std::u16string Trimmed(std::u16string_view text) {
  const std::size_t start = text.find_first_not_of(u' ');
  if (start == std::u16string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(u' ');
  return std::u16string(text.substr(start, end - start + 1));
}

/// Words in brackets that tell which of several units of one name a row is, not what it is
/// called: "cup(UK)", "BTU(IT)", "kilocalorie(th)".
bool IsQualifierWord(std::u16string_view inside) {
  // Compared as the row writes it, before folding, so case matters here.
  return inside == u"UK" || inside == u"US" || inside == u"IT" || inside == u"th";
}

/// A hash of a folded name, which the lookup compares before the name itself.
std::uint64_t NameHash(std::u16string_view key) {
  // Mixes in whole UTF-16 units rather than bytes, and wraps on overflow. The value stays in
  // memory, and equal hashes are followed by a comparison of the keys, so a collision cannot give
  // a wrong match.
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (const char16_t c : key) hash = (hash ^ c) * 1099511628211ULL;
  return hash;
}

/// A piece of one of the index's texts.
struct TextPiece {
  // An offset rather than a view, because the text it points into still grows while the index is
  // built and may move.
  std::uint32_t start = 0;
  std::uint32_t size = 0;
};

/// One name of the index, folded, and the unit it names.
struct IndexName {
  std::uint64_t hash;
  TextPiece key;      // in the folded keys
  TextPiece written;  // in the names as written, as a suggestion writes them
  // Position in the index's list of units; several names share one unit.
  std::uint32_t unit;
  NameFit fit;
};

struct UnitInfo {
  UnitPlace place;
  std::u16string short_name;
};

/// What tells a qualifier in brackets ("quarter(UK)" beside "quarter", "hp (boiler)" beside
/// "horsepower (hp)") from an abbreviation ("foot (ft)"): the rows' texts folded, their names
/// without what the brackets hold, and what the brackets hold.
struct TableNames {
  // Holds each distinct row once, while `bases` may hold repeats: AddLinear takes a base that
  // occurs more than once as a sign that the brackets only qualify.
  std::vector<std::u16string> texts;
  std::vector<std::u16string> bases;
  std::vector<std::u16string> insides;
};

// Filled by its constructor and constant afterwards, so pointers and views into it stay valid for
// as long as it lives.
class NameIndex {
 public:
  NameIndex() {
    for (CategoryIndex c = 0; c < kCategoryCount; ++c) {
      // Units of a linked table carry the category of the entry that comes first, so lookups do
      // not return the later one.
      const CatalogueEntry& entry = Catalogue(c);
      // A table shown by two linked entries is read in the first one.
      if (entry.linked_with >= 0 && entry.linked_with < c) continue;
      switch (entry.kind) {
        case CategoryKind::Linear:
          AddLinear(c, entry);
          break;
        case CategoryKind::Temperature:
          AddTemperature(c);
          break;
        case CategoryKind::Currency:
          AddCurrencies(c);
          break;
        // These kinds add no names. With no default case, a compiler can warn when a new kind is
        // not handled.
        case CategoryKind::Heading:
        case CategoryKind::Chart:
        case CategoryKind::RateEditor:
          break;
      }
    }
  }

  // Scans all names for the typed key and each singular. Empty text finds nothing, because AddName
  // stores no empty key.
  std::vector<UnitMatch> Find(std::u16string_view text) const {
    // Each unit once, with its best fit, in the order of the index.
    std::vector<std::pair<std::uint32_t, NameFit>> best;
    for (const std::u16string& key : KeyAndSingulars(FoldName(text))) {
      const std::uint64_t hash = NameHash(key);
      for (const IndexName& name : names_) {
        if (name.hash != hash || Key(name) != key) continue;
        const auto known = std::find_if(best.begin(), best.end(),
                                        [&](const auto& b) { return b.first == name.unit; });
        if (known == best.end()) {
          best.emplace_back(name.unit, name.fit);
        } else if (name.fit > known->second) {
          // A unit can be hit through several names or through a singular as well; the higher fit
          // stays, whatever the order of the hits.
          known->second = name.fit;
        }
      }
    }
    // Units are unique here, so this sorts by position in the index, which follows the catalogue's
    // order.
    std::sort(best.begin(), best.end());
    std::vector<UnitMatch> found;
    found.reserve(best.size());
    for (const auto& [unit, fit] : best) found.push_back({units_[unit].place, fit});
    return found;
  }

  std::vector<std::u16string> Close(std::u16string_view text, std::size_t most) const;

  // Gives null for a place the index skipped, such as a row repeated in the full list or a table
  // read under its linked entry.
  const UnitInfo* Info(const UnitPlace& place) const {
    const auto it = std::find_if(units_.begin(), units_.end(),
                                 [&](const UnitInfo& info) { return info.place == place; });
    return it == units_.end() ? nullptr : &*it;
  }

 private:
  std::u16string_view Key(const IndexName& name) const {
    return std::u16string_view(keys_).substr(name.key.start, name.key.size);
  }
  std::u16string_view Written(const IndexName& name) const {
    return std::u16string_view(written_).substr(name.written.start, name.written.size);
  }

  static TextPiece Append(std::u16string& texts, std::u16string_view text) {
    // The start must be taken before the text is appended.
    const TextPiece piece{static_cast<std::uint32_t>(texts.size()),
                          static_cast<std::uint32_t>(text.size())};
    texts += text;
    return piece;
  }

  // The returned position is what names store, so units may be added but not removed or reordered.
  std::uint32_t AddUnit(UnitPlace place, std::u16string short_name) {
    units_.push_back({place, std::move(short_name)});
    return static_cast<std::uint32_t>(units_.size() - 1);
  }

  // The key is folded exactly as a question is, while `name` is kept as written for suggestions.
  // One key may be stored for several units, or twice for one.
  void AddName(std::uint32_t unit, std::u16string_view name, NameFit fit) {
    const std::u16string key = FoldName(name);
    if (key.empty()) return;
    names_.push_back({NameHash(key), Append(keys_, key), Append(written_, name), unit, fit});
  }

  void AddOtherNames(std::uint32_t unit, std::u16string_view names) {
    for (const std::u16string_view name : SplitNames(names)) {
      AddName(unit, name, NameFit::kOtherName);
    }
  }

  static TableNames NamesOfTable(const CatalogueEntry& entry) {
    TableNames names;
    for (const data::UnitRow& row : entry.units) {
      // Skipping repeats matters for the counts: a row copied from the short list would enter its
      // base twice and make a plain abbreviation look like a qualifier.
      std::u16string text = FoldName(row.name);
      // The full list repeats the short list's rows.
      if (row.name == data::kMoreBelowText ||
          std::find(names.texts.begin(), names.texts.end(), text) != names.texts.end()) {
        continue;
      }
      names.texts.push_back(std::move(text));
      if (const auto parts = SplitBrackets(row.name)) {
        names.bases.push_back(
            FoldName(std::u16string(parts->before) + std::u16string(parts->after)));
        // One pair of brackets may hold several abbreviations, separated by "/".
        for (const std::u16string_view inside : SplitNames(parts->inside, u'/')) {
          names.insides.push_back(FoldName(inside));
        }
      }
    }
    return names;
  }

  void AddLinear(CategoryIndex c, const CatalogueEntry& entry) {
    // All rows are gathered before any is added, since whether brackets hold a qualifier depends
    // on the other rows.
    const TableNames table = NamesOfTable(entry);
    const auto is_text = [&](const std::u16string& folded) {
      return std::find(table.texts.begin(), table.texts.end(), folded) != table.texts.end();
    };
    for (int r = 0; r < static_cast<int>(entry.units.size()); ++r) {
      const data::UnitRow& row = entry.units[static_cast<std::size_t>(r)];
      // A row of the short list is the unit; its copy in the full list adds nothing.
      const auto first_of_name =
          std::find_if(entry.units.begin(), entry.units.end(),
                       [&](const data::UnitRow& u) { return u.name == row.name; });
      if (row.name == data::kMoreBelowText || first_of_name != entry.units.begin() + r) continue;
      const auto parts = SplitBrackets(row.name);
      if (!parts) {
        const std::uint32_t unit = AddUnit({c, r}, std::u16string(row.name));
        AddName(unit, row.name, NameFit::kShown);
        AddOtherNames(unit, row.other_names);
        continue;
      }
      // For "ounce(oz)-troy" this is "ounce-troy": what follows the brackets belongs to the name.
      const std::u16string base =
          Trimmed(std::u16string(parts->before) + std::u16string(parts->after));
      const std::u16string folded_base = FoldName(base);
      // Brackets qualify when they hold a known word, when the base is itself a row ("quarter"
      // beside "quarter(UK)"), when two rows share the base, or when the base is another row's
      // abbreviation ("hp (boiler)" beside "horsepower (hp)").
      const bool qualifier =
          IsQualifierWord(parts->inside) || is_text(folded_base) ||
          std::count(table.bases.begin(), table.bases.end(), folded_base) > 1 ||
          std::find(table.insides.begin(), table.insides.end(), folded_base) != table.insides.end();
      // A qualified row keeps its full text as its short name, as the bracketed word alone would
      // not name the unit. Otherwise the first abbreviation is used: "foot (ft)" gives "ft".
      std::u16string short_name(row.name);
      if (!qualifier) {
        const std::u16string_view inside = parts->inside;
        short_name =
            std::u16string(inside.substr(0, inside.find(u'/'))) + std::u16string(parts->after);
      }
      const std::uint32_t unit = AddUnit({c, r}, short_name);
      AddName(unit, row.name, NameFit::kShown);
      if (!qualifier) {
        AddName(unit, base, NameFit::kShown);
        for (const std::u16string_view abbreviation : SplitNames(parts->inside, u'/')) {
          AddName(unit, std::u16string(abbreviation) + std::u16string(parts->after),
                  NameFit::kShown);
        }
      } else if (!is_text(folded_base)) {
        // The bare base is offered only if no row is called just that. So "cup" can find both
        // "cup(UK)" and "cup(US)", while "quarter" stays with the plain row.
        AddName(unit, base, NameFit::kWithoutQualifier);
      }
      AddOtherNames(unit, row.other_names);
    }
  }

  void AddTemperature(CategoryIndex c) {
    for (std::size_t r = 0; r < std::size(data::kTemperatureScales); ++r) {
      // The two temperature arrays run in parallel, one element per row. The first of the other
      // names doubles as the short name, so its order in the data matters.
      const std::u16string_view others = data::kTemperatureScaleOtherNames[r];
      const std::uint32_t unit =
          AddUnit({c, static_cast<int>(r)}, std::u16string(others.substr(0, others.find(u'|'))));
      AddName(unit, data::kTemperatureScales[r], NameFit::kShown);
      AddOtherNames(unit, others);
    }
  }

  void AddCurrencies(CategoryIndex c) {
    // The list holds two texts per currency, the name at an even slot and the code after it. The
    // even slot is the unit's row, and the other names have one element per currency: slot 6 has
    // its code at 7 and its other names at 3.
    for (std::size_t slot = 0; slot < std::size(data::kCurrencyList); slot += 2) {
      const std::u16string_view code_row = data::kCurrencyList[slot + 1];
      const auto code = SplitBrackets(code_row);
      const std::u16string_view code_text = code ? code->inside : code_row;
      const std::uint32_t unit = AddUnit({c, static_cast<int>(slot)}, std::u16string(code_text));
      AddName(unit, Utf8ToUtf16(rates::CurrencyName(slot)), NameFit::kShown);
      // The list's text is added without its first character, so it must not be empty: substr(1)
      // would throw.
      AddName(unit, data::kCurrencyList[slot].substr(1), NameFit::kShown);
      AddName(unit, code_text, NameFit::kShown);
      AddOtherNames(unit, data::kCurrencyOtherNames[slot / 2]);
    }
  }

  std::vector<UnitInfo> units_;
  std::vector<IndexName> names_;
  std::u16string keys_;
  std::u16string written_;
};

/// The edit distance of two short texts, counting a swap of two neighbours as one edit;
/// more than `limit` once it is sure to exceed it.
std::size_t EditDistance(std::u16string_view a, std::u16string_view b, std::size_t limit) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  // Each edit changes the length by at most one, so the difference in length is a lower bound.
  if ((n > m ? n - m : m - n) > limit) return limit + 1;
  // Three rows are enough: `before` is two rows up, needed for swaps, `previous` is one row up,
  // and `current` is being filled.
  std::vector<std::size_t> before(m + 1);
  std::vector<std::size_t> previous(m + 1);
  std::vector<std::size_t> current(m + 1);
  for (std::size_t j = 0; j <= m; ++j) previous[j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    current[0] = i;
    std::size_t row_best = current[0];
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      // For "tno" against "ton", the swapped pair adds one edit to the distance of "t" and "t",
      // giving 1 where two substitutions would give 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
      row_best = std::min(row_best, current[j]);
    }
    // Later rows cannot come back under the limit: they build on this row, or through a swap on
    // the row above, whose best is at most one lower and gains an edit.
    if (row_best > limit) return limit + 1;
    // Rotates the buffers; the oldest becomes `current` and is overwritten. After the loop the
    // finished row is therefore in `previous`.
    before.swap(previous);
    previous.swap(current);
  }
  return previous[m];
}

std::vector<std::u16string> NameIndex::Close(std::u16string_view text, std::size_t most) const {
  // No unit's name is longer; a longer text is close to none.
  constexpr std::size_t kLongestCompared = 48;
  const std::u16string folded = FoldName(text);
  if (folded.empty() || folded.size() > kLongestCompared) return {};
  // Short names tolerate fewer edits, since almost any two would otherwise be close: up to three
  // characters allow 1, four or five allow 2, longer ones 3.
  const std::size_t limit = folded.size() <= 3 ? 1 : folded.size() <= 5 ? 2 : 3;
  // Singulars help with misspelled plurals: "metters" is two edits from "meter", but its singular
  // "metter" is only one.
  const std::vector<std::u16string> keys = KeyAndSingulars(folded);
  struct Candidate {
    std::size_t distance;
    NameFit fit;
    std::uint32_t unit;
    const IndexName* name;
  };
  std::vector<Candidate> candidates;
  for (const IndexName& name : names_) {
    std::size_t distance = limit + 1;
    for (const std::u16string& key : keys) {
      distance = std::min(distance, EditDistance(key, Key(name), limit));
    }
    // A distance of 0 is the name itself, which a lookup already finds, so it is no suggestion.
    if (distance <= limit && distance > 0)
      candidates.push_back({distance, name.fit, name.unit, &name});
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) {
                     if (a.distance != b.distance) return a.distance < b.distance;
                     if (a.fit != b.fit) return a.fit > b.fit;
                     return a.unit < b.unit;
                   });
  std::vector<std::u16string> close;
  std::vector<std::uint32_t> units;
  std::vector<std::u16string_view> keys_offered;
  for (const Candidate& candidate : candidates) {
    if (close.size() >= most) break;
    const std::u16string_view key = Key(*candidate.name);
    // One suggestion per unit and per key, so a name shared by several units is not offered twice.
    // A skipped candidate marks nothing, so its unit can still appear under another name.
    if (std::find(units.begin(), units.end(), candidate.unit) != units.end() ||
        std::find(keys_offered.begin(), keys_offered.end(), key) != keys_offered.end()) {
      continue;
    }
    units.push_back(candidate.unit);
    keys_offered.push_back(key);
    close.emplace_back(Written(*candidate.name));
  }
  return close;
}

const NameIndex& Index() {
  // Built on the first call and shared from then on; the language makes this initialization happen
  // once even with several threads.
  static const NameIndex kIndex;
  return kIndex;
}

}  // namespace

// The order of steps counts: letters are lowered and blanks collapsed first, so the spelling and
// "per" replacements see one form. "Kilometres per Hour" becomes "kilometers per hour", then
// "kilometers/hour".
std::u16string FoldName(std::u16string_view text) {
  std::u16string folded;
  folded.reserve(text.size());
  // Blanks collapse, and none stays at the start, after "(", "/" and "°" or before ")", "(",
  // "/" and the superscripts.
  const auto put = [&folded](char16_t c) {
    if (c == u' ') {
      if (folded.empty() || folded.back() == u' ' || folded.back() == u'(' ||
          folded.back() == u'/' || folded.back() == kDegree) {
        return;
      }
    } else if ((c == u'(' || c == u')' || c == u'/' || c == kSquared || c == kCubed) &&
               !folded.empty() && folded.back() == u' ') {
      // One blank at most can stand here, as runs were collapsed. Thus "foot (ft)" and "foot( ft
      // )" both become "foot(ft)".
      folded.pop_back();
    }
    folded += c;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\'' || c == u'\u2019') continue;
    if (c == u'^' && i + 1 < text.size() && (text[i + 1] == u'2' || text[i + 1] == u'3')) {
      // The increment also consumes the digit, which would otherwise be added again.
      put(text[++i] == u'2' ? kSquared : kCubed);
    } else if ((c == u'2' || c == u'3') && i > 0 && IsAsciiLetter(text[i - 1]) &&
               (i + 1 == text.size() ||
                !(IsAsciiLetter(text[i + 1]) || IsAsciiDigit(text[i + 1])))) {
      // Only a digit that ends its word is a power: "kg/m3" becomes "kg/m³", but the "2" in "h2o"
      // stays because a letter follows.
      put(c == u'2' ? kSquared : kCubed);
    } else if (c == u'\u00BA') {
      put(kDegree);
    } else if (c == u'\u03BC') {
      put(u'\u00B5');  // the Greek mu as the micro sign
    } else {
      put(IsBlankLike(c) ? u' ' : LowerCase(c));
    }
  }
  if (!folded.empty() && folded.back() == u' ') folded.pop_back();
  // Both spellings contain "tre", so one search can spare two.
  if (folded.find(u"tre") != std::u16string::npos) {
    ReplaceAll(folded, u"metre", u"meter");
    ReplaceAll(folded, u"litre", u"liter");
  }
  // Needs a blank on both sides, so "per" inside a word is left alone.
  if (folded.find(u" per ") != std::u16string::npos) ReplaceAll(folded, u" per ", u"/");
  // Drops the full stop of a written abbreviation: "ft." becomes "ft".
  if (!folded.empty() && folded.back() == u'.') folded.pop_back();
  return folded;
}

std::vector<UnitMatch> FindUnits(std::u16string_view text) { return Index().Find(text); }

std::vector<std::u16string> CloseNames(std::u16string_view text, std::size_t most) {
  return Index().Close(text, most);
}

std::u16string ListName(const UnitPlace& unit) {
  const CatalogueEntry& entry = Catalogue(unit.category);
  if (entry.kind == CategoryKind::Currency) {
    // For a currency the row is the even slot stored by AddCurrencies, so the code is in the next
    // one.
    const auto slot = static_cast<std::size_t>(unit.row);
    const auto code = SplitBrackets(data::kCurrencyList[slot + 1]);
    return Utf8ToUtf16(rates::CurrencyName(slot)) + u" (" +
           std::u16string(code ? code->inside : std::u16string_view()) + u")";
  }
  return std::u16string(entry.FromRowText(unit.row));
}

std::u16string ShortName(const UnitPlace& unit) {
  const UnitInfo* info = Index().Info(unit);
  // Places without an entry in the index fall back to the full list name.
  return info != nullptr ? info->short_name : ListName(unit);
}

}  // namespace vantiro::quick
