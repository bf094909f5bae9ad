// The one line that says why an update of the rates stored nothing, and the fields in which
// the rates helper hands the same failure to the window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/failure.h"
#include "rates/calendar.h"

namespace vantiro::rates {

/// "rates not updated: " and what went wrong (or a refusal's whole line), as one safe line
/// (OneLine, kMaxLineBytes).
std::string FailureLine(const Failure& failure);
/// What FailureLine says after "rates not updated: " (a refusal's whole line): what went
/// wrong, made safe and cut as the line cuts it.
std::string FailureWords(const Failure& failure);
/// The refusal of rates older than the bank's rates in use: "the source's rates of 20 Dec
/// 2026 are older than those in use, of 29 Dec 2026: nothing changed".
Failure OlderRatesFailure(const CalendarDate& source, const CalendarDate& in_use);

/// The helper's option that has it write a failure as data for the window (FailureFields)
/// instead of its line for a user.
inline constexpr std::string_view kFailureFieldsOption = "--failure-fields";
/// `failure` as the helper hands it to the window, one line of two fields parted by a tab:
/// its code ("failed", or "refused" for a refusal) and its words as FailureWords gives them.
std::string FailureFields(const Failure& failure);
/// The failure that `text`, the helper's whole standard error, hands over as FailureFields
/// writes it (one line, its line end or none after it); nothing when it is no such line.
std::optional<Failure> ReadFailureFields(std::string_view text);

}  // namespace vantiro::rates
