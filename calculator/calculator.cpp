/*
 * Carries out the action of one keypad key on the engine's entry and the calculator memory.
 * ApplyKey looks the number up in the key table and either edits the entry's text or computes a
 * number, shows it through ShowValue and has the engine forget the entry. Between keys, state_
 * holds the left operand, the operator waiting for its right operand, and what a repeated equals
 * needs. Operations run strictly left to right, without precedence.
 */
#include "calculator/calculator.h"

#include <cmath>

#include "calculator/keys.h"
#include "core/entry_text.h"

namespace vantiro {
namespace {

// The default case is kKeyDivide: callers pass an operator only after checking that one is pending
// or that a repeat is armed, so 0 does not get here.
double Combine(int op, double left, double right) {
  switch (op) {
    case kKeyPlus:
      return left + right;
    case kKeyMinus:
      return left - right;
    case kKeyTimes:
      return left * right;
    default:
      return left / right;
  }
}

}  // namespace

Calculator::Calculator(ConversionEngine& engine, double& memory)
    : engine_(engine), memory_(memory) {}

void Calculator::ApplyKey(int number) {
  const Key* key = FindKey(number);
  if (key == nullptr) return;
  const std::u16string& input = engine_.Entry();
  switch (key->action) {
    case KeyAction::kCharacter:
      engine_.ShowEntry(input + key->character);
      break;
    case KeyAction::kSignChange:
      // The sign is changed in the text, not the value: "5" becomes "-5", "-5" becomes "5", "+5"
      // becomes "-5", and an empty entry becomes "-", ready for digits.
      if (!input.empty() && input.front() == u'-') {
        engine_.ShowEntry(input.substr(1));
      } else if (!input.empty() && input.front() == u'+') {
        engine_.ShowEntry(u'-' + input.substr(1));
      } else {
        engine_.ShowEntry(u'-' + input);
      }
      break;
    case KeyAction::kBackspace:
      engine_.ShowEntry(input.empty() ? input : input.substr(0, input.size() - 1));
      break;
    case KeyAction::kClearEntry:
      engine_.ShowEntry(std::u16string());
      // PendingOperator stays, so 8 + 5 CE 3 = still adds 3 to 8.
      state_.RepeatArmed = false;
      break;
    case KeyAction::kClear:
      engine_.ShowEntry(std::u16string());
      state_.RepeatArmed = false;
      // Accumulator may keep its old value, since ApplyOperator overwrites it before it sets an
      // operator again.
      state_.PendingOperator = 0;
      break;
    case KeyAction::kSquareRoot:
      state_.LastResult = std::sqrt(engine_.ParseEntryText());
      ShowValue(state_.LastResult);
      SilentClear();
      break;
    case KeyAction::kReciprocal:
      state_.LastResult = 1.0 / engine_.ParseEntryText();
      ShowValue(state_.LastResult);
      SilentClear();
      break;
    case KeyAction::kMemoryClear:
      memory_ = 0.0;
      break;
    case KeyAction::kMemoryRecall:
      ShowValue(memory_);
      SilentClear();
      break;
    case KeyAction::kMemoryAdd:
      memory_ = engine_.ParseEntryText() + memory_;
      SilentClear();
      break;
    case KeyAction::kSwapUnits:
      SwapUnits();
      break;
    case KeyAction::kOperator:
      ApplyOperator(number);
      break;
    case KeyAction::kEquals:
      ApplyEquals();
      break;
    case KeyAction::kPercent:
      ApplyPercent();
      break;
  }
}

void Calculator::SwapUnits() {
  engine_.SwapUnits();
  // With both fields reset, equals does nothing until an operator is pressed again.
  state_.PendingOperator = 0;
  state_.RepeatArmed = false;
}

void Calculator::ApplyOperator(int key) {
  // In 2 + 3 × the pending sum is finished first, giving 5 as the new left operand. Without a new
  // operand, as in 2 + ×, the second operator just replaces the first.
  if (state_.PendingOperator != 0 && engine_.OperandEntered()) {
    const double x = engine_.ParseEntryText();
    state_.LastResult = Combine(state_.PendingOperator, state_.Accumulator, x);
    ShowValue(state_.LastResult);
  }
  state_.Accumulator = engine_.ParseEntryText();
  SilentClear();
  state_.PendingOperator = key;
  engine_.ConsumeOperand();
}

void Calculator::ApplyEquals() {
  if (state_.PendingOperator != 0) {
    const double x = engine_.ParseEntryText();
    state_.RepeatOperand = x;
    state_.RepeatArmed = true;
    state_.RepeatOperator = state_.PendingOperator;
    state_.LastResult = Combine(state_.PendingOperator, state_.Accumulator, x);
    ShowValue(state_.LastResult);
    state_.PendingOperator = 0;
    SilentClear();
    engine_.ConsumeOperand();
  } else if (state_.RepeatArmed && !engine_.OperandEntered()) {
    const double x = engine_.ParseEntryText();
    state_.LastResult = Combine(state_.RepeatOperator, x, state_.RepeatOperand);
    ShowValue(state_.LastResult);
    SilentClear();
    engine_.ConsumeOperand();
  }
}

// Percent finishes the pending operation itself. With 200 on the left and 10 shown, plus gives
// 220, minus 180, times 20 and divide 2000.
void Calculator::ApplyPercent() {
  if (state_.PendingOperator == 0) return;
  const double x = engine_.ParseEntryText();
  const double a = state_.Accumulator;
  switch (state_.PendingOperator) {
    case kKeyPlus:
      state_.LastResult = a + (x * a) * 0.01;
      break;
    case kKeyMinus:
      state_.LastResult = a - (x * a) * 0.01;
      break;
    case kKeyTimes:
      state_.LastResult = (x * a) * 0.01;
      break;
    default:
      state_.LastResult = (a / x) * 100.0;
      break;
  }
  ShowValue(state_.LastResult);
  state_.PendingOperator = 0;
  SilentClear();
}

void Calculator::ShowValue(double value) { engine_.ShowEntry(FormatResult(value)); }

void Calculator::SilentClear() { engine_.ForgetEntry(); }

}  // namespace vantiro
