#include "app/services/rates_update.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>
#include <cstdio>

#include "app/services/program_files.h"
#include "rates/ecb_rates.h"

namespace vantiro::qt {
namespace {

/// Longer than the helper's own limit, so that only a helper that hangs is stopped by it.
constexpr int kHelperLimitMs = static_cast<int>(rates::kTotalSeconds + 10) * 1000;

QString FailureText(const char* what) {
  return QString::fromStdString(rates::FailureLine(rates::Failure{what}));
}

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

QStringList RatesHelperArguments(const std::filesystem::path& folder,
                                 const std::optional<QString>& source) {
  QStringList arguments{QStringLiteral("--state-dir"), QString::fromStdString(folder.string())};
  if (source) arguments << QStringLiteral("--source") << *source;
  return arguments;
}

int RunRatesHelperInForeground(const std::filesystem::path& folder,
                               const std::optional<QString>& source) {
  const QString helper = RatesHelperPath();
  if (helper.isEmpty()) {
    std::fprintf(stderr, "%s\n",
                 qPrintable(FailureText("the helper program vantiro-rates is not installed")));
    return 1;
  }
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(helper, RatesHelperArguments(folder, source));
  if (!process.waitForStarted(-1) || !process.waitForFinished(-1)) {
    std::fprintf(stderr, "%s\n", qPrintable(FailureText("the helper program did not run")));
    return 1;
  }
  if (process.exitStatus() != QProcess::NormalExit) {
    std::fprintf(stderr, "%s\n", qPrintable(FailureText("the helper program stopped")));
    return 1;
  }
  return process.exitCode();
}

QString RunRatesHelperWithProgress(QWidget* window, const std::filesystem::path& folder,
                                   const std::optional<QString>& source) {
  const QString helper = RatesHelperPath();
  if (helper.isEmpty()) return FailureText("the helper program vantiro-rates is not installed");

  QProcess process;
  QProgressDialog box(QStringLiteral("Fetching today's rates from the European Central Bank..."),
                      QStringLiteral("Cancel"), 0, 0, window);
  box.setWindowTitle(QStringLiteral("Currency Rates"));
  box.setWindowModality(Qt::WindowModal);
  box.setAutoClose(false);
  box.setAutoReset(false);
  box.setMinimumDuration(0);

  QEventLoop loop;
  bool cancelled = false;
  bool hung = false;
  const auto stop = [&](bool& why) {
    if (process.state() == QProcess::NotRunning) return;
    why = true;
    process.kill();
  };
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) loop.quit();
  });
  // Cancel, Escape, and a close request that closes the window's boxes all end the helper.
  QObject::connect(&box, &QProgressDialog::canceled, &loop, [&] { stop(cancelled); });
  QObject::connect(&box, &QDialog::rejected, &loop, [&] { stop(cancelled); });
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, [&] { stop(hung); });

  process.start(helper, RatesHelperArguments(folder, source));
  if (!process.waitForStarted(-1)) return FailureText("the helper program did not run");
  limit.start(kHelperLimitMs);
  box.show();
  if (process.state() != QProcess::NotRunning) loop.exec();
  box.hide();
  if (process.state() != QProcess::NotRunning) process.waitForFinished(-1);

  if (cancelled) return FailureText("cancelled");
  if (hung) return FailureText("the helper program did not end in time");
  if (process.exitStatus() != QProcess::NormalExit) {
    return FailureText("the helper program stopped");
  }
  const QString line = HelperLines(process.exitCode() == 0 ? process.readAllStandardOutput()
                                                           : process.readAllStandardError());
  return line.isEmpty() ? FailureText("the helper program said nothing") : line;
}

}  // namespace vantiro::qt
