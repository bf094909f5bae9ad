// The slots of the converter's rate table that the bank's rates fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>

#include "core/converter_state.h"

namespace vantiro::rates {

inline constexpr std::size_t kSlots = std::tuple_size_v<RateTable>;
inline constexpr std::size_t kEuroSlot = 2;
/// The two custom currencies take no rate from the bank and do not count for the rates in use.
inline constexpr std::size_t kFirstCustomSlot = 44;

/// The slots an update sets: the bank's currencies', from the Euro to the last before the two
/// custom currencies.
constexpr std::uint64_t UpdatableSlots() {
  std::uint64_t mask = 0;
  for (std::size_t slot = kEuroSlot; slot < kFirstCustomSlot; slot += 2) {
    mask |= std::uint64_t{1} << slot;
  }
  return mask;
}

}  // namespace vantiro::rates
