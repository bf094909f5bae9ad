/*
 * Turns the program's arguments into a CommandLine and carries out the options that need no
 * window. A leading --convert replaces the process with the converter before Qt is touched; other
 * options go through a parser under a short-lived core application. Each answered or refused
 * command line leaves an exit status in the result. Without a status the caller goes on to the
 * window, using the rates source and conversion gathered here.
 */
#include "app/startup/command_line.h"

#include <unistd.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "app/services/program_files.h"
#include "app/services/rates_update.h"
#include "app/startup/single_instance_guard.h"
#include "core/failure.h"
#include "core/standard_streams.h"
#include "persistence/state_files.h"
#include "rates/failure.h"

namespace vantiro::qt {
namespace {

/// Runs the converter in this process's place, given the arguments after --convert and
/// "vantiro" as its name, before anything of the window is made or loaded; returns only when
/// it cannot be run, with the status to end with.
int RunConverter(int argc, char** argv) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // execv takes non-const pointers but does not change the strings, hence the cast. Copying starts
  // at 2 to skip the program name and --convert: vantiro --convert "5 ft in m" becomes {"vantiro",
  // "5 ft in m", null}, and the closing null is required by execv.
  std::vector<char*> arguments{const_cast<char*>("vantiro")};
  for (int i = 2; i < argc; ++i) arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  // The reason reported if no path gets tried: the failed link read, or "no such file" when the
  // list of paths is empty.
  int why = error ? error.value() : ENOENT;
  if (!error) {
    const QString program_dir = QFile::decodeName(self.parent_path().c_str());
    // A successful execv never returns, so reaching the next pass means this path failed; the last
    // path's error is the one reported.
    for (const QString& path : ProgramFilePaths(ProgramFile::kConverter, program_dir)) {
      ::execv(QFile::encodeName(path).constData(), arguments.data());
      why = errno;
    }
  }
  WriteProgramMessage(std::string("cannot run vantiro-convert: ") + std::strerror(why));
  return 1;
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv) {
  CommandLine read;
  // Without options the window starts at once, with nothing to read.
  if (argc <= 1) return read;
  // Only the first argument counts here. "--convert=..." or a --convert further on reaches the
  // parser below and is refused there.
  if (std::string_view(argv[1]) == "--convert") {
    read.exit_status = RunConverter(argc, argv);
    return read;
  }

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
  const QCommandLineOption show(
      QStringLiteral("show-conversion"),
      QStringLiteral("Open the window on entry CATEGORY of the category box (0 to 52), "
                     "converting VALUE from row FROM of the left list to row TO of the right "
                     "one; a window that runs already comes forward and shows it. The "
                     "desktop's search opens its answers so."),
      QStringLiteral("CATEGORY,FROM,TO,VALUE"));
  const QCommandLineOption convert(
      QStringLiteral("convert"),
      QStringLiteral("Answer <QUESTION>, such as \"5 ft in m\", with one line (a line for each "
                     "reading), without a window, and end; status 2 when it cannot be read. "
                     "\"-\" reads one question a line from standard input. It comes first."),
      QStringLiteral("QUESTION"));
  parser.addOption(update);
  parser.addOption(source);
  parser.addOption(show);
  parser.addOption(convert);

  // Returns the result with status 2 set, so a caller can end with one return statement.
  const auto fail = [&](const QString& what) {
    WriteProgramMessage(what.toStdString());
    std::fputs("Try 'vantiro --help' for more information.\n", stderr);
    read.exit_status = 2;
    return read;
  };
  // parse() only records what it finds, unlike process(), which would end the program itself on an
  // error, --help or --version. That is why those are handled by hand below, with errors ahead of
  // help and help ahead of version.
  if (!parser.parse(QCoreApplication::arguments())) return fail(parser.errorText());
  if (!parser.positionalArguments().isEmpty()) {
    return fail(
        QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
  }
  if (parser.isSet(convert)) {
    return fail(QStringLiteral("--convert comes first, as in: vantiro --convert \"5 ft in m\""));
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
    // Latin-1 maps each byte to one character and back, so byte E9 becomes U+00E9 and then E9
    // again. This parse replaces the parser's earlier results, and the checks below read from it.
    if (parser.parse(bytes)) read.rates_source = parser.value(source).toLatin1().toStdString();
  }
  // Checked ahead of --update-rates, so a bad conversion ends with status 2 before any rates are
  // fetched.
  if (parser.isSet(show)) {
    read.conversion = ReadConversionRequest(parser.value(show).toStdString());
    if (!read.conversion) {
      return fail(
          QStringLiteral("--show-conversion takes CATEGORY,FROM,TO,VALUE: an entry that "
                         "converts, a row of each of its lists and a number"));
    }
  }
  if (parser.isSet(update)) {
    const std::optional<std::filesystem::path> folder = ValueOrSaid(UserStateFolder());
    // Holds either the helper's exit status or the reason it could not be run; a missing folder
    // counts as the latter, and the helper is then not started.
    const std::variant<int, Failure> ran =
        folder ? RunRatesHelperInForeground(*folder, read.rates_source)
               : Failure{"the state folder cannot be created"};
    if (const Failure* failure = std::get_if<Failure>(&ran)) {
      std::fprintf(stderr, "%s\n", rates::FailureLine(*failure).c_str());
      read.exit_status = 1;
      return read;
    }
    // The helper's own status becomes the program's, including a nonzero one; status 1 above
    // covers a helper that did not run.
    read.exit_status = std::get<int>(ran);
    // A running window takes the new rates up at once, so its close keeps them.
    if (read.exit_status == 0) {
      // This guard lives for one statement and makes no claim to be the only copy. It is built
      // from the program path and state folder, as the window's own guard is, so both work out the
      // same name.
      SingleInstanceGuard(QCoreApplication::applicationFilePath(), folder).TellRatesChanged();
    }
  }
  return read;
}

}  // namespace vantiro::qt
