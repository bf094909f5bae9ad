// Text from outside (a rates file, a source's name, a reason) made safe for one line of a
// terminal or a message box.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantiro::rates {

/// The most bytes of text from a rates file or a source's name that one line quotes.
inline constexpr std::size_t kMaxQuotedBytes = 80;
/// The most bytes of one line that tells the outcome.
inline constexpr std::size_t kMaxLineBytes = 400;

/// `text` made fit for one line of a terminal or a message box: every control character (a
/// line break, a carriage return, an escape, DEL, the C1 controls, the line and paragraph
/// separators, and the marks, embeddings, overrides and isolates that reverse what follows
/// them) and every byte that is not part of valid UTF-8 written as "\x0a", "\xc2\x85", ...;
/// then cut, at a whole character, to at most `most` bytes, "..." marking the cut.
std::string OneLine(std::string_view text, std::size_t most);
/// Text from outside (a rates file, a source's name) as one line quotes it:
/// OneLine(text, kMaxQuotedBytes).
std::string Quoted(std::string_view text);

}  // namespace vantiro::rates
