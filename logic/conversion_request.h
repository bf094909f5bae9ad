// A conversion the window is asked to show from outside, by the desktop's search or the
// command line: an entry of the category box, a row of each unit list and the value for the
// input. Written as one short text, "CATEGORY,FROM,TO,VALUE" ("9,0,3,5": 5 foot to meter),
// that passes through command lines, the single-copy socket and result ids; whoever reads it
// back treats it as untrusted.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/converter_state.h"

namespace vantiro {

struct ConversionRequest {
  CategoryIndex category = 0;
  int from_row = 0;
  int to_row = 0;
  /// The input's text, as the field holds it ("5", "1e3", "-40").
  std::string value_text;

  friend bool operator==(const ConversionRequest&, const ConversionRequest&) = default;
};

/// The longest value a request carries.
inline constexpr std::size_t kMaxRequestValueLength = 64;
/// The longest text of a request: three numbers of three digits, three commas and the value.
inline constexpr std::size_t kMaxRequestTextLength = 12 + kMaxRequestValueLength;

/// Whether `request` names an entry that converts what is typed (a unit table, the
/// temperatures or the currencies: no heading, chart or rate editor), a row of each of its
/// two lists, and a value of 1 to kMaxRequestValueLength characters among the digits, '.',
/// 'e', 'E', '+' and '-'.
bool IsValidConversionRequest(const ConversionRequest& request);

/// The request that `text` writes, when it is a valid one: three decimal numbers without
/// sign or leading zeros and the value, separated by commas. Nothing for anything else.
std::optional<ConversionRequest> ReadConversionRequest(std::string_view text);

/// The text of a request, which ReadConversionRequest reads back.
std::string WriteConversionRequest(const ConversionRequest& request);

}  // namespace vantiro
