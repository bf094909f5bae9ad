// Today's rates in the state folder: storing an update as one transaction with every other
// update and save, settling one that was stopped, and reading what a window starting now would
// use.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "core/converter_state.h"
#include "rates/calendar.h"
#include "rates/euro_rates.h"
#include "rates/failure.h"
#include "rates/rates_record.h"

namespace vantiro::rates {

/// How long an update waits for the state folder, in milliseconds, before it gives up.
inline constexpr int kStoreWaitMs = 5000;

/// The record in `folder` (BelievedRatesRecord, today in Coordinated Universal Time); nothing
/// when there is none or it is not such a record. Reads only: a record still marked is given
/// as it is (BelievedRates).
std::optional<RatesRecord> ReadRatesRecord(const std::filesystem::path& folder);

/// Settles, in the state folder, a record still marked as being stored, holding the folder's
/// lock alone: an update stopped before it replaced "VTcur" (StoreUnfinished) is finished
/// (its rates written into "VTcur"), and the record is written unmarked in every case, so
/// that a rates file put back later (a restore of the old rates) never brings the update
/// back. Does nothing when the record is not marked, or while another process holds the lock
/// (an update then settles it itself, and the next reader otherwise).
void FinishStoppedUpdate(const std::filesystem::path& folder);

/// Stores the rates of `file` in the state folder, as one step for every other update and
/// save: holding the folder's lock alone (waiting kStoreWaitMs at most), it reads "VTcur"
/// (made first with the built-in rates when it is missing) and the record, settles a record
/// still marked (FinishStoppedUpdate), applies the file's rates, and writes the record marked
/// as being stored, then "VTcur", then the record unmarked, each atomically; stopped at any
/// moment, the two files agree or the reader finishes the update (StoreUnfinished). Rates
/// older than the bank's rates in use (the record's, while "VTcur" still holds any of them)
/// are refused (OlderRatesFailure). Returns the line that says what was updated and kept; on
/// any fault "VTcur" and the record stay byte for byte as they were (once settled), and the
/// fault is described.
std::variant<std::string, Failure> StoreEuroRates(const std::filesystem::path& folder,
                                                  const EuroRates& file, const CalendarDate& today);

/// The rates a window starting now would use and the record it would read: the rates file of
/// `folder` (the built-in rates when it is missing or cannot be read) and the record, as
/// BelievedRates takes them. Found without writing, locking or creating anything.
struct StoredRates {
  RateTable rates{};
  std::optional<RatesRecord> record;
};
StoredRates ReadStoredRates(const std::filesystem::path& folder);

}  // namespace vantiro::rates
