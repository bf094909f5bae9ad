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

/// Which choice of the window's a menu item shows with a check mark.
enum class MenuCheck {
  /// None: the item is not a choice.
  kNone,
  /// Whether the rates are updated automatically.
  kAutoUpdate,
};

/// An item of a drop-down menu: a command, a separator (no label, command 0) or a submenu.
struct MenuItem {
  std::u16string_view label;
  int command;
  std::span<const MenuItem> submenu;
  /// The letter of the label that chooses the item from the keyboard in its open menu.
  char16_t mnemonic = 0;
  /// The keys that send the command while its menu is closed, as "Ctrl+Shift+C; Ctrl+C"; the
  /// first is shown in the menu.
  std::string_view shortcuts = {};
  /// The choice the item shows on or off with a check mark.
  MenuCheck check = MenuCheck::kNone;

  constexpr bool IsSeparator() const { return label.empty() && submenu.empty(); }
};

/// A button of the menu bar and the drop-down menu it opens.
struct MenuButton {
  std::u16string_view label;
  /// The letter of the label that opens the menu with Alt.
  char16_t mnemonic;
  std::span<const MenuItem> items;
};

inline constexpr MenuItem kSeparator{};

inline constexpr MenuItem kEditMenu[] = {
    // Ctrl+C and Ctrl+V act only where no text field takes them for its own copy and paste.
    {u" Copy ", kCommandCopy, {}, u'C', "Ctrl+Shift+C; Ctrl+C"},
    {u" Paste ", kCommandPaste, {}, u'P', "Ctrl+Shift+V; Ctrl+V"},
};

inline constexpr MenuItem kKeySoundsMenu[] = {
    {u"No Sound", kCommandSoundNone, {}, u'N'},
    kSeparator,
    {u"Old Typewriter", kCommandSoundTypewriter, {}, u'O'},
    {u"Computer Keyboard #2", kCommandSoundComputer2, {}, u'2'},
    {u"Computer Keyboard #1", kCommandSoundComputer1, {}, u'1'},
};

inline constexpr MenuItem kRestoreRatesMenu[] = {
    {u"Yes, Do it !", kCommandRestoreRates, {}, u'Y'},
};

inline constexpr MenuItem kHelpMenu[] = {
    {u"About Vantiro", kCommandAbout, {}, u'A', "F1"},
    kSeparator,
    {u"Restore Original Currency Rates", 0, kRestoreRatesMenu, u'R'},
    kSeparator,
    {u"Update Rates from the ECB...", kCommandUpdateRates, {}, u'U'},
    {u"Update Rates Automatically", kCommandAutoUpdateRates, {}, u'm', {}, MenuCheck::kAutoUpdate},
};

inline constexpr std::array<MenuButton, 3> kMenuBar{{
    {u"Edit", u'E', kEditMenu},
    {u" Key Sounds ", u'K', kKeySoundsMenu},
    {u" Help... ", u'H', kHelpMenu},
}};

}  // namespace vantiro
