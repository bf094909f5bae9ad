// Which rates the converter's table holds, in the words every place that shows currency
// results uses.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/converter_state.h"
#include "data/menu_labels.h"
#include "rates/rates_record.h"

namespace vantiro::rates {

namespace factory_note {

// The note quotes the menu item and its menu as the menu bar labels them.
inline constexpr std::u16string_view kParts[] = {u"; not current: to update them, choose ",
                                                 data::kUpdateRatesLabel, u" in the ",
                                                 data::MenuName(data::kHelpMenuLabel), u" menu"};

constexpr std::size_t Length() {
  std::size_t length = 0;
  for (const std::u16string_view part : kParts) length += part.size();
  return length;
}

constexpr std::array<char16_t, Length()> Joined() {
  std::array<char16_t, Length()> text{};
  std::size_t at = 0;
  for (const std::u16string_view part : kParts) {
    for (const char16_t c : part) text[at++] = c;
  }
  return text;
}

inline constexpr std::array<char16_t, Length()> kText = Joined();

}  // namespace factory_note

/// What follows "factory rates" wherever the rates in use are told: the built-in rates are
/// long out of date, and the menu item that brings today's, by its label and its menu's.
inline constexpr std::u16string_view kFactoryRatesNote(factory_note::kText.data(),
                                                       factory_note::kText.size());

/// Whether `rates` still holds any rate the update of `record` carried, bit for bit: the
/// bank's rates of that day are (partly) in use.
bool BankRatesInUse(const RateTable& rates, const RatesRecord& record);

/// Which rates the table holds, for every place that shows currency results: "ECB reference
/// rates of 23 Dec 2026" while every listed currency has the rate the last update left (the
/// update's own or one it kept), "factory rates" while each has its built-in rate, and else
/// either with ", some edited by hand"; the factory rates with kFactoryRatesNote after. The two
/// custom currencies are the user's own and do not count; a rate typed over an update's rate is
/// never taken for the bank's.
std::u16string RatesInUse(const RateTable& rates, const std::optional<RatesRecord>& record);

}  // namespace vantiro::rates
