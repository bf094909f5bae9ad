// The rates update as the window logic sees it: a service that runs the helper program which
// fetches today's rates into the state folder. The Qt front end runs the real helper; the
// in-memory driver, the replay tool and the tests use FakeRatesUpdater.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"

namespace vantiro {

/// What an update came to: the helper's one line when it stored new rates, or why it stored
/// none.
struct RatesUpdateOutcome {
  std::u16string line;
  std::optional<Failure> failure;
};

class RatesUpdater {
 public:
  using Done = std::function<void(const RatesUpdateOutcome&)>;

  virtual ~RatesUpdater() = default;

  /// Fetches today's rates into `folder` while a box shows the progress and offers to
  /// cancel, and returns when it has ended; the window stays usable. An update already
  /// running in the background is waited for under the same box instead of a second one.
  virtual RatesUpdateOutcome UpdateWithProgress(const std::filesystem::path& folder) = 0;
  /// Starts an update into `folder` in the background, with no box, and returns at once;
  /// `done` is called when it has ended (at once when the helper cannot be started), unless
  /// UpdateWithProgress took it over. False, and nothing started, while an update runs.
  virtual bool StartInBackground(const std::filesystem::path& folder, Done done) = 0;
  /// Whether an update runs now.
  virtual bool Running() const = 0;
};

/// An updater that runs nothing: it logs each request and answers with the outcome it was
/// given, at once for one with a box and when told for one in the background.
class FakeRatesUpdater : public RatesUpdater {
 public:
  RatesUpdateOutcome UpdateWithProgress(const std::filesystem::path& folder) override;
  bool StartInBackground(const std::filesystem::path& folder, Done done) override;
  bool Running() const override { return static_cast<bool>(pending_); }

  /// The outcome the next update gives; `before` runs first (a test stores rates with it).
  void SetOutcome(RatesUpdateOutcome outcome, std::function<void()> before = {});
  /// Ends the background update, which gives its outcome; false when none runs.
  bool FinishBackground();
  /// "progress" and "background" for each update asked for since the previous call.
  std::vector<std::string> TakeRequests();

 private:
  RatesUpdateOutcome Run();

  RatesUpdateOutcome outcome_;
  std::function<void()> before_;
  Done pending_;
  std::vector<std::string> requests_;
};

}  // namespace vantiro
