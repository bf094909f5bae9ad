#include "quick/unit_names.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "core/utf.h"
#include "data/currency.h"
#include "data/everyday_units.h"
#include "rates/ecb_rates.h"

namespace vantiro::quick {
namespace {

constexpr char16_t kSquared = u'\u00B2';
constexpr char16_t kCubed = u'\u00B3';
constexpr char16_t kDegree = u'\u00B0';

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

char16_t LowerCase(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  // Latin-1's capitals, but the multiplication sign.
  if (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7') return static_cast<char16_t>(c + 32);
  return c;
}

bool IsBlankLike(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u00B7' || c == u'\u22C5' ||
         c == u'-' || c == u'_' || c == u'*';
}

void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  for (std::size_t at = text.find(from); at != std::u16string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

/// The names kept in a "|"-separated field of the data.
std::vector<std::u16string_view> SplitNames(std::u16string_view names) {
  std::vector<std::u16string_view> parts;
  while (!names.empty()) {
    const std::size_t bar = names.find(u'|');
    parts.push_back(names.substr(0, bar));
    if (bar == std::u16string_view::npos) break;
    names.remove_prefix(bar + 1);
  }
  return parts;
}

/// The plural of one folded word, or nothing for a word that has none ("km", "10").
std::u16string PluralWord(std::u16string_view word) {
  std::size_t end = word.size();
  while (end > 0 &&
         (word[end - 1] == kSquared || word[end - 1] == kCubed || word[end - 1] == u'.')) {
    --end;
  }
  const std::u16string_view stem = word.substr(0, end);
  const std::u16string_view tail = word.substr(end);
  if (stem.size() < 3 || !std::all_of(stem.begin(), stem.end(), IsAsciiLetter)) return {};
  std::u16string plural;
  if (stem == u"foot") {
    plural = u"feet";
  } else if (stem.ends_with(u's') || stem.ends_with(u'x') || stem.ends_with(u'z') ||
             stem.ends_with(u"ch") || stem.ends_with(u"sh")) {
    plural = std::u16string(stem) + u"es";
  } else if (stem.ends_with(u'y') && std::u16string_view(u"aeiou").find(stem[stem.size() - 2]) ==
                                         std::u16string_view::npos) {
    plural = std::u16string(stem.substr(0, stem.size() - 1)) + u"ies";
  } else {
    plural = std::u16string(stem) + u"s";
  }
  return plural + std::u16string(tail);
}

/// The plurals of a folded name: of its first word and of its last (before any "/"), as
/// "feet/sec", "nautical miles" and "inches mercury" are written.
std::vector<std::u16string> Plurals(std::u16string_view name) {
  const std::size_t slash = name.find(u'/');
  const std::u16string_view counted = name.substr(0, slash);
  const std::u16string rest(slash == std::u16string_view::npos ? u"" : name.substr(slash));
  std::vector<std::u16string> plurals;
  const std::size_t first_end = std::min(counted.find(u' '), counted.size());
  const std::size_t last_start =
      counted.rfind(u' ') == std::u16string_view::npos ? 0 : counted.rfind(u' ') + 1;
  const std::u16string first = PluralWord(counted.substr(0, first_end));
  if (!first.empty()) {
    plurals.push_back(first + std::u16string(counted.substr(first_end)) + rest);
  }
  if (last_start > 0) {
    const std::u16string last = PluralWord(counted.substr(last_start));
    if (!last.empty())
      plurals.push_back(std::u16string(counted.substr(0, last_start)) + last + rest);
  }
  return plurals;
}

/// A list row's text split at its brackets: "ounce(oz)-troy" is "ounce", "oz" and "-troy".
struct Bracketed {
  std::u16string_view before;
  std::u16string_view inside;
  std::u16string_view after;
};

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
  return inside == u"UK" || inside == u"US" || inside == u"IT" || inside == u"th";
}

/// One name of the index, folded, and the unit it names.
struct IndexName {
  std::u16string key;
  std::size_t unit;
  NameFit fit;
  std::u16string written;  // the name as a suggestion writes it
};

struct UnitInfo {
  UnitPlace place;
  std::u16string short_name;
};

class NameIndex {
 public:
  NameIndex() {
    for (CategoryIndex c = 0; c < kCategoryCount; ++c) {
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
        case CategoryKind::Heading:
        case CategoryKind::Chart:
        case CategoryKind::RateEditor:
          break;
      }
    }
    std::sort(names_.begin(), names_.end(), [](const IndexName& a, const IndexName& b) {
      return a.key < b.key || (a.key == b.key && a.unit < b.unit);
    });
  }

  std::vector<UnitMatch> Find(std::u16string_view text) const {
    const std::u16string key = FoldName(text);
    std::vector<UnitMatch> found;
    const auto [first, last] = std::equal_range(names_.begin(), names_.end(), key, Compare{});
    std::map<std::size_t, NameFit> best;
    for (auto it = first; it != last; ++it) {
      auto [place, added] = best.emplace(it->unit, it->fit);
      if (!added && it->fit > place->second) place->second = it->fit;
    }
    found.reserve(best.size());
    for (const auto& [unit, fit] : best) found.push_back({units_[unit].place, fit});
    return found;
  }

  std::vector<std::u16string> Close(std::u16string_view text, std::size_t most) const;

  const UnitInfo* Info(const UnitPlace& place) const {
    const auto it = std::find_if(units_.begin(), units_.end(),
                                 [&](const UnitInfo& info) { return info.place == place; });
    return it == units_.end() ? nullptr : &*it;
  }

 private:
  struct Compare {
    bool operator()(const IndexName& a, const std::u16string& b) const { return a.key < b; }
    bool operator()(const std::u16string& a, const IndexName& b) const { return a < b.key; }
  };

  std::size_t AddUnit(UnitPlace place, std::u16string short_name) {
    units_.push_back({place, std::move(short_name)});
    return units_.size() - 1;
  }

  void AddName(std::size_t unit, std::u16string_view name, NameFit fit, bool with_plurals) {
    std::u16string key = FoldName(name);
    if (key.empty()) return;
    if (with_plurals) {
      for (std::u16string& plural : Plurals(key)) {
        names_.push_back({plural, unit, fit, plural});
      }
    }
    names_.push_back({std::move(key), unit, fit, std::u16string(name)});
  }

  void AddOtherNames(std::size_t unit, std::u16string_view names) {
    for (const std::u16string_view name : SplitNames(names)) {
      AddName(unit, name, NameFit::kOtherName, true);
    }
  }

  void AddLinear(CategoryIndex c, const CatalogueEntry& entry) {
    // The rows' texts folded, to tell a qualifier ("quarter(UK)" beside "quarter") from an
    // abbreviation ("foot (ft)").
    std::set<std::u16string> texts;
    std::map<std::u16string, int> bases;
    for (const data::UnitRow& row : entry.units) {
      if (row.name == data::kMoreBelowText || !texts.insert(FoldName(row.name)).second) continue;
      if (const auto parts = SplitBrackets(row.name)) {
        ++bases[FoldName(std::u16string(parts->before) + std::u16string(parts->after))];
      }
    }
    std::set<std::u16string_view> seen;
    for (int r = 0; r < static_cast<int>(entry.units.size()); ++r) {
      const data::UnitRow& row = entry.units[static_cast<std::size_t>(r)];
      if (row.name == data::kMoreBelowText || !seen.insert(row.name).second) continue;
      const auto parts = SplitBrackets(row.name);
      if (!parts) {
        const std::size_t unit = AddUnit({c, r}, std::u16string(row.name));
        AddName(unit, row.name, NameFit::kShown, true);
        AddOtherNames(unit, row.other_names);
        continue;
      }
      const std::u16string base =
          Trimmed(std::u16string(parts->before) + std::u16string(parts->after));
      const std::u16string folded_base = FoldName(base);
      const bool qualifier =
          IsQualifierWord(parts->inside) || bases[folded_base] > 1 || texts.contains(folded_base);
      std::u16string short_name(row.name);
      if (!qualifier) {
        const std::u16string_view inside = parts->inside;
        short_name =
            std::u16string(inside.substr(0, inside.find(u'/'))) + std::u16string(parts->after);
      }
      const std::size_t unit = AddUnit({c, r}, short_name);
      AddName(unit, row.name, NameFit::kShown, false);
      if (!qualifier) {
        AddName(unit, base, NameFit::kShown, true);
        std::u16string_view inside = parts->inside;
        while (!inside.empty()) {
          const std::size_t slash = inside.find(u'/');
          AddName(unit, std::u16string(inside.substr(0, slash)) + std::u16string(parts->after),
                  NameFit::kShown, false);
          if (slash == std::u16string_view::npos) break;
          inside.remove_prefix(slash + 1);
        }
      } else if (!texts.contains(folded_base)) {
        AddName(unit, base, NameFit::kWithoutQualifier, true);
      }
      AddOtherNames(unit, row.other_names);
    }
  }

  void AddTemperature(CategoryIndex c) {
    for (std::size_t r = 0; r < std::size(data::kTemperatureScales); ++r) {
      const std::u16string_view others = data::kTemperatureScaleOtherNames[r];
      const std::size_t unit =
          AddUnit({c, static_cast<int>(r)}, std::u16string(others.substr(0, others.find(u'|'))));
      AddName(unit, data::kTemperatureScales[r], NameFit::kShown, true);
      AddOtherNames(unit, others);
    }
  }

  void AddCurrencies(CategoryIndex c) {
    for (std::size_t slot = 0; slot < std::size(data::kCurrencyList); slot += 2) {
      const std::u16string_view code_row = data::kCurrencyList[slot + 1];
      const auto code = SplitBrackets(code_row);
      const std::u16string_view code_text = code ? code->inside : code_row;
      const std::size_t unit = AddUnit({c, static_cast<int>(slot)}, std::u16string(code_text));
      AddName(unit, Utf8ToUtf16(rates::CurrencyName(slot)), NameFit::kShown, true);
      AddName(unit, data::kCurrencyList[slot].substr(1), NameFit::kShown, false);
      AddName(unit, code_text, NameFit::kShown, false);
      AddOtherNames(unit, data::kCurrencyOtherNames[slot / 2]);
    }
  }

  std::vector<UnitInfo> units_;
  std::vector<IndexName> names_;
};

/// The edit distance of two short texts, counting a swap of two neighbours as one edit;
/// more than `limit` once it is sure to exceed it.
std::size_t EditDistance(std::u16string_view a, std::u16string_view b, std::size_t limit) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  if ((n > m ? n - m : m - n) > limit) return limit + 1;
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
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
      row_best = std::min(row_best, current[j]);
    }
    if (row_best > limit) return limit + 1;
    before.swap(previous);
    previous.swap(current);
  }
  return previous[m];
}

std::vector<std::u16string> NameIndex::Close(std::u16string_view text, std::size_t most) const {
  // No unit's name is longer; a longer text is close to none.
  constexpr std::size_t kLongestCompared = 48;
  const std::u16string key = FoldName(text);
  if (key.empty() || key.size() > kLongestCompared) return {};
  const std::size_t limit = key.size() <= 3 ? 1 : key.size() <= 5 ? 2 : 3;
  struct Candidate {
    std::size_t distance;
    NameFit fit;
    std::size_t order;
    const IndexName* name;
  };
  std::vector<Candidate> candidates;
  for (const IndexName& name : names_) {
    const std::size_t d = EditDistance(key, name.key, limit);
    if (d <= limit && d > 0) candidates.push_back({d, name.fit, name.unit, &name});
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.fit != b.fit) return a.fit > b.fit;
    return a.order < b.order;
  });
  std::vector<std::u16string> close;
  std::set<std::size_t> units;
  std::set<std::u16string> keys;
  for (const Candidate& candidate : candidates) {
    if (close.size() >= most) break;
    if (!units.insert(candidate.name->unit).second || !keys.insert(candidate.name->key).second) {
      continue;
    }
    close.push_back(candidate.name->written);
  }
  return close;
}

const NameIndex& Index() {
  static const NameIndex kIndex;
  return kIndex;
}

}  // namespace

std::u16string FoldName(std::u16string_view text) {
  std::u16string mapped;
  mapped.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\'' || c == u'\u2019') continue;
    if (c == u'^' && i + 1 < text.size() && (text[i + 1] == u'2' || text[i + 1] == u'3')) {
      mapped += text[++i] == u'2' ? kSquared : kCubed;
    } else if ((c == u'2' || c == u'3') && i > 0 && IsAsciiLetter(text[i - 1]) &&
               (i + 1 == text.size() ||
                !(IsAsciiLetter(text[i + 1]) || IsAsciiDigit(text[i + 1])))) {
      mapped += c == u'2' ? kSquared : kCubed;
    } else if (c == u'\u00BA') {
      mapped += kDegree;
    } else if (c == u'\u03BC') {
      mapped += u'\u00B5';  // the Greek mu as the micro sign
    } else if (IsBlankLike(c)) {
      mapped += u' ';
    } else {
      mapped += LowerCase(c);
    }
  }
  ReplaceAll(mapped, u"metre", u"meter");
  ReplaceAll(mapped, u"litre", u"liter");

  std::u16string folded;
  folded.reserve(mapped.size());
  for (const char16_t c : mapped) {
    if (c == u' ') {
      if (folded.empty() || folded.back() == u' ' || folded.back() == u'(' ||
          folded.back() == u'/' || folded.back() == kDegree) {
        continue;
      }
    } else if ((c == u'(' || c == u')' || c == u'/' || c == kSquared || c == kCubed) &&
               !folded.empty() && folded.back() == u' ') {
      folded.pop_back();
    }
    folded += c;
  }
  if (!folded.empty() && folded.back() == u' ') folded.pop_back();
  ReplaceAll(folded, u" per ", u"/");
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
    const auto slot = static_cast<std::size_t>(unit.row);
    const auto code = SplitBrackets(data::kCurrencyList[slot + 1]);
    return Utf8ToUtf16(rates::CurrencyName(slot)) + u" (" +
           std::u16string(code ? code->inside : std::u16string_view()) + u")";
  }
  return std::u16string(entry.FromRowText(unit.row));
}

std::u16string ShortName(const UnitPlace& unit) {
  const UnitInfo* info = Index().Info(unit);
  return info != nullptr ? info->short_name : ListName(unit);
}

}  // namespace vantiro::quick
