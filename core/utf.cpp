/*
 * Converts text between UTF-8 and UTF-16 by way of single code points. DecodeUtf8Character is the
 * one place where UTF-8 is checked: IsValidUtf8 and Utf8ToUtf16 both call it repeatedly, drop the
 * bytes it accepted and stop when it returns 0. In the other direction Utf16ToUtf8 joins surrogate
 * pairs, replaces lone surrogates and hands each code point to AppendUtf8, which does no checking
 * of its own. No state is kept between calls.
 */
#include "core/utf.h"

namespace vantiro {
namespace {

// Appends the shortest UTF-8 form of `cp`, chosen by its range. The caller must pass a code point
// up to U+10FFFF that is not a surrogate, as nothing is checked here. U+20AC takes the three-byte
// branch: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

// The returned length, not `code`, tells whether a character was found: `code` is left alone for
// empty input, but may hold a partial or rejected value after other failures. U+0000 is a valid
// character of length 1, so a null byte is not mistaken for the end.
std::size_t DecodeUtf8Character(std::string_view bytes, char32_t& code) {
  if (bytes.empty()) return 0;
  // Plain char may be signed; without the cast a byte such as 0xE2 would be negative and pass the
  // `lead < 0x80` test as ASCII.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  // The high bits of the lead byte give the length, its low bits the first part of the code point.
  // `min` is the smallest code point that needs that length, kept for the overlong check at the
  // end.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, min = 0x10000;
  } else {
    // Reached by a continuation byte (0x80 to 0xBF) standing where a character should start, and
    // by 0xF8 to 0xFF, which begin no UTF-8 sequence.
    return 0;
  }
  // Must come before the loop, which indexes up to length - 1 without a bounds check of its own.
  if (length > bytes.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits. For E2 82 AC the value goes from 0x2 to 0x82 and then
    // to 0x20AC.
    code = (code << 6) | (byte(k) & 0x3F);
  }
  // These can be judged only on the complete value: C0 80 gives 0, below the minimum 0x80 of two
  // bytes; ED A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000, past the last code
  // point.
  if (code < min || code > 0x10FFFF || IsSurrogate(code)) return 0;
  return length;
}

// Empty input counts as valid. An accepted character has a length of at least 1, so the view
// shrinks on every pass and the loop ends.
bool IsValidUtf8(std::string_view bytes) {
  char32_t cp = 0;
  while (!bytes.empty()) {
    const std::size_t length = DecodeUtf8Character(bytes, cp);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

// A length of 0 ends the loop both when the bytes are used up and at the first ill-formed
// character. In the second case the text converted so far is returned with no sign of the stop, so
// a caller that must tell the two apart has to ask IsValidUtf8 first.
std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  char32_t cp = 0;
  std::size_t length = 0;
  while ((length = DecodeUtf8Character(bytes, cp)) != 0) {
    bytes.remove_prefix(length);
    if (cp < 0x10000) {
      out.push_back(static_cast<char16_t>(cp));
    } else {
      // Taking off 0x10000 leaves at most 20 bits, ten for each half of the pair. U+1F600 becomes
      // 0xF600, whose upper bits 0x3D give 0xD83D and whose lower bits 0x200 give 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // The test of i + 1 comes first so that a high surrogate at the very end is not followed by a
    // read past the text; it falls through to the lone surrogate case.
    if (IsHighSurrogate(cp) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // Undoes the split made in Utf8ToUtf16: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600. The extra ++i then skips the low half, which would otherwise be taken for a lone
      // surrogate on the next pass.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (IsSurrogate(cp)) {
      // Covers a low surrogate with no high one before it and a high one with no low one after it.
      // Just this unit is replaced; the unit after it is still converted in its own right.
      // AppendUtf8 relies on this, since it would encode a surrogate as it stands.
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace vantiro
