// The program's texts are UTF-16 (std::u16string) below the Qt layer; these are the only
// conversions between them and Qt's QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vantiro::qt {

QString ToQString(std::u16string_view text);
std::u16string ToU16String(const QString& text);
/// Copies `text` into `into`, reusing its storage.
void AssignU16String(const QString& text, std::u16string& into);

}  // namespace vantiro::qt
