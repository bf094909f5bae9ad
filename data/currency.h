// Currency list, rate editor rows and the built-in exchange rates.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "data/unit_table.h"

namespace vantiro::data {

/// Rows of the currency converter's lists: for each currency a name row ("·" and the name)
/// followed by a code row (two blanks and the code, for long names with the name's last word).
// clang-format off
inline constexpr std::u16string_view kCurrencyList[] = {
    u"·US Dollar",          u"  (USD)",
    u"·Euro",               u"  (EUR)",
    u"·Australian Dollar",  u"  (AUD)",
    u"·Brazilian Real",     u"  (BRL)",
    u"·British Pound",      u"  (GBP)",
    u"·Canadian Dollar",    u"  (CAD)",
    u"·Chinese Yuan",       u"  (CNY)",
    u"·Czech Koruna",       u"  (CZK)",
    u"·Danish Krone",       u"  (DKK)",
    u"·Hong Kong",          u"  Dollar(HKD)",
    u"·Hungarian",          u"  Forint(HUF)",
    u"·Indian Rupee",       u"  (INR)",
    u"·Japanese Yen",       u"  (JPY)",
    u"·Korean Won",         u"  (KRW)",
    u"·Mexican Peso",       u"  (MXN)",
    u"·New Zealand",        u"  Dollar(NZD)",
    u"·Norwegian",          u"  Krone(NOK)",
    u"·Russian Rouble",     u"  (RUB)",
    u"·Singapore Dollar",   u"  (SGD)",
    u"·South African",      u"  Rand(ZAR)",
    u"·Swedish Krona",      u"  (SEK)",
    u"·Swiss Franc",        u"  (CHF)",
    u"·Currency 'A'",       u"  (Custom)",
    u"·Currency 'B'",       u"  (Custom)",
};
// clang-format on

/// The other names a question may call each currency by, name row by name row (entry i names
/// currency row 2 i), "|" between them; the list rows give the name and the code.
// clang-format off
inline constexpr std::u16string_view kCurrencyOtherNames[] = {
    u"$|US$|dollar|dollars",               // US Dollar
    u"€|euros",                            // Euro
    u"A$|Aussie dollar",                   // Australian Dollar
    u"R$|real|reais",                      // Brazilian Real
    u"£|pound|pounds|pound sterling|sterling|quid",  // British Pound
    u"C$",                                 // Canadian Dollar
    u"¥|yuan|renminbi|RMB",                // Chinese Yuan
    u"Kč|koruna|korunas",                  // Czech Koruna
    u"krone|kroner|Danish kroner",         // Danish Krone
    u"HK$",                                // Hong Kong Dollar
    u"forint|forints",                     // Hungarian Forint
    u"₹|rupee|rupees",                     // Indian Rupee
    u"¥|yen",                              // Japanese Yen
    u"₩|won",                              // Korean Won
    u"Mex$|peso|pesos",                    // Mexican Peso
    u"NZ$",                                // New Zealand Dollar
    u"krone|kroner|Norwegian kroner",      // Norwegian Krone
    u"₽|rouble|roubles|ruble|rubles|Russian ruble",  // Russian Rouble
    u"S$",                                 // Singapore Dollar
    u"rand",                               // South African Rand
    u"krona|kronor|Swedish kronor",        // Swedish Krona
    u"franc|francs",                       // Swiss Franc
    u"",                                   // Currency 'A'
    u"",                                   // Currency 'B'
};
// clang-format on

/// The rate editor's left list: every currency but the US Dollar; its row j is currency row
/// (and rate slot) j + kRateEditorFirstSlot.
inline constexpr std::size_t kRateEditorFirstSlot = 2;
inline constexpr TextColumn kRateEditorList =
    TextColumn(kCurrencyList).subspan(kRateEditorFirstSlot);

/// The rate editor's right list, which has this single row.
inline constexpr std::u16string_view kRateEditorTarget[] = {u"=1 US Dollar (USD)"};

/// Built-in rates, slot i paired with currency row i: units of the currency per US Dollar in
/// each name row's slot, 0.0 in each code row's slot.
// clang-format off
inline constexpr std::array<double, 48> kFactoryRateTable{
    1.0, 0.0,     // US Dollar
    0.808, 0.0,   // Euro
    1.3949, 0.0,  // Australian Dollar
    3.02, 0.0,    // Brazilian Real
    0.5375, 0.0,  // British Pound
    1.3092, 0.0,  // Canadian Dollar
    8.2768, 0.0,  // Chinese Yuan
    25.388, 0.0,  // Czech Koruna
    6.0101, 0.0,  // Danish Krone
    7.7984, 0.0,  // Hong Kong
    200.04, 0.0,  // Hungarian
    46.19, 0.0,   // Indian Rupee
    110.7, 0.0,   // Japanese Yen
    1155.0, 0.0,  // Korean Won
    11.357, 0.0,  // Mexican Peso
    1.5002, 0.0,  // New Zealand
    6.6861, 0.0,  // Norwegian
    29.245, 0.0,  // Russian Rouble
    1.7133, 0.0,  // Singapore Dollar
    6.4523, 0.0,  // South African
    7.452, 0.0,   // Swedish Krona
    1.2377, 0.0,  // Swiss Franc
    1.0, 0.0,     // Currency 'A'
    1.0, 0.0,     // Currency 'B'
};
// clang-format on

/// The restore command puts back slots 0 to kRestoredRateSlots - 1; the slots after them
/// (Currency 'A' and Currency 'B') keep the rates the user gave them.
inline constexpr int kRestoredRateSlots = 44;

namespace currency_detail {

constexpr bool RowsAlternateNameAndCode(TextColumn rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::u16string_view prefix = i % 2 == 0 ? u"\u00B7" : u"  ";
    if (!rows[i].starts_with(prefix) || rows[i].size() <= prefix.size()) return false;
  }
  return true;
}

constexpr bool CodeSlotsAreZero(const std::array<double, 48>& rates) {
  for (std::size_t i = 1; i < rates.size(); i += 2) {
    if (rates[i] != 0.0) return false;
  }
  return true;
}

}  // namespace currency_detail

static_assert(std::size(kCurrencyList) == 48);
static_assert(std::size(kCurrencyOtherNames) * 2 == std::size(kCurrencyList));
static_assert(kRateEditorList.size() == 46);
static_assert(kRateEditorList.front() == u"\u00B7Euro");
static_assert(std::size(kRateEditorTarget) == 1);
static_assert(kFactoryRateTable.size() == std::size(kCurrencyList));
static_assert(kFactoryRateTable[0] == 1.0);
static_assert(currency_detail::RowsAlternateNameAndCode(kCurrencyList));
static_assert(currency_detail::CodeSlotsAreZero(kFactoryRateTable));
static_assert(kRestoredRateSlots % 2 == 0 && kRestoredRateSlots + 4 == std::size(kCurrencyList));

}  // namespace vantiro::data
