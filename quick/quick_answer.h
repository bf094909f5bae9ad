// Quick answers: a question typed where one already types ("5 ft in m") read as a conversion
// of the window and answered by the conversion engine with the window's own digits.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/converter_state.h"

namespace vantiro::quick {

/// The longest question read, in bytes; a longer one is refused unread.
inline constexpr std::size_t kMaxQuestionBytes = 512;

/// One way to read a question: a conversion the window can show.
struct QuickReading {
  CategoryIndex category;   // the catalogue entry the window shows it in
  int from_row;             // row of the left list (FromList)
  int to_row;               // row of the right list (ToList)
  std::string value_text;   // the value as the input field would hold it: "5", "1e3"
  std::string result_text;  // the result field's text, the window's "%.9g" digits: "1.524"
  std::string
      answer;        // short answer, the result and the target unit's abbreviation/name: "1.524 m"
  std::string line;  // the whole line: "5 foot (ft) = 1.524 meter (m)"
  std::string rates_used;  // currencies only: "ECB reference rates of 31 Dec 2026", "factory rates;
                           // not current", … ; else ""
};

/// The answer to one question: one reading, several when it stays ambiguous, or a refusal.
struct QuickAnswer {
  std::vector<QuickReading> readings;
  std::string refusal;  // set when readings is empty: one line, printable as it is (nothing raw
                        // echoed), e.g. `no unit "blorgs"; did you mean "barrels", …`
};

/// Reads `question` (UTF-8, untrusted, any bytes) and answers it with the currency rates stored
/// in `state_folder` (std::nullopt: the factory rates), read as the window reads them. Never
/// writes or locks any file; bounded in time and memory for any input.
QuickAnswer AnswerQuestion(std::string_view question,
                           const std::optional<std::filesystem::path>& state_folder);

/// The reading's line with the rates it used, as the terminal prints it and a search result
/// describes it: "100 US Dollar (USD) = 80.8 Euro (EUR); ECB reference rates of 31 Dec 2026".
std::string LineWithRates(const QuickReading& reading);

}  // namespace vantiro::quick
