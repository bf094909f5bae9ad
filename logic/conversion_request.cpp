/*
 * Turns a conversion request into a short comma-separated text and back, and decides which
 * requests are acceptable. Reading works in two stages: the text is first cut into three small
 * numbers and a remaining value, then the result goes through the same validity check that callers
 * can use on a request of their own. That check compares the numbers with the catalogue, so a
 * well-formed text can still be refused. Writing does no checking, so only a valid request is sure
 * to survive the round trip.
 */
#include "logic/conversion_request.h"

#include <algorithm>
#include <charconv>

#include "core/catalogue.h"

namespace vantiro {
namespace {

/// A number of at most three digits, without sign or leading zero; -1 for anything else.
int ReadSmallNumber(std::string_view text) {
  // Allows one spelling per number: "0" and "12" pass, "012" does not. Three characters also keep
  // the result far inside the range of int.
  if (text.empty() || text.size() > 3 || (text.size() > 1 && text.front() == '0')) return -1;
  int number = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Parsing stops at the first character that does not fit without reporting an error, so the end
  // is compared too: "1a" parses as 1 but stops early and gives -1.
  return error == std::errc() && end == text.data() + text.size() ? number : -1;
}

// Judges single characters, not the form of a number: "1e3" passes, and so does "e-+", so whoever
// uses the value still has to parse it. A comma is not accepted, which keeps the separator out of
// the value.
bool IsValueCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

}  // namespace

bool IsValidConversionRequest(const ConversionRequest& request) {
  // Has to come before the lookup below, which needs an index that exists in the catalogue.
  if (!IsCatalogueIndex(request.category)) return false;
  const CatalogueEntry& entry = Catalogue(request.category);
  const bool converts = entry.kind == CategoryKind::Linear ||
                        entry.kind == CategoryKind::Temperature ||
                        entry.kind == CategoryKind::Currency;
  // Rows count from 0, so a row equal to the count is already outside. The two lists are checked
  // against their own counts, as they may differ in length.
  return converts && request.from_row >= 0 && request.from_row < entry.FromRowCount() &&
         request.to_row >= 0 && request.to_row < entry.ToRowCount() &&
         !request.value_text.empty() && request.value_text.size() <= kMaxRequestValueLength &&
         std::all_of(request.value_text.begin(), request.value_text.end(), IsValueCharacter);
}

std::optional<ConversionRequest> ReadConversionRequest(std::string_view text) {
  // The limit is 9 digits, 3 commas and 64 value characters, 76 in all. Longer input is dropped
  // before any of it is parsed or copied.
  if (text.size() > kMaxRequestTextLength) return std::nullopt;
  int numbers[3];
  // Each pass takes the part before the next comma and cuts it off. For "9,0,3,5" the passes yield
  // 9, 0 and 3, and "5" is left over as the value.
  for (int& number : numbers) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    number = ReadSmallNumber(text.substr(0, comma));
    if (number < 0) return std::nullopt;
    text.remove_prefix(comma + 1);
  }
  // What remains after the third comma is the value, further commas included; the check below then
  // refuses those. The value is copied, so the request does not depend on the caller's text.
  ConversionRequest request{numbers[0], numbers[1], numbers[2], std::string(text)};
  // Also catches an empty value, as in "9,0,3,", which the loop above lets through.
  if (!IsValidConversionRequest(request)) return std::nullopt;
  return request;
}

// Numbers are written without padding, which the reader relies on, as it refuses leading zeros.
// Nothing is validated here: a row past the end of its list is written all the same and refused on
// reading.
std::string WriteConversionRequest(const ConversionRequest& request) {
  return std::to_string(request.category) + ',' + std::to_string(request.from_row) + ',' +
         std::to_string(request.to_row) + ',' + request.value_text;
}

}  // namespace vantiro
