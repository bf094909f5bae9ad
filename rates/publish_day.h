// When the bank publishes: its reference rates come once a working day, in the afternoon,
// Central European Time. The automatic update asks only when newer rates may be there.
#pragma once

#include <cstdint>
#include <optional>

#include "rates/ecb_rates.h"

namespace vantiro::rates {

/// The hour, in Coordinated Universal Time, after which a working day's rates are taken to be
/// out: 16:00 Central European Time, a little after the bank's usual hour, also in summer.
inline constexpr int kPublishedByHourUtc = 15;

/// The day with this day number (days since 1970-01-01).
CalendarDate DateOfDayNumber(std::int64_t day_number);
/// Whether the bank publishes rates on `date`: Monday to Friday, except the days its
/// payment system is closed (1 January, Good Friday, Easter Monday, 1 May, 25 and 26 December).
bool IsPublishingDay(const CalendarDate& date);
/// The latest day whose rates the bank may have published by `unix_seconds`.
CalendarDate LatestPublishedDay(std::int64_t unix_seconds);
/// Whether rates newer than those of `record_date` may be out by `unix_seconds`; with no
/// record (no update yet) they always may.
bool NewerRatesMayBeOut(const std::optional<CalendarDate>& record_date, std::int64_t unix_seconds);

}  // namespace vantiro::rates
