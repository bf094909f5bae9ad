// The key clicks as the keypad sees them: a click is one of three sounds, played by a service
// given to the logic. The Qt front end plays them through the sound module; the in-memory
// driver, the replay tool and the tests log them with FakeClickPlayer.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

/// The three click sounds, in the order the sound module is given them.
enum class Click { kComputer1, kComputer2, kTypewriter };
inline constexpr std::array<Click, 3> kClicks{Click::kComputer1, Click::kComputer2,
                                              Click::kTypewriter};

/// The click's name ("computer1", "computer2", "typewriter"), which is also its sound file's.
constexpr std::string_view ClickName(Click click) {
  switch (click) {
    case Click::kComputer1:
      return "computer1";
    case Click::kComputer2:
      return "computer2";
    case Click::kTypewriter:
      return "typewriter";
  }
  return {};
}

class ClickPlayer {
 public:
  virtual ~ClickPlayer() = default;
  /// Starts `click`, cutting the one still playing, and returns.
  virtual void Play(Click click) = 0;
};

/// A player that plays nothing: it logs the clicks as runs, one per change of click rather
/// than one per click, so that a long replay without a look at the log does not grow.
class FakeClickPlayer : public ClickPlayer {
 public:
  void Play(Click click) override;

  /// The same click played `count` times one after another.
  struct Run {
    Click click;
    std::size_t count = 0;
  };
  /// The clicks played since the previous call, as runs.
  std::vector<Run> TakeRuns();
  /// The names of the clicks played since the previous call, one per click.
  std::vector<std::string> TakeNames();

 private:
  std::vector<Run> runs_;
};

}  // namespace vantiro
