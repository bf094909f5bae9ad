#include "rates/failure.h"

#include "rates/one_line.h"

namespace vantiro::rates {
namespace {

constexpr std::string_view kNotUpdated = "rates not updated: ";
constexpr std::string_view kFailedField = "failed";
constexpr std::string_view kRefusedField = "refused";

bool IsRefusal(const Failure& failure) { return failure.code == Failure::Code::kRefused; }

}  // namespace

std::string FailureLine(const Failure& failure) {
  return IsRefusal(failure) ? FailureWords(failure)
                            : std::string(kNotUpdated) + FailureWords(failure);
}

// The start of a failure's line is plain ASCII, which OneLine leaves as it is: the words cut
// to what is left of the line are cut where the whole line would be.
std::string FailureWords(const Failure& failure) {
  return OneLine(failure.words,
                 IsRefusal(failure) ? kMaxLineBytes : kMaxLineBytes - kNotUpdated.size());
}

Failure OlderRatesFailure(const CalendarDate& source, const CalendarDate& in_use) {
  return Failure{"the source's rates of " + DisplayDate(source) +
                     " are older than those in use, of " + DisplayDate(in_use) +
                     ": nothing changed",
                 Failure::Code::kRefused};
}

std::string FailureFields(const Failure& failure) {
  return std::string(IsRefusal(failure) ? kRefusedField : kFailedField) + '\t' +
         FailureWords(failure);
}

std::optional<Failure> ReadFailureFields(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  const std::size_t tab = text.find('\t');
  // FailureWords writes every line end and tab as an escape.
  if (tab == std::string_view::npos || text.find('\n') != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view code = text.substr(0, tab);
  if (code != kFailedField && code != kRefusedField) return std::nullopt;
  return Failure{std::string(text.substr(tab + 1)),
                 code == kRefusedField ? Failure::Code::kRefused : Failure::Code::kFailed};
}

}  // namespace vantiro::rates
