/*
 * Turns keyboard and stylus presses into one remembered key that acts on release. Both kinds of
 * press go through Press, which sets pressed_key_ and shows the key's picture; KeyUp hides the
 * picture, hands the number to the calculator, plays the click and resets pressed_key_ to 0.
 */
#include "calculator/keypad.h"

#include "calculator/keys.h"

namespace vantiro {

std::optional<Click> KeyClick(std::int32_t key_sound) {
  switch (key_sound) {
    case kKeySoundComputer1:
      return Click::kComputer1;
    case kKeySoundComputer2:
      return Click::kComputer2;
    case kKeySoundTypewriter:
      return Click::kTypewriter;
    default:
      return std::nullopt;
  }
}

Keypad::Keypad(Screen& screen, ConversionEngine& engine, Calculator& calculator,
               ClickPlayer& clicks, const std::int32_t& key_sound)
    : screen_(screen),
      engine_(engine),
      calculator_(calculator),
      clicks_(clicks),
      key_sound_(key_sound) {}

void Keypad::PlaceKeyImages() {
  for (const Key& key : kKeyTable) screen_.PlaceKeyImage(key.number, key.rect);
}

void Keypad::KeyDown(int key) {
  if (FindKey(key) != nullptr) Press(key);
}

void Keypad::KeypadStylusDown(int x, int y) {
  const Key* key = KeyAt(x, y);
  Press(key != nullptr ? key->number : 0);
}

void Keypad::Press(int key) {
  if (!engine_.KeypadEnabled()) return;
  if (key != 0) {
    // A press whose release never arrived must not leave its picture behind.
    if (pressed_key_ != 0 && pressed_key_ != key) screen_.ShowKeyImage(pressed_key_, false);
    pressed_key_ = key;
  }
  // Still 0 here when the stylus landed off the keys with none held.
  if (pressed_key_ == 0) return;
  screen_.ShowKeyImage(pressed_key_, true);
  if (engine_.Entry().empty()) engine_.FocusToFromList();
}

void Keypad::KeyUp() {
  if (pressed_key_ == 0) return;
  // Hidden before the enabled check, so the picture goes even when the key may not act.
  screen_.ShowKeyImage(pressed_key_, false);
  // A key remembered from before a change to a chart does not act there.
  if (engine_.KeypadEnabled()) {
    calculator_.ApplyKey(pressed_key_);
    PlayKeySound();
  }
  pressed_key_ = 0;
}

void Keypad::PlayKeySound() {
  // key_sound_ is a reference, so a changed choice counts from the next click.
  if (const std::optional<Click> click = KeyClick(key_sound_)) clicks_.Play(*click);
}

}  // namespace vantiro
