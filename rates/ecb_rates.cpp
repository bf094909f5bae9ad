#include "rates/ecb_rates.h"

#include <algorithm>
#include <bit>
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

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

/// The three-letter code in a code row ("  Dollar(HKD)" gives "HKD"); empty for none.
std::string CodeOfSlot(std::size_t slot) {
  const std::u16string_view row = data::kCurrencyList[slot + 1];
  const std::size_t open = row.find(u'(');
  const std::size_t close = row.find(u')', open);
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
  if (error != std::errc() || stop != end || std::isnan(value)) return fault("not a number");
  if (std::isinf(value)) return fault("out of range");
  if (value == 0.0) return fault("zero");
  if (value < 0.0) return fault("negative");
  return value;
}

bool HasPrefix(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool IsRealDate(const CalendarDate& date) {
  return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

std::int64_t DayNumber(const CalendarDate& date) {
  // Days from the civil date, counted in eras of 400 years from 1 March of year 0.
  const std::int64_t year = date.month <= 2 ? date.year - 1 : date.year;
  const std::int64_t era = year / 400;
  const std::int64_t year_of_era = year - era * 400;
  const std::int64_t month = date.month > 2 ? date.month - 3 : date.month + 9;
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

std::optional<CalendarDate> ReadIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto number = [&](std::size_t at, std::size_t length, int& into) {
    const char* first = text.data() + at;
    const char* last = first + length;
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
    if (!HasPrefix(rest, "/")) return Failure{"the source " + chosen + " is not a local file"};
    return Source{Source::Kind::kFile, std::string(rest)};
  }
  if (HasPrefix(chosen, "file:")) return Source{Source::Kind::kFile, chosen.substr(5)};
  const std::size_t colon = chosen.find(':');
  const std::size_t slash = chosen.find('/');
  if (colon != std::string::npos && colon > 0 && (slash == std::string::npos || colon < slash) &&
      chosen.compare(colon, 3, "://") == 0) {
    return Failure{"the source " + chosen + " is neither an https address nor a file"};
  }
  return Source{Source::Kind::kFile, chosen};
}

std::variant<RatesUpdate, Failure> ApplyEuroRates(const EuroRates& file, const RateTable& current,
                                                  const CalendarDate& today) {
  const std::optional<CalendarDate> date = ReadIsoDate(file.date);
  if (!date || !IsRealDate(*date)) {
    return Failure{"the date \"" + file.date + "\" of the rates is not a real date"};
  }
  if (DayNumber(*date) > DayNumber(today) + 1) {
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

std::string FailureLine(const Failure& failure) { return "rates not updated: " + failure.what; }

RatesRecord RecordOf(const RatesUpdate& update) {
  return {update.date, update.carried, update.table};
}

std::array<std::uint8_t, kRatesRecordSize> EncodeRatesRecord(const RatesRecord& record) {
  std::array<std::uint8_t, kRatesRecordSize> bytes{};
  const std::string date = IsoDate(record.date);
  std::memcpy(bytes.data(), date.data(), std::min(date.size(), kDateBytes));
  std::memcpy(bytes.data() + kDateBytes, &record.carried, kMaskBytes);
  std::memcpy(bytes.data() + kDateBytes + kMaskBytes, record.rates.data(), sizeof record.rates);
  return bytes;
}

std::optional<RatesRecord> DecodeRatesRecord(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kRatesRecordSize) return std::nullopt;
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
  return record;
}

std::u16string RatesInUse(const RateTable& rates, const std::optional<RatesRecord>& record) {
  int from_bank = 0;
  bool all_as_updated = record.has_value();
  bool all_factory = true;
  for (std::size_t slot = kEuroSlot; slot < kFirstCustomSlot; slot += 2) {
    // Compared bit for bit: the same double, not a near one.
    const auto same = [&](double other) {
      return std::bit_cast<std::uint64_t>(rates[slot]) == std::bit_cast<std::uint64_t>(other);
    };
    const bool as_updated = record && same(record->rates[slot]);
    if (as_updated && (record->carried >> slot & 1U) != 0) ++from_bank;
    if (!as_updated) all_as_updated = false;
    if (!same(data::kFactoryRateTable[slot])) all_factory = false;
  }
  if (all_factory || from_bank == 0) {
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
  return DecodeRatesRecord(bytes);
}

std::variant<std::string, Failure> StoreEuroRates(const std::filesystem::path& folder,
                                                  const EuroRates& file,
                                                  const CalendarDate& today) {
  const std::filesystem::path rates_path = folder / kRatesFileName;
  std::vector<std::uint8_t> old_bytes;
  std::string why;
  ConverterState state;
  const FolderFileRead read = ReadFolderFile(rates_path, kRatesFileSize, old_bytes, why);
  if (read == FolderFileRead::kUnreadable) {
    return Failure{rates_path.string() + " not read (" + why + ")"};
  }
  if (read == FolderFileRead::kRead) {
    DecodeRatesFile(old_bytes, state);
  } else {
    // As the window creates a missing file: stamped now, with the built-in rates.
    state.stamp = LocalTimeStamp();
  }
  std::variant<RatesUpdate, Failure> applied = ApplyEuroRates(file, state.rates, today);
  if (auto* failure = std::get_if<Failure>(&applied)) return std::move(*failure);
  const RatesUpdate& update = std::get<RatesUpdate>(applied);
  state.rates = update.table;

  if (!WriteFileAtomically(rates_path, EncodeRatesFile(state))) {
    return Failure{"cannot write " + rates_path.string()};
  }
  const std::filesystem::path record_path = folder / kRatesRecordFileName;
  if (!WriteFileAtomically(record_path, EncodeRatesRecord(RecordOf(update)))) {
    // The rates go back as they were, so that no rate stands without its record.
    if (read == FolderFileRead::kRead) {
      WriteFileAtomically(rates_path, old_bytes);
    } else {
      std::error_code ignored;
      std::filesystem::remove(rates_path, ignored);
    }
    return Failure{"cannot write " + record_path.string()};
  }
  return UpdatedLine(update);
}

}  // namespace vantiro::rates
