// The 27 keys of the keypad: number, face, pressed picture, rectangle and action.
#pragma once

#include <array>
#include <string_view>

#include "core/screen.h"

namespace vantiro {

enum class KeyAction {
  kCharacter,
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

/// One key. `character` is what a character key appends to the entry.
struct Key {
  int number;
  std::u16string_view face;
  int pressed_image;
  PixelRect rect;
  KeyAction action;
  char16_t character;
};

inline constexpr int kKeyPlus = 1018;
inline constexpr int kKeyMinus = 1019;
inline constexpr int kKeyTimes = 1020;
inline constexpr int kKeyDivide = 1021;

// In hit-test order; the key number is that of the key's pressed-picture control.
// clang-format off
inline constexpr std::array<Key, 27> kKeyTable{{
    {1000, u"0", 146, {36, 241, 67, 266}, KeyAction::kCharacter, u'0'},
    {1001, u"1", 147, {36, 213, 67, 238}, KeyAction::kCharacter, u'1'},
    {1002, u"2", 148, {70, 213, 101, 238}, KeyAction::kCharacter, u'2'},
    {1010, u"3", 149, {104, 213, 135, 238}, KeyAction::kCharacter, u'3'},
    {1011, u"4", 150, {36, 185, 67, 210}, KeyAction::kCharacter, u'4'},
    {1012, u"5", 151, {70, 185, 101, 210}, KeyAction::kCharacter, u'5'},
    {1013, u"6", 152, {104, 185, 135, 210}, KeyAction::kCharacter, u'6'},
    {1014, u"7", 153, {36, 157, 67, 182}, KeyAction::kCharacter, u'7'},
    {1015, u"8", 154, {70, 157, 101, 182}, KeyAction::kCharacter, u'8'},
    {1016, u"9", 155, {104, 157, 135, 182}, KeyAction::kCharacter, u'9'},
    {1017, u".", 145, {70, 241, 101, 266}, KeyAction::kCharacter, u'.'},
    {1018, u"+", 156, {138, 241, 169, 266}, KeyAction::kOperator, 0},
    {1019, u"−", 158, {138, 213, 169, 238}, KeyAction::kOperator, 0},
    {1020, u"×", 159, {138, 185, 169, 210}, KeyAction::kOperator, 0},
    {1021, u"÷", 160, {138, 157, 169, 182}, KeyAction::kOperator, 0},
    {1022, u"=", 157, {104, 241, 135, 266}, KeyAction::kEquals, 0},
    {1023, u"+/-", 162, {2, 241, 33, 266}, KeyAction::kSignChange, 0},
    {1024, u"√", 161, {172, 241, 203, 266}, KeyAction::kSquareRoot, 0},
    {1025, u"1/x", 163, {172, 213, 203, 238}, KeyAction::kReciprocal, 0},
    {1026, u"%", 164, {172, 185, 203, 210}, KeyAction::kPercent, 0},
    {1027, u"←", 165, {2, 157, 33, 182}, KeyAction::kBackspace, 0},
    {1028, u"CE", 168, {2, 185, 33, 210}, KeyAction::kClearEntry, 0},
    {1029, u"C", 167, {2, 213, 33, 238}, KeyAction::kClear, 0},
    {1030, u"MC", 170, {206, 185, 237, 210}, KeyAction::kMemoryClear, 0},
    {1031, u"MR", 166, {206, 213, 237, 238}, KeyAction::kMemoryRecall, 0},
    {1032, u"M+", 169, {206, 241, 237, 266}, KeyAction::kMemoryAdd, 0},
    {1033, u"Swap Units", 171, {173, 157, 238, 182}, KeyAction::kSwapUnits, 0},
}};
// clang-format on

static_assert(kKeyTable.front().number == 1000 && kKeyTable.back().number == 1033);
static_assert(kKeyTable[11].number == kKeyPlus && kKeyTable[14].number == kKeyDivide);

/// The key with this number, if it is one.
constexpr const Key* FindKey(int number) {
  for (const Key& key : kKeyTable) {
    if (key.number == number) return &key;
  }
  return nullptr;
}

/// The first key, in table order, whose rectangle contains the point.
constexpr const Key* KeyAt(int x, int y) {
  for (const Key& key : kKeyTable) {
    if (key.rect.Contains(x, y)) return &key;
  }
  return nullptr;
}

}  // namespace vantiro
