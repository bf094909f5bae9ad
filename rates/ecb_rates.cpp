#include "rates/ecb_rates.h"

#include <sys/file.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "core/utf.h"
#include "data/currency.h"
#include "persistence/state_files.h"

namespace vantiro::rates {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the record is a little-endian image of memory");

constexpr std::size_t kSlots = std::tuple_size_v<RateTable>;
constexpr std::size_t kEuroSlot = 2;
// The two custom currencies take no rate from the bank and do not count for the text.
constexpr std::size_t kFirstCustomSlot = 44;
constexpr std::size_t kDateBytes = 16;
constexpr std::size_t kMaskBytes = 8;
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

/// The slots an update sets: the bank's currencies', from the Euro to the last before the two
/// custom currencies.
constexpr std::uint64_t UpdatableSlots() {
  std::uint64_t mask = 0;
  for (std::size_t slot = kEuroSlot; slot < kFirstCustomSlot; slot += 2) {
    mask |= std::uint64_t{1} << slot;
  }
  return mask;
}

constexpr std::string_view kOlderRatesStart = "the source's rates of ";
constexpr std::string_view kOlderRatesEnd = ": nothing changed";

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, since it indexes the table unchecked; IsRealDate tests the month
// before it calls this.
int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

/// The three-letter code in a code row ("  Dollar(HKD)" gives "HKD"); empty for none.
std::string CodeOfSlot(std::size_t slot) {
  const std::u16string_view row = data::kCurrencyList[slot + 1];
  const std::size_t open = row.find(u'(');
  const std::size_t close = row.find(u')', open);
  // Exactly three characters must stand between the brackets: in "  Dollar(HKD)" the brackets are
  // at 8 and 12. A row without a closing bracket fails the same test, because the search then
  // gives npos.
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
  // The whole text has to be used up, so "1.08x" is refused. from_chars also accepts "nan" and
  // "inf" as numbers, which is why both are tested for separately.
  if (error != std::errc() || stop != end || std::isnan(value)) return fault("not a number");
  if (std::isinf(value)) return fault("out of range");
  if (value == 0.0) return fault("zero");
  if (value < 0.0) return fault("negative");
  return value;
}

bool HasPrefix(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

/// The length of the valid UTF-8 character at the start of `text` and its code point; 0 when
/// the bytes there are not one (a stray byte, an overlong form, a surrogate, past U+10FFFF).
std::size_t Utf8Character(std::string_view text, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fU;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fU;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07U;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0U) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3fU);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return length;
}

/// Whether the character ends or breaks a line, or moves the cursor: C0, DEL, C1, and the line
/// and paragraph separators; or changes the direction of what follows it, so that a date or a
/// path reads reversed: the Arabic letter mark, the left-to-right and right-to-left marks,
/// embeddings, overrides and their end, and the isolates and their end.
bool IsControl(char32_t code) {
  return code < 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0x2028 || code == 0x2029 ||
         code == 0x061c || code == 0x200e || code == 0x200f || (code >= 0x202a && code <= 0x202e) ||
         (code >= 0x2066 && code <= 0x2069);
}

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
    if (!WriteFileHoldingLock(folder / kRatesFileName, EncodeRatesFile(finished))) {
      return folder / kRatesFileName;
    }
    state = finished;
  }
  // Unmarked also when the rates file is no longer the one the update replaced (it was
  // stopped after writing it): that file may come back, by a restore of the old rates.
  record.replacing = 0;
  const std::array<std::uint8_t, kRatesRecordSize> settled = EncodeRatesRecord(record);
  if (!WriteFileHoldingLock(folder / kRatesRecordFileName, settled)) {
    return folder / kRatesRecordFileName;
  }
  record_bytes.assign(settled.begin(), settled.end());
  return std::nullopt;
}

}  // namespace

bool IsRealDate(const CalendarDate& date) {
  return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

// Gives days since 1 January 1970. The year is taken to start in March, so a leap day falls at its
// end and needs no special case. The date should be a real one, as the divisions rely on a year
// that is not negative.
std::int64_t DayNumber(const CalendarDate& date) {
  // Days from the civil date, counted in eras of 400 years from 1 March of year 0.
  const std::int64_t year = date.month <= 2 ? date.year - 1 : date.year;
  const std::int64_t era = year / 400;
  const std::int64_t year_of_era = year - era * 400;
  const std::int64_t month = date.month > 2 ? date.month - 3 : date.month + 9;
  // The fraction yields the days before each month counted from March: 0 for March, 31 for April,
  // 61 for May. For 1 January 1970 the month is 10 and the day of the year 306; with era 4 and
  // year 369 of it, the sum is 584388 + 135080 - 719468 = 0.
  const std::int64_t day_of_year = (153 * month + 2) / 5 + date.day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

CalendarDate TodayUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
}

std::string IsoDate(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Checks the shape only: "2024-13-45" is read without complaint, so callers follow up with
// IsRealDate.
std::optional<CalendarDate> ReadIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto number = [&](std::size_t at, std::size_t length, int& into) {
    const char* first = text.data() + at;
    const char* last = first + length;
    // The digit test comes first because from_chars would take a minus sign, letting "-123" pass
    // as a year.
    if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return false;
    return std::from_chars(first, last, into).ptr == last;
  };
  CalendarDate date;
  if (!number(0, 4, date.year) || !number(5, 2, date.month) || !number(8, 2, date.day)) {
    return std::nullopt;
  }
  return date;
}

std::variant<Source, Failure> ChooseSource(const std::optional<std::string>& option,
                                           const char* variable) {
  std::string chosen = kDefaultSource;
  if (option) {
    chosen = *option;
  } else if (variable != nullptr && *variable != '\0') {
    chosen = variable;
  }
  if (chosen.empty()) return Failure{"no source given"};
  if (HasPrefix(chosen, "https://") || HasPrefix(chosen, "http://")) {
    return Source{Source::Kind::kWeb, chosen};
  }
  if (HasPrefix(chosen, "file://")) {
    // Only a file of this machine: "file:///path" or "file://localhost/path".
    std::string_view rest = std::string_view(chosen).substr(7);
    if (HasPrefix(rest, "localhost/")) rest.remove_prefix(9);
    if (!HasPrefix(rest, "/")) {
      return Failure{"the source " + Quoted(chosen) + " is not a local file"};
    }
    return Source{Source::Kind::kFile, std::string(rest)};
  }
  if (HasPrefix(chosen, "file:")) return Source{Source::Kind::kFile, chosen.substr(5)};
  const std::size_t colon = chosen.find(':');
  const std::size_t slash = chosen.find('/');
  if (colon != std::string::npos && colon > 0 && (slash == std::string::npos || colon < slash) &&
      chosen.compare(colon, 3, "://") == 0) {
    return Failure{"the source " + Quoted(chosen) + " is neither an https address nor a file"};
  }
  return Source{Source::Kind::kFile, chosen};
}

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
  std::array<std::optional<double>, kSlots> per_euro{};
  for (const auto& [code, text] : file.rates) {
    // A currency of the file that the converter does not list is not read.
    std::optional<std::size_t> slot;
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
  for (std::size_t slot = kEuroSlot + 2; slot < kFirstCustomSlot; slot += 2) {
    if (per_euro[slot] && !take(slot, *per_euro[slot] / *usd)) {
      return Failure{"the rate of " + CodeOfSlot(slot) + " is out of range"};
    }
  }
  return update;
}

int UpdatedCount(const RatesUpdate& update) { return std::popcount(update.carried); }

std::string CurrencyName(std::size_t slot) {
  std::string name = Utf16ToUtf8(data::kCurrencyList[slot].substr(1));  // after the "·"
  const std::u16string_view code_row = data::kCurrencyList[slot + 1];
  const std::size_t open = code_row.find(u'(');
  // Takes the word between the two leading spaces and the bracket, "Dollar" from "  Dollar(HKD)";
  // without a bracket, all after the spaces. The row must have at least two characters, or substr
  // throws.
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
  if (!kept.empty()) text += '.';
  return Utf8ToUtf16(text);
}

std::string DayAndMonth(const CalendarDate& date) {
  return std::to_string(date.day) + " " + kMonths[date.month - 1];
}

std::string DisplayDate(const CalendarDate& date) {
  return DayAndMonth(date) + " " + std::to_string(date.year);
}

std::string FailureLine(const Failure& failure) {
  return OneLine(failure.whole_line ? failure.what : "rates not updated: " + failure.what,
                 kMaxLineBytes);
}

Failure OlderRatesFailure(const CalendarDate& source, const CalendarDate& in_use) {
  return Failure{std::string(kOlderRatesStart) + DisplayDate(source) +
                     " are older than those in use, of " + DisplayDate(in_use) +
                     std::string(kOlderRatesEnd),
                 true};
}

bool IsOlderRatesLine(std::string_view line) {
  return line.starts_with(kOlderRatesStart) && line.ends_with(kOlderRatesEnd);
}

bool NotInTheFuture(const CalendarDate& date, const CalendarDate& today) {
  return DayNumber(date) <= DayNumber(today) + 1;
}

std::string OneLine(std::string_view text, std::size_t most) {
  constexpr std::string_view kCut = "...";
  std::string line;
  // Where the line is cut should it grow past `most`: after the last piece that leaves room
  // for the mark.
  std::size_t cut = 0;
  while (!text.empty()) {
    char32_t code = 0;
    const std::size_t length = Utf8Character(text, code);
    std::string piece;
    if (length != 0 && !IsControl(code)) {
      piece = text.substr(0, length);
    } else {
      for (std::size_t i = 0; i < std::max<std::size_t>(length, 1); ++i) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[i]));
        piece += escaped;
      }
    }
    text.remove_prefix(std::max<std::size_t>(length, 1));
    if (line.size() + piece.size() > most) {
      line.resize(cut);
      return line + std::string(kCut.substr(0, most - cut));
    }
    line += piece;
    if (line.size() + kCut.size() <= most) cut = line.size();
  }
  return line;
}

std::string Quoted(std::string_view text) { return OneLine(text, kMaxQuotedBytes); }

RatesRecord RecordOf(const RatesUpdate& update) {
  return {update.date, update.carried, update.table};
}

std::array<std::uint8_t, kRatesRecordSize> EncodeRatesRecord(const RatesRecord& record) {
  std::array<std::uint8_t, kRatesRecordSize> bytes{};
  const std::string date = IsoDate(record.date);
  std::memcpy(bytes.data(), date.data(), std::min(date.size(), kDateBytes));
  std::memcpy(bytes.data() + kDateBytes, &record.carried, kMaskBytes);
  std::memcpy(bytes.data() + kDateBytes + kMaskBytes, record.rates.data(), sizeof record.rates);
  std::memcpy(bytes.data() + kFingerprintAt, &record.replacing, sizeof record.replacing);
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
  return hash == 0 ? 1 : hash;
}

bool StoreUnfinished(const RatesRecord& record, const ConverterState& on_disk) {
  return record.replacing != 0 && record.replacing == RatesFileFingerprint(on_disk);
}

void TakeCarriedRates(const RatesRecord& record, RateTable& rates) {
  for (std::size_t slot = 0; slot < kSlots; ++slot) {
    if ((record.carried >> slot & 1U) != 0) rates[slot] = record.rates[slot];
  }
}

RateTable BelievedRates(const std::optional<RatesRecord>& record, const ConverterState& on_disk) {
  RateTable rates = on_disk.rates;
  if (record && StoreUnfinished(*record, on_disk)) TakeCarriedRates(*record, rates);
  return rates;
}

bool BankRatesInUse(const RateTable& rates, const RatesRecord& record) {
  for (std::size_t slot = kEuroSlot; slot < kFirstCustomSlot; slot += 2) {
    // Compared bit for bit: the same double, not a near one.
    if ((record.carried >> slot & 1U) != 0 && SameRate(rates[slot], record.rates[slot])) {
      return true;
    }
  }
  return false;
}

std::u16string RatesInUse(const RateTable& rates, const std::optional<RatesRecord>& record) {
  bool all_as_updated = record.has_value();
  bool all_factory = true;
  for (std::size_t slot = kEuroSlot; slot < kFirstCustomSlot; slot += 2) {
    // Compared bit for bit: the same double, not a near one.
    if (!record || !SameRate(rates[slot], record->rates[slot])) all_as_updated = false;
    if (!SameRate(rates[slot], data::kFactoryRateTable[slot])) all_factory = false;
  }
  if (all_factory || !record || !BankRatesInUse(rates, *record)) {
    std::u16string text = all_factory ? u"factory rates" : u"factory rates, some edited by hand";
    return text.append(kFactoryRatesNote);
  }
  std::u16string text = u"ECB reference rates of " + Utf8ToUtf16(DisplayDate(record->date));
  if (!all_as_updated) text += u", some edited by hand";
  return text;
}

std::optional<RatesRecord> ReadRatesRecord(const std::filesystem::path& folder) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  // One byte more than a record, so that a longer file is told from a record.
  if (ReadFolderFile(folder / kRatesRecordFileName, kRatesRecordSize + 1, bytes, why) !=
      FolderFileRead::kRead) {
    return std::nullopt;
  }
  return BelievedRatesRecord(bytes, TodayUtc());
}

StoredRates ReadStoredRates(const std::filesystem::path& folder) {
  ConverterState on_disk;
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (ReadFolderFile(folder / kRatesFileName, kRatesFileSize, bytes, why) ==
      FolderFileRead::kRead) {
    DecodeRatesFile(bytes, on_disk);
  }
  const std::optional<RatesRecord> record = ReadRatesRecord(folder);
  return {BelievedRates(record, on_disk), record};
}

void FinishStoppedUpdate(const std::filesystem::path& folder) {
  constexpr int kFinishWaitMs = 1000;
  const StateFolderLock alone(folder, LOCK_EX, kFinishWaitMs);
  if (alone.busy()) return;
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (ReadFolderFile(folder / kRatesFileName, kRatesFileSize, bytes, why) !=
      FolderFileRead::kRead) {
    return;
  }
  ConverterState state;
  DecodeRatesFile(bytes, state);
  std::vector<std::uint8_t> record_bytes;
  if (ReadFolderFile(folder / kRatesRecordFileName, kRatesRecordSize + 1, record_bytes, why) !=
      FolderFileRead::kRead) {
    return;
  }
  if (const std::optional<RatesRecord> record = BelievedRatesRecord(record_bytes, TodayUtc())) {
    SettleHoldingLock(folder, *record, state, record_bytes);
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
  std::vector<std::uint8_t> old_bytes;
  std::string why;
  ConverterState state;
  const FolderFileRead read = ReadFolderFile(rates_path, kRatesFileSize, old_bytes, why);
  if (read == FolderFileRead::kUnreadable) {
    return Failure{Quoted(rates_path.string()) + " not read (" + why + ")"};
  }
  // A record that cannot be read is no record; writing the new one then says what is wrong.
  std::vector<std::uint8_t> old_record;
  const FolderFileRead record_read =
      ReadFolderFile(record_path, kRatesRecordSize + 1, old_record, why);
  const auto put_back = [&] {
    if (read == FolderFileRead::kMissing) {
      std::error_code ignored;
      std::filesystem::remove(rates_path, ignored);
    }
  };
  if (read == FolderFileRead::kRead) {
    DecodeRatesFile(old_bytes, state);
  } else {
    // As the window creates a missing file: stamped now, with the built-in rates. It is
    // written first, so that the file the update replaces is one a reader can recognise.
    state.stamp = LocalTimeStamp();
    if (!WriteFileHoldingLock(rates_path, EncodeRatesFile(state))) {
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
  if (!WriteFileHoldingLock(record_path, EncodeRatesRecord(record))) {
    put_back();
    return Failure{"cannot write " + Quoted(record_path.string())};
  }
  if (!WriteFileHoldingLock(rates_path, EncodeRatesFile(state))) {
    // The record goes back as it was, so that no record stands for rates that are not there.
    if (record_read == FolderFileRead::kRead) {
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
