#include "app/startup/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "app/services/rates_update.h"
#include "app/startup/single_instance_guard.h"
#include "core/standard_streams.h"
#include "persistence/state_files.h"
#include "rates/ecb_rates.h"

namespace vantiro::qt {

CommandLine ReadCommandLine(int argc, char** argv) {
  CommandLine read;
  // Without options the window starts at once, with nothing to read.
  if (argc <= 1) return read;

  QCoreApplication::setApplicationName(QStringLiteral("vantiro"));
  QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
  // A core application only, which needs no display; the window's comes after it.
  const QCoreApplication app(argc, argv);

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("A pocket unit converter and calculator in one small window."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption update(
      QStringLiteral("update-rates"),
      QStringLiteral("Fetch today's reference rates of the European Central Bank into the "
                     "currency converter, print one line and end."));
  const QCommandLineOption source(
      QStringLiteral("rates-source"),
      QStringLiteral("Read the rates from <URL-or-FILE> (an https address, or a saved copy of "
                     "the bank's XML file) instead of the bank; also "
                     "VANTIRO_RATES_SOURCE."),
      QStringLiteral("URL-or-FILE"));
  parser.addOption(update);
  parser.addOption(source);

  const auto fail = [&](const QString& what) {
    WriteProgramMessage(what.toStdString());
    std::fputs("Try 'vantiro --help' for more information.\n", stderr);
    read.exit_status = 2;
    return read;
  };
  if (!parser.parse(QCoreApplication::arguments())) return fail(parser.errorText());
  if (!parser.positionalArguments().isEmpty()) {
    return fail(
        QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
  }
  if (parser.isSet(help)) {
    std::fputs(qPrintable(parser.helpText()), stdout);
    read.exit_status = 0;
    return read;
  }
  if (parser.isSet(version)) {
    std::printf("vantiro %s\n", qPrintable(QCoreApplication::applicationVersion()));
    read.exit_status = 0;
    return read;
  }
  if (parser.isSet(source)) {
    // The value's own bytes, also those that are not UTF-8, which arguments() replaces: the
    // same command line read again with each byte a character of its own.
    QStringList bytes;
    for (int i = 0; i < argc; ++i) bytes << QString::fromLatin1(argv[i]);
    if (parser.parse(bytes)) read.rates_source = parser.value(source).toLatin1().toStdString();
  }
  if (parser.isSet(update)) {
    const std::optional<std::filesystem::path> folder = UserStateFolder();
    if (!folder) {
      const rates::Failure failure{"the state folder cannot be created"};
      std::fprintf(stderr, "%s\n", rates::FailureLine(failure).c_str());
      read.exit_status = 1;
      return read;
    }
    read.exit_status = RunRatesHelperInForeground(*folder, read.rates_source);
    // A running window takes the new rates up at once, so its close keeps them.
    if (read.exit_status == 0) {
      SingleInstanceGuard(QCoreApplication::applicationFilePath(), folder).TellRatesChanged();
    }
  }
  return read;
}

}  // namespace vantiro::qt
