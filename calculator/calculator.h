// The four-function calculator behind the keypad. Its display is the converter's input:
// every key edits the entry or writes a computed number into it, and every operand is read
// back from the shown text.
#pragma once

#include "core/conversion_engine.h"

namespace vantiro {

struct CalculatorState {
  int PendingOperator = 0;  // key number of the operator waiting for its right operand
  double Accumulator = 0.0;
  int RepeatOperator = 0;
  double RepeatOperand = 0.0;
  bool RepeatArmed = false;
  double LastResult = 0.0;
};

class Calculator {
 public:
  /// `memory` is the calculator memory, kept with the remembered state.
  Calculator(ConversionEngine& engine, double& memory);

  /// Performs the action of one released key; any other number does nothing.
  void ApplyKey(int key);

  const CalculatorState& state() const { return state_; }

 private:
  void ApplyOperator(int key);
  void ApplyEquals();
  void ApplyPercent();
  void ShowValue(double value);
  /// The engine forgets the entry; see ConversionEngine::ForgetEntry.
  void SilentClear();
  void SwapUnits();

  ConversionEngine& engine_;
  double& memory_;
  CalculatorState state_;
};

}  // namespace vantiro
