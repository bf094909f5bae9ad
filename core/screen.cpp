/*
 * Text rules for rows and the input field: a prefix match that folds ASCII letters only, and a
 * length cap that keeps surrogate pairs whole.
 */
#include "core/screen.h"

#include "core/utf.h"

namespace vantiro {
namespace {

char16_t FoldAscii(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

}  // namespace

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (FoldAscii(text[i]) != FoldAscii(prefix[i])) return false;
  }
  return true;
}

std::size_t EntryCapLength(std::u16string_view text) {
  if (text.size() < kInputMaxLength) return text.size();
  const char16_t last = text[kInputMaxLength - 1];
  // A high half in the last place counts as cut even when the text ends there.
  const bool pair_cut = IsHighSurrogate(last) ||
                        (IsLowSurrogate(last) && !IsHighSurrogate(text[kInputMaxLength - 2]));
  return pair_cut ? kInputMaxLength - 1 : kInputMaxLength;
}

}  // namespace vantiro
