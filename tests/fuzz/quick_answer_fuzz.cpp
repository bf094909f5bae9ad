// Reads arbitrary bytes as a quick question and checks the answer: a refusal or readings,
// never both; every line printable (valid UTF-8, no control character, no control of
// bidirectional text) and short; every reading a conversion the window can show, carrying the
// very result the window shows for that entry, those rows and that value.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/catalogue.h"
#include "core/utf.h"
#include "logic/converter_driver.h"
#include "quick/quick_answer.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view question, std::string_view text) {
  std::fprintf(stderr, "quick_answer_fuzz: %s\n  question bytes:", what);
  for (const char byte : question) std::fprintf(stderr, " %02x", static_cast<unsigned char>(byte));
  std::fprintf(stderr, "\n  text: %.*s\n", static_cast<int>(text.size()), text.data());
  __builtin_trap();
}

// The most bytes a line may have: two quoted pieces of the question and the words around them.
constexpr std::size_t kLongestLine = 600;

bool Printable(std::string_view line) {
  if (!vantiro::IsValidUtf8(line) || line.size() > kLongestLine) return false;
  for (const char16_t c : vantiro::Utf8ToUtf16(line)) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
    const bool bidi = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                      (c >= 0x2066 && c <= 0x2069);
    if (control || bidi) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string question(reinterpret_cast<const char*>(data), size);
  const vantiro::quick::QuickAnswer answer = vantiro::quick::AnswerQuestion(question, std::nullopt);
  if (answer.readings.empty() == answer.refusal.empty()) {
    Fail("not exactly one of a refusal and readings", question, answer.refusal);
  }
  if (!Printable(answer.refusal))
    Fail("the refusal is not one printable line", question, answer.refusal);
  for (const vantiro::quick::QuickReading& reading : answer.readings) {
    const std::string line = vantiro::quick::LineWithRates(reading);
    if (!Printable(line) || !Printable(reading.answer)) {
      Fail("a reading is not one printable line", question, line);
    }
    if (reading.category < 0 || reading.category >= vantiro::kCategoryCount) {
      Fail("a reading names no entry", question, line);
    }
    const vantiro::CatalogueEntry& entry = vantiro::Catalogue(reading.category);
    if (entry.kind != vantiro::CategoryKind::Linear &&
        entry.kind != vantiro::CategoryKind::Temperature &&
        entry.kind != vantiro::CategoryKind::Currency) {
      Fail("a reading names an entry without conversions", question, line);
    }
    if (reading.from_row < 0 || reading.from_row >= entry.FromRowCount() || reading.to_row < 0 ||
        reading.to_row >= entry.ToRowCount()) {
      Fail("a reading names a row the lists do not have", question, line);
    }
    if (question.find(reading.value_text) == std::string::npos) {
      Fail("the value is not the question's", question, line);
    }
    vantiro::ConverterDriver window;
    window.ChooseCategory(reading.category);
    window.PickRow(vantiro::ListControl::kFrom, reading.from_row);
    window.PickRow(vantiro::ListControl::kTo, reading.to_row);
    window.Edit(vantiro::Utf8ToUtf16(reading.value_text));
    if (vantiro::Utf16ToUtf8(window.screen().Texts().result) != reading.result_text) {
      Fail("the result is not the window's", question, line);
    }
  }
  return 0;
}
