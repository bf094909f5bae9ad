/*
 * Copies UTF-16 text between standard strings and QString by explicit length, so that embedded
 * zeros survive; the cast relies on both using 16-bit units.
 */
#include "app/qt_text.h"

namespace vantiro::qt {

QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

void AssignU16String(const QString& text, std::u16string& into) {
  into.assign(reinterpret_cast<const char16_t*>(text.utf16()),
              static_cast<std::size_t>(text.size()));
}

std::u16string ToU16String(const QString& text) {
  std::u16string converted;
  AssignU16String(text, converted);
  return converted;
}

}  // namespace vantiro::qt
