// The labels of the window's menu bar: its buttons and the items of their menus, as shown.
// The menus themselves (logic/menu.h) take their labels from here, and so does every text
// that quotes a menu item, such as the advice that comes with the factory rates.
#pragma once

#include <cstddef>
#include <string_view>

namespace vantiro::data {

inline constexpr std::u16string_view kEditMenuLabel = u"Edit";
inline constexpr std::u16string_view kCopyLabel = u" Copy ";
inline constexpr std::u16string_view kPasteLabel = u" Paste ";

inline constexpr std::u16string_view kKeySoundsMenuLabel = u" Key Sounds ";
inline constexpr std::u16string_view kNoSoundLabel = u"No Sound";
inline constexpr std::u16string_view kOldTypewriterLabel = u"Old Typewriter";
inline constexpr std::u16string_view kComputerKeyboard2Label = u"Computer Keyboard #2";
inline constexpr std::u16string_view kComputerKeyboard1Label = u"Computer Keyboard #1";

inline constexpr std::u16string_view kHelpMenuLabel = u" Help... ";
inline constexpr std::u16string_view kAboutLabel = u"About Vantiro";
inline constexpr std::u16string_view kRestoreRatesLabel = u"Restore Original Currency Rates";
inline constexpr std::u16string_view kRestoreRatesYesLabel = u"Yes, Do it !";
inline constexpr std::u16string_view kUpdateRatesLabel = u"Update Rates from the ECB...";
inline constexpr std::u16string_view kAutoUpdateRatesLabel = u"Update Rates Automatically";

/// A menu's name as a text calls it: its label without the blanks that space it in the bar
/// (" Help... " is "Help...").
constexpr std::u16string_view MenuName(std::u16string_view label) {
  const std::size_t first = label.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  return label.substr(first, label.find_last_not_of(u' ') + 1 - first);
}

}  // namespace vantiro::data
