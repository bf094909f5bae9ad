/*
 * Turns the record of the last update into bytes and back, and decides what a reader takes from
 * it. Encoding and decoding share the offsets below, and each older, shorter form is a prefix of
 * the present one. The fingerprint ties the record to a rates file: BelievedRates hashes the file
 * as it stands and lays the carried rates over it only if it is still the one being replaced.
 */
#include "rates/rates_record.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "persistence/state_files.h"
#include "rates/rate_slots.h"

namespace vantiro::rates {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the record is a little-endian image of memory");

constexpr std::size_t kDateBytes = 16;
constexpr std::size_t kMaskBytes = 8;
// 16 bytes of date, 8 of mask and 48 doubles put the fingerprint at 408; the checksum follows at
// 416, and the record ends at 424.
constexpr std::size_t kFingerprintAt = kDateBytes + kMaskBytes + sizeof(RateTable);
constexpr std::size_t kChecksumAt = kFingerprintAt + 8;
static_assert(kFingerprintAt == kShortRatesRecordSize);
static_assert(kChecksumAt == kUncheckedRatesRecordSize);
static_assert(kChecksumAt + 8 == kRatesRecordSize);

/// FNV-1a, 64 bits, of `bytes`.
std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 0xcbf29ce484222325U;
  for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3U;
  return hash;
}

}  // namespace

// Leaves `replacing` at 0, so the record reads as a finished update until a fingerprint is set.
RatesRecord RecordOf(const RatesUpdate& update) {
  return {update.date, update.carried, update.table};
}

std::array<std::uint8_t, kRatesRecordSize> EncodeRatesRecord(const RatesRecord& record) {
  std::array<std::uint8_t, kRatesRecordSize> bytes{};
  const std::string date = IsoDate(record.date);
  // The bytes after the date stay zero from the initialization; DecodeRatesRecord rejects a record
  // where they are not.
  std::memcpy(bytes.data(), date.data(), std::min(date.size(), kDateBytes));
  std::memcpy(bytes.data() + kDateBytes, &record.carried, kMaskBytes);
  std::memcpy(bytes.data() + kDateBytes + kMaskBytes, record.rates.data(), sizeof record.rates);
  std::memcpy(bytes.data() + kFingerprintAt, &record.replacing, sizeof record.replacing);
  // Taken last, as it covers every byte before it, the fingerprint included.
  const std::uint64_t checksum = Fnv1a(std::span(bytes).first(kChecksumAt));
  std::memcpy(bytes.data() + kChecksumAt, &checksum, sizeof checksum);
  return bytes;
}

std::optional<RatesRecord> DecodeRatesRecord(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kRatesRecordSize && bytes.size() != kUncheckedRatesRecordSize &&
      bytes.size() != kShortRatesRecordSize) {
    return std::nullopt;
  }
  if (bytes.size() == kRatesRecordSize) {
    std::uint64_t checksum = 0;
    std::memcpy(&checksum, bytes.data() + kChecksumAt, sizeof checksum);
    if (checksum != Fnv1a(bytes.first(kChecksumAt))) return std::nullopt;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), 10);
  const std::optional<CalendarDate> date = ReadIsoDate(text);
  if (!date || !IsRealDate(*date)) return std::nullopt;
  if (!std::all_of(bytes.begin() + 10, bytes.begin() + kDateBytes,
                   [](std::uint8_t b) { return b == 0; })) {
    return std::nullopt;
  }
  RatesRecord record{*date, 0, {}};
  std::memcpy(&record.carried, bytes.data() + kDateBytes, kMaskBytes);
  std::memcpy(record.rates.data(), bytes.data() + kDateBytes + kMaskBytes, sizeof record.rates);
  // In the shortest form `replacing` keeps its 0, so StoreUnfinished is false for it.
  if (bytes.size() >= kUncheckedRatesRecordSize) {
    std::memcpy(&record.replacing, bytes.data() + kFingerprintAt, sizeof record.replacing);
  }
  // Only what an update sets: the Euro always, other currencies of the bank, each at a
  // finite positive rate. The US Dollar is the base, and the code rows and the user's two
  // currencies are never the bank's.
  if ((record.carried & ~UpdatableSlots()) != 0 || (record.carried >> kEuroSlot & 1U) == 0) {
    return std::nullopt;
  }
  for (std::size_t slot = kEuroSlot; slot < kFirstCustomSlot; slot += 2) {
    const double rate = record.rates[slot];
    // The finite test is needed beside the sign test: a NaN is not <= 0. Slots that are not
    // carried go unchecked, and TakeCarriedRates never copies them.
    if ((record.carried >> slot & 1U) != 0 && (!std::isfinite(rate) || rate <= 0.0)) {
      return std::nullopt;
    }
  }
  return record;
}

std::optional<RatesRecord> BelievedRatesRecord(std::span<const std::uint8_t> bytes,
                                               const CalendarDate& today) {
  std::optional<RatesRecord> record = DecodeRatesRecord(bytes);
  if (record && !NotInTheFuture(record->date, today)) return std::nullopt;
  return record;
}

std::uint64_t RatesFileFingerprint(const ConverterState& state) {
  const std::uint64_t hash = Fnv1a(EncodeRatesFile(state));
  // 0 in a record means that no file is being replaced, so a hash that happens to be 0 becomes 1.
  return hash == 0 ? 1 : hash;
}

bool StoreUnfinished(const RatesRecord& record, const ConverterState& on_disk) {
  // Once the rates file has been rewritten with other contents its hash differs, and the record's
  // rates no longer override it.
  return record.replacing != 0 && record.replacing == RatesFileFingerprint(on_disk);
}

void TakeCarriedRates(const RatesRecord& record, RateTable& rates) {
  for (std::size_t slot = 0; slot < kSlots; ++slot) {
    // The mask has 64 bits and the table 48 slots, so the shift stays in range.
    if ((record.carried >> slot & 1U) != 0) rates[slot] = record.rates[slot];
  }
}

RateTable BelievedRates(const std::optional<RatesRecord>& record, const ConverterState& on_disk) {
  // A copy, so `on_disk` stays as it was read.
  RateTable rates = on_disk.rates;
  if (record && StoreUnfinished(*record, on_disk)) TakeCarriedRates(*record, rates);
  return rates;
}

}  // namespace vantiro::rates
