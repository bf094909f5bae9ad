// The one line that says why an update of the rates stored nothing.
#pragma once

#include <string>
#include <string_view>

#include "core/failure.h"
#include "rates/calendar.h"

namespace vantiro::rates {

/// "rates not updated: " and what went wrong (or a refusal's whole line), as one safe line
/// (OneLine, kMaxLineBytes).
std::string FailureLine(const Failure& failure);
/// The refusal of rates older than the bank's rates in use: "the source's rates of 20 Dec
/// 2026 are older than those in use, of 29 Dec 2026: nothing changed".
Failure OlderRatesFailure(const CalendarDate& source, const CalendarDate& in_use);
/// Whether `line` is the line of such a refusal.
bool IsOlderRatesLine(std::string_view line);

}  // namespace vantiro::rates
