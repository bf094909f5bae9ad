#include "core/entry_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace vantiro {
namespace {

enum class ParseState { kStart, kIntegerPart, kFractionPart, kExponentStart, kExponentDigits };

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool MayBelongToNumber(char16_t c) {
  return IsDigit(c) || c == u'+' || c == u'-' || c == u'.' || c == u' ' || c == u'e' || c == u'E';
}

// Y <- (Y * 10 + code) - 48, one double step at a time.
double DigitStep(double y, char16_t c) { return (y * 10.0 + static_cast<double>(c)) - 48.0; }

// The position of the first character at or after `i` outside `first` to `last`. Whole
// blocks are tested without an early exit, which the compiler turns into wide operations.
std::size_t EndOfRun(std::u16string_view text, std::size_t i, char16_t first, char16_t last) {
  constexpr std::size_t kBlock = 16;
  const auto outside = [&](char16_t c) {
    return static_cast<std::uint16_t>(c - first) > static_cast<std::uint16_t>(last - first);
  };
  while (i + kBlock <= text.size()) {
    unsigned others = 0;
    for (std::size_t k = 0; k < kBlock; ++k) others |= static_cast<unsigned>(outside(text[i + k]));
    if (others != 0) break;
    i += kBlock;
  }
  while (i < text.size() && !outside(text[i])) ++i;
  return i;
}

// The position of the last digit of the run that follows `i`.
std::size_t LastOfDigits(std::u16string_view text, std::size_t i) {
  return EndOfRun(text, i + 1, u'0', u'9') - 1;
}

// After a digit step at `i` that left `y`, the position of the last of the following digits
// that cannot change `y` any more: an infinite `y` stays infinite for every digit, a zero
// stays zero for every "0". Skipping them keeps a long entry from costing a step per digit.
std::size_t LastDigitWithoutEffect(std::u16string_view text, std::size_t i, double y) {
  if (std::isinf(y)) return LastOfDigits(text, i);
  if (y == 0.0) return EndOfRun(text, i + 1, u'0', u'0') - 1;
  return i;
}

}  // namespace

double ParseEntry(std::u16string_view text) {
  double mantissa = 0.0;
  int mantissa_sign = 1;
  int point = 0;
  double exponent = 0.0;
  int exponent_sign = 1;
  ParseState state = ParseState::kStart;

  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (!MayBelongToNumber(c)) break;
    const bool digit = IsDigit(c);
    const bool exponent_letter = c == u'e' || c == u'E';
    bool stop = false;
    switch (state) {
      case ParseState::kStart:
        if (digit) {
          mantissa = DigitStep(mantissa, c);
          i = LastDigitWithoutEffect(text, i, mantissa);
          state = ParseState::kIntegerPart;
        } else if (c == u'+' || c == u'-') {
          mantissa_sign = c == u'-' ? -1 : 1;
          state = ParseState::kIntegerPart;
        } else if (c == u'.') {
          point = static_cast<int>(i);
          state = ParseState::kFractionPart;
        } else {
          stop = true;
        }
        break;
      case ParseState::kIntegerPart:
        if (digit) {
          mantissa = DigitStep(mantissa, c);
          i = LastDigitWithoutEffect(text, i, mantissa);
        } else if (c == u'.') {
          point = static_cast<int>(i);
          state = ParseState::kFractionPart;
        } else if (exponent_letter) {
          state = ParseState::kExponentStart;
        } else {
          stop = true;
        }
        break;
      case ParseState::kFractionPart:
        if (digit) {
          // A "0" adds +0, which leaves the (never negative) mantissa as it is.
          if (c == u'0') {
            i = EndOfRun(text, i + 1, u'0', u'0') - 1;
            break;
          }
          const double d = static_cast<double>(static_cast<int>(c) - 48);
          const double q = std::pow(10.0, static_cast<double>(static_cast<int>(i) - point));
          const double r = 1.0 / q;
          const double t = r * d;
          const double sum = t + mantissa;
          // Every later digit adds less than this one (at most 9 tenths of it), so once a
          // digit leaves the mantissa as it was, so do all the others of the run.
          if (sum == mantissa) i = LastOfDigits(text, i);
          mantissa = sum;
        } else if (exponent_letter) {
          state = ParseState::kExponentStart;
        } else {
          stop = true;
        }
        break;
      case ParseState::kExponentStart:
        if (digit) {
          exponent = DigitStep(exponent, c);
          i = LastDigitWithoutEffect(text, i, exponent);
          state = ParseState::kExponentDigits;
        } else if (c == u'+' || c == u'-') {
          exponent_sign = c == u'-' ? -1 : 1;
          state = ParseState::kExponentDigits;
        } else {
          stop = true;
        }
        break;
      case ParseState::kExponentDigits:
        if (digit) {
          exponent = DigitStep(exponent, c);
          i = LastDigitWithoutEffect(text, i, exponent);
        } else {
          stop = true;
        }
        break;
    }
    if (stop) break;
  }

  const double e = static_cast<double>(exponent_sign) * exponent;
  const double f = std::pow(10.0, e);
  const double v = f * mantissa;
  return v * static_cast<double>(mantissa_sign);
}

std::u16string FormatResult(double value) {
  // std::to_chars with a precision formats as printf's "%.9g" does in the "C" locale.
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
  std::u16string text;
  if (ec != std::errc()) return text;
  text.reserve(static_cast<std::size_t>(end - buffer));
  for (const char* p = buffer; p != end; ++p) text.push_back(static_cast<char16_t>(*p));
  return text;
}

}  // namespace vantiro
