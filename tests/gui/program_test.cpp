// The `vantiro` program as a whole: one running copy, the state saved on every close request
// that comes as a signal, and the one line it prints for a display it cannot reach.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/single_instance_guard.h"
#include "gui_test_support.h"

namespace vantiro::qt::test {
namespace {

constexpr int kStartWaitMs = 30000;

/// Listens on 127.0.0.1 at the port of an X display number (6000 + n) that is free, trying a
/// bounded range of numbers; the display number, -1 when none was free.
int ListenAsXDisplay(QTcpServer& server) {
  for (int number = 100; number < 400; ++number) {
    if (server.listen(QHostAddress::LocalHost, static_cast<quint16>(6000 + number))) return number;
  }
  return -1;
}

/// Leaves a Unix socket file at `path` that no one listens on any more, as a compositor that
/// ended without removing its socket does.
bool LeaveStaleSocket(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                     listen(fd, 1) == 0;
  close(fd);
  return bound;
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
  void unreachableDisplaySaysSoAndEnds_data();
  void unreachableDisplaySaysSoAndEnds();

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
  QVERIFY(running.Claim());
  QVERIFY(running.ServerName().startsWith(root_->path()));
  QSignalSpy raised(&running, &SingleInstanceGuard::activationRequested);
  SingleInstanceGuard later(second, std::nullopt);
  QCOMPARE(later.Claim(), second_runs);
  if (!second_runs) QVERIFY(raised.wait());
  QCOMPARE(raised.size(), second_runs ? 0 : 1);
}

void ProgramTest::secondStartHandsOverItsActivationToken_data() {
  QTest::addColumn<QByteArray>("environment");
  QTest::addColumn<QString>("handed_over");
  QTest::newRow("no token") << QByteArray() << "";
  QTest::newRow("desktop's token") << QByteArray("weston-7f3a_9:1") << "weston-7f3a_9:1";
  QTest::newRow("token with a blank") << QByteArray("two words") << "";
  QTest::newRow("token with a line break") << QByteArray("one\nraise two") << "";
}

void ProgramTest::secondStartHandsOverItsActivationToken() {
  QFETCH(QByteArray, environment);
  QFETCH(QString, handed_over);
  qputenv("XDG_RUNTIME_DIR", QDir(root_->path()).filePath(QStringLiteral("run")).toLocal8Bit());
  SingleInstanceGuard running(QStringLiteral("/opt/a/vantiro"), std::nullopt);
  QVERIFY(running.Claim());
  QSignalSpy raised(&running, &SingleInstanceGuard::activationRequested);
  if (environment.isEmpty()) {
    qunsetenv("XDG_ACTIVATION_TOKEN");
  } else {
    qputenv("XDG_ACTIVATION_TOKEN", environment);
  }
  SingleInstanceGuard later(QStringLiteral("/opt/a/vantiro"), std::nullopt);
  QVERIFY(!later.Claim());
  qunsetenv("XDG_ACTIVATION_TOKEN");
  QVERIFY(raised.wait());
  QCOMPARE(raised.size(), 1);
  QCOMPARE(raised.at(0).at(0).toString(), handed_over);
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
  QVERIFY(running.Claim());
  QCOMPARE(QFileInfo(running.ServerName()).absolutePath(),
           socket_folder == QStringLiteral("run") ? run : state);
  QVERIFY(QFileInfo::exists(running.ServerName()));
  QSignalSpy raised(&running, &SingleInstanceGuard::activationRequested);
  SingleInstanceGuard later(QStringLiteral("/opt/a/vantiro"), state_path);
  QVERIFY(!later.Claim());
  QVERIFY(raised.wait());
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

void ProgramTest::unreachableDisplaySaysSoAndEnds_data() {
  // What the environment names: an X display ("refusing": a server that hangs up on every
  // client; "not running": nothing listens), a Wayland display ("gone": its socket is left
  // without a compositor), the session type and the platform Qt is told to use.
  QTest::addColumn<QString>("x");
  QTest::addColumn<bool>("wayland");
  QTest::addColumn<QString>("session");
  QTest::addColumn<QString>("platform");
  QTest::addColumn<QString>("message");
  const QString refusing = QStringLiteral("vantiro: cannot open the X display \"@x\"\n");
  const QString gone =
      QStringLiteral("vantiro: cannot open the Wayland display \"gone-0\" (@run/gone-0)\n");
  QTest::newRow("no display named")
      << "" << false << ""
      << ""
      << "vantiro: no display found (set DISPLAY or WAYLAND_DISPLAY)\n";
  QTest::newRow("X display that refuses") << "refusing" << false << ""
                                          << "" << refusing;
  QTest::newRow("X display not running") << "not running" << false << ""
                                         << "" << refusing;
  QTest::newRow("Wayland socket gone") << "" << true << ""
                                       << "" << gone;
  QTest::newRow("Wayland session without a socket")
      << "" << false << "wayland"
      << ""
      << "vantiro: cannot open the Wayland display \"wayland-0\" (@run/wayland-0)\n";
  QTest::newRow("both unreachable")
      << "refusing" << true << ""
      << ""
      << "vantiro: cannot open the Wayland display \"gone-0\" (@run/gone-0) nor the X display "
         "\"@x\"\n";
  QTest::newRow("X11 chosen") << "refusing" << true << ""
                              << "xcb" << refusing;
  QTest::newRow("Wayland chosen") << "refusing" << true << ""
                                  << "wayland" << gone;
}

void ProgramTest::unreachableDisplaySaysSoAndEnds() {
  QFETCH(QString, x);
  QFETCH(bool, wayland);
  QFETCH(QString, session);
  QFETCH(QString, platform);
  QFETCH(QString, message);
  QProcessEnvironment env = Environment(false);
  env.remove(QStringLiteral("XDG_SESSION_TYPE"));
  const QString run = QDir(root_->path()).filePath(QStringLiteral("run"));
  QTcpServer server;
  connect(&server, &QTcpServer::newConnection, &server, [&server] {
    while (QTcpSocket* client = server.nextPendingConnection()) client->abort();
  });
  if (!x.isEmpty()) {
    const int number = ListenAsXDisplay(server);
    QVERIFY(number >= 0);
    if (x == QLatin1String("not running")) server.close();
    const QString display = QStringLiteral("127.0.0.1:%1").arg(number);
    env.insert(QStringLiteral("DISPLAY"), display);
    message.replace(QStringLiteral("@x"), display);
  }
  if (wayland) {
    QVERIFY(LeaveStaleSocket(QDir(run).filePath(QStringLiteral("gone-0"))));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("gone-0"));
  }
  if (!session.isEmpty()) env.insert(QStringLiteral("XDG_SESSION_TYPE"), session);
  if (!platform.isEmpty()) env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
  message.replace(QStringLiteral("@run"), run);

  QProcess program;
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(VANTIRO_PROGRAM), {});
  // The event loop runs meanwhile, so that the refusing server hangs up on the program.
  QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, kStartWaitMs);
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);  // no abort, no core dump
  QCOMPARE(program.exitCode(), 1);
  QCOMPARE(QString::fromUtf8(program.readAllStandardError()), message);
  QVERIFY(!QFileInfo::exists(QDir(root_->path()).filePath(QStringLiteral("data/vantiro"))));
}

}  // namespace vantiro::qt::test

int RunProgramTests(int argc, char** argv) {
  vantiro::qt::test::ProgramTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "program_test.moc"
