// Conversions between UTF-8 (scripts, test messages) and the UTF-16 of the converter's texts,
// and the surrogate pairs of UTF-16.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantiro {

constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

/// The length of the well-formed UTF-8 character at the start of `bytes` and, through `code`,
/// its code point; 0 when the bytes there are not one (a stray byte, a cut sequence, an
/// overlong form, a surrogate, past U+10FFFF) or there are none.
std::size_t DecodeUtf8Character(std::string_view bytes, char32_t& code);
/// Whether `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past
/// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
/// Converts well-formed UTF-8 to UTF-16.
std::u16string Utf8ToUtf16(std::string_view bytes);
/// Converts UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace vantiro
