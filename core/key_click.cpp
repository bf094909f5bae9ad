/*
 * Logs clicks as runs; both Take calls empty the same log, so names are built from runs no later
 * call returns.
 */
#include "core/key_click.h"

#include <utility>

namespace vantiro {

void FakeClickPlayer::Play(Click click) {
  // Computer1, computer1, typewriter leaves two runs, counting 2 and 1.
  if (runs_.empty() || runs_.back().click != click) runs_.push_back(Run{click});
  ++runs_.back().count;
}

std::vector<FakeClickPlayer::Run> FakeClickPlayer::TakeRuns() { return std::exchange(runs_, {}); }

std::vector<std::string> FakeClickPlayer::TakeNames() {
  std::vector<std::string> names;
  for (const Run& run : TakeRuns()) {
    names.insert(names.end(), run.count, std::string(ClickName(run.click)));
  }
  return names;
}

}  // namespace vantiro
