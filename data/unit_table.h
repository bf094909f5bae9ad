// Shapes of the constant reference data: unit tables and two-column charts.
#pragma once

#include <span>
#include <string_view>

namespace vantiro::data {

/// One unit of a conversion table: its list text, its size in the table's base unit, the
/// other names a question may call it by ("|" between them) beyond those its list text shows,
/// and the unit as a screen reader says it in an answer where that is not the list text:
/// without the symbol in brackets ("kilogram (kg)" is "kilogram"), with the marks a reader
/// would name said in words ("km/hour·sec" is "km per hour second", "foot³" is "cubic foot")
/// and the qualifiers in brackets or after a hyphen as words before it ("pint(US)-dry" is "US
/// dry pint", "pound-f·foot" is "pound force foot"). A row of the full list that repeats one
/// of the short list is that unit again: the other names are kept with the first.
struct UnitRow {
  std::u16string_view name;
  double factor;
  std::u16string_view other_names = {};
  std::u16string_view spoken = {};

  /// The unit as an answer says it.
  constexpr std::u16string_view SpokenName() const { return spoken.empty() ? name : spoken; }
};

/// The rows of one unit table, in list order (row number = list position).
using UnitTable = std::span<const UnitRow>;

/// A row of a texts-only column (temperature scales, chart columns, currency lists).
using TextColumn = std::span<const std::u16string_view>;

/// Whether `text` holds a mark that a screen reader names aloud in the middle of a unit
/// ("middle dot", "slash", "superscript 2").
constexpr bool HasReadAloudMarks(std::u16string_view text) {
  return text.find_first_of(
             u"\u00B7/\u00B2\u00B3\u00B9\u2070\u2074\u2075\u2076\u2077\u2078\u2079") !=
         std::u16string_view::npos;
}

/// The mark that begins a currency's name row ("·Euro") and each entry of the calorie charts.
inline constexpr char16_t kRowMark = u'\u00B7';

/// Text of the row that separates a short list of common units from the full list.
inline constexpr std::u16string_view kMoreBelowText = u"-- more(below) --";

/// Whether every unit of `table` is said plainly: without the marks of HasReadAloudMarks,
/// brackets or hyphens, which a reader names at its usual punctuation level ("left paren").
constexpr bool SaidPlainly(UnitTable table) {
  for (const UnitRow& row : table) {
    // The row that divides the lists is no unit.
    if (row.name == kMoreBelowText) continue;
    const std::u16string_view said = row.SpokenName();
    if (HasReadAloudMarks(said) || said.find_first_of(u"()-") != std::u16string_view::npos) {
      return false;
    }
  }
  return true;
}

/// The two independent text columns of a reference chart.
struct ChartTable {
  TextColumn left;
  TextColumn right;
};

}  // namespace vantiro::data
