/*
 * Puts a bit mask of carried slots into words. Set bits are counted as updated, and name rows
 * whose bit is clear are listed as kept; both texts are built from these two results, one for a
 * fresh update and one from a stored record.
 */
#include "rates/report.h"

#include <bit>
#include <string_view>

#include "core/utf.h"
#include "data/currency.h"
#include "rates/rate_slots.h"

namespace vantiro::rates {

// Counts each set bit as one currency, so a currency may set one bit only, that of its name row,
// which KeptNames tests.
int UpdatedCount(const RatesUpdate& update) { return std::popcount(update.carried); }

std::string CurrencyName(std::size_t slot) {
  std::string name = Utf16ToUtf8(data::kCurrencyList[slot].substr(1));  // after the "·"
  const std::u16string_view code_row = data::kCurrencyList[slot + 1];
  const std::size_t open = code_row.find(u'(');
  // Without a "(" the whole row is taken. At least two characters must come before it, or substr
  // throws; exactly two leave no second word.
  const std::u16string_view last_word = code_row.substr(0, open).substr(2);
  if (!last_word.empty()) {
    name += ' ';
    name += Utf16ToUtf8(last_word);
  }
  return name;
}

std::vector<std::string> KeptNames(std::uint64_t carried) {
  std::vector<std::string> kept;
  for (std::size_t slot = kEuroSlot; slot < kSlots; slot += 2) {
    if ((carried >> slot & 1U) == 0) kept.push_back(CurrencyName(slot));
  }
  return kept;
}

std::string UpdatedLine(const RatesUpdate& update) {
  std::string line = "rates of " + IsoDate(update.date) +
                     " from the European Central Bank: " + std::to_string(UpdatedCount(update)) +
                     " updated";
  const std::vector<std::string> kept = KeptNames(update.carried);
  for (std::size_t i = 0; i < kept.size(); ++i) line += (i == 0 ? "; kept: " : ", ") + kept[i];
  return line;
}

std::u16string UpdatedSentence(const RatesRecord& record) {
  const int count = std::popcount(record.carried);
  std::string text = "Rates of " + DisplayDate(record.date) +
                     " from the European Central Bank: " + std::to_string(count) +
                     (count == 1 ? " currency" : " currencies") + " updated.";
  const std::vector<std::string> kept = KeptNames(record.carried);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    text += (i == 0 ? " Kept as they were: " : ", ") + kept[i];
  }
  // The first sentence has its own full stop, so only a list needs another.
  if (!kept.empty()) text += '.';
  return Utf8ToUtf16(text);
}

}  // namespace vantiro::rates
