// Reads arbitrary bytes as the bank's XML file of reference rates, and checks what a file
// that passes the checks does to the table: every rate it sets is finite and positive, every
// other slot keeps its value, the one line and the rates-in-use text name the bank. The same
// bytes are also read as the record of an update, which must round-trip when it is one.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

#include "data/currency.h"
#include "rates/calendar.h"
#include "rates/ecb_xml.h"
#include "rates/euro_rates.h"
#include "rates/failure.h"
#include "rates/rates_in_use.h"
#include "rates/rates_record.h"
#include "rates/report.h"

namespace {

namespace rates = vantiro::rates;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "ecb_rates_fuzz: %s\n", what);
  __builtin_trap();
}

void CheckUpdate(const rates::EuroRates& file) {
  const vantiro::RateTable& before = vantiro::data::kFactoryRateTable;
  const auto applied = rates::ApplyEuroRates(file, before, rates::CalendarDate{2026, 12, 24});
  if (const auto* failure = std::get_if<vantiro::Failure>(&applied)) {
    if (failure->words.empty()) Fail("a refusal says nothing");
    return;
  }
  const rates::RatesUpdate& update = std::get<rates::RatesUpdate>(applied);
  if (!rates::IsRealDate(update.date)) Fail("an update of a day that does not exist");
  for (std::size_t slot = 0; slot < update.table.size(); ++slot) {
    const bool carried = (update.carried >> slot & 1U) != 0;
    if (carried && (slot % 2 != 0 || slot == 0 || slot >= 44))
      Fail("a slot set that is not listed");
    if (carried && !(std::isfinite(update.table[slot]) && update.table[slot] > 0.0)) {
      Fail("a rate set that is not finite and positive");
    }
    if (!carried && update.table[slot] != before[slot]) Fail("a slot changed that was not set");
  }
  if (rates::UpdatedLine(update).find("from the European Central Bank") == std::string::npos) {
    Fail("the line does not name the bank");
  }
  const std::u16string in_use = rates::RatesInUse(update.table, rates::RecordOf(update));
  if (in_use.rfind(u"ECB reference rates of ", 0) != 0) Fail("the rates in use are not the bank's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  const auto parsed = rates::ParseEuroRates(xml);
  if (const auto* file = std::get_if<rates::EuroRates>(&parsed)) CheckUpdate(*file);

  if (const auto record = rates::DecodeRatesRecord(std::span(data, size))) {
    if (rates::DecodeRatesRecord(rates::EncodeRatesRecord(*record)) != record) {
      Fail("a record does not read back as written");
    }
  }
  return 0;
}
