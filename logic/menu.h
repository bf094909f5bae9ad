// The menu bar at the bottom of the converter window, as constant data the window builds
// its menus from, and the command numbers its items send; the labels are those of
// data/menu_labels.h, which the texts that quote a menu item share.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "data/menu_labels.h"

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
    {data::kCopyLabel, kCommandCopy, {}, u'C', "Ctrl+Shift+C; Ctrl+C"},
    {data::kPasteLabel, kCommandPaste, {}, u'P', "Ctrl+Shift+V; Ctrl+V"},
};

inline constexpr MenuItem kKeySoundsMenu[] = {
    {data::kNoSoundLabel, kCommandSoundNone, {}, u'N'},
    kSeparator,
    {data::kOldTypewriterLabel, kCommandSoundTypewriter, {}, u'O'},
    {data::kComputerKeyboard2Label, kCommandSoundComputer2, {}, u'2'},
    {data::kComputerKeyboard1Label, kCommandSoundComputer1, {}, u'1'},
};

inline constexpr MenuItem kRestoreRatesMenu[] = {
    {data::kRestoreRatesYesLabel, kCommandRestoreRates, {}, u'Y'},
};

inline constexpr MenuItem kHelpMenu[] = {
    {data::kAboutLabel, kCommandAbout, {}, u'A', "F1"},
    kSeparator,
    {data::kRestoreRatesLabel, 0, kRestoreRatesMenu, u'R'},
    kSeparator,
    {data::kUpdateRatesLabel, kCommandUpdateRates, {}, u'U'},
    {data::kAutoUpdateRatesLabel, kCommandAutoUpdateRates, {}, u'm', {}, MenuCheck::kAutoUpdate},
};

inline constexpr std::array<MenuButton, 3> kMenuBar{{
    {data::kEditMenuLabel, u'E', kEditMenu},
    {data::kKeySoundsMenuLabel, u'K', kKeySoundsMenu},
    {data::kHelpMenuLabel, u'H', kHelpMenu},
}};

}  // namespace vantiro
