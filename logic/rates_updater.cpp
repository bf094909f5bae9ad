/*
 * Plays a rates update in memory: requests are logged, and a held callback stands for the running
 * background update until it is finished or taken over.
 */
#include "logic/rates_updater.h"

#include <utility>

namespace vantiro {

RatesUpdateOutcome FakeRatesUpdater::Run() {
  // Kept after the call, so it runs again at each update until SetOutcome replaces it.
  if (before_) before_();
  return outcome_;
}

RatesUpdateOutcome FakeRatesUpdater::UpdateWithProgress(const std::filesystem::path&) {
  requests_.emplace_back("progress");
  // A background update still running is taken over: its caller hears nothing of it.
  pending_ = nullptr;
  return Run();
}

bool FakeRatesUpdater::StartInBackground(const std::filesystem::path&, Done done) {
  // A refused request is not logged.
  if (pending_) return false;
  requests_.emplace_back("background");
  pending_ = std::move(done);
  return true;
}

void FakeRatesUpdater::SetOutcome(RatesUpdateOutcome outcome, std::function<void()> before) {
  outcome_ = std::move(outcome);
  before_ = std::move(before);
}

bool FakeRatesUpdater::FinishBackground() {
  if (!pending_) return false;
  // Emptied first, so `done` can start the next background update from inside its own call.
  const Done done = std::exchange(pending_, nullptr);
  done(Run());
  return true;
}

std::vector<std::string> FakeRatesUpdater::TakeRequests() { return std::exchange(requests_, {}); }

}  // namespace vantiro
