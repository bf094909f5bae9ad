/*
 * Keeps an on-or-off choice as one of two fixed texts in a small file. Writing picks the text and
 * hands its bytes to an atomic file replacement, while reading compares the whole content with the
 * "on" text. Whatever does not match, a failed read included, counts as off, so a reader gets no
 * error to handle. A failed write does come back to the caller, and ChoiceNotSavedLine turns it
 * into a line for the user.
 */
#include "logic/auto_update.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "persistence/state_files.h"

namespace vantiro {
namespace {

// Reader and writer share this text and the match is exact, line end included: a file holding "on"
// without the newline reads as off. Changing the text would turn the choice off for those who have
// already saved it.
constexpr std::string_view kOn = "on\n";
constexpr std::string_view kOff = "off\n";

}  // namespace

bool ReadAutoUpdateChoice(const std::filesystem::path& folder) {
  // The size passed is 4 + 1 = 5 bytes, one more than the longer of the two texts, "off" with its
  // line end.
  const auto read = ReadFolderFile(folder / kAutoUpdateFileName, kOff.size() + 1);
  // Null when the read gave something other than bytes. The pointer leads into the local result,
  // which therefore has to be a named variable that outlives it.
  const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&read);
  // The null test must stay first. The view is built with an explicit size because the bytes carry
  // no terminating zero.
  return bytes != nullptr &&
         std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()) == kOn;
}

std::optional<Failure> WriteAutoUpdateChoice(const std::filesystem::path& folder, bool on) {
  // Both texts are literals that live as long as the program, so the bytes passed on below stay
  // valid through the write.
  const std::string_view text = on ? kOn : kOff;
  return WriteFileAtomically(folder / kAutoUpdateFileName,
                             {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::string ChoiceNotSavedLine(const std::filesystem::path& folder, const Failure& failure) {
  return (folder / kAutoUpdateFileName).string() + ": " + failure.words;
}

}  // namespace vantiro
