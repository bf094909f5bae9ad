// Shapes of the constant reference data: unit tables and two-column charts.
#pragma once

#include <span>
#include <string_view>

namespace vantiro::data {

/// One unit of a conversion table: its list text, its size in the table's base unit, and the
/// other names a question may call it by ("|" between them) beyond those its list text shows.
/// A row of the full list that repeats one of the short list is that unit again: the names
/// are kept with the first.
struct UnitRow {
  std::u16string_view name;
  double factor;
  std::u16string_view other_names = {};
};

/// The rows of one unit table, in list order (row number = list position).
using UnitTable = std::span<const UnitRow>;

/// A row of a texts-only column (temperature scales, chart columns, currency lists).
using TextColumn = std::span<const std::u16string_view>;

/// The mark that begins a currency's name row ("·Euro") and each entry of the calorie charts.
inline constexpr char16_t kRowMark = u'\u00B7';

/// Text of the row that separates a short list of common units from the full list.
inline constexpr std::u16string_view kMoreBelowText = u"-- more(below) --";

/// The two independent text columns of a reference chart.
struct ChartTable {
  TextColumn left;
  TextColumn right;
};

}  // namespace vantiro::data
