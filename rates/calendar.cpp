/*
 * Turns calendar dates into day numbers and back, and works out from them the newest day for which
 * rates can be out. NewerRatesMayBeOut compares a record's day with LatestPublishedDay, which
 * walks back from the given moment until IsPublishingDay accepts a day. ReadIsoDate checks only
 * the form of a text, so IsRealDate has to pass before a parsed date goes to the other functions.
 * Nothing is kept between calls, and only TodayUtc reads the clock.
 */
#include "rates/calendar.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace vantiro::rates {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

/// Easter Sunday of `year` in the Gregorian calendar.
CalendarDate EasterSunday(int year) {
  const int a = year % 19;
  const int b = year / 100;
  const int c = year % 100;
  const int d = b / 4;
  const int e = b % 4;
  const int f = (b + 8) / 25;
  const int g = (b - f + 1) / 3;
  // h + l is the number of days from 22 March to Easter Sunday. For 2024, h is 4 and l is 5, and 4
  // + 5 + 114 = 123 gives month 3 and day 31.
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4;
  const int k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int month = (h + l - 7 * m + 114) / 31;
  const int day = (h + l - 7 * m + 114) % 31 + 1;
  return {year, month, day};
}

// Rounds towards minus infinity where plain division rounds towards zero, so that a second before
// 1970 falls on day -1, not day 0. b must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - static_cast<std::int64_t>((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

bool IsRealDate(const CalendarDate& date) {
  // The month is checked before DaysInMonth uses it as an index.
  return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

std::int64_t DayNumber(const CalendarDate& date) {
  // Days from the civil date, counted in eras of 400 years from 1 March of year 0.
  const std::int64_t year = date.month <= 2 ? date.year - 1 : date.year;
  const std::int64_t era = year / 400;
  const std::int64_t year_of_era = year - era * 400;
  const std::int64_t month = date.month > 2 ? date.month - 3 : date.month + 9;
  // Months count from March as 0, which puts the leap day last; (153 * month + 2) / 5 is the days
  // before the month, 31 for April.
  const std::int64_t day_of_year = (153 * month + 2) / 5 + date.day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

CalendarDate DateOfDayNumber(std::int64_t day_number) {
  // Days to a civil date, counted from 1 March of year 0 so that leap days end a year.
  const std::int64_t z = day_number + 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters on the era's final day,
  // 146096, which would otherwise give year 400 instead of 399.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const auto day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const auto month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const auto year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

CalendarDate TodayUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
}

bool NotInTheFuture(const CalendarDate& date, const CalendarDate& today) {
  return DayNumber(date) <= DayNumber(today) + 1;
}

std::string IsoDate(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::optional<CalendarDate> ReadIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto number = [&](std::size_t at, std::size_t length, int& into) {
    const char* first = text.data() + at;
    const char* last = first + length;
    // from_chars accepts a minus sign, so without this check "2026--1-01" would be read as month
    // -1.
    if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return false;
    return std::from_chars(first, last, into).ptr == last;
  };
  CalendarDate date;
  if (!number(0, 4, date.year) || !number(5, 2, date.month) || !number(8, 2, date.day)) {
    return std::nullopt;
  }
  return date;
}

std::string DayAndMonth(const CalendarDate& date) {
  return std::to_string(date.day) + " " + kMonths[date.month - 1];
}

std::string DisplayDate(const CalendarDate& date) {
  return DayAndMonth(date) + " " + std::to_string(date.year);
}

bool IsPublishingDay(const CalendarDate& date) {
  const std::int64_t number = DayNumber(date);
  // 1970-01-01 was a Thursday: 0 is Monday here.
  const std::int64_t weekday = ((number + 3) % 7 + 7) % 7;
  if (weekday >= 5) return false;
  if ((date.month == 1 && date.day == 1) || (date.month == 5 && date.day == 1) ||
      (date.month == 12 && (date.day == 25 || date.day == 26))) {
    return false;
  }
  // Day numbers carry Good Friday and Easter Monday across a month's end: Easter on 31 March 2024
  // closes 29 March and 1 April.
  const std::int64_t easter = DayNumber(EasterSunday(date.year));
  return number != easter - 2 && number != easter + 1;
}

CalendarDate LatestPublishedDay(std::int64_t unix_seconds) {
  // Before the hour, today's rates are not yet out: the day before is the newest possible.
  std::int64_t day =
      FloorDiv(unix_seconds - kPublishedByHourUtc * std::int64_t{3600}, kSecondsPerDay);
  // At 14:59 UTC on a Monday the count starts from Sunday and steps back to Friday, or further if
  // that is a closing day.
  for (;;) {
    const CalendarDate date = DateOfDayNumber(day);
    if (IsPublishingDay(date)) return date;
    --day;
  }
}

bool NewerRatesMayBeOut(const std::optional<CalendarDate>& record_date, std::int64_t unix_seconds) {
  if (!record_date) return true;
  // A record of the latest publishing day or later gives false, so Friday's rates still count as
  // current on Sunday.
  return DayNumber(*record_date) < DayNumber(LatestPublishedDay(unix_seconds));
}

}  // namespace vantiro::rates
