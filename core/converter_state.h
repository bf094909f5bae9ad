// The converter's remembered state: what the two state files hold between runs.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "data/currency.h"

namespace vantiro {

/// Position of an entry in the category box.
using CategoryIndex = int;
inline constexpr int kCategoryCount = 53;

/// Whether `index` names an entry of the category box (-1, a category box without a selection,
/// names none).
constexpr bool IsCatalogueIndex(CategoryIndex index) {
  return index >= 0 && index < kCategoryCount;
}

/// The per-entry memory of chosen rows and entered values.
struct ConversionSession {
  std::int32_t CurrentCategory = 0;
  std::array<std::int32_t, kCategoryCount> FromRow{};
  std::array<std::int32_t, kCategoryCount> ToRow{};
  std::array<double, kCategoryCount> EnteredValue{};

  friend bool operator==(const ConversionSession&, const ConversionSession&) = default;
};

/// Rates of the 48 currency rows against the US Dollar; slot i pairs with currency row i.
using RateTable = std::array<double, data::kRateSlots>;

/// Whether two rates are the same double, bit for bit (0.0 and -0.0 differ): how rates are
/// compared everywhere, so that a rate typed by hand is told from the one it replaced.
constexpr bool SameRate(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

/// Local date and time at which the rates file was created: year, month, day of the week,
/// day, hour, minute, second, millisecond.
using RatesStamp = std::array<std::uint16_t, 8>;

/// The click the keys make, as the state file keeps it; any other value is silent.
inline constexpr std::int32_t kKeySoundNone = 0;
inline constexpr std::int32_t kKeySoundComputer1 = 1;
inline constexpr std::int32_t kKeySoundComputer2 = 2;
inline constexpr std::int32_t kKeySoundTypewriter = 3;

/// Where the first run starts, and any run whose state file is missing, unreadable or names
/// no entry: Temperature, from Celsius to Fahrenheit.
inline constexpr std::int32_t kFirstStartCategory = 5;
inline constexpr std::int32_t kFirstStartFromRow = 0;
inline constexpr std::int32_t kFirstStartToRow = 1;

/// Everything the program remembers from one run to the next.
struct ConverterState {
  ConversionSession session;
  std::array<std::uint8_t, 20> reserved{};  // carried from load to save untouched
  std::int32_t KeySound = kKeySoundComputer1;
  double MemoryRegister = 0.0;
  RatesStamp stamp{};
  RateTable rates = data::kFactoryRateTable;

  friend bool operator==(const ConverterState&, const ConverterState&) = default;
};

}  // namespace vantiro
