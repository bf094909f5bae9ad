// The automatic rates update's choice, kept between runs in a small file of its own beside the
// state files: "VTauto", holding "on" or "off" and a line end. Off unless the file says "on".
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/failure.h"
#include "rates/calendar.h"

namespace vantiro {

inline constexpr const char* kAutoUpdateFileName = "VTauto";

/// Whether the file in `folder` says the automatic update is on.
bool ReadAutoUpdateChoice(const std::filesystem::path& folder);
/// Replaces the file in `folder` atomically; why it was not written, if it was not.
std::optional<Failure> WriteAutoUpdateChoice(const std::filesystem::path& folder, bool on);
/// The line that tells the user the choice was not written: "PATH: why".
std::string ChoiceNotSavedLine(const std::filesystem::path& folder, const Failure& failure);

/// A moment as the automatic update needs it: the time, and the user's own calendar day.
struct UpdateTime {
  std::int64_t unix_seconds = 0;
  rates::CalendarDate local_day;
};

}  // namespace vantiro
