// The names a question may call a unit by, gathered from the catalogue's lists and the other
// names kept with the units' data: shown names, abbreviations in brackets, plurals, spellings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue.h"

namespace vantiro::quick {

/// A unit as the window shows it: a catalogue entry and a row of its lists.
struct UnitPlace {
  CategoryIndex category = -1;
  int row = -1;

  friend bool operator==(const UnitPlace&, const UnitPlace&) = default;
};

/// How closely a name fits the unit, best first: a name the list shows (the row's text, the
/// name before the brackets, an abbreviation in them, a currency's code), a name with the
/// row's qualifier left out ("quarter" for "quarter(UK)"), another name kept with the data.
enum class NameFit { kShown = 3, kWithoutQualifier = 2, kOtherName = 1 };

struct UnitMatch {
  UnitPlace unit;
  NameFit fit;
};

/// `text` as names are compared: letters in lower case, "metre" and "litre" spelt "meter"
/// and "liter", "·", "-", "_" and "*" as blanks, blanks collapsed and none next to brackets or
/// "/", " per " as "/", "^2", "^3" and a 2 or 3 ending a word of letters as "²" and "³",
/// "º" as "°", apostrophes dropped.
std::u16string FoldName(std::u16string_view text);

/// Every unit that `text` names (compared folded; a plural also as the singular it may be:
/// "feet", "inches mercury", "nautical miles"), each once with its best fit; for a unit shown
/// on two rows of a list (the short list and the full list), the first row.
std::vector<UnitMatch> FindUnits(std::u16string_view text);

/// Up to `most` names of units close to `text` (a few letters changed, added or left out),
/// closest first, as a question could write them; none when nothing is close.
std::vector<std::u16string> CloseNames(std::u16string_view text, std::size_t most);

/// The unit's name as its list shows it ("foot (ft)", "Celsius", "US Dollar (USD)").
std::u16string ListName(const UnitPlace& unit);
/// The short name an answer writes after the number: the abbreviation in brackets, a
/// temperature scale's symbol or a currency's code, else the list's name ("m", "°F", "EUR").
std::u16string ShortName(const UnitPlace& unit);

}  // namespace vantiro::quick
