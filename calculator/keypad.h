// Turns stylus presses and releases over the keypad picture into keys: hit testing, the
// pressed-key pictures and the click sound.
#pragma once

#include <cstdint>

#include "calculator/calculator.h"

namespace vantiro {

/// Name handed to the sound player for a click choice, or empty for silence.
std::string_view KeySoundName(std::int32_t key_sound);

class Keypad {
 public:
  /// `screen` shows the pressed-key pictures and plays the clicks chosen by `key_sound`.
  Keypad(Screen& screen, ConversionEngine& engine, Calculator& calculator,
         const std::int32_t& key_sound);

  /// Moves every pressed-key picture onto its key; they stay hidden.
  void PlaceKeyImages();
  void KeypadStylusDown(int x, int y);
  /// The key pressed last acts, wherever the stylus is lifted.
  void KeypadStylusUp();
  void PlayKeySound();

  /// Key number pressed and not yet released, 0 for none.
  int PressedKey() const { return pressed_key_; }

 private:
  Screen& screen_;
  ConversionEngine& engine_;
  Calculator& calculator_;
  const std::int32_t& key_sound_;
  int pressed_key_ = 0;
};

}  // namespace vantiro
