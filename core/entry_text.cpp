#include "core/entry_text.h"

#include <charconv>
#include <cmath>

namespace vantiro {
namespace {

enum class ParseState { kStart, kIntegerPart, kFractionPart, kExponentStart, kExponentDigits };

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool MayBelongToNumber(char16_t c) {
  return IsDigit(c) || c == u'+' || c == u'-' || c == u'.' || c == u' ' || c == u'e' || c == u'E';
}

// Y <- (Y * 10 + code) - 48, one double step at a time.
double DigitStep(double y, char16_t c) { return (y * 10.0 + static_cast<double>(c)) - 48.0; }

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
          const double d = static_cast<double>(static_cast<int>(c) - 48);
          const double q = std::pow(10.0, static_cast<double>(static_cast<int>(i) - point));
          const double r = 1.0 / q;
          const double t = r * d;
          mantissa = t + mantissa;
        } else if (exponent_letter) {
          state = ParseState::kExponentStart;
        } else {
          stop = true;
        }
        break;
      case ParseState::kExponentStart:
        if (digit) {
          exponent = DigitStep(exponent, c);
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
