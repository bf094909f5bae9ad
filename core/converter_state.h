// The converter's remembered state: what the two state files hold between runs.
#pragma once

#include <array>
#include <cstdint>

#include "data/currency.h"

namespace vantiro {

/// Position of an entry in the category box.
using CategoryIndex = int;
inline constexpr int kCategoryCount = 53;

/// The per-entry memory of chosen rows and entered values.
struct ConversionSession {
  std::int32_t CurrentCategory = 0;
  std::array<std::int32_t, kCategoryCount> FromRow{};
  std::array<std::int32_t, kCategoryCount> ToRow{};
  std::array<double, kCategoryCount> EnteredValue{};

  friend bool operator==(const ConversionSession&, const ConversionSession&) = default;
};

/// Rates of the 48 currency rows against the US Dollar; slot i pairs with currency row i.
using RateTable = std::array<double, 48>;

/// Local date and time at which the rates file was created: year, month, day of the week,
/// day, hour, minute, second, millisecond.
using RatesStamp = std::array<std::uint16_t, 8>;

/// Everything the program remembers from one run to the next.
struct ConverterState {
  ConversionSession session;
  std::array<std::uint8_t, 20> reserved{};  // carried from load to save untouched
  std::int32_t KeySound = 1;
  double MemoryRegister = 0.0;
  RatesStamp stamp{};
  RateTable rates = data::kFactoryRateTable;

  friend bool operator==(const ConverterState&, const ConverterState&) = default;
};

}  // namespace vantiro
