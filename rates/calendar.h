// The days the rates are dated by, in the Gregorian calendar, and when the bank publishes: its
// reference rates come once a working day, in the afternoon, Central European Time. The
// automatic update asks only when newer rates may be there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantiro::rates {

/// A day of the Gregorian calendar.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

/// Whether the date exists (years 1 to 9999).
bool IsRealDate(const CalendarDate& date);
/// Days since 1970-01-01 of a real date.
std::int64_t DayNumber(const CalendarDate& date);
/// The day with this day number (days since 1970-01-01).
CalendarDate DateOfDayNumber(std::int64_t day_number);
/// Today in Coordinated Universal Time.
CalendarDate TodayUtc();
/// Whether a date is believed for a record or a source: no later than the day after `today`
/// (in Coordinated Universal Time, the day the bank's day may already be, east of it).
bool NotInTheFuture(const CalendarDate& date, const CalendarDate& today);

/// "2026-12-23"; an ISO date of exactly that form is read back, anything else is nothing.
std::string IsoDate(const CalendarDate& date);
std::optional<CalendarDate> ReadIsoDate(std::string_view text);
/// "23 Dec", and "23 Dec 2026".
std::string DayAndMonth(const CalendarDate& date);
std::string DisplayDate(const CalendarDate& date);

/// The hour, in Coordinated Universal Time, after which a working day's rates are taken to be
/// out: 16:00 Central European Time, a little after the bank's usual hour, also in summer.
inline constexpr int kPublishedByHourUtc = 15;

/// Whether the bank publishes rates on `date`: Monday to Friday, except the days its
/// payment system is closed (1 January, Good Friday, Easter Monday, 1 May, 25 and 26 December).
bool IsPublishingDay(const CalendarDate& date);
/// The latest day whose rates the bank may have published by `unix_seconds`.
CalendarDate LatestPublishedDay(std::int64_t unix_seconds);
/// Whether rates newer than those of `record_date` may be out by `unix_seconds`; with no
/// record (no update yet) they always may.
bool NewerRatesMayBeOut(const std::optional<CalendarDate>& record_date, std::int64_t unix_seconds);

}  // namespace vantiro::rates
