// The menu bar at the bottom of the converter window, as constant data the window builds
// its menus from, and the command numbers its items send.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace vantiro {

inline constexpr int kCommandAbout = 32774;
inline constexpr int kCommandSoundComputer1 = 32780;
inline constexpr int kCommandSoundComputer2 = 32781;
inline constexpr int kCommandSoundTypewriter = 32782;
inline constexpr int kCommandSoundNone = 32783;
inline constexpr int kCommandCopy = 32784;
inline constexpr int kCommandPaste = 32787;
inline constexpr int kCommandRestoreRates = 32805;
/// Fetches today's rates of the European Central Bank; a number of its own, after the
/// resource's range.
inline constexpr int kCommandUpdateRates = 32806;
/// Turns the automatic rates update on or off.
inline constexpr int kCommandAutoUpdateRates = 32807;

/// An item of a drop-down menu: a command, a separator (no label, command 0) or a submenu.
struct MenuItem {
  std::u16string_view label;
  int command;
  std::span<const MenuItem> submenu;
  /// A choice that is on or off, shown with a check mark.
  bool checkable = false;

  constexpr bool IsSeparator() const { return label.empty() && submenu.empty(); }
};

/// A button of the menu bar and the drop-down menu it opens.
struct MenuButton {
  std::u16string_view label;
  std::span<const MenuItem> items;
};

inline constexpr MenuItem kSeparator{};

inline constexpr MenuItem kEditMenu[] = {
    {u" Copy ", kCommandCopy, {}},
    {u" Paste ", kCommandPaste, {}},
};

inline constexpr MenuItem kKeySoundsMenu[] = {
    {u"No Sound", kCommandSoundNone, {}},
    kSeparator,
    {u"Old Typewriter", kCommandSoundTypewriter, {}},
    {u"Computer Keyboard #2", kCommandSoundComputer2, {}},
    {u"Computer Keyboard #1", kCommandSoundComputer1, {}},
};

inline constexpr MenuItem kRestoreRatesMenu[] = {
    {u"Yes, Do it !", kCommandRestoreRates, {}},
};

inline constexpr MenuItem kHelpMenu[] = {
    {u"About Vantiro", kCommandAbout, {}},
    kSeparator,
    {u"Restore Original Currency Rates", 0, kRestoreRatesMenu},
    kSeparator,
    {u"Update Rates from the ECB...", kCommandUpdateRates, {}},
    {u"Update Rates Automatically", kCommandAutoUpdateRates, {}, true},
};

inline constexpr std::array<MenuButton, 3> kMenuBar{{
    {u"Edit", kEditMenu},
    {u" Key Sounds ", kKeySoundsMenu},
    {u" Help... ", kHelpMenu},
}};

}  // namespace vantiro
