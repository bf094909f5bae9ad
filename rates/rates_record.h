// The small record of the last update, "VTecb", kept beside the two state files: its bytes,
// and what a reader believes from it and the rates file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/converter_state.h"
#include "rates/calendar.h"
#include "rates/euro_rates.h"

namespace vantiro::rates {

/// The size of the record of the last update, "VTecb" (kRatesRecordFileName), and of the
/// records older versions wrote: without a checksum, and before that without a mark of an
/// update being stored.
inline constexpr std::size_t kRatesRecordSize = 424;
inline constexpr std::size_t kUncheckedRatesRecordSize = 416;
inline constexpr std::size_t kShortRatesRecordSize = 408;

/// The record of the last update: the day of its rates, the slots it set and the table it
/// left; while the update is being stored, also the fingerprint of the rates file it
/// replaces (0 once the rates file holds the update's rates).
struct RatesRecord {
  CalendarDate date;
  std::uint64_t carried = 0;
  RateTable rates{};
  std::uint64_t replacing = 0;

  friend bool operator==(const RatesRecord&, const RatesRecord&) = default;
};

RatesRecord RecordOf(const RatesUpdate& update);
/// 424 bytes: the ISO date in 10 bytes and 6 zero bytes, the carried slots as a 64-bit
/// little-endian mask, the 48 rates as little-endian doubles, the fingerprint of the rates
/// file being replaced as a 64-bit little-endian number, and a checksum of those 416 bytes
/// (FNV-1a, 64 bits, little-endian).
std::array<std::uint8_t, kRatesRecordSize> EncodeRatesRecord(const RatesRecord& record);
/// Nothing unless `bytes` is a whole record an update can have written: 424 bytes whose
/// checksum matches (or the older 416 without the checksum, or 408 without the fingerprint
/// either), a real date, only the slots of the bank's currencies carried, the Euro among
/// them, and each carried rate a finite positive number.
std::optional<RatesRecord> DecodeRatesRecord(std::span<const std::uint8_t> bytes);
/// DecodeRatesRecord, and nothing either for a record dated after the day after `today`
/// (NotInTheFuture), which no update can have written.
std::optional<RatesRecord> BelievedRatesRecord(std::span<const std::uint8_t> bytes,
                                               const CalendarDate& today);

/// A fingerprint of the rates file that holds `state`'s stamp and rates; never 0.
std::uint64_t RatesFileFingerprint(const ConverterState& state);
/// Whether the update of `record` was stopped after its record and before its rates file
/// was written: the rates file (read into `on_disk`) is still the one it was replacing. Its
/// carried rates are then the ones to use.
bool StoreUnfinished(const RatesRecord& record, const ConverterState& on_disk);
/// Puts the rates `record` carried into `rates`.
void TakeCarriedRates(const RatesRecord& record, RateTable& rates);
/// The rates a reader believes, without writing anything, from the rates file read into
/// `on_disk` and the record: the file's, with the record's carried rates over them while its
/// update was stopped before it replaced that file (StoreUnfinished).
RateTable BelievedRates(const std::optional<RatesRecord>& record, const ConverterState& on_disk);

}  // namespace vantiro::rates
