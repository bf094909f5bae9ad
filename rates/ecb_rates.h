// Today's euro reference rates of the European Central Bank in the converter's rate table:
// where they are read from, how the rates per euro become units per US Dollar, the checks
// that keep a bad file out of the table, the one line that tells the outcome, the small
// record of the last update kept beside the two state files, and the text that says which
// rates are in use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/converter_state.h"

namespace vantiro::rates {

/// The bank's daily file of euro reference rates.
inline constexpr const char* kDefaultSource =
    "https://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml";
/// The environment variable that names another source (an internal mirror, a saved copy).
inline constexpr const char* kSourceVariable = "VANTIRO_RATES_SOURCE";
/// The most bytes of a source that are read; a longer answer is refused.
inline constexpr std::size_t kMaxSourceBytes = std::size_t{256} * 1024;
/// Seconds allowed to connect, and for the whole download.
inline constexpr long kConnectSeconds = 10;
inline constexpr long kTotalSeconds = 20;

/// The size of the record of the last update, "VTecb" (kRatesRecordFileName), and of the
/// records older versions wrote: without a checksum, and before that without a mark of an
/// update being stored.
inline constexpr std::size_t kRatesRecordSize = 424;
inline constexpr std::size_t kUncheckedRatesRecordSize = 416;
inline constexpr std::size_t kShortRatesRecordSize = 408;
/// How long an update waits for the state folder, in milliseconds, before it gives up.
inline constexpr int kStoreWaitMs = 5000;
/// The most bytes of text from a rates file or a source's name that one line quotes.
inline constexpr std::size_t kMaxQuotedBytes = 80;
/// The most bytes of one line that tells the outcome.
inline constexpr std::size_t kMaxLineBytes = 400;

/// A day of the Gregorian calendar.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

/// Whether the date exists (years 1 to 9999).
bool IsRealDate(const CalendarDate& date);
/// Days since 1970-01-01 of a real date.
std::int64_t DayNumber(const CalendarDate& date);
/// Today in Coordinated Universal Time.
CalendarDate TodayUtc();
/// "2026-12-23"; an ISO date of exactly that form is read back, anything else is nothing.
std::string IsoDate(const CalendarDate& date);
std::optional<CalendarDate> ReadIsoDate(std::string_view text);

/// What went wrong, in words for the one line ("the server answered HTTP 404").
struct Failure {
  std::string what;
  /// `what` is the whole line, which says itself that nothing changed, not the reason after
  /// "rates not updated: ".
  bool whole_line = false;
};

/// Where the rates are read from: a web address, or a saved copy of the file.
struct Source {
  enum class Kind { kWeb, kFile };
  Kind kind = Kind::kWeb;
  std::string location;  // the address, or the file's path
};

/// The source `option` names (a --rates-source value), else the one `variable` names (the
/// value of VANTIRO_RATES_SOURCE, or null), else the bank's file. "https:" and "http:"
/// addresses are fetched, "file:" addresses and plain paths read; another scheme is refused.
std::variant<Source, Failure> ChooseSource(const std::optional<std::string>& option,
                                           const char* variable);

/// What the bank's file says: the day of the rates and each currency's rate per euro, both
/// as written.
struct EuroRates {
  std::string date;
  std::vector<std::pair<std::string, std::string>> rates;  // code, rate
};

struct RatesRecord;

/// The table after an update, and what the update did.
struct RatesUpdate {
  CalendarDate date;
  RateTable table{};
  /// Bit i set: slot i took a rate from the file.
  std::uint64_t carried = 0;
};

/// Checks `file` (a real date no later than the day after `today`, a US Dollar rate, every
/// rate of a listed currency a finite positive number) and gives the table with every listed
/// currency that the file carries at rate(X) / rate(USD), the Euro at 1 / rate(USD), the rest
/// of `current` as it was. Any fault leaves the table alone and is described.
std::variant<RatesUpdate, Failure> ApplyEuroRates(const EuroRates& file, const RateTable& current,
                                                  const CalendarDate& today);

/// How many currencies the update changed.
int UpdatedCount(const RatesUpdate& update);
/// The name of the currency of name row `slot`, the name rows' two halves joined
/// ("Hong Kong Dollar").
std::string CurrencyName(std::size_t slot);

/// "rates of 2026-12-23 from the European Central Bank: 20 updated; kept: Russian Rouble,
/// Currency 'A', Currency 'B'"
std::string UpdatedLine(const RatesUpdate& update);
/// The names of the currencies an update with these carried slots kept as they were.
std::vector<std::string> KeptNames(std::uint64_t carried);
/// The update the record tells of, as the window's box reports it: "Rates of 23 Dec 2026
/// from the European Central Bank: 20 currencies updated. Kept as they were: Russian Rouble,
/// Currency 'A', Currency 'B'."
std::u16string UpdatedSentence(const RatesRecord& record);
/// "23 Dec", and "23 Dec 2026".
std::string DayAndMonth(const CalendarDate& date);
std::string DisplayDate(const CalendarDate& date);
/// "rates not updated: " and what went wrong (or the failure's whole line), as one safe line
/// (OneLine, kMaxLineBytes).
std::string FailureLine(const Failure& failure);
/// The refusal of rates older than the bank's rates in use: "the source's rates of 20 Dec
/// 2026 are older than those in use, of 29 Dec 2026: nothing changed".
Failure OlderRatesFailure(const CalendarDate& source, const CalendarDate& in_use);
/// Whether `line` is the line of such a refusal.
bool IsOlderRatesLine(std::string_view line);
/// Whether a date is believed for a record or a source: no later than the day after `today`
/// (in Coordinated Universal Time, the day the bank's day may already be, east of it).
bool NotInTheFuture(const CalendarDate& date, const CalendarDate& today);

/// `text` made fit for one line of a terminal or a message box: every control character (a
/// line break, a carriage return, an escape, DEL, the C1 controls, the line and paragraph
/// separators, and the marks, embeddings, overrides and isolates that reverse what follows
/// them) and every byte that is not part of valid UTF-8 written as "\x0a", "\xc2\x85", ...;
/// then cut, at a whole character, to at most `most` bytes, "..." marking the cut.
std::string OneLine(std::string_view text, std::size_t most);
/// Text from outside (a rates file, a source's name) as one line quotes it:
/// OneLine(text, kMaxQuotedBytes).
std::string Quoted(std::string_view text);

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

/// The record in `folder` (BelievedRatesRecord, today in Coordinated Universal Time); nothing
/// when there is none or it is not such a record. Reads only: a record still marked is given
/// as it is (BelievedRates).
std::optional<RatesRecord> ReadRatesRecord(const std::filesystem::path& folder);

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

/// What follows "factory rates" wherever the rates in use are told: the built-in rates are
/// long out of date, and the menu item that brings today's.
inline constexpr std::u16string_view kFactoryRatesNote =
    u"; not current: to update them, choose Update Rates from the ECB... in the Help... menu";

/// Whether `rates` still holds any rate the update of `record` carried, bit for bit: the
/// bank's rates of that day are (partly) in use.
bool BankRatesInUse(const RateTable& rates, const RatesRecord& record);

/// Which rates the table holds, for every place that shows currency results: "ECB reference
/// rates of 23 Dec 2026" while every listed currency has the rate the last update left (the
/// update's own or one it kept), "factory rates" while each has its built-in rate, and else
/// either with ", some edited by hand"; the factory rates with kFactoryRatesNote after. The two
/// custom currencies are the user's own and do not count; a rate typed over an update's rate is
/// never taken for the bank's.
std::u16string RatesInUse(const RateTable& rates, const std::optional<RatesRecord>& record);

}  // namespace vantiro::rates
