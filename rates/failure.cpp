#include "rates/failure.h"

#include "rates/one_line.h"

namespace vantiro::rates {
namespace {

constexpr std::string_view kOlderRatesStart = "the source's rates of ";
constexpr std::string_view kOlderRatesEnd = ": nothing changed";

}  // namespace

std::string FailureLine(const Failure& failure) {
  return OneLine(failure.code == Failure::Code::kRefused ? failure.words
                                                         : "rates not updated: " + failure.words,
                 kMaxLineBytes);
}

Failure OlderRatesFailure(const CalendarDate& source, const CalendarDate& in_use) {
  return Failure{std::string(kOlderRatesStart) + DisplayDate(source) +
                     " are older than those in use, of " + DisplayDate(in_use) +
                     std::string(kOlderRatesEnd),
                 Failure::Code::kRefused};
}

bool IsOlderRatesLine(std::string_view line) {
  return line.starts_with(kOlderRatesStart) && line.ends_with(kOlderRatesEnd);
}

}  // namespace vantiro::rates
