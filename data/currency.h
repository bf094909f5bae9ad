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

/// What a screen reader calls each row of kCurrencyList: a name row the currency's whole
/// name without the dot ("Hong Kong Dollar"), a code row the name with the code.
// clang-format off
inline constexpr std::u16string_view kCurrencySpokenNames[] = {
    u"US Dollar",            u"US Dollar (USD)",
    u"Euro",                 u"Euro (EUR)",
    u"Australian Dollar",    u"Australian Dollar (AUD)",
    u"Brazilian Real",       u"Brazilian Real (BRL)",
    u"British Pound",        u"British Pound (GBP)",
    u"Canadian Dollar",      u"Canadian Dollar (CAD)",
    u"Chinese Yuan",         u"Chinese Yuan (CNY)",
    u"Czech Koruna",         u"Czech Koruna (CZK)",
    u"Danish Krone",         u"Danish Krone (DKK)",
    u"Hong Kong Dollar",     u"Hong Kong Dollar (HKD)",
    u"Hungarian Forint",     u"Hungarian Forint (HUF)",
    u"Indian Rupee",         u"Indian Rupee (INR)",
    u"Japanese Yen",         u"Japanese Yen (JPY)",
    u"Korean Won",           u"Korean Won (KRW)",
    u"Mexican Peso",         u"Mexican Peso (MXN)",
    u"New Zealand Dollar",   u"New Zealand Dollar (NZD)",
    u"Norwegian Krone",      u"Norwegian Krone (NOK)",
    u"Russian Rouble",       u"Russian Rouble (RUB)",
    u"Singapore Dollar",     u"Singapore Dollar (SGD)",
    u"South African Rand",   u"South African Rand (ZAR)",
    u"Swedish Krona",        u"Swedish Krona (SEK)",
    u"Swiss Franc",          u"Swiss Franc (CHF)",
    u"Currency 'A'",         u"Currency 'A' (Custom)",
    u"Currency 'B'",         u"Currency 'B' (Custom)",
};
// clang-format on
static_assert(std::size(kCurrencySpokenNames) == std::size(kCurrencyList));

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

/// The rate editor's left list as a screen reader calls its rows (see kCurrencySpokenNames).
inline constexpr TextColumn kRateEditorSpokenNames =
    TextColumn(kCurrencySpokenNames).subspan(kRateEditorFirstSlot);

/// The rate editor's right list, which has this single row, and the currency it names.
inline constexpr std::u16string_view kRateEditorTarget[] = {u"=1 US Dollar (USD)"};
inline constexpr std::u16string_view kRateEditorTargetSpoken[] = {u"US Dollar"};

/// How many rates the converter keeps: one slot for each row of the currency list.
inline constexpr std::size_t kRateSlots = std::size(kCurrencyList);

/// Built-in rates, slot i paired with currency row i: units of the currency per US Dollar in
/// each name row's slot, 0.0 in each code row's slot.
// clang-format off
inline constexpr std::array<double, kRateSlots> kFactoryRateTable{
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
    const std::u16string_view prefix = i % 2 == 0 ? std::u16string_view(&kRowMark, 1) : u"  ";
    if (!rows[i].starts_with(prefix) || rows[i].size() <= prefix.size()) return false;
  }
  return true;
}

constexpr bool CodeSlotsAreZero(const std::array<double, kRateSlots>& rates) {
  for (std::size_t i = 1; i < rates.size(); i += 2) {
    if (rates[i] != 0.0) return false;
  }
  return true;
}

}  // namespace currency_detail

static_assert(kRateSlots == 48);
static_assert(std::size(kCurrencyOtherNames) * 2 == std::size(kCurrencyList));
static_assert(kRateEditorList.size() == 46);
static_assert(kRateEditorList.front() == u"\u00B7Euro");
static_assert(std::size(kRateEditorTarget) == 1);
static_assert(kFactoryRateTable[0] == 1.0);
static_assert(currency_detail::RowsAlternateNameAndCode(kCurrencyList));
static_assert(currency_detail::CodeSlotsAreZero(kFactoryRateTable));
static_assert(kRestoredRateSlots % 2 == 0 && kRestoredRateSlots + 4 == std::size(kCurrencyList));

}  // namespace vantiro::data
