// What went wrong with an update of the rates, and the one line that says so.
#pragma once

#include <string>
#include <string_view>

#include "rates/calendar.h"

namespace vantiro::rates {

/// What went wrong, in words for the one line ("the server answered HTTP 404").
struct Failure {
  std::string what;
  /// `what` is the whole line, which says itself that nothing changed, not the reason after
  /// "rates not updated: ".
  bool whole_line = false;
};

/// "rates not updated: " and what went wrong (or the failure's whole line), as one safe line
/// (OneLine, kMaxLineBytes).
std::string FailureLine(const Failure& failure);
/// The refusal of rates older than the bank's rates in use: "the source's rates of 20 Dec
/// 2026 are older than those in use, of 29 Dec 2026: nothing changed".
Failure OlderRatesFailure(const CalendarDate& source, const CalendarDate& in_use);
/// Whether `line` is the line of such a refusal.
bool IsOlderRatesLine(std::string_view line);

}  // namespace vantiro::rates
