// Which rates the converter's table holds, in the words every place that shows currency
// results uses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/converter_state.h"
#include "rates/rates_record.h"

namespace vantiro::rates {

/// What follows "factory rates" wherever the rates in use are told: the built-in rates are
/// long out of date, and the menu item that brings today's.
inline constexpr std::u16string_view kFactoryRatesNote =
    u"; not current: to update them, choose Update Rates from the ECB... in the Help... menu";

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
