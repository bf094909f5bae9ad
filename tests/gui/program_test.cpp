// The `vantiro` program as a whole: one running copy, the state saved on every close request
// that comes as a signal, and the one line it prints for a display it cannot reach.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <vector>

#include "app/startup/converter_app.h"
#include "app/startup/single_instance_guard.h"
#include "app/startup/termination_watcher.h"
#include "app/widgets/widgets.h"
#include "core/standard_streams.h"
#include "data/currency.h"
#include "gui_test_support.h"
#include "logic/menu.h"
#include "persistence/state_files.h"
#include "rates/rates_record.h"

namespace vantiro::qt::test {
namespace {

using Claimed = SingleInstanceGuard::Claimed;

// An upper limit for waits that end as soon as their condition holds, so its size costs time only
// in a test that fails.
constexpr int kStartWaitMs = 30000;
/// The longest a start may take to give up on a display: its five seconds and a margin.
constexpr int kDisplayGivenUpMs = 9000;

/// Listens on 127.0.0.1 at the port of an X display number (6000 + n) that is free, trying a
/// bounded range of numbers; the display number, -1 when none was free.
int ListenAsXDisplay(QTcpServer& server) {
  // Display number n stands for TCP port 6000 + n, so this tries ports 6100 to 6399 and stops at
  // the first one it can listen on.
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
  // An equal length is refused too, since the path needs room for its terminating zero; that zero
  // comes from the cleared address.
  if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                     listen(fd, 1) == 0;
  // Closing the descriptor does not remove the socket file. The path stays, and a connection to it
  // is refused because nothing listens behind it any more.
  close(fd);
  return bound;
}

/// Listens on a Unix socket at `path` and never answers, as a compositor that hangs does: the
/// listening descriptor, -1 when the socket cannot be made.
int ListenSilently(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  // Nothing in this function accepts. The kernel completes waiting connections up to the backlog
  // by itself, so a client gets its connection and then waits for an answer. On success the caller
  // owns the descriptor and has to close it.
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, 4) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

/// Runs `work` on a thread of its own while this thread's event loop runs (so that a guard
/// of this thread can answer), and returns its result.
template <typename Work>
auto WhileAnswering(Work work) {
  // The launch policy makes sure of a second thread. Waiting with get() straight away would block
  // this thread's event loop, and a guard living here could then never answer the work that waits
  // for it.
  auto done = std::async(std::launch::async, std::move(work));
  while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return done.get();
}

/// The claim of a later start of `program` that finds a running copy, on a thread of its own.
Claimed ClaimAsLaterStart(const QString& program,
                          const std::optional<std::filesystem::path>& folder) {
  // The guard of the later start is created, used and destroyed on the worker thread. Program and
  // folder are captured by value, so the worker has copies of its own.
  return WhileAnswering([program, folder] { return SingleInstanceGuard(program, folder).Claim(); });
}

/// A connection to the guard's socket, made as any local program can.
int Connect(const QString& path) {
  // Non-blocking, so that Exchange can take turns between sending, running the event loop and
  // receiving on a single thread.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray bytes = path.toLocal8Bit();
  // At most the array's size less one is copied, which keeps the terminating zero of the cleared
  // address; a longer path would be cut off and the connection would fail.
  std::memcpy(address.sun_path, bytes.constData(),
              std::min(sizeof(address.sun_path) - 1, static_cast<size_t>(bytes.size())));
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

/// Sends `bytes` (as much as the socket takes), then reads what comes back until the other
/// end closes or two seconds have passed, while this thread's event loop runs.
QByteArray Exchange(int fd, const QByteArray& bytes) {
  qsizetype sent = 0;
  QByteArray answer;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 2000) {
    if (sent < bytes.size()) {
      // MSG_NOSIGNAL because the guard may close the connection halfway through a long request;
      // without it the next send would end the test program with SIGPIPE. A failed send is not
      // reported, as the receive below notices the closed connection.
      const ssize_t n = ::send(fd, bytes.constData() + sent,
                               static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
      if (n > 0) sent += n;
    }
    // The guard under test runs on this same thread, so it reads and answers only during this
    // call.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    char buffer[64];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    // Zero means that the other end has closed. EAGAIN only means that nothing has arrived yet;
    // another error, such as a reset connection, ends the exchange with what has been read so far.
    if (got == 0 || (got < 0 && errno != EAGAIN)) break;
    if (got > 0) answer.append(buffer, got);
  }
  return answer;
}

/// The time the event loop takes to run a zero timer.
qint64 EventLatencyMs() {
  QElapsedTimer clock;
  clock.start();
  bool ran = false;
  // The timer is due at once, so the time until it runs is the time the loop spends in other
  // handlers, which is how long a user would wait for the window.
  QTimer::singleShot(0, qApp, [&ran] { ran = true; });
  while (!ran)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return clock.elapsed();
}

}  // namespace

// Some tests run a SingleInstanceGuard or a window inside the test process, where a second start
// has to come from another thread; others start the built program through QProcess and watch its
// files, output and exit code. Both kinds work in the folders under root_, which is new for each
// data row. A child gets them through Environment(), while a test in this process has to set the
// variables itself before it makes a guard.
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
  void onlyWellFormedRequestsAct_data();
  void onlyWellFormedRequestsAct();
  void idleConnectionsDoNotHoldUpTheWindow();
  void guardHoldsWithALongPathAndNoRuntimeFolder();
  void guardHoldsWithSomethingInTheSocketsPlace();
  void ratesChangeReachesTheRunningCopy();
  void updateFromTheCommandLineStaysWithTheRunningWindow();
  void runningWindowTakesNothingFromADamagedRecord();
  void stoppedCopyMakesLaterStartsGiveUp();
  void simultaneousStartsLeaveOneCopy_data();
  void simultaneousStartsLeaveOneCopy();
  void conversionRequestsShowInTheWindow();
  void conversionOptionStartsOrReachesTheWindow();
  void closedErrorStreamDoesNotEndTheStart();
  void failedSaveAsksBeforeTheWindowCloses_data();
  void failedSaveAsksBeforeTheWindowCloses();
  void escapeAfterAFailedSaveKeepsTheWork_data();
  void escapeAfterAFailedSaveKeepsTheWork();
  void failedSaveEndsTheProgramWithAnError();
  void closeSignalsSaveAndRemoveTheSocket_data();
  void closeSignalsSaveAndRemoveTheSocket();
  void signalCloseWritesNothingWhileTheFolderStaysInUse();
  void unreachableDisplaySaysSoAndEnds_data();
  void unreachableDisplaySaysSoAndEnds();

 private:
  QProcessEnvironment Environment(bool with_platform) const;
  QString StateFile(const char* name) const;
  /// The rates the rates file holds now (in the state's rates); nothing without the file.
  std::optional<ConverterState> RatesOnDisk() const;
  /// What the state file holds now; nothing without the file.
  std::optional<ConverterState> StateOnDisk() const;
  /// The state folder's file `name` read with `decode`; nothing without the file.
  std::optional<ConverterState> OnDisk(const char* name,
                                       void (*decode)(std::span<const std::uint8_t>,
                                                      ConverterState&)) const;

  // Holds "data" and "run". Replacing it in init() deletes the folder of the test before, with all
  // its files.
  std::unique_ptr<QTemporaryDir> root_;
};

void ProgramTest::init() {
  root_ = std::make_unique<QTemporaryDir>();
  QVERIFY(root_->isValid());
  QVERIFY(QDir(root_->path()).mkdir(QStringLiteral("data")));
  // Access for the owner alone is needed here: the guard turns down a runtime folder that others
  // may write to and uses the state folder instead.
  QVERIFY(QDir(root_->path())
              .mkdir(QStringLiteral("run"),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

QProcessEnvironment ProgramTest::Environment(bool with_platform) const {
  // Starts from the environment of the test run and takes out what names a display, so that a
  // program started here never opens a window on the developer's desktop. Without the offscreen
  // platform it has no display at all, which the command-line update and the display tests want.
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

std::optional<ConverterState> ProgramTest::OnDisk(const char* name,
                                                  void (*decode)(std::span<const std::uint8_t>,
                                                                 ConverterState&)) const {
  QFile file(StateFile(name));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // The decoder fills in a default state and returns nothing, so this reports only a file that
  // cannot be opened. A test that needs more has to check the values or the file's size.
  ConverterState state;
  const QByteArray bytes = file.readAll();
  decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                   static_cast<std::size_t>(bytes.size())),
         state);
  return state;
}

std::optional<ConverterState> ProgramTest::RatesOnDisk() const {
  return OnDisk("VTcur", DecodeRatesFile);
}

std::optional<ConverterState> ProgramTest::StateOnDisk() const {
  return OnDisk("VTdat", DecodeStateFile);
}

// The folder is the one the program makes below XDG_DATA_HOME. An empty name gives the folder
// itself with a slash at the end, which some tests pass on as the state folder.
QString ProgramTest::StateFile(const char* name) const {
  return QDir(root_->path()).filePath(QStringLiteral("data/vantiro/") + QLatin1String(name));
}

void ProgramTest::guardAllowsOneCopyPerProgramFile_data() {
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("second");
  QTest::addColumn<bool>("second_runs");
  QTest::newRow("same program file") << "/opt/a/vantiro"
                                     << "/opt/a/vantiro" << false;
  // Both spellings lead to the same path once ".." is resolved, so they have to count as one
  // program.
  QTest::newRow("same file, other spelling") << "/opt/a/vantiro"
                                             << "/opt/a/../a/vantiro" << false;
  QTest::newRow("another program file") << "/opt/a/vantiro"
                                        << "/opt/b/vantiro" << true;
}

void ProgramTest::guardAllowsOneCopyPerProgramFile() {
  QFETCH(QString, first);
  QFETCH(QString, second);
  QFETCH(bool, second_runs);
  // Set in this process before the guard is made, as the guard puts its socket into this folder.
  qputenv("XDG_RUNTIME_DIR", QDir(root_->path()).filePath(QStringLiteral("run")).toLocal8Bit());
  SingleInstanceGuard running(first, std::nullopt);
  QCOMPARE(running.Claim(), Claimed::kOnlyCopy);
  // Shows that the test stays in its own folder and cannot meet a copy the user is running.
  QVERIFY(running.ServerName().startsWith(root_->path()));
  // The running copy holds its lock alone: not even a shared lock is had beside it.
  const int lock = ::open(QFile::encodeName(running.ServerName() + QStringLiteral(".lock")),
                          O_RDONLY | O_CLOEXEC);
  QVERIFY(lock >= 0);
  // A shared lock is refused only while someone else holds an exclusive one. flock() locks belong
  // to the open file and not to the process, so this second descriptor conflicts with the guard's
  // even within one process.
  const int taken = ::flock(lock, LOCK_SH | LOCK_NB);
  // Kept at once, because the close() that follows may overwrite errno.
  const int error = errno;
  ::close(lock);
  QCOMPARE(taken, -1);
  QCOMPARE(error, EWOULDBLOCK);
  QSignalSpy raised(&running, &SingleInstanceGuard::activationRequested);
  if (second_runs) {
    // Another program file has no running copy to ask, so this claim can run on the test's own
    // thread. In the other branch `running` has to answer meanwhile, which needs the helper with
    // the event loop.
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
  // A request is one line with words parted by blanks, so a token with a blank or a line break
  // cannot be passed on. "one\nraise two" would otherwise add a second line to the request. Such a
  // token is left out, and the window is raised all the same.
  for (const char* variable : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
    const QByteArray name(variable);
    QTest::addRow("%s: none", variable) << name << QByteArray() << "";
    QTest::addRow("%s: the desktop's", variable)
        << name << QByteArray("weston-7f3a_9:1_TIME123") << "weston-7f3a_9:1_TIME123";
    QTest::addRow("%s: with a blank", variable) << name << QByteArray("two words") << "";
    QTest::addRow("%s: with a line break", variable) << name << QByteArray("one\nraise two") << "";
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
  // The test may itself have been started from a desktop that set one of these, so both are
  // cleared before the row's own value goes in.
  qunsetenv("XDG_ACTIVATION_TOKEN");
  qunsetenv("DESKTOP_STARTUP_ID");
  if (!environment.isEmpty()) qputenv(variable.constData(), environment);
  const Claimed claimed = ClaimAsLaterStart(QStringLiteral("/opt/a/vantiro"), std::nullopt);
  // Removed before the first check, since a failing check leaves the test at once and the variable
  // would stay set for the tests after it.
  qunsetenv(variable.constData());
  QCOMPARE(claimed, Claimed::kRaisedRunningCopy);
  QCOMPARE(raised.size(), 1);
  // The signal carries the activation token first and the startup id second. The one that was not
  // set has to arrive empty, so a token is never handed over under the other name.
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
  // Only root can give a folder to another user, so this row exists only when the tests run as
  // root.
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

  // The state folder is what the guard falls back on when the runtime folder is absent, open to
  // others or someone else's. Both starts are given the same one, or they would look for each
  // other in different places.
  const std::filesystem::path state_path(state.toStdString());
  SingleInstanceGuard running(QStringLiteral("/opt/a/vantiro"), state_path);
  QCOMPARE(running.Claim(), Claimed::kOnlyCopy);
  // Compares the folder the socket is really in with the row's expectation: "run" only for the
  // private runtime folder, "state" for the rest.
  QCOMPARE(QFileInfo(running.ServerName()).absolutePath(),
           socket_folder == QStringLiteral("run") ? run : state);
  QVERIFY(QFileInfo::exists(running.ServerName()));
  QSignalSpy raised(&running, &SingleInstanceGuard::activationRequested);
  // The later start has to come to the same choice of folder by itself, or it would run as a
  // second copy.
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
  // Takes away the files the first copy created at its start. If they turn up again while the
  // second copy runs, that copy has loaded or saved the state.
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

  // SIGTERM makes the first copy close as usual, which writes both files again; their sizes show
  // that they were written whole.
  first.terminate();
  QVERIFY(first.waitForFinished(kStartWaitMs));
  QCOMPARE(first.exitStatus(), QProcess::NormalExit);
  QCOMPARE(first.exitCode(), 0);
  QCOMPARE(QFileInfo(StateFile("VTdat")).size(), 884);
  QCOMPARE(QFileInfo(StateFile("VTcur")).size(), 400);
}

void ProgramTest::onlyWellFormedRequestsAct_data() {
  QTest::addColumn<QByteArray>("sent");
  QTest::addColumn<bool>("raised");
  QTest::addColumn<bool>("rates");
  QTest::addColumn<QString>("token");
  QTest::addColumn<QString>("startup_id");
  QTest::newRow("nothing") << QByteArray() << false << false << ""
                           << "";
  QTest::newRow("raise without its line end") << QByteArray("raise") << false << false << ""
                                              << "";
  // The length is given because the text starts with a zero byte, where a plain C string would
  // end: three control bytes, "[2J" and the line end make 7.
  QTest::newRow("binary") << QByteArray("\x00\xff\x1b[2J\n", 7) << false << false << ""
                          << "";
  QTest::newRow("raise") << QByteArray("raise\n") << true << false << ""
                         << "";
  // Both tokens in one request, each under its own keyword; the signal has to carry them
  // separately.
  QTest::newRow("raise with both tokens")
      << QByteArray("raise activation=w-1 startup=k-2_TIME9\n") << true << false << "w-1"
      << "k-2_TIME9";
  QTest::newRow("raise with a token twice")
      << QByteArray("raise activation=a activation=b\n") << false << false << ""
      << "";
  QTest::newRow("raise with a word of its own") << QByteArray("raise now\n") << false << false << ""
                                                << "";
  QTest::newRow("raise with a control byte in a token")
      << QByteArray("raise activation=w\x01-1\n") << false << false << ""
      << "";
  QTest::newRow("raise with an escape in a token")
      << QByteArray("raise startup=k\x1b[2J\n") << false << false << ""
      << "";
  QTest::newRow("rates changed") << QByteArray("rates-changed\n") << false << true << ""
                                 << "";
  // 10 << 20 is 10,485,760 bytes without a line end, all of them the first letter of a known
  // request, so the guard has to stop reading by length and cannot wait for the line to end.
  QTest::newRow("10 MB") << QByteArray(10 << 20, 'r') << false << false << ""
                         << "";
}

void ProgramTest::onlyWellFormedRequestsAct() {
  QFETCH(QByteArray, sent);
  QFETCH(bool, raised);
  QFETCH(bool, rates);
  QFETCH(QString, token);
  QFETCH(QString, startup_id);
  qputenv("XDG_RUNTIME_DIR", QDir(root_->path()).filePath(QStringLiteral("run")).toLocal8Bit());
  SingleInstanceGuard running(QStringLiteral("/opt/a/vantiro"), std::nullopt);
  QCOMPARE(running.Claim(), Claimed::kOnlyCopy);
  QSignalSpy raise_spy(&running, &SingleInstanceGuard::activationRequested);
  QSignalSpy rates_spy(&running, &SingleInstanceGuard::ratesChanged);
  const int fd = Connect(running.ServerName());
  QVERIFY(fd >= 0);
  // Ends the sending side, so the guard sees a client that leaves without a word instead of one
  // that is still about to write.
  if (sent.isEmpty()) ::shutdown(fd, SHUT_WR);
  const QByteArray answer = Exchange(fd, sent);
  ::close(fd);
  // "ok" comes back only for a request that was acted on. Anything else is closed or left without
  // an answer, so a client can tell the two cases apart.
  QCOMPARE(answer, raised || rates ? QByteArray("ok\n") : QByteArray());
  // Both signals are counted in every row, so a request that sets off the wrong one is noticed as
  // well.
  QCOMPARE(raise_spy.size(), raised ? 1 : 0);
  QCOMPARE(rates_spy.size(), rates ? 1 : 0);
  if (raised) {
    QCOMPARE(raise_spy.at(0).at(0).toString(), token);
    QCOMPARE(raise_spy.at(0).at(1).toString(), startup_id);
  }
}

void ProgramTest::idleConnectionsDoNotHoldUpTheWindow() {
  qputenv("XDG_RUNTIME_DIR", QDir(root_->path()).filePath(QStringLiteral("run")).toLocal8Bit());
  SingleInstanceGuard running(QStringLiteral("/opt/a/vantiro"), std::nullopt);
  QCOMPARE(running.Claim(), Claimed::kOnlyCopy);
  QSignalSpy raised(&running, &SingleInstanceGuard::activationRequested);
  // More idle connections than the copy keeps: each used to hold the window 200 ms.
  std::vector<int> idle;
  // These clients connect and send nothing. The events are run after each one so that the guard
  // can accept it before the next arrives.
  for (int i = 0; i < 40; ++i) {
    const int fd = Connect(running.ServerName());
    QVERIFY(fd >= 0);
    idle.push_back(fd);
    QCoreApplication::processEvents();
  }
  // Well within the 8 seconds they took; the figures are in docs/performance.md.
  QVERIFY(EventLatencyMs() < 1000);
  // A real request has to get through while the idle connections are still open, which is why they
  // are closed only at the end.
  QCOMPARE(ClaimAsLaterStart(QStringLiteral("/opt/a/vantiro"), std::nullopt),
           Claimed::kRaisedRunningCopy);
  QCOMPARE(raised.size(), 1);
  for (const int fd : idle) ::close(fd);
}

void ProgramTest::guardHoldsWithALongPathAndNoRuntimeFolder() {
  qunsetenv("XDG_RUNTIME_DIR");
  // Longer than a socket's address holds.
  const QString state = QDir(root_->path()).filePath(QString(150, QLatin1Char('s')));
  QVERIFY(QDir().mkdir(state,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  const std::filesystem::path state_path(state.toStdString());
  SingleInstanceGuard running(QStringLiteral("/opt/a/vantiro"), state_path);
  // A socket address holds 108 bytes on Linux, and the folder's name alone has 150, which is still
  // within the 255 that a file name may have. The folder can therefore be made, but its socket
  // cannot be addressed by its full path.
  QVERIFY(running.ServerName().toLocal8Bit().size() > 108);
  QCOMPARE(running.Claim(), Claimed::kOnlyCopy);
  QSignalSpy raised(&running, &SingleInstanceGuard::activationRequested);
  // The later start has to get round the length limit too, or it would find the lock taken and the
  // window out of reach.
  QCOMPARE(ClaimAsLaterStart(QStringLiteral("/opt/a/vantiro"), state_path),
           Claimed::kRaisedRunningCopy);
  QCOMPARE(raised.size(), 1);
}

void ProgramTest::guardHoldsWithSomethingInTheSocketsPlace() {
  qputenv("XDG_RUNTIME_DIR", QDir(root_->path()).filePath(QStringLiteral("run")).toLocal8Bit());
  // The static form gives the socket's path without a guard, so the place can be occupied before
  // the first claim.
  const QString name =
      SingleInstanceGuard::ServerName(QStringLiteral("/opt/a/vantiro"), std::nullopt);
  QVERIFY(QDir().mkdir(name));
  SingleInstanceGuard running(QStringLiteral("/opt/a/vantiro"), std::nullopt);
  // The lock file decides who is the only copy, not the socket, so the claim succeeds although a
  // folder stands where the socket belongs.
  QCOMPARE(running.Claim(), Claimed::kOnlyCopy);
  // The later start cannot reach the window, but it does not run a second copy either.
  QCOMPARE(ClaimAsLaterStart(QStringLiteral("/opt/a/vantiro"), std::nullopt),
           Claimed::kRunningCopyNotAnswering);
  // The guard must not clear away something that is no socket of its own.
  QVERIFY(QFileInfo(name).isDir());
}

void ProgramTest::ratesChangeReachesTheRunningCopy() {
  qputenv("XDG_RUNTIME_DIR", QDir(root_->path()).filePath(QStringLiteral("run")).toLocal8Bit());
  // Runs on a worker thread, because the running guard answers from this thread's event loop. The
  // result tells whether a running copy took the message.
  const auto tell = [] {
    return WhileAnswering([] {
      return SingleInstanceGuard(QStringLiteral("/opt/a/vantiro"), std::nullopt).TellRatesChanged();
    });
  };
  QVERIFY(!tell());  // nobody runs
  // and asking left nothing behind in the runtime folder
  QCOMPARE(QDir(QDir(root_->path()).filePath(QStringLiteral("run")))
               .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList());
  SingleInstanceGuard running(QStringLiteral("/opt/a/vantiro"), std::nullopt);
  QCOMPARE(running.Claim(), Claimed::kOnlyCopy);
  QSignalSpy rates(&running, &SingleInstanceGuard::ratesChanged);
  QSignalSpy raised(&running, &SingleInstanceGuard::activationRequested);
  QVERIFY(tell());
  // The message has to arrive as a change of rates alone; a background update must not bring the
  // window forward.
  QCOMPARE(rates.size(), 1);
  QCOMPARE(raised.size(), 0);
}

void ProgramTest::updateFromTheCommandLineStaysWithTheRunningWindow() {
  const QString saved_copy = QDir(root_->path()).filePath(QStringLiteral("eurofxref-daily.xml"));
  QFile bank_file(saved_copy);
  QVERIFY(bank_file.open(QIODevice::WriteOnly));
  // The bank states its rates per euro: one euro is 1.25 US dollars or 150 yen. The table is based
  // on the US dollar, so both numbers have to be converted on the way in.
  bank_file.write(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
      "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
      "<Cube><Cube time='2026-12-23'>\n"
      "<Cube currency='USD' rate='1.25'/><Cube currency='JPY' rate='150'/>\n"
      "</Cube></Cube></gesmes:Envelope>\n");
  bank_file.close();

  QProcess window;
  window.setProcessEnvironment(Environment(true));
  window.start(QStringLiteral(VANTIRO_PROGRAM), {});
  QVERIFY(window.waitForStarted());
  // The rates file appears when the window loads its state, and the copy listens before that, so
  // from here on the update can reach it.
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(StateFile("VTcur")), kStartWaitMs);

  QProcess update;
  // No platform is set, so the update also has to work without a display.
  update.setProcessEnvironment(Environment(false));
  update.start(QStringLiteral(VANTIRO_PROGRAM),
               {QStringLiteral("--update-rates"), QStringLiteral("--rates-source"), saved_copy});
  QVERIFY(update.waitForFinished(kStartWaitMs));
  QCOMPARE(update.exitCode(), 0);
  QVERIFY(update.readAllStandardOutput().startsWith(
      "rates of 2026-12-23 from the European Central Bank: 2 updated; kept: "));

  // The window took the new rates up, so its close writes them, not the table it started with.
  window.terminate();
  QVERIFY(window.waitForFinished(kStartWaitMs));
  QCOMPARE(window.exitCode(), 0);
  const std::optional<ConverterState> state = RatesOnDisk();
  QVERIFY(state);
  constexpr std::size_t kEuroSlot = 2;
  constexpr std::size_t kYenSlot = 24;
  // One dollar is 1 / 1.25 = 0.8 euro and 150 / 1.25 = 120 yen. The window saved these at its
  // close, after the update had ended, so they show that it had replaced its own table.
  QCOMPARE(state->rates[kEuroSlot], 1 / 1.25);
  QCOMPARE(state->rates[kYenSlot], 150 / 1.25);
}

void ProgramTest::runningWindowTakesNothingFromADamagedRecord() {
  QProcess window;
  window.setProcessEnvironment(Environment(true));
  window.start(QStringLiteral(VANTIRO_PROGRAM), {});
  QVERIFY(window.waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(StateFile("VTcur")), kStartWaitMs);
  // The window's process got this folder through its environment; the guards made here need the
  // same one in the test's own environment to find its socket.
  qputenv("XDG_RUNTIME_DIR", QDir(root_->path()).filePath(QStringLiteral("run")).toLocal8Bit());
  const std::filesystem::path folder = StateFile("").toStdString();
  const auto tell = [&] {
    return WhileAnswering([&] {
      // Program path and state folder have to match those of the running window, since the guard
      // uses them to work out whom to address.
      return SingleInstanceGuard(QStringLiteral(VANTIRO_PROGRAM), folder).TellRatesChanged();
    });
  };
  const auto write_record = [&](const QByteArray& bytes) {
    QFile record(StateFile("VTecb"));
    // True only when the file was opened and took all bytes, so a record cut short by the test
    // itself does not pass for a refused one.
    return record.open(QIODevice::WriteOnly) && record.write(bytes) == bytes.size();
  };
  constexpr std::size_t kEuroSlot = 2;
  constexpr std::size_t kYenSlot = 24;
  constexpr std::size_t kCustomSlot = 44;
  // Starts from the factory table with a believable Euro rate and then puts one value into `slot`.
  // `carried` has a bit for each slot the record supplies, bit 2 for the Euro; the shift is done
  // in 64 bits because slot 44 lies beyond a 32-bit number.
  const auto record = [&](std::size_t slot, double rate) {
    rates::RatesRecord made{{2026, 12, 23}, 1U << kEuroSlot, data::kFactoryRateTable};
    made.rates[kEuroSlot] = 0.8;
    made.carried |= std::uint64_t{1} << slot;
    made.rates[slot] = rate;
    const auto bytes = rates::EncodeRatesRecord(made);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
  };
  // Each damaged in one way, each with a Euro rate the window would otherwise take.
  const std::pair<const char*, QByteArray> damaged[] = {
      {"the US Dollar's base rate", record(0, 2.0)},
      {"a code row", record(kYenSlot + 1, 5.0)},
      {"a custom currency", record(kCustomSlot, 999.0)},
      {"not a number", record(kYenSlot, std::nan(""))},
      {"negative", record(kYenSlot, -5.0)},
      {"zero", record(kYenSlot, 0.0)},
      {"infinite", record(kYenSlot, HUGE_VAL)},
      {"one byte too long", record(kYenSlot, 120.0) + '\0'},
  };
  // The record is written before the message, as the window reads it when it is told. The last
  // record has only good values, so its length alone has to rule it out.
  for (const auto& [name, bytes] : damaged) {
    QVERIFY2(write_record(bytes), name);
    // True means that the window received the message; what it made of the record shows only in
    // the rates it saves at its close.
    QVERIFY2(tell(), name);
  }
  window.terminate();
  QVERIFY(window.waitForFinished(kStartWaitMs));
  QCOMPARE(window.exitCode(), 0);
  const std::optional<ConverterState> state = RatesOnDisk();
  QVERIFY(state);
  // The whole table is compared, so a single accepted value would show, above all the Euro rate of
  // 0.8 that every record carries.
  QVERIFY(state->rates == data::kFactoryRateTable);
}

void ProgramTest::stoppedCopyMakesLaterStartsGiveUp() {
  QProcess first;
  first.setProcessEnvironment(Environment(true));
  first.start(QStringLiteral(VANTIRO_PROGRAM), {});
  QVERIFY(first.waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(StateFile("VTcur")), kStartWaitMs);
  const auto pid = static_cast<pid_t>(first.processId());
  // A stopped process keeps its lock and its listening socket. A later start can still connect,
  // since the kernel does that part, but no answer comes, just as with a program that hangs.
  QCOMPARE(::kill(pid, SIGSTOP), 0);

  QProcess later;
  later.setProcessEnvironment(Environment(true));
  later.start(QStringLiteral(VANTIRO_PROGRAM), {});
  // The later start has to give up by its own limit; 10 seconds is only the most this test allows
  // it.
  QVERIFY(later.waitForFinished(10000));  // a hang was for ever
  QCOMPARE(later.exitStatus(), QProcess::NormalExit);
  QCOMPARE(later.exitCode(), 1);
  QCOMPARE(QString::fromUtf8(later.readAllStandardError()),
           QStringLiteral("vantiro: another copy is running but not answering\n"));

  // SIGTERM ends a start that waits.
  QProcess waiting;
  waiting.setProcessEnvironment(Environment(true));
  waiting.start(QStringLiteral(VANTIRO_PROGRAM), {});
  QVERIFY(waiting.waitForStarted());
  // Gives the program time to get as far as waiting for the stopped copy.
  QTest::qWait(300);
  waiting.terminate();
  QVERIFY(waiting.waitForFinished(5000));
  // QProcess reports a process that a signal ended as CrashExit. Here that is the wanted outcome:
  // while it waits, the start leaves SIGTERM at its default effect.
  QCOMPARE(waiting.exitStatus(), QProcess::CrashExit);

  // A stopped process acts on SIGTERM only after it is continued, so this has to come first.
  QCOMPARE(::kill(pid, SIGCONT), 0);
  first.terminate();
  QVERIFY(first.waitForFinished(kStartWaitMs));
  QCOMPARE(first.exitCode(), 0);
}

void ProgramTest::simultaneousStartsLeaveOneCopy_data() {
  QTest::addColumn<bool>("stale_socket");
  QTest::newRow("no copy ran before") << false;
  QTest::newRow("a killed copy left its socket") << true;
}

void ProgramTest::simultaneousStartsLeaveOneCopy() {
  QFETCH(bool, stale_socket);
  const QDir run(QDir(root_->path()).filePath(QStringLiteral("run")));
  // A few rounds here; the probe in docs/performance.md counts 100 rounds of 20.
  for (int round = 0; round < 3; ++round) {
    if (stale_socket) {
      QProcess killed;
      killed.setProcessEnvironment(Environment(true));
      killed.start(QStringLiteral(VANTIRO_PROGRAM), {});
      // Unix sockets are listed among the system entries, so one entry means that this copy is
      // listening.
      QTRY_VERIFY_WITH_TIMEOUT(run.entryList(QDir::System).size() == 1, kStartWaitMs);
      // SIGKILL leaves the program no chance to clean up, so the socket file stays behind while
      // the kernel releases the lock.
      killed.kill();
      QVERIFY(killed.waitForFinished(kStartWaitMs));
      QCOMPARE(run.entryList(QDir::System).size(), 1);
    }
    // QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> starts;
    // Started without waiting in between, so that several copies compete for the lock and for the
    // removal of an old socket at the same time.
    for (int i = 0; i < 8; ++i) {
      starts.push_back(std::make_unique<QProcess>());
      starts.back()->setProcessEnvironment(Environment(true));
      starts.back()->start(QStringLiteral(VANTIRO_PROGRAM), {});
    }
    // All but one end at once; the one left runs the window.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::count_if(starts.begin(), starts.end(),
                      [](const auto& p) { return p->state() != QProcess::NotRunning; }) <= 1,
        kStartWaitMs);
    const auto left = std::find_if(starts.begin(), starts.end(), [](const auto& p) {
      return p->state() != QProcess::NotRunning;
    });
    QVERIFY(left != starts.end());
    // The signal below should meet a copy that has its window up, not one that is still starting.
    QVERIFY(WaitForFirstFrame((*left)->processId(), kStartWaitMs));
    int running = 0;
    for (const auto& start : starts) {
      if (start->state() != QProcess::NotRunning) {
        ++running;
        start->terminate();
        QVERIFY(start->waitForFinished(kStartWaitMs));
      }
      // Holds for the copies that gave way as well as for the one that ran: handing over to a
      // running copy counts as success. The last copy has ended by now, so the next round starts
      // without one.
      QCOMPARE(start->exitCode(), 0);
    }
    // The wait above would also accept a moment with none left; exactly one must have kept
    // running.
    QCOMPARE(running, 1);
  }
}

void ProgramTest::conversionRequestsShowInTheWindow() {
  qputenv("XDG_DATA_HOME", QDir(root_->path()).filePath(QStringLiteral("data")).toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", QDir(root_->path()).filePath(QStringLiteral("run")).toLocal8Bit());
  const std::optional<std::filesystem::path> folder = ValueOrSaid(UserStateFolder());
  // The test process plays the running copy here, with the guard on the real program's path, so
  // that requests travel over the socket while the window's widgets can be read directly.
  SingleInstanceGuard running(QStringLiteral(VANTIRO_PROGRAM), folder);
  QCOMPARE(running.Claim(), Claimed::kOnlyCopy);
  const TerminationWatcher watcher;
  CConverterDlg window{StateFiles(folder)};
  ConnectRequests(*qApp, running, watcher, window);
  // Category 7, row 1 on the left, row 4 on the right and the value as text. 5 feet are 5 * 0.3048
  // = 1.524 metres. It is set before Start(), so the window comes up with it.
  window.ShowAtStart({7, 1, 4, "5"});  // 5 foot to meter
  window.Start();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  const ConverterWidgets& widgets = window.widgets();
  // One snapshot of all that a request may change: category, both rows, entry and result. A
  // comparison of the whole list also catches a request that was taken only in part.
  const auto shown = [&widgets] {
    return QStringList{QString::number(widgets.category->currentIndex()),
                       QString::number(widgets.from_list->currentRow()),
                       QString::number(widgets.to_list->currentRow()), widgets.input->text(),
                       widgets.result->text()};
  };
  QCOMPARE(shown(), (QStringList{"7", "1", "4", "5", "1.524"}));
  // The input has the focus with the value selected, so the next number typed converts.
  QCOMPARE(QApplication::focusWidget(), widgets.input);
  // The digit replaces the selected "5" instead of following it: 7 * 0.3048 = 2.1336, where "57"
  // would give another result.
  QTest::keyClick(widgets.input, Qt::Key_7);
  QCOMPARE(shown(), (QStringList{"7", "1", "4", "7", "2.1336"}));

  // A later start asks the running copy, as `vantiro --show-conversion 5,1,0,98.6` does.
  QCOMPARE(WhileAnswering([folder] {
             return SingleInstanceGuard(QStringLiteral(VANTIRO_PROGRAM), folder)
                 .Claim({}, ConversionRequest{5, 1, 0, "98.6"});
           }),
           Claimed::kRaisedRunningCopy);
  // 98.6 degrees Fahrenheit are (98.6 - 32) * 5 / 9 = 37 Celsius.
  QCOMPARE(shown(), (QStringList{"5", "1", "0", "98.6", "37"}));
  QCOMPARE(QApplication::focusWidget(), widgets.input);

  // A request for an entry that converts nothing, a row past the list or a value that is no
  // number is no request at all: nothing comes forward or changes.
  for (const QByteArray& line :
       {QByteArray("raise conversion=26,0,0,5\n"), QByteArray("raise conversion=7,99,0,5\n"),
        QByteArray("raise conversion=7,1,4,5;ls\n"), QByteArray("raise conversion=\n"),
        QByteArray("raise conversion=7,1,4,5 conversion=7,1,4,6\n")}) {
    const int fd = Connect(running.ServerName());
    QVERIFY(fd >= 0);
    // A request that is turned down gets no "ok", so the answer is empty. A conversion given twice
    // belongs to these, like a token given twice.
    const QByteArray answer = Exchange(fd, line);
    ::close(fd);
    QCOMPARE(answer, QByteArray());
    QCOMPARE(shown(), (QStringList{"5", "1", "0", "98.6", "37"}));
  }

  // A box the window shows keeps what it is about: the request is taken, and the window
  // comes forward with the box, but nothing changes under it.
  bool asked_under_box = false;
  // Has to be set up before the command that opens the box, because that call returns only when
  // the box is closed.
  WhenModalShown([&](QWidget* box) {
    auto* about = qobject_cast<QDialog*>(box);
    // Leaves the flag false when no box or only the window itself is found, and the check after
    // the command then fails.
    if (about == nullptr || about == &window) return;
    // Runs inside the box's event loop, and the helper runs events on top of it, so the request
    // reaches the guard while the box is still open.
    QCOMPARE(WhileAnswering([folder] {
               return SingleInstanceGuard(QStringLiteral(VANTIRO_PROGRAM), folder)
                   .Claim({}, ConversionRequest{7, 1, 4, "5"});
             }),
             Claimed::kRaisedRunningCopy);
    QCOMPARE(shown(), (QStringList{"5", "1", "0", "98.6", "37"}));
    asked_under_box = true;
    // Closes the box and so lets the blocked command below return.
    about->reject();
  });
  window.logic().OnCommand(kCommandAbout);
  QVERIFY(asked_under_box);
}

void ProgramTest::conversionOptionStartsOrReachesTheWindow() {
  QProcess first;
  first.setProcessEnvironment(Environment(true));
  first.start(QStringLiteral(VANTIRO_PROGRAM),
              {QStringLiteral("--show-conversion"), QStringLiteral("7,1,4,5")});
  QVERIFY(first.waitForStarted());
  // The second start needs a finished window to hand its conversion to.
  QVERIFY(WaitForFirstFrame(first.processId(), kStartWaitMs));

  QProcess second;
  second.setProcessEnvironment(Environment(true));
  // The value is joined by "=" here and was a separate argument above, so both ways of writing the
  // option are covered.
  second.start(QStringLiteral(VANTIRO_PROGRAM), {QStringLiteral("--show-conversion=5,1,0,98.6")});
  QVERIFY(second.waitForFinished(kStartWaitMs));
  QCOMPARE(second.exitCode(), 0);

  // An option the program cannot read ends it at once, with two lines and no window.
  QProcess refused;
  refused.setProcessEnvironment(Environment(true));
  // Entry 26 converts nothing, so the option is refused even though it has the right form and a
  // copy is running.
  refused.start(QStringLiteral(VANTIRO_PROGRAM),
                {QStringLiteral("--show-conversion"), QStringLiteral("26,0,0,5")});
  QVERIFY(refused.waitForFinished(kStartWaitMs));
  QCOMPARE(refused.exitCode(), 2);
  QCOMPARE(refused.readAllStandardError().count('\n'), 2);

  first.terminate();
  QVERIFY(first.waitForFinished(kStartWaitMs));
  QCOMPARE(first.exitCode(), 0);
  // Both conversions are kept as the user's own: the entry shown last, each with its rows
  // and value.
  const std::optional<ConverterState> state = StateOnDisk();
  QVERIFY(state);
  const ConversionSession& session = state->session;
  // Rows and values are kept per category. The second conversion made 5 the current one, while
  // category 7 still has rows 1 and 4 and the value 5 from the first start.
  QCOMPARE(session.CurrentCategory, 5);
  QCOMPARE((std::array{session.FromRow[5], session.ToRow[5]}), (std::array{1, 0}));
  QCOMPARE(session.EnteredValue[5], 98.6);
  QCOMPARE((std::array{session.FromRow[7], session.ToRow[7]}), (std::array{1, 4}));
  QCOMPARE(session.EnteredValue[7], 5.0);
}

void ProgramTest::closedErrorStreamDoesNotEndTheStart() {
  // A "not read" line to print: the state file is a link, which is not followed.
  QVERIFY(QDir().mkpath(QDir(root_->path()).filePath(QStringLiteral("data/vantiro"))));
  QVERIFY(QFile::link(QStringLiteral("/nonexistent"), StateFile("VTdat")));
  QProcess program;
  program.setProcessEnvironment(Environment(true));
  // Standard error is a pipe whose reader has gone.
  program.setChildProcessModifier([] {
    int ends[2];
    // Runs in the child before the program starts. The reading end is closed at once and the
    // writing end takes the place of standard error, so the first write there finds no reader.
    if (::pipe(ends) != 0) return;
    ::close(ends[0]);
    ::dup2(ends[1], STDERR_FILENO);
    ::close(ends[1]);
    // An ignored signal stays ignored in a newly started program. With the default effect set
    // here, a write to the broken pipe ends the program unless the program itself provides for it.
    std::signal(SIGPIPE, SIG_DFL);
  });
  program.start(QStringLiteral(VANTIRO_PROGRAM), {});
  QVERIFY(program.waitForStarted());
  // Its first frame comes after the state files are read and the line is written.
  QVERIFY(WaitForFirstFrame(program.processId(), kStartWaitMs));
  QCOMPARE(program.state(), QProcess::Running);
  program.terminate();
  QVERIFY(program.waitForFinished(kStartWaitMs));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), 0);
  // The save replaced the link with a real state file of the usual size.
  QCOMPARE(QFileInfo(StateFile("VTdat")).size(), 884);
}

void ProgramTest::failedSaveAsksBeforeTheWindowCloses_data() {
  QTest::addColumn<bool>("retry");
  QTest::newRow("Retry, once the folder is mended") << true;
  QTest::newRow("Close without saving") << false;
}

void ProgramTest::failedSaveAsksBeforeTheWindowCloses() {
  QFETCH(bool, retry);
  qputenv("XDG_DATA_HOME", QDir(root_->path()).filePath(QStringLiteral("data")).toLocal8Bit());
  CConverterDlg window{StateFiles(ValueOrSaid(UserStateFolder()))};
  const QString blocked = StateFile("VTdat");
  QString asked;
  bool acted = false;
  // The window runs modally in RunWithin below, so this action starts in the window's own event
  // loop and finds the window as the active modal widget.
  WhenModalShown([&](QWidget* modal) {
    if (modal != &window || !QTest::qWaitForWindowActive(&window)) return;
    // Changes the category, so that the close has something new to save.
    QTest::keyClick(window.widgets().category, Qt::Key_Down);
    // The save cannot replace a folder.
    QVERIFY(QFile::remove(blocked));
    QVERIFY(QDir().mkdir(blocked));
    // Has to be waiting before the Escape below: the key closes the window, the failed save opens
    // the box, and only the box's event loop then runs this.
    QTimer::singleShot(0, qApp, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      asked = box->text();
      // Makes room for the file before a button is pressed, so Retry succeeds. In the other row
      // nothing may be written although it would now be possible.
      QVERIFY(QDir().rmdir(blocked));
      acted = true;
      for (QAbstractButton* button : box->buttons()) {
        // Button texts carry an "&" that marks the access key, so it is taken out before the
        // comparison.
        if (button->text().remove(QLatin1Char('&')) ==
            (retry ? QStringLiteral("Retry") : QStringLiteral("Close without saving"))) {
          QTest::mouseClick(button, Qt::LeftButton);
        }
      }
    });
    QTest::keyClick(window.widgets().input, Qt::Key_Escape);
  });
  // The answer in the box does not change the window's result; whether the state was saved is told
  // by saved() alone.
  QCOMPARE(RunWithin(window), kResultCancel);
  QVERIFY(acted);
  QVERIFY2(asked.startsWith(QStringLiteral("Your settings could not be saved: Vantiro could not "
                                           "write to the folder ") +
                            QFileInfo(blocked).path() +
                            QStringLiteral(" because a folder stands where a settings file "
                                           "belongs.\n\nRetry tries again")),
           qPrintable(asked));
  QVERIFY2(asked.endsWith(QStringLiteral("\nVTdat: a folder")), qPrintable(asked));
  QCOMPARE(window.saved(), retry);
  // With Retry the state file is there in full. Without it nothing stands at the path, as the
  // folder was removed, and QFileInfo gives size 0 for a missing file.
  QCOMPARE(QFileInfo(blocked).size(), retry ? 884 : 0);
  QCOMPARE(QFileInfo::exists(blocked), retry);
}

void ProgramTest::escapeAfterAFailedSaveKeepsTheWork_data() {
  QTest::addColumn<bool>("by_user");
  QTest::newRow("closed by the user: back to the window") << true;
  QTest::newRow("closed on request: Retry") << false;
}

void ProgramTest::escapeAfterAFailedSaveKeepsTheWork() {
  QFETCH(bool, by_user);
  qputenv("XDG_DATA_HOME", QDir(root_->path()).filePath(QStringLiteral("data")).toLocal8Bit());
  CConverterDlg window{StateFiles(ValueOrSaid(UserStateFolder()))};
  const QString blocked = StateFile("VTdat");
  int boxes = 0;
  int chosen = -1;
  // Declared out here because it goes on firing after the action that starts it has returned.
  QTimer back;
  // Escape in the box; a Retry that follows finds the folder mended.
  const std::function<void()> escape_in_box = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    ++boxes;
    // On a requested close Escape counts as Retry, so the folder has to be gone before the key.
    // When the user closes, it stays until the window is back, since the close then has to be
    // called off.
    if (!by_user) QVERIFY(QDir().rmdir(blocked));
    QTest::keyClick(box, Qt::Key_Escape);
  };
  WhenModalShown([&](QWidget* modal) {
    if (modal != &window || !QTest::qWaitForWindowActive(&window)) return;
    QTest::keyClick(window.widgets().category, Qt::Key_Down);
    chosen = window.widgets().category->currentIndex();
    QVERIFY(QFile::remove(blocked));
    QVERIFY(QDir().mkdir(blocked));
    // Queued before either way of closing, as both may go straight into the box's event loop.
    QTimer::singleShot(0, qApp, escape_in_box);
    if (by_user) {
      QTest::keyClick(window.widgets().input, Qt::Key_Escape);
      // Back in the window, with the category as it was left; once the folder is mended,
      // its next close saves.
      back.setInterval(10);
      connect(&back, &QTimer::timeout, qApp, [&] {
        // Polls until the box has gone and the window is the active modal widget again; a key sent
        // earlier would miss it.
        if (QApplication::activeModalWidget() != &window || !window.isActiveWindow()) return;
        // Stopped first, so the steps below, which close the window, are not run a second time.
        back.stop();
        QCOMPARE(window.widgets().category->currentIndex(), chosen);
        QVERIFY(QDir().rmdir(blocked));
        QTest::keyClick(window.widgets().input, Qt::Key_Escape);
      });
      back.start();
    } else {
      window.requestClose();
    }
  });
  QCOMPARE(RunWithin(window), kResultCancel);
  // One box in both rows: the second attempt to save finds the path free and has nothing to ask.
  QCOMPARE(boxes, 1);
  QVERIFY(window.saved());
  QCOMPARE(QFileInfo(blocked).size(), 884);
}

void ProgramTest::failedSaveEndsTheProgramWithAnError() {
  QProcess program;
  program.setProcessEnvironment(Environment(true));
  program.start(QStringLiteral(VANTIRO_PROGRAM), {});
  QVERIFY(program.waitForStarted());
  // The program has loaded its state by now, so the folder put in place of the file gets in the
  // way of the save and not of the start.
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(StateFile("VTcur")), kStartWaitMs);
  QVERIFY(QFile::remove(StateFile("VTdat")));
  QVERIFY(QDir().mkdir(StateFile("VTdat")));
  // The first request closes the window and shows the box; the second closes the box.
  program.terminate();
  QByteArray said;
  // Each read empties the process's buffer, so the pieces are collected; the message may arrive in
  // more than one.
  QTRY_VERIFY_WITH_TIMEOUT((said += program.readAllStandardError()).contains("VTdat not saved"),
                           kStartWaitMs);
  QVERIFY(said.contains("VTdat not saved (a folder)"));
  // The box is still waiting for an answer, so the program must not have ended with the first
  // signal.
  QCOMPARE(program.state(), QProcess::Running);
  program.terminate();
  QVERIFY(program.waitForFinished(kStartWaitMs));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  // Giving up on the save still ends the program in an orderly way, with status 1 to tell a caller
  // that the settings were not kept.
  QCOMPARE(program.exitCode(), 1);
}

void ProgramTest::closeSignalsSaveAndRemoveTheSocket_data() {
  QTest::addColumn<int>("signal");
  QTest::addColumn<bool>("ignored_at_start");
  QTest::newRow("SIGTERM") << SIGTERM << false;
  QTest::newRow("SIGINT (Ctrl+C in the terminal)") << SIGINT << false;
  QTest::newRow("SIGHUP (the terminal closed)") << SIGHUP << false;
  // nohup starts a program with SIGHUP ignored. The program has to leave it so, and SIGTERM still
  // has to close it.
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
    // Runs in the child before the program starts. An ignored signal is passed on to the new
    // program, so both are put back to their defaults before the row's own choice is made.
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
    // Half a second without an end shows that the ignored signal had no effect, and the absent
    // state file shows that no close had begun. Only then does SIGTERM follow.
    QVERIFY(!program.waitForFinished(500));
    QVERIFY(!QFile::exists(StateFile("VTdat")));
    QCOMPARE(::kill(pid, SIGTERM), 0);
  }
  QVERIFY(program.waitForFinished(kStartWaitMs));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), 0);
  QCOMPARE(QFileInfo(StateFile("VTdat")).size(), 884);
  QCOMPARE(QFileInfo(StateFile("VTcur")).size(), 400);
  // Neither the socket nor the lock file is left.
  QCOMPARE(run.entryList(QDir::System | QDir::Files | QDir::Hidden), QStringList{});
}

void ProgramTest::signalCloseWritesNothingWhileTheFolderStaysInUse() {
  QProcess program;
  program.setProcessEnvironment(Environment(true));
  program.start(QStringLiteral(VANTIRO_PROGRAM), {});
  QVERIFY(program.waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(StateFile("VTdat")) && QFile::exists(StateFile("VTcur")),
                           kStartWaitMs);
  QFile state_file(StateFile("VTdat"));
  QVERIFY(state_file.open(QIODevice::ReadOnly));
  const QByteArray before = state_file.readAll();
  // Another program holds the folder, as `flock -x` does, for longer than the close waits.
  const int held =
      ::open(QFile::encodeName(StateFile("")).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  QVERIFY(held >= 0);
  // Closing the descriptor releases the lock, also when a failed check leaves the test early.
  const auto release = qScopeGuard([held] { ::close(held); });
  // The lock is taken on the folder itself and only after the program has started and loaded its
  // files, so only the save at its close meets it.
  QCOMPARE(::flock(held, LOCK_EX), 0);
  QCOMPARE(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
  // No box holds up the end of a session: one line, status 1, the files as they were.
  QVERIFY(program.waitForFinished(kStartWaitMs));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), 1);
  QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
           QStringLiteral("vantiro: ") +
               QDir(root_->path()).filePath(QStringLiteral("data/vantiro")) +
               QStringLiteral(": settings not saved (the folder is in use by another program)\n"));
  QVERIFY(state_file.seek(0));
  QCOMPARE(state_file.readAll(), before);
}

void ProgramTest::unreachableDisplaySaysSoAndEnds_data() {
  // What the environment names: an X display ("refusing": a server that hangs up on every
  // client; "not running": nothing listens; "silent": a server that takes the connection and
  // never answers), a Wayland display ("gone": its socket is left without a compositor;
  // "silent": a compositor that takes the connection and never answers), the session type
  // and the platform Qt is told to use.
  QTest::addColumn<QString>("x");
  QTest::addColumn<QString>("wayland");
  QTest::addColumn<QString>("session");
  QTest::addColumn<QString>("platform");
  QTest::addColumn<QString>("message");
  // "@x" and "@run" stand for the display and the runtime folder. Both are known only when the
  // test runs, which puts them in before it compares.
  const QString refusing = QStringLiteral("vantiro: cannot open the X display \"@x\"\n");
  const QString gone =
      QStringLiteral("vantiro: cannot open the Wayland display \"gone-0\" (@run/gone-0)\n");
  QTest::newRow("no display named")
      << ""
      << ""
      << ""
      << ""
      << "vantiro: no display found (set DISPLAY or WAYLAND_DISPLAY)\n";
  QTest::newRow("X display that refuses") << "refusing"
                                          << ""
                                          << ""
                                          << "" << refusing;
  QTest::newRow("X display not running") << "not running"
                                         << ""
                                         << ""
                                         << "" << refusing;
  QTest::newRow("X display that never answers") << "silent"
                                                << ""
                                                << ""
                                                << "" << refusing;
  QTest::newRow("Wayland socket gone") << ""
                                       << "gone"
                                       << ""
                                       << "" << gone;
  QTest::newRow("Wayland compositor that never answers")
      << ""
      << "silent"
      << ""
      << ""
      << QStringLiteral("vantiro: cannot open the Wayland display \"gone-0\" (@run/gone-0)\n");
  QTest::newRow("Wayland socket that answers garbage")
      << ""
      << "garbage"
      << ""
      << ""
      << QStringLiteral("vantiro: cannot open the Wayland display \"gone-0\" (@run/gone-0)\n");
  // The session type alone makes the program look for a Wayland display, under the usual name
  // "wayland-0", since no name is given.
  QTest::newRow("Wayland session without a socket")
      << ""
      << ""
      << "wayland"
      << ""
      << "vantiro: cannot open the Wayland display \"wayland-0\" (@run/wayland-0)\n";
  QTest::newRow("both unreachable")
      << "refusing"
      << "gone"
      << ""
      << ""
      << "vantiro: cannot open the Wayland display \"gone-0\" (@run/gone-0) nor the X display "
         "\"@x\"\n";
  // In this row and the next both displays are unreachable, but the message names only the one
  // that belongs to the chosen platform.
  QTest::newRow("X11 chosen") << "refusing"
                              << "gone"
                              << ""
                              << "xcb" << refusing;
  QTest::newRow("Wayland chosen") << "refusing"
                                  << "gone"
                                  << ""
                                  << "wayland" << gone;
}

void ProgramTest::unreachableDisplaySaysSoAndEnds() {
  QFETCH(QString, x);
  QFETCH(QString, wayland);
  QFETCH(QString, session);
  QFETCH(QString, platform);
  QFETCH(QString, message);
  QProcessEnvironment env = Environment(false);
  // The test run's own session type would send the program after a Wayland display in rows that
  // name none.
  env.remove(QStringLiteral("XDG_SESSION_TYPE"));
  const QString run = QDir(root_->path()).filePath(QStringLiteral("run"));
  QTcpServer server;
  const bool hang_up = x != QLatin1String("silent");
  connect(&server, &QTcpServer::newConnection, &server, [&server, hang_up] {
    // A silent server keeps every client and never writes to it.
    while (QTcpSocket* client = server.nextPendingConnection()) {
      // Drops the connection at once, so the client sees a server that hangs up instead of one
      // that keeps it waiting.
      if (hang_up) client->abort();
    }
  });
  if (!x.isEmpty()) {
    const int number = ListenAsXDisplay(server);
    QVERIFY(number >= 0);
    // Listening first has shown that the port was free; after the close a connection to it is
    // refused.
    if (x == QLatin1String("not running")) server.close();
    // With the host in front the display is reached over TCP: display 100 stands for port 6100,
    // where the server above listens.
    const QString display = QStringLiteral("127.0.0.1:%1").arg(number);
    env.insert(QStringLiteral("DISPLAY"), display);
    message.replace(QStringLiteral("@x"), display);
  }
  int silent_compositor = -1;
  const auto stop_compositor = qScopeGuard([&] {
    if (silent_compositor >= 0) close(silent_compositor);
  });
  if (wayland == QLatin1String("gone")) {
    QVERIFY(LeaveStaleSocket(QDir(run).filePath(QStringLiteral("gone-0"))));
  } else if (wayland == QLatin1String("silent") || wayland == QLatin1String("garbage")) {
    // The same silent socket serves both rows; for "garbage" the notifier below accepts the client
    // and answers it.
    silent_compositor = ListenSilently(QDir(run).filePath(QStringLiteral("gone-0")));
    QVERIFY(silent_compositor >= 0);
  }
  // A socket that reads the first request, answers 256 random bytes and stays open.
  std::vector<int> answered;
  // Keeps the answered clients connected until the test ends. Closing them earlier would show the
  // program a lost connection instead of a wrong answer.
  const auto close_answered = qScopeGuard([&] {
    for (const int fd : answered) close(fd);
  });
  std::unique_ptr<QSocketNotifier> garbage;
  if (wayland == QLatin1String("garbage")) {
    // A listening socket becomes readable when a client is waiting to be accepted. The notifier is
    // declared after the guard that closes the socket, so it is destroyed before the descriptor is
    // closed.
    garbage = std::make_unique<QSocketNotifier>(silent_compositor, QSocketNotifier::Read);
    connect(garbage.get(), &QSocketNotifier::activated, garbage.get(), [&] {
      const int client = accept(silent_compositor, nullptr, nullptr);
      if (client < 0) return;
      answered.push_back(client);
      char request[64];
      // Waits for the client's first bytes; what they are does not matter.
      static_cast<void>(recv(client, request, sizeof request, 0));
      QByteArray noise(256, Qt::Uninitialized);
      // bounded(256) gives 0 to 255, so each byte value can occur and the answer differs from run
      // to run.
      for (char& byte : noise) byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
      QCOMPARE(send(client, noise.constData(), static_cast<size_t>(noise.size()), MSG_NOSIGNAL),
               static_cast<ssize_t>(noise.size()));
    });
  }
  // A name without a slash is looked up in XDG_RUNTIME_DIR, which is why the message gives the
  // path as "@run/gone-0".
  if (!wayland.isEmpty()) env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("gone-0"));
  if (!session.isEmpty()) env.insert(QStringLiteral("XDG_SESSION_TYPE"), session);
  if (!platform.isEmpty()) env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
  message.replace(QStringLiteral("@run"), run);

  QProcess program;
  program.setProcessEnvironment(env);
  QElapsedTimer took;
  took.start();
  program.start(QStringLiteral(VANTIRO_PROGRAM), {});
  // The event loop runs meanwhile, so that the refusing server hangs up on the program. A
  // display that never answers is given up after five seconds.
  QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, kDisplayGivenUpMs);
  // Leaves the time in the test log, so a start that comes close to the limit can be seen before
  // it fails.
  qInfo("the start ended after %lld ms", static_cast<long long>(took.elapsed()));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);  // no abort, no core dump
  QCOMPARE(program.exitCode(), 1);
  QCOMPARE(QString::fromUtf8(program.readAllStandardError()), message);
  // The program has to give up before it makes its state folder, so a start without a display
  // leaves nothing behind.
  QVERIFY(!QFileInfo::exists(QDir(root_->path()).filePath(QStringLiteral("data/vantiro"))));
}

}  // namespace vantiro::qt::test

// Like the keyboard tests, this returns 0 when all tests passed and needs an application object
// made by the caller, since several tests open windows in this process.
int RunProgramTests(int argc, char** argv) {
  vantiro::qt::test::ProgramTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "program_test.moc"
