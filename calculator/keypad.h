// The keypad's presses and releases: a key pressed by number (from the keyboard, a screen
// reader or a tap the window has placed) or a stylus press hit-tested on the keypad picture;
// the pressed-key pictures and the click sound.
#pragma once

#include <cstdint>
#include <optional>

#include "calculator/calculator.h"
#include "core/key_click.h"

namespace vantiro {

/// The click of a click choice, or none for silence.
std::optional<Click> KeyClick(std::int32_t key_sound);

class Keypad {
 public:
  /// `screen` shows the pressed-key pictures; `clicks` plays the clicks chosen by `key_sound`.
  Keypad(Screen& screen, ConversionEngine& engine, Calculator& calculator, ClickPlayer& clicks,
         const std::int32_t& key_sound);

  /// Moves every pressed-key picture onto its key; they stay hidden.
  void PlaceKeyImages();
  /// Presses the key with this number; nothing for a number that is no key.
  void KeyDown(int key);
  /// Presses the key under the point; a point outside every key presses nothing new, and
  /// the key already pressed stays pressed.
  void KeypadStylusDown(int x, int y);
  /// The key pressed last acts, wherever the stylus is lifted.
  void KeyUp();
  void PlayKeySound();

  /// Key number pressed and not yet released, 0 for none.
  int PressedKey() const { return pressed_key_; }

 private:
  /// Presses `key`, or with 0 shows the key already pressed again.
  void Press(int key);

  Screen& screen_;
  ConversionEngine& engine_;
  Calculator& calculator_;
  ClickPlayer& clicks_;
  const std::int32_t& key_sound_;
  int pressed_key_ = 0;
};

}  // namespace vantiro
