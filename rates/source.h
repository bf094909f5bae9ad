// Where the rates are read from: the bank's daily file, or another source that an option or
// the environment names, and the bounds of reading it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "rates/failure.h"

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

}  // namespace vantiro::rates
