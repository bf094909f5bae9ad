// Runs the helper program vantiro-rates, which fetches today's rates and stores them in the
// state folder. It keeps the network, TLS and XML code out of the window's process.
#pragma once

#include <QProcess>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "core/failure.h"
#include "logic/rates_updater.h"

class QWidget;

namespace vantiro::qt {

/// The helper beside the program, or in the installed library folder; empty when neither is.
QString RatesHelperPath();

/// Whom the helper tells why it stored nothing: the user, in its line, or the window, which
/// reads the failure's fields (rates::FailureFields).
enum class HelperFailureTo { kUser, kWindow };

/// Starts `helper` in `process` with the arguments for the state folder and, if one was
/// chosen, the source (the bytes of --rates-source): "--state-dir FOLDER [--source SOURCE]",
/// each path with its bytes as they are, also bytes that are not UTF-8; for the window
/// "--failure-fields" first.
void StartRatesHelper(QProcess& process, const QString& helper, const std::filesystem::path& folder,
                      const std::optional<std::string>& source, HelperFailureTo failure_to);

/// Runs the helper with its output on the program's own (for --update-rates) and returns its
/// exit status, or why it did not run to its end.
std::variant<int, Failure> RunRatesHelperInForeground(const std::filesystem::path& folder,
                                                      const std::optional<std::string>& source);

/// The rates updates of the window: the helper run with a progress box, or in the background
/// with no box, one at a time.
class QtRatesUpdater : public RatesUpdater {
 public:
  /// `window` carries the progress box; `source` is where the rates are read from (the bytes
  /// of --rates-source), nothing for the bank's own file or VANTIRO_RATES_SOURCE.
  QtRatesUpdater(QWidget* window, std::optional<std::string> source);
  QtRatesUpdater(const QtRatesUpdater&) = delete;
  QtRatesUpdater& operator=(const QtRatesUpdater&) = delete;
  /// Ends an update still running; its caller hears nothing more.
  ~QtRatesUpdater() override;

  RatesUpdateOutcome UpdateWithProgress(const std::filesystem::path& folder) override;
  bool StartInBackground(const std::filesystem::path& folder, Done done) override;
  bool Running() const override { return running_ != nullptr; }

 private:
  /// Starts the helper as `running_`, which ends itself if it hangs; false when it did not run.
  bool Start(const std::filesystem::path& folder);
  /// What the ended helper came to.
  RatesUpdateOutcome Outcome(QProcess& process) const;
  /// The outcome of a helper that could not be started.
  static RatesUpdateOutcome NotRun();

  QWidget* window_;
  std::optional<std::string> source_;
  std::unique_ptr<QProcess> running_;
  /// The last helper that ended in the background, kept until it is safe to delete.
  std::unique_ptr<QProcess> ended_;
  /// Why the running helper was stopped, if it was.
  const char* stopped_because_ = nullptr;
  Done done_;
};

}  // namespace vantiro::qt
