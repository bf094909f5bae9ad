#include "rates/rates_store.h"

#include <sys/file.h>

#include <array>
#include <cstdint>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "persistence/state_files.h"
#include "rates/one_line.h"
#include "rates/rates_in_use.h"
#include "rates/report.h"

namespace vantiro::rates {
namespace {

/// Settles `record`, read from the state folder as `record_bytes` beside the rates file read
/// into `state`, for a caller that holds the folder's lock alone (FinishStoppedUpdate): when
/// it is marked, finishes its update if that was stopped before it replaced the rates file,
/// then writes it unmarked. `state` and `record_bytes` are then what the folder holds. The
/// path of a file that could not be written, if one could not.
std::optional<std::filesystem::path> SettleHoldingLock(const std::filesystem::path& folder,
                                                       RatesRecord record, ConverterState& state,
                                                       std::vector<std::uint8_t>& record_bytes) {
  if (record.replacing == 0) return std::nullopt;
  if (StoreUnfinished(record, state)) {
    ConverterState finished = state;
    TakeCarriedRates(record, finished.rates);
    if (WriteFileHoldingLock(folder / kRatesFileName, EncodeRatesFile(finished)).has_value()) {
      return folder / kRatesFileName;
    }
    state = finished;
  }
  // Unmarked also when the rates file is no longer the one the update replaced (it was
  // stopped after writing it): that file may come back, by a restore of the old rates.
  record.replacing = 0;
  const std::array<std::uint8_t, kRatesRecordSize> settled = EncodeRatesRecord(record);
  if (WriteFileHoldingLock(folder / kRatesRecordFileName, settled).has_value()) {
    return folder / kRatesRecordFileName;
  }
  record_bytes.assign(settled.begin(), settled.end());
  return std::nullopt;
}

}  // namespace

std::optional<RatesRecord> ReadRatesRecord(const std::filesystem::path& folder) {
  // One byte more than a record, so that a longer file is told from a record.
  const auto bytes = ReadFolderFile(folder / kRatesRecordFileName, kRatesRecordSize + 1);
  if (std::holds_alternative<Failure>(bytes)) return std::nullopt;
  return BelievedRatesRecord(std::get<std::vector<std::uint8_t>>(bytes), TodayUtc());
}

StoredRates ReadStoredRates(const std::filesystem::path& folder) {
  ConverterState on_disk;
  if (const auto bytes = ReadFolderFile(folder / kRatesFileName, kRatesFileSize);
      const auto* read = std::get_if<std::vector<std::uint8_t>>(&bytes)) {
    DecodeRatesFile(*read, on_disk);
  }
  const std::optional<RatesRecord> record = ReadRatesRecord(folder);
  return {BelievedRates(record, on_disk), record};
}

void FinishStoppedUpdate(const std::filesystem::path& folder) {
  constexpr int kFinishWaitMs = 1000;
  const StateFolderLock alone(folder, LOCK_EX, kFinishWaitMs);
  if (alone.busy()) return;
  const auto bytes = ReadFolderFile(folder / kRatesFileName, kRatesFileSize);
  if (std::holds_alternative<Failure>(bytes)) return;
  ConverterState state;
  DecodeRatesFile(std::get<std::vector<std::uint8_t>>(bytes), state);
  auto record_read = ReadFolderFile(folder / kRatesRecordFileName, kRatesRecordSize + 1);
  auto* record_bytes = std::get_if<std::vector<std::uint8_t>>(&record_read);
  if (record_bytes == nullptr) return;
  if (const std::optional<RatesRecord> record = BelievedRatesRecord(*record_bytes, TodayUtc())) {
    SettleHoldingLock(folder, *record, state, *record_bytes);
  }
}

std::variant<std::string, Failure> StoreEuroRates(const std::filesystem::path& folder,
                                                  const EuroRates& file,
                                                  const CalendarDate& today) {
  // Alone in the folder: no other update, no save and no start's clean-up runs meanwhile.
  const StateFolderLock alone(folder, LOCK_EX, kStoreWaitMs);
  if (alone.busy()) {
    return Failure{"the state folder is in use: another update or a save did not end within " +
                   std::to_string(kStoreWaitMs / 1000) + " s"};
  }
  const std::filesystem::path rates_path = folder / kRatesFileName;
  const std::filesystem::path record_path = folder / kRatesRecordFileName;
  ConverterState state;
  const auto read = ReadFolderFile(rates_path, kRatesFileSize);
  const Failure* not_read = std::get_if<Failure>(&read);
  const bool missing = not_read != nullptr && not_read->code == Failure::Code::kMissing;
  if (not_read != nullptr && !missing) {
    return Failure{Quoted(rates_path.string()) + " not read (" + not_read->words + ")"};
  }
  // A record that cannot be read is no record; writing the new one then says what is wrong.
  auto record_read = ReadFolderFile(record_path, kRatesRecordSize + 1);
  const bool record_there = std::holds_alternative<std::vector<std::uint8_t>>(record_read);
  std::vector<std::uint8_t> old_record;
  if (record_there) old_record = std::move(std::get<std::vector<std::uint8_t>>(record_read));
  const auto put_back = [&] {
    if (missing) {
      std::error_code ignored;
      std::filesystem::remove(rates_path, ignored);
    }
  };
  if (!missing) {
    DecodeRatesFile(std::get<std::vector<std::uint8_t>>(read), state);
  } else {
    // As the window creates a missing file: stamped now, with the built-in rates. It is
    // written first, so that the file the update replaces is one a reader can recognise.
    state.stamp = LocalTimeStamp();
    if (WriteFileHoldingLock(rates_path, EncodeRatesFile(state)).has_value()) {
      return Failure{"cannot write " + Quoted(rates_path.string())};
    }
  }
  // A record still marked is settled first: a stopped update is finished, and no mark is
  // left behind should this update store nothing.
  std::optional<RatesRecord> last = BelievedRatesRecord(old_record, today);
  if (last) {
    if (const std::optional<std::filesystem::path> unwritten =
            SettleHoldingLock(folder, *last, state, old_record)) {
      put_back();
      return Failure{"cannot write " + Quoted(unwritten->string())};
    }
    last->replacing = 0;
  }
  const std::uint64_t replacing = RatesFileFingerprint(state);
  std::variant<RatesUpdate, Failure> applied = ApplyEuroRates(file, state.rates, today);
  if (auto* failure = std::get_if<Failure>(&applied)) {
    put_back();
    return std::move(*failure);
  }
  const RatesUpdate& update = std::get<RatesUpdate>(applied);
  // The bank's rates in use stay when the source's are older.
  if (last && BankRatesInUse(state.rates, *last) &&
      DayNumber(update.date) < DayNumber(last->date)) {
    put_back();
    return OlderRatesFailure(update.date, last->date);
  }
  state.rates = update.table;

  // The record first, marked with the file it replaces: stopped before the rates file is
  // replaced, a reader finds that file still there and takes the record's rates.
  RatesRecord record = RecordOf(update);
  record.replacing = replacing;
  if (WriteFileHoldingLock(record_path, EncodeRatesRecord(record)).has_value()) {
    put_back();
    return Failure{"cannot write " + Quoted(record_path.string())};
  }
  if (WriteFileHoldingLock(rates_path, EncodeRatesFile(state)).has_value()) {
    // The record goes back as it was, so that no record stands for rates that are not there.
    if (record_there) {
      WriteFileHoldingLock(record_path, old_record);
    } else {
      std::error_code ignored;
      std::filesystem::remove(record_path, ignored);
    }
    put_back();
    return Failure{"cannot write " + Quoted(rates_path.string())};
  }
  // The mark is no longer needed; should this write fail, the marked record agrees with the
  // rates file all the same, as that is no longer the file it names, and its next reader
  // settles it.
  record.replacing = 0;
  WriteFileHoldingLock(record_path, EncodeRatesRecord(record));
  return UpdatedLine(update);
}

}  // namespace vantiro::rates
