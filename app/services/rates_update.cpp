#include "app/services/rates_update.h"

#include <unistd.h>

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>
#include <optional>
#include <utility>
#include <vector>

#include "app/qt_text.h"
#include "app/services/program_files.h"
#include "app/widgets/appearance.h"
#include "core/failure.h"
#include "rates/failure.h"
#include "rates/one_line.h"
#include "rates/source.h"

namespace vantiro::qt {
namespace {

/// Longer than the helper's own limit, so that only a helper that hangs is stopped by it.
constexpr int kHelperLimitMs = static_cast<int>(rates::kTotalSeconds + 10) * 1000;

RatesUpdateOutcome NotUpdated(const char* what) { return {{}, Failure{what}}; }

/// The lines the helper wrote on a channel, each made safe to show as one line.
QString HelperLines(const QByteArray& output) {
  QStringList shown;
  for (const QByteArray& line : output.split('\n')) {
    const std::string text = rates::OneLine(line.trimmed().toStdString(), rates::kMaxLineBytes);
    if (!text.empty()) shown << QString::fromStdString(text);
  }
  return shown.join(QLatin1Char('\n'));
}

}  // namespace

QString RatesHelperPath() {
  for (const QString& path : ProgramFilePaths(ProgramFile::kRatesHelper)) {
    const QFileInfo helper(path);
    if (helper.isFile() && helper.isExecutable()) return helper.absoluteFilePath();
  }
  return {};
}

void StartRatesHelper(QProcess& process, const QString& helper, const std::filesystem::path& folder,
                      const std::optional<std::string>& source, HelperFailureTo failure_to) {
  struct CommandLine {
    std::vector<std::string> words;
    std::vector<char*> argv;
  };
  auto command = std::make_shared<CommandLine>();
  command->words = {QFile::encodeName(helper).toStdString()};
  if (failure_to == HelperFailureTo::kWindow) {
    command->words.emplace_back(rates::kFailureFieldsOption);
  }
  command->words.insert(command->words.end(), {"--state-dir", folder.string()});
  if (source) command->words.insert(command->words.end(), {"--source", *source});
  for (std::string& word : command->words) command->argv.push_back(word.data());
  command->argv.push_back(nullptr);
  // QProcess passes its arguments as QString, which holds no byte that is not UTF-8: the child
  // runs the helper with the bytes itself (execv is safe between fork and exec). Should that
  // fail, QProcess's own start of the same program fails the same way and says so.
  process.setChildProcessModifier([command] { ::execv(command->argv[0], command->argv.data()); });
  QStringList arguments;
  for (std::size_t i = 1; i < command->words.size(); ++i) {
    arguments << QString::fromStdString(command->words[i]);
  }
  process.start(helper, arguments);
}

std::variant<int, Failure> RunRatesHelperInForeground(const std::filesystem::path& folder,
                                                      const std::optional<std::string>& source) {
  const QString helper = RatesHelperPath();
  if (helper.isEmpty()) return Failure{"the helper program vantiro-rates is not installed"};
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  StartRatesHelper(process, helper, folder, source, HelperFailureTo::kUser);
  if (!process.waitForStarted(-1) || !process.waitForFinished(-1)) {
    return Failure{"the helper program did not run"};
  }
  if (process.exitStatus() != QProcess::NormalExit) return Failure{"the helper program stopped"};
  return process.exitCode();
}

QtRatesUpdater::QtRatesUpdater(QWidget* window, std::optional<std::string> source)
    : window_(window), source_(std::move(source)) {}

QtRatesUpdater::~QtRatesUpdater() {
  if (!running_) return;
  running_->disconnect();
  running_->kill();
  running_->waitForFinished(-1);
}

bool QtRatesUpdater::Start(const std::filesystem::path& folder) {
  const QString helper = RatesHelperPath();
  if (helper.isEmpty()) return false;
  ended_.reset();
  running_ = std::make_unique<QProcess>();
  stopped_because_ = nullptr;
  QProcess* process = running_.get();
  auto* limit = new QTimer(process);
  limit->setSingleShot(true);
  QObject::connect(limit, &QTimer::timeout, process, [this, process] {
    if (process->state() == QProcess::NotRunning) return;
    stopped_because_ = "the helper program did not end in time";
    process->kill();
  });
  StartRatesHelper(*process, helper, folder, source_, HelperFailureTo::kWindow);
  if (!process->waitForStarted(-1)) {
    running_.reset();
    return false;
  }
  limit->start(kHelperLimitMs);
  return true;
}

RatesUpdateOutcome QtRatesUpdater::Outcome(QProcess& process) const {
  if (stopped_because_ != nullptr) return NotUpdated(stopped_because_);
  if (process.exitStatus() != QProcess::NormalExit) return NotUpdated("the helper program stopped");
  const bool stored = process.exitCode() == 0;
  const QByteArray said = stored ? process.readAllStandardOutput() : process.readAllStandardError();
  if (!stored) {
    if (std::optional<Failure> failure = rates::ReadFailureFields(said.toStdString())) {
      return {{}, std::move(*failure)};
    }
  }
  // A helper that could not even start its work (the system's loader missing a library, say)
  // says so in its own words.
  const QString lines = HelperLines(said);
  if (lines.isEmpty()) return NotUpdated("the helper program said nothing");
  if (!stored) return {{}, Failure{lines.toStdString()}};
  return {ToU16String(lines), std::nullopt};
}

RatesUpdateOutcome QtRatesUpdater::NotRun() {
  return NotUpdated(RatesHelperPath().isEmpty()
                        ? "the helper program vantiro-rates is not installed"
                        : "the helper program did not run");
}

RatesUpdateOutcome QtRatesUpdater::UpdateWithProgress(const std::filesystem::path& folder) {
  // An update running in the background goes on under the box: never two at once.
  done_ = nullptr;
  if (running_) {
    QObject::disconnect(running_.get(), &QProcess::finished, nullptr, nullptr);
  } else if (!Start(folder)) {
    return NotRun();
  }
  QProcess* process = running_.get();

  QProgressDialog box(QStringLiteral("Fetching today's rates from the European Central Bank..."),
                      QStringLiteral("Cancel"), 0, 0, window_);
  box.setWindowTitle(QStringLiteral("Currency Rates"));
  box.setWindowModality(Qt::WindowModal);
  box.setAutoClose(false);
  box.setAutoReset(false);
  box.setMinimumDuration(0);

  QEventLoop loop;
  const auto cancel = [this, process] {
    if (process->state() == QProcess::NotRunning) return;
    stopped_because_ = "cancelled";
    process->kill();
  };
  QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
  // Cancel, Escape, and a close request that closes the window's boxes all end the helper.
  QObject::connect(&box, &QProgressDialog::canceled, &loop, cancel);
  QObject::connect(&box, &QDialog::rejected, &loop, cancel);
  box.show();
  if (process->state() != QProcess::NotRunning) loop.exec();
  box.hide();
  ForgetBoxPictures();
  if (process->state() != QProcess::NotRunning) process->waitForFinished(-1);
  RatesUpdateOutcome outcome = Outcome(*process);
  running_.reset();
  return outcome;
}

bool QtRatesUpdater::StartInBackground(const std::filesystem::path& folder, Done done) {
  if (running_) return false;
  if (!Start(folder)) {
    done(NotRun());
    return true;
  }
  done_ = std::move(done);
  QObject::connect(running_.get(), &QProcess::finished, running_.get(), [this] {
    // The process sent this signal, so it is not deleted here: it is kept until the next
    // start or the updater's end (a deleteLater would be lost if the window closed first).
    ended_ = std::move(running_);
    const RatesUpdateOutcome outcome = Outcome(*ended_);
    if (const Done finished = std::exchange(done_, nullptr)) finished(outcome);
  });
  return true;
}

}  // namespace vantiro::qt
