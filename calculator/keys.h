// The 27 keys of the keypad: number, face, spoken name, pressed picture, rectangle, action
// and the keyboard keys that press it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/screen.h"

namespace vantiro {

// Describes the keypad as one constant table that ties a key's number to its face, picture,
// rectangle and action. A stylus point becomes a key through KeyAt, the key's number travels on to
// the calculator, and FindKey turns a number back into its table row. The lookups and the table
// are constexpr, so the table's layout can be checked while compiling.
enum class KeyAction {
  kCharacter,
  // The four operators share this action and are told apart by key number, which is also what
  // CalculatorState::PendingOperator holds.
  kOperator,
  kEquals,
  kSignChange,
  kSquareRoot,
  kReciprocal,
  kPercent,
  kBackspace,
  kClearEntry,
  kClear,
  kMemoryClear,
  kMemoryRecall,
  kMemoryAdd,
  kSwapUnits,
};

/// One key. `spoken` is what a screen reader calls it ("7", "decimal point", "square
/// root"); `character` is what a character key appends to the entry. `typed` and `chord` are
/// how the keyboard presses it while the keypad has the focus: any of the characters of
/// `typed`, typed without Ctrl, Alt or Meta, or the keyboard key `chord` with exactly its
/// modifiers, named as the menus name their shortcuts ("F9", "Del", "Shift+Del", "Ctrl+L").
struct Key {
  int number;
  std::u16string_view face;
  std::u16string_view spoken;
  int pressed_image;
  PixelRect rect;
  KeyAction action;
  char16_t character;
  std::u16string_view typed;
  std::string_view chord;
};

// Key numbers, by face.
inline constexpr int kKey0 = 1000;
inline constexpr int kKey1 = 1001;
inline constexpr int kKey2 = 1002;
// The digits' numbers jump from 1002 to 1010, so a digit cannot be computed by subtracting kKey0:
// for the 3 key that gives 10. The table's character field holds the digit.
inline constexpr int kKey3 = 1010;
inline constexpr int kKey4 = 1011;
inline constexpr int kKey5 = 1012;
inline constexpr int kKey6 = 1013;
inline constexpr int kKey7 = 1014;
inline constexpr int kKey8 = 1015;
inline constexpr int kKey9 = 1016;
inline constexpr int kKeyPoint = 1017;
inline constexpr int kKeyPlus = 1018;
inline constexpr int kKeyMinus = 1019;
inline constexpr int kKeyTimes = 1020;
inline constexpr int kKeyDivide = 1021;
inline constexpr int kKeyEquals = 1022;
inline constexpr int kKeySignChange = 1023;
inline constexpr int kKeySquareRoot = 1024;
inline constexpr int kKeyReciprocal = 1025;
inline constexpr int kKeyPercent = 1026;
inline constexpr int kKeyBackspace = 1027;
inline constexpr int kKeyClearEntry = 1028;
inline constexpr int kKeyClear = 1029;
inline constexpr int kKeyMemoryClear = 1030;
inline constexpr int kKeyMemoryRecall = 1031;
inline constexpr int kKeyMemoryAdd = 1032;
inline constexpr int kKeySwapUnits = 1033;

// In hit-test order; the key number is that of the key's pressed-picture control. The
// keyboard's keys follow common desktop calculators: @ square root, R reciprocal, F9 change
// sign, Del clear entry, Ctrl+L, Ctrl+R and Ctrl+P the memory; Escape closes the window, so
// clear is Shift+Del.
// clang-format off
inline constexpr std::array<Key, 27> kKeyTable{{
    {kKey0, u"0", u"0", 146, {36, 241, 67, 266}, KeyAction::kCharacter, u'0', u"0", {}},
    {kKey1, u"1", u"1", 147, {36, 213, 67, 238}, KeyAction::kCharacter, u'1', u"1", {}},
    {kKey2, u"2", u"2", 148, {70, 213, 101, 238}, KeyAction::kCharacter, u'2', u"2", {}},
    {kKey3, u"3", u"3", 149, {104, 213, 135, 238}, KeyAction::kCharacter, u'3', u"3", {}},
    {kKey4, u"4", u"4", 150, {36, 185, 67, 210}, KeyAction::kCharacter, u'4', u"4", {}},
    {kKey5, u"5", u"5", 151, {70, 185, 101, 210}, KeyAction::kCharacter, u'5', u"5", {}},
    {kKey6, u"6", u"6", 152, {104, 185, 135, 210}, KeyAction::kCharacter, u'6', u"6", {}},
    {kKey7, u"7", u"7", 153, {36, 157, 67, 182}, KeyAction::kCharacter, u'7', u"7", {}},
    {kKey8, u"8", u"8", 154, {70, 157, 101, 182}, KeyAction::kCharacter, u'8', u"8", {}},
    {kKey9, u"9", u"9", 155, {104, 157, 135, 182}, KeyAction::kCharacter, u'9', u"9", {}},
    {kKeyPoint, u".", u"decimal point", 145, {70, 241, 101, 266}, KeyAction::kCharacter, u'.', u".,", {}},
    {kKeyPlus, u"+", u"plus", 156, {138, 241, 169, 266}, KeyAction::kOperator, 0, u"+", {}},
    {kKeyMinus, u"−", u"minus", 158, {138, 213, 169, 238}, KeyAction::kOperator, 0, u"-", {}},
    {kKeyTimes, u"×", u"multiply", 159, {138, 185, 169, 210}, KeyAction::kOperator, 0, u"*", {}},
    {kKeyDivide, u"÷", u"divide", 160, {138, 157, 169, 182}, KeyAction::kOperator, 0, u"/", {}},
    {kKeyEquals, u"=", u"equals", 157, {104, 241, 135, 266}, KeyAction::kEquals, 0, u"=", {}},
    {kKeySignChange, u"+/-", u"change sign", 162, {2, 241, 33, 266}, KeyAction::kSignChange, 0, {}, "F9"},
    {kKeySquareRoot, u"√", u"square root", 161, {172, 241, 203, 266}, KeyAction::kSquareRoot, 0, u"@", {}},
    {kKeyReciprocal, u"1/x", u"reciprocal", 163, {172, 213, 203, 238}, KeyAction::kReciprocal, 0, u"rR", {}},
    {kKeyPercent, u"%", u"percent", 164, {172, 185, 203, 210}, KeyAction::kPercent, 0, u"%", {}},
    {kKeyBackspace, u"←", u"backspace", 165, {2, 157, 33, 182}, KeyAction::kBackspace, 0, {}, "Backspace"},
    {kKeyClearEntry, u"CE", u"clear entry", 168, {2, 185, 33, 210}, KeyAction::kClearEntry, 0, {}, "Del"},
    {kKeyClear, u"C", u"clear", 167, {2, 213, 33, 238}, KeyAction::kClear, 0, {}, "Shift+Del"},
    {kKeyMemoryClear, u"MC", u"memory clear", 170, {206, 185, 237, 210}, KeyAction::kMemoryClear, 0, {}, "Ctrl+L"},
    {kKeyMemoryRecall, u"MR", u"memory recall", 166, {206, 213, 237, 238}, KeyAction::kMemoryRecall, 0, {}, "Ctrl+R"},
    {kKeyMemoryAdd, u"M+", u"memory add", 169, {206, 241, 237, 266}, KeyAction::kMemoryAdd, 0, {}, "Ctrl+P"},
    {kKeySwapUnits, u"Swap Units", u"swap units", 171, {173, 157, 238, 182}, KeyAction::kSwapUnits, 0, u"sS", {}},
}};
// clang-format on

static_assert(kKeyTable.front().number == kKey0 && kKeyTable.back().number == kKeySwapUnits);
// Pins the operators to rows 11 to 14: a key inserted ahead of them would shift plus to row 12 and
// stop the build.
static_assert(kKeyTable[11].number == kKeyPlus && kKeyTable[14].number == kKeyDivide);

/// Each key number's place in kKeyTable, from kKey0 on; -1 for a number that is no key.
inline constexpr auto kKeyPlaces = [] {
  std::array<int, kKeySwapUnits - kKey0 + 1> places{};
  places.fill(-1);
  for (std::size_t i = 0; i < kKeyTable.size(); ++i) {
    places[static_cast<std::size_t>(kKeyTable[i].number - kKey0)] = static_cast<int>(i);
  }
  return places;
}();

/// The key with this number, if it is one.
constexpr const Key* FindKey(int number) {
  if (number < kKey0 || number > kKeySwapUnits) return nullptr;
  const int place = kKeyPlaces[static_cast<std::size_t>(number - kKey0)];
  return place < 0 ? nullptr : &kKeyTable[static_cast<std::size_t>(place)];
}

/// The key that typing `c` presses, if any.
constexpr const Key* KeyTyped(char16_t c) {
  for (const Key& key : kKeyTable) {
    if (key.typed.find(c) != std::u16string_view::npos) return &key;
  }
  return nullptr;
}

/// The key that the keyboard key `chord` ("Ctrl+L") presses, if any.
constexpr const Key* KeyOfChord(std::string_view chord) {
  if (chord.empty()) return nullptr;
  for (const Key& key : kKeyTable) {
    if (key.chord == chord) return &key;
  }
  return nullptr;
}

// Each character and each keyboard key presses one key only.
consteval bool KeyboardRoutesAreDistinct() {
  for (const Key& key : kKeyTable) {
    for (const char16_t c : key.typed) {
      if (KeyTyped(c) != &key) return false;
    }
    if (!key.chord.empty() && KeyOfChord(key.chord) != &key) return false;
  }
  return true;
}
static_assert(KeyboardRoutesAreDistinct());

/// The first key, in table order, whose rectangle contains the point.
constexpr const Key* KeyAt(int x, int y) {
  // The rectangles do not overlap, so at most one key matches. The point x = 68, y = 250 falls
  // between the 0 key, ending at 67, and the point key, starting at 70, and gives nullptr.
  for (const Key& key : kKeyTable) {
    if (key.rect.Contains(x, y)) return &key;
  }
  return nullptr;
}

}  // namespace vantiro
