/*
 * Tells which rates a table holds by comparing it, slot by slot, with the last update's record and
 * the built-in table. RatesInUse starts by assuming that both match, and one differing slot clears
 * a flag for good. BankRatesInUse then decides whether the bank is named at all.
 */
#include "rates/rates_in_use.h"

#include <bit>
#include <cstdint>

#include "core/utf.h"
#include "data/currency.h"
#include "rates/rate_slots.h"

namespace vantiro::rates {

bool BankRatesInUse(const RateTable& rates, const RatesRecord& record) {
  for (std::size_t slot = kEuroSlot; slot < kFirstCustomSlot; slot += 2) {
    // Compared bit for bit: the same double, not a near one.
    if ((record.carried >> slot & 1U) != 0 &&
        std::bit_cast<std::uint64_t>(rates[slot]) ==
            std::bit_cast<std::uint64_t>(record.rates[slot])) {
      return true;
    }
  }
  return false;
}

std::u16string RatesInUse(const RateTable& rates, const std::optional<RatesRecord>& record) {
  bool all_as_updated = record.has_value();
  bool all_factory = true;
  for (std::size_t slot = kEuroSlot; slot < kFirstCustomSlot; slot += 2) {
    // Compared bit for bit: the same double, not a near one.
    const auto same = [&](double other) {
      return std::bit_cast<std::uint64_t>(rates[slot]) == std::bit_cast<std::uint64_t>(other);
    };
    if (!record || !same(record->rates[slot])) all_as_updated = false;
    if (!same(data::kFactoryRateTable[slot])) all_factory = false;
  }
  // Factory wording wins when every slot is built-in, even with a record at hand. It also serves a
  // table in which no carried rate is left.
  if (all_factory || !record || !BankRatesInUse(rates, *record)) {
    std::u16string text = all_factory ? u"factory rates" : u"factory rates, some edited by hand";
    return text.append(kFactoryRatesNote);
  }
  std::u16string text = u"ECB reference rates of " + Utf8ToUtf16(DisplayDate(record->date));
  if (!all_as_updated) text += u", some edited by hand";
  return text;
}

}  // namespace vantiro::rates
