// The bank's euro reference rates in the converter's rate table: how the rates per euro become
// units per US Dollar, and the checks that keep a bad file out of the table.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/converter_state.h"
#include "rates/calendar.h"
#include "rates/failure.h"

namespace vantiro::rates {

/// What the bank's file says: the day of the rates and each currency's rate per euro, both
/// as written.
struct EuroRates {
  std::string date;
  std::vector<std::pair<std::string, std::string>> rates;  // code, rate
};

/// The table after an update, and what the update did.
struct RatesUpdate {
  CalendarDate date;
  RateTable table{};
  /// Bit i set: slot i took a rate from the file.
  std::uint64_t carried = 0;
};

/// Checks `file` (a real date no later than the day after `today`, a US Dollar rate, every
/// rate of a listed currency a finite positive number) and gives the table with every listed
/// currency that the file carries at rate(X) / rate(USD), the Euro at 1 / rate(USD), the rest
/// of `current` as it was. Any fault leaves the table alone and is described.
std::variant<RatesUpdate, Failure> ApplyEuroRates(const EuroRates& file, const RateTable& current,
                                                  const CalendarDate& today);

}  // namespace vantiro::rates
