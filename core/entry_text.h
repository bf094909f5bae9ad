// Reading an entered text as a number, and writing a number as result text.
#pragma once

#include <string>
#include <string_view>

namespace vantiro {

/// Reads as much of `text` as forms a number; any other text yields 0.0. Never fails.
/// The arithmetic is the fixed digit-by-digit evaluation of the entry grammar, so the
/// same text always gives the same double, independent of the process locale.
double ParseEntry(std::u16string_view text);

/// The "%.9g" text of `value` (full stop as decimal point, whatever the locale).
std::u16string FormatResult(double value);

}  // namespace vantiro
