// What an update did, in words: the one line the helper prints and the sentence the window's
// box shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rates/euro_rates.h"
#include "rates/rates_record.h"

namespace vantiro::rates {

/// How many currencies the update changed.
int UpdatedCount(const RatesUpdate& update);
/// The name of the currency of name row `slot`, the name rows' two halves joined
/// ("Hong Kong Dollar").
std::string CurrencyName(std::size_t slot);

/// "rates of 2026-12-23 from the European Central Bank: 20 updated; kept: Russian Rouble,
/// Currency 'A', Currency 'B'"
std::string UpdatedLine(const RatesUpdate& update);
/// The names of the currencies an update with these carried slots kept as they were.
std::vector<std::string> KeptNames(std::uint64_t carried);
/// The update the record tells of, as the window's box reports it: "Rates of 23 Dec 2026
/// from the European Central Bank: 20 currencies updated. Kept as they were: Russian Rouble,
/// Currency 'A', Currency 'B'."
std::u16string UpdatedSentence(const RatesRecord& record);

}  // namespace vantiro::rates
