/*
 * Turns a parsed rates file into a new rate table, in units per US Dollar instead of per euro. The
 * date is checked first, then each listed currency's text is read and checked, and only then are
 * the quotients formed. The work is done on a copy of the caller's table, so a fault at any step
 * returns a Failure and the half-filled copy is dropped.
 */
#include "rates/euro_rates.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>

#include "core/utf.h"
#include "data/currency.h"
#include "rates/one_line.h"
#include "rates/rate_slots.h"

namespace vantiro::rates {
namespace {

/// The three-letter code in a code row ("  Dollar(HKD)" gives "HKD"); empty for none.
std::string CodeOfSlot(std::size_t slot) {
  const std::u16string_view row = data::kCurrencyList[slot + 1];
  const std::size_t open = row.find(u'(');
  const std::size_t close = row.find(u')', open);
  // Exactly three characters must stand between the brackets: in "  Dollar(HKD)" they are at 8 and
  // 12.
  if (open == std::u16string_view::npos || close != open + 4) return {};
  return Utf16ToUtf8(row.substr(open + 1, 3));
}

/// The rate as written, if it is a finite positive number; else what is wrong with it.
std::variant<double, Failure> ReadRate(const std::string& code, const std::string& text) {
  const auto fault = [&](const char* what) {
    return Failure{"the rate of " + code + " is " + what};
  };
  if (text.empty()) return fault("missing");
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error == std::errc::result_out_of_range) return fault("out of range");
  // from_chars stops at the first character it can't use, so "1.5x" is caught by `stop != end`. It
  // also accepts "nan" and "inf", hence the checks on the value itself.
  if (error != std::errc() || stop != end || std::isnan(value)) return fault("not a number");
  if (std::isinf(value)) return fault("out of range");
  if (value == 0.0) return fault("zero");
  if (value < 0.0) return fault("negative");
  return value;
}

}  // namespace

std::variant<RatesUpdate, Failure> ApplyEuroRates(const EuroRates& file, const RateTable& current,
                                                  const CalendarDate& today) {
  const std::optional<CalendarDate> date = ReadIsoDate(file.date);
  if (!date || !IsRealDate(*date)) {
    return Failure{"the date \"" + Quoted(file.date) + "\" of the rates is not a real date"};
  }
  if (!NotInTheFuture(*date, today)) {
    return Failure{"the date " + file.date + " of the rates lies in the future"};
  }
  std::optional<double> usd;
  // Rates are gathered before any division, since the dollar's may come after others in the file.
  std::array<std::optional<double>, kSlots> per_euro{};
  for (const auto& [code, text] : file.rates) {
    // A currency of the file that the converter does not list is not read.
    std::optional<std::size_t> slot;
    // The dollar has to be matched here because the search below starts at the Euro's slot.
    if (code == "USD") slot = 0;
    for (std::size_t s = kEuroSlot; s < kFirstCustomSlot && !slot; s += 2) {
      if (CodeOfSlot(s) == code) slot = s;
    }
    if (!slot) continue;
    std::variant<double, Failure> rate = ReadRate(code, text);
    if (auto* failure = std::get_if<Failure>(&rate)) return std::move(*failure);
    if (*slot == 0) {
      usd = std::get<double>(rate);
    } else {
      per_euro[*slot] = std::get<double>(rate);
    }
  }
  if (!usd) return Failure{"the file has no rate of the US Dollar (USD)"};

  RatesUpdate update{*date, current, 0};
  const auto take = [&](std::size_t slot, double rate) {
    // A quotient of two finite positive numbers may still overflow or vanish.
    if (!std::isfinite(rate) || rate <= 0.0) return false;
    update.table[slot] = rate;
    update.carried |= std::uint64_t{1} << slot;
    return true;
  };
  if (!take(kEuroSlot, 1.0 / *usd)) return Failure{"the rate of USD is out of range"};
  // With USD at 1.25 and HKD at 9.0 per euro, the Euro gets 0.8 and HKD 7.2. A currency absent
  // from the file keeps its current rate and its bit stays clear.
  for (std::size_t slot = kEuroSlot + 2; slot < kFirstCustomSlot; slot += 2) {
    if (per_euro[slot] && !take(slot, *per_euro[slot] / *usd)) {
      return Failure{"the rate of " + CodeOfSlot(slot) + " is out of range"};
    }
  }
  return update;
}

}  // namespace vantiro::rates
