// Reads arbitrary bytes as an entry text and checks ParseEntry against a second reading of
// the entry grammar: a scan that finds the accepted prefix piece by piece (sign, integer
// digits, point and fraction digits, exponent) and then evaluates it with the same double
// steps. Also checks that a formatted result reads back to a value with the same text.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/entry_text.h"

namespace {

using vantiro::FormatResult;
using vantiro::ParseEntry;

[[noreturn]] void Fail(const char* what, std::u16string_view text) {
  std::fprintf(stderr, "entry_parser_fuzz: %s\n  text (UTF-16 code units):", what);
  for (const char16_t unit : text) std::fprintf(stderr, " %04x", static_cast<unsigned>(unit));
  std::fprintf(stderr, "\n");
  __builtin_trap();
}

// A byte below 0x80 is one ASCII code unit; a byte from 0x80 up is followed by the two
// bytes of any 16-bit code unit, low byte first. ASCII stays dense, every unit is reachable.
std::u16string ToText(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] < 0x80) {
      text.push_back(static_cast<char16_t>(data[i]));
    } else if (i + 2 < size) {
      text.push_back(static_cast<char16_t>(data[i + 1] | (data[i + 2] << 8)));
      i += 2;
    }
  }
  return text;
}

constexpr std::u16string_view kDigits = u"0123456789";

// End of the run of ASCII digits that starts at `from`.
std::size_t DigitsEnd(std::u16string_view text, std::size_t from) {
  const std::size_t end = text.find_first_not_of(kDigits, from);
  return end == std::u16string_view::npos ? text.size() : end;
}

bool At(std::u16string_view text, std::size_t pos, std::u16string_view any_of) {
  return pos < text.size() && any_of.find(text[pos]) != std::u16string_view::npos;
}

// The accepted prefix has the shape  [sign] digits* [ "." digits* ] [ e|E [sign] digits* ],
// where the exponent letter is accepted only when something stands before it.
double ReferenceParse(std::u16string_view text) {
  std::size_t pos = 0;
  double sign = 1.0;
  if (At(text, pos, u"+-")) {
    if (text[pos] == u'-') sign = -1.0;
    ++pos;
  }
  const std::size_t integer_begin = pos;
  const std::size_t integer_end = DigitsEnd(text, integer_begin);
  pos = integer_end;
  std::size_t point = 0;
  std::size_t fraction_begin = pos;
  std::size_t fraction_end = pos;
  if (At(text, pos, u".")) {
    point = pos;
    fraction_begin = pos + 1;
    fraction_end = DigitsEnd(text, fraction_begin);
    pos = fraction_end;
  }
  double exponent_sign = 1.0;
  std::size_t exponent_begin = pos;
  std::size_t exponent_end = pos;
  if (pos > 0 && At(text, pos, u"eE")) {
    ++pos;
    if (At(text, pos, u"+-")) {
      if (text[pos] == u'-') exponent_sign = -1.0;
      ++pos;
    }
    exponent_begin = pos;
    exponent_end = DigitsEnd(text, exponent_begin);
  }

  double mantissa = 0.0;
  for (std::size_t i = integer_begin; i < integer_end; ++i) {
    mantissa = mantissa * 10.0;
    mantissa = mantissa + static_cast<double>(text[i]);
    mantissa = mantissa - 48.0;
  }
  for (std::size_t i = fraction_begin; i < fraction_end; ++i) {
    const double distance = static_cast<double>(i - point);
    const double digit = static_cast<double>(text[i] - u'0');
    const double power = std::pow(10.0, distance);
    const double step = 1.0 / power;
    mantissa = step * digit + mantissa;
  }
  double exponent = 0.0;
  for (std::size_t i = exponent_begin; i < exponent_end; ++i) {
    exponent = exponent * 10.0;
    exponent = exponent + static_cast<double>(text[i]);
    exponent = exponent - 48.0;
  }
  const double scale = std::pow(10.0, exponent_sign * exponent);
  return scale * mantissa * sign;
}

bool SameDouble(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = ToText(data, size);
  const double value = ParseEntry(text);
  if (!SameDouble(value, ReferenceParse(text))) Fail("ParseEntry differs from the scan", text);

  // A result text reads back to a value that is shown the same. Below the normal range the
  // power of ten the reading multiplies by is itself subnormal and carries fewer than nine
  // digits, and infinities and not-a-numbers are shown as words, so only zero and normal
  // values are held to this.
  if (value == 0.0 || std::isnormal(value)) {
    const std::u16string shown = FormatResult(value);
    if (shown.empty()) Fail("FormatResult gave no text", text);
    if (FormatResult(ParseEntry(shown)) != shown) Fail("a result text does not read back", shown);
  }
  return 0;
}
