// The `vantiro` program as a whole: one running copy, the state saved on every close request
// that comes as a signal, and the message without a display.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <memory>

#include "app/single_instance_guard.h"
#include "gui_test_support.h"

namespace vantiro::qt::test {
namespace {

using Claimed = SingleInstanceGuard::Claimed;

constexpr int kStartWaitMs = 30000;

/// Runs `work` on a thread of its own while this thread's event loop runs (so that a guard
/// of this thread can answer), and returns its result.
template <typename Work>
auto WhileAnswering(Work work) {
  auto done = std::async(std::launch::async, std::move(work));
  while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return done.get();
}

/// The claim of a later start of `program` that finds a running copy, on a thread of its own.
Claimed ClaimAsLaterStart(const QString& program,
                          const std::optional<std::filesystem::path>& folder) {
  return WhileAnswering([program, folder] { return SingleInstanceGuard(program, folder).Claim(); });
}

}  // namespace

class ProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void guardAllowsOneCopyPerProgramFile_data();
  void guardAllowsOneCopyPerProgramFile();
  void secondStartHandsOverItsActivationToken_data();
  void secondStartHandsOverItsActivationToken();
  void guardSocketLivesInAFolderOfTheUsersAlone_data();
  void guardSocketLivesInAFolderOfTheUsersAlone();
  void twoStartsLeaveOneWindow();
  void closeSignalsSaveAndRemoveTheSocket_data();
  void closeSignalsSaveAndRemoveTheSocket();
  void withoutDisplaySaysSoAndEnds();

 private:
  QProcessEnvironment Environment(bool with_platform) const;
  QString StateFile(const char* name) const;

  std::unique_ptr<QTemporaryDir> root_;
};

void ProgramTest::init() {
  root_ = std::make_unique<QTemporaryDir>();
  QVERIFY(root_->isValid());
  QVERIFY(QDir(root_->path()).mkdir(QStringLiteral("data")));
  QVERIFY(QDir(root_->path())
              .mkdir(QStringLiteral("run"),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

QProcessEnvironment ProgramTest::Environment(bool with_platform) const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  if (with_platform) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(root_->path()).filePath(QStringLiteral("data")));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"),
             QDir(root_->path()).filePath(QStringLiteral("run")));
  return env;
}

QString ProgramTest::StateFile(const char* name) const {
  return QDir(root_->path()).filePath(QStringLiteral("data/vantiro/") + QLatin1String(name));
}

void ProgramTest::guardAllowsOneCopyPerProgramFile_data() {
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("second");
  QTest::addColumn<bool>("second_runs");
  QTest::newRow("same program file") << "/opt/a/vantiro"
                                     << "/opt/a/vantiro" << false;
  QTest::newRow("same file, other spelling") << "/opt/a/vantiro"
                                             << "/opt/a/../a/vantiro" << false;
  QTest::newRow("another program file") << "/opt/a/vantiro"
                                        << "/opt/b/vantiro" << true;
}

void ProgramTest::guardAllowsOneCopyPerProgramFile() {
  QFETCH(QString, first);
  QFETCH(QString, second);
  QFETCH(bool, second_runs);
  qputenv("XDG_RUNTIME_DIR", QDir(root_->path()).filePath(QStringLiteral("run")).toLocal8Bit());
  SingleInstanceGuard running(first, std::nullopt);
  QCOMPARE(running.Claim(), Claimed::kOnlyCopy);
  QVERIFY(running.ServerName().startsWith(root_->path()));
  QSignalSpy raised(&running, &SingleInstanceGuard::activationRequested);
  if (second_runs) {
    SingleInstanceGuard later(second, std::nullopt);
    QCOMPARE(later.Claim(), Claimed::kOnlyCopy);
  } else {
    QCOMPARE(ClaimAsLaterStart(second, std::nullopt), Claimed::kRaisedRunningCopy);
  }
  QCOMPARE(raised.size(), second_runs ? 0 : 1);
}

void ProgramTest::secondStartHandsOverItsActivationToken_data() {
  QTest::addColumn<QByteArray>("variable");
  QTest::addColumn<QByteArray>("environment");
  QTest::addColumn<QString>("handed_over");
  for (const char* variable : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
    const QByteArray name(variable);
    QTest::addRow("%s: none", variable) << name << QByteArray() << "";
    QTest::addRow("%s: the desktop's", variable)
        << name << QByteArray("weston-7f3a_9:1_TIME123") << "weston-7f3a_9:1_TIME123";
    QTest::addRow("%s: with a blank", variable) << name << QByteArray("two words") << "";
    QTest::addRow("%s: with a line break", variable)
        << name << QByteArray("one\nraise two") << "";
  }
}

void ProgramTest::secondStartHandsOverItsActivationToken() {
  QFETCH(QByteArray, variable);
  QFETCH(QByteArray, environment);
  QFETCH(QString, handed_over);
  qputenv("XDG_RUNTIME_DIR", QDir(root_->path()).filePath(QStringLiteral("run")).toLocal8Bit());
  SingleInstanceGuard running(QStringLiteral("/opt/a/vantiro"), std::nullopt);
  QCOMPARE(running.Claim(), Claimed::kOnlyCopy);
  QSignalSpy raised(&running, &SingleInstanceGuard::activationRequested);
  qunsetenv("XDG_ACTIVATION_TOKEN");
  qunsetenv("DESKTOP_STARTUP_ID");
  if (!environment.isEmpty()) qputenv(variable.constData(), environment);
  const Claimed claimed = ClaimAsLaterStart(QStringLiteral("/opt/a/vantiro"), std::nullopt);
  qunsetenv(variable.constData());
  QCOMPARE(claimed, Claimed::kRaisedRunningCopy);
  QCOMPARE(raised.size(), 1);
  const int column = variable == "DESKTOP_STARTUP_ID" ? 1 : 0;
  QCOMPARE(raised.at(0).at(column).toString(), handed_over);
  QCOMPARE(raised.at(0).at(1 - column).toString(), QString());
}

void ProgramTest::guardSocketLivesInAFolderOfTheUsersAlone_data() {
  QTest::addColumn<QString>("runtime");
  QTest::addColumn<QString>("socket_folder");
  QTest::newRow("private runtime folder") << "private"
                                          << "run";
  QTest::newRow("no runtime folder: the state folder") << ""
                                                       << "state";
  QTest::newRow("runtime folder others may write to") << "shared"
                                                      << "state";
  if (::geteuid() == 0) {
    QTest::newRow("runtime folder of another user") << "foreign"
                                                    << "state";
  }
}

void ProgramTest::guardSocketLivesInAFolderOfTheUsersAlone() {
  QFETCH(QString, runtime);
  QFETCH(QString, socket_folder);
  const QString run = QDir(root_->path()).filePath(QStringLiteral("run"));
  const QString state = QDir(root_->path()).filePath(QStringLiteral("state"));
  QVERIFY(QDir().mkdir(state,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  if (runtime == QStringLiteral("shared"))
    QVERIFY(QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::WriteOther |
                                           QFileDevice::ExeOther));
  if (runtime == QStringLiteral("foreign"))
    QCOMPARE(::chown(run.toLocal8Bit().constData(), 4242, 4242), 0);
  if (runtime.isEmpty()) {
    qunsetenv("XDG_RUNTIME_DIR");
  } else {
    qputenv("XDG_RUNTIME_DIR", run.toLocal8Bit());
  }

  const std::filesystem::path state_path(state.toStdString());
  SingleInstanceGuard running(QStringLiteral("/opt/a/vantiro"), state_path);
  QCOMPARE(running.Claim(), Claimed::kOnlyCopy);
  QCOMPARE(QFileInfo(running.ServerName()).absolutePath(),
           socket_folder == QStringLiteral("run") ? run : state);
  QVERIFY(QFileInfo::exists(running.ServerName()));
  QSignalSpy raised(&running, &SingleInstanceGuard::activationRequested);
  QCOMPARE(ClaimAsLaterStart(QStringLiteral("/opt/a/vantiro"), state_path),
           Claimed::kRaisedRunningCopy);
  QCOMPARE(raised.size(), 1);
}

void ProgramTest::twoStartsLeaveOneWindow() {
  QProcess first;
  first.setProcessEnvironment(Environment(true));
  first.start(QStringLiteral(VANTIRO_PROGRAM), {});
  QVERIFY(first.waitForStarted());
  // The first copy listens before its window loads (and so creates) the state files.
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(StateFile("VTdat")) && QFile::exists(StateFile("VTcur")),
                           kStartWaitMs);
  QVERIFY(QFile::remove(StateFile("VTdat")));
  QVERIFY(QFile::remove(StateFile("VTcur")));

  QProcess second;
  second.setProcessEnvironment(Environment(true));
  second.start(QStringLiteral(VANTIRO_PROGRAM), {});
  QVERIFY(second.waitForFinished(kStartWaitMs));
  QCOMPARE(second.exitStatus(), QProcess::NormalExit);
  QCOMPARE(second.exitCode(), 0);
  // The second copy neither read nor wrote a state file, which would have created them.
  QVERIFY(!QFile::exists(StateFile("VTdat")));
  QVERIFY(!QFile::exists(StateFile("VTcur")));
  QCOMPARE(first.state(), QProcess::Running);

  first.terminate();
  QVERIFY(first.waitForFinished(kStartWaitMs));
  QCOMPARE(first.exitStatus(), QProcess::NormalExit);
  QCOMPARE(first.exitCode(), 0);
  QCOMPARE(QFileInfo(StateFile("VTdat")).size(), 884);
  QCOMPARE(QFileInfo(StateFile("VTcur")).size(), 400);
}

void ProgramTest::closeSignalsSaveAndRemoveTheSocket_data() {
  QTest::addColumn<int>("signal");
  QTest::addColumn<bool>("ignored_at_start");
  QTest::newRow("SIGTERM") << SIGTERM << false;
  QTest::newRow("SIGINT (Ctrl+C in the terminal)") << SIGINT << false;
  QTest::newRow("SIGHUP (the terminal closed)") << SIGHUP << false;
  QTest::newRow("SIGHUP under nohup, then SIGTERM") << SIGHUP << true;
}

void ProgramTest::closeSignalsSaveAndRemoveTheSocket() {
  QFETCH(int, signal);
  QFETCH(bool, ignored_at_start);
  QProcess program;
  program.setProcessEnvironment(Environment(true));
  // The dispositions this test runs with (a background job ignores SIGINT) are not the
  // program's to inherit.
  program.setChildProcessModifier([signal, ignored_at_start] {
    for (const int number : {SIGINT, SIGHUP}) std::signal(number, SIG_DFL);
    if (ignored_at_start) std::signal(signal, SIG_IGN);
  });
  program.start(QStringLiteral(VANTIRO_PROGRAM), {});
  QVERIFY(program.waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(StateFile("VTdat")) && QFile::exists(StateFile("VTcur")),
                           kStartWaitMs);
  const QDir run(QDir(root_->path()).filePath(QStringLiteral("run")));
  QCOMPARE(run.entryList(QDir::System).size(), 1);  // the single-copy socket
  // Only the save at the close can bring them back.
  QVERIFY(QFile::remove(StateFile("VTdat")));
  QVERIFY(QFile::remove(StateFile("VTcur")));

  const auto pid = static_cast<pid_t>(program.processId());
  QCOMPARE(::kill(pid, signal), 0);
  if (ignored_at_start) {
    QVERIFY(!program.waitForFinished(500));
    QVERIFY(!QFile::exists(StateFile("VTdat")));
    QCOMPARE(::kill(pid, SIGTERM), 0);
  }
  QVERIFY(program.waitForFinished(kStartWaitMs));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), 0);
  QCOMPARE(QFileInfo(StateFile("VTdat")).size(), 884);
  QCOMPARE(QFileInfo(StateFile("VTcur")).size(), 400);
  QCOMPARE(run.entryList(QDir::System), QStringList{});
}

void ProgramTest::withoutDisplaySaysSoAndEnds() {
  QProcess program;
  program.setProcessEnvironment(Environment(false));
  program.start(QStringLiteral(VANTIRO_PROGRAM), {});
  QVERIFY(program.waitForFinished(kStartWaitMs));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), 1);
  QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
           QStringLiteral("vantiro: no display found (set DISPLAY or WAYLAND_DISPLAY)\n"));
  QVERIFY(!QFileInfo::exists(QDir(root_->path()).filePath(QStringLiteral("data/vantiro"))));
}

}  // namespace vantiro::qt::test

int RunProgramTests(int argc, char** argv) {
  vantiro::qt::test::ProgramTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "program_test.moc"
