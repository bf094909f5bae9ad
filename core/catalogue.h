// The fixed catalogue of the 53 entries of the category box: titles, kinds, the rows of
// their two lists, linked pairs, the editable-input rule and the hints of the charts.
#pragma once

#include <string_view>

#include "core/converter_state.h"
#include "data/unit_table.h"

namespace vantiro {

enum class CategoryKind { Heading, Chart, Temperature, Linear, Currency, RateEditor };

/// Whether `kind` lists the currencies: the currency converter and the rate editor, whose
/// lists hold a name row and a code row for each currency.
constexpr bool ListsCurrencies(CategoryKind kind) {
  return kind == CategoryKind::Currency || kind == CategoryKind::RateEditor;
}

/// The remark a chart shows across the two caption fields.
struct ChartHint {
  std::u16string_view from_caption;
  std::u16string_view to_caption;
};

/// One entry of the category box. A `Linear` entry shows the names of `units` in both
/// lists; every other entry shows `from_rows` and `to_rows`, which a screen reader calls by
/// `from_spoken` and `to_spoken` row by row where these are not empty.
struct CatalogueEntry {
  std::u16string_view title;
  CategoryKind kind;
  data::TextColumn from_rows;
  data::TextColumn to_rows;
  data::UnitTable units;
  CategoryIndex linked_with;  // -1 when the entry has no partner
  ChartHint hint;
  data::TextColumn from_spoken = {};
  data::TextColumn to_spoken = {};

  int FromRowCount() const;
  int ToRowCount() const;
  std::u16string_view FromRowText(int row) const;
  std::u16string_view ToRowText(int row) const;
  /// The unit of a row as an answer says it: "kilogram" for "kilogram (kg)", "km per hour
  /// second" for "km/hour·sec", "Euro" for "·Euro" and "US Dollar" for "=1 US Dollar (USD)".
  std::u16string_view FromUnitWords(int row) const;
  std::u16string_view ToUnitWords(int row) const;
};

/// The entry at `index`, 0 to 52.
const CatalogueEntry& Catalogue(CategoryIndex index);

/// Whether the input accepts typing (and the keypad taps) while `index` is current; -1,
/// the value of a category box without a selection, is read-only.
bool IsInputEditable(CategoryIndex index);

/// Entries chosen in place of the two headings.
inline constexpr CategoryIndex kFirstHeading = 0;
inline constexpr CategoryIndex kSecondHeading = 27;

}  // namespace vantiro
