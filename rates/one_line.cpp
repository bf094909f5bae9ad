#include "rates/one_line.h"

#include <algorithm>
#include <cstdio>

#include "core/utf.h"

namespace vantiro::rates {
namespace {

/// Whether the character ends or breaks a line, or moves the cursor: C0, DEL, C1, and the line
/// and paragraph separators; or changes the direction of what follows it, so that a date or a
/// path reads reversed: the Arabic letter mark, the left-to-right and right-to-left marks,
/// embeddings, overrides and their end, and the isolates and their end.
bool IsControl(char32_t code) {
  return code < 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0x2028 || code == 0x2029 ||
         code == 0x061c || code == 0x200e || code == 0x200f || (code >= 0x202a && code <= 0x202e) ||
         (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::string OneLine(std::string_view text, std::size_t most) {
  constexpr std::string_view kCut = "...";
  std::string line;
  // Where the line is cut should it grow past `most`: after the last piece that leaves room
  // for the mark.
  std::size_t cut = 0;
  while (!text.empty()) {
    char32_t code = 0;
    const std::size_t length = DecodeUtf8Character(text, code);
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

}  // namespace vantiro::rates
