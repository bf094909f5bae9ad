// Today's rates in the real window: the Help menu's update with its progress box and report,
// Cancel while a server keeps silent, the window's event loop meanwhile, the new rates in the
// currency converter and after a restart, a window taking up what `vantiro --update-rates`
// stored, and no network library in the window's process.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <filesystem>
#include <functional>
#include <variant>

#include "app/qt_text.h"
#include "app/startup/converter_app.h"
#include "app/widgets/widgets.h"
#include "app/window/about_dlg.h"
#include "core/standard_streams.h"
#include "gui_test_support.h"
#include "persistence/state_files.h"
#include "rates/calendar.h"
#include "rates/rates_in_use.h"
#include "rates/rates_store.h"

namespace vantiro::qt::test {
namespace {

// The tests here drive a real converter window through calls that block while a box is open.
// WhenModalShown does its work inside the window's own Run, and a BoxAnswerer, created before the
// blocking call, acts on boxes above the window from a timer. What the callbacks see is kept in
// locals and compared once the blocking call has returned. Rates come from a small bank file saved
// in the test's data folder, or from a loopback port that stays mute. State files under that same
// folder link the window, its reopened successor and the separately started program.
constexpr int kCurrencyConverter = 25;
constexpr int kEuroRow = 2;
// The same number as kEuroRow but a different index: this one picks the euro in the saved rate
// table, the other a row in the window's lists.
constexpr int kEuroSlot = 2;
constexpr int kWaitMs = 30000;

const QString kBankFile = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
    "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
    "<gesmes:subject>Reference rates</gesmes:subject>\n"
    "<Cube><Cube time='2026-12-23'>\n"
    "<Cube currency='USD' rate='1.0427'/><Cube currency='JPY' rate='163.54'/>\n"
    "</Cube></Cube></gesmes:Envelope>\n");
const QString kLine = QStringLiteral(
    "rates of 2026-12-23 from the European Central Bank: 2 updated; kept: Australian Dollar, "
    "Brazilian Real, British Pound, Canadian Dollar, Chinese Yuan, Czech Koruna, Danish Krone, "
    "Hong Kong Dollar, Hungarian Forint, Indian Rupee, Korean Won, Mexican Peso, New Zealand "
    "Dollar, Norwegian Krone, Russian Rouble, Singapore Dollar, South African Rand, Swedish "
    "Krona, Swiss Franc, Currency 'A', Currency 'B'");
// The same update as the window's box tells it.
const QString kReport = QStringLiteral(
    "Rates of 23 Dec 2026 from the European Central Bank: 2 currencies updated. Kept as they "
    "were: Australian Dollar, Brazilian Real, British Pound, Canadian Dollar, Chinese Yuan, "
    "Czech Koruna, Danish Krone, Hong Kong Dollar, Hungarian Forint, Indian Rupee, Korean Won, "
    "Mexican Peso, New Zealand Dollar, Norwegian Krone, Russian Rouble, Singapore Dollar, South "
    "African Rand, Swedish Krona, Swiss Franc, Currency 'A', Currency 'B'.");
const QString kFactory = QStringLiteral("factory rates") + ToQString(rates::kFactoryRatesNote);
const QString kInUse = QStringLiteral("ECB reference rates of 23 Dec 2026");
// 100 US Dollars in euros at 1.0427 dollars a euro.
const QString kHundredDollars = QStringLiteral("95.9048624");

/// Calls `answer` with each box that comes up over the window (from a timer, while the call
/// that opened it runs) until it returns true.
class BoxAnswerer {
 public:
  // The timer callback holds this object's address, so the object must stay where it was built and
  // outlive the blocking call it serves. The converter window is itself modal while Run is active
  // and is skipped; only boxes over it reach `answer_`. The timer goes on ticking while `answer_`
  // runs an event loop of its own, so an answer that does so can be entered again.
  explicit BoxAnswerer(std::function<bool(QWidget*)> answer) : answer_(std::move(answer)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* box = QApplication::activeModalWidget();
      if (box != nullptr && qobject_cast<CConverterDlg*>(box) == nullptr && answer_(box)) {
        timer_.stop();
      }
    });
    timer_.start();
  }

 private:
  std::function<bool(QWidget*)> answer_;
  QTimer timer_;
};

/// A loopback port that takes connections and never answers; the system queues them.
class SilentServer {
 public:
  // Port 0 in the zeroed address lets the system choose a free port, which getsockname then reads
  // back. If any step fails, `port_` stays 0, and the tests check for that before using the
  // server. Close-on-exec keeps programs started by the test process from inheriting the socket.
  SilentServer() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  int port() const { return port_; }
  /// Whether a connection waits to be taken.
  bool Asked() const {
    pollfd waiting{fd_, POLLIN, 0};
    return ::poll(&waiting, 1, 0) > 0;
  }

 private:
  int fd_;
  int port_ = 0;
};

/// Dismisses the report box, keeping its caption and text.
struct Report {
  QString caption;
  QString text;

  // Returns false for any other kind of box, such as the progress box, and for a message box not
  // yet on screen, so the answerer tries again at its next tick. The texts are read before
  // accept() ends the box.
  bool Take(QWidget* box) {
    auto* message = qobject_cast<QMessageBox*>(box);
    if (message == nullptr || !message->isVisible()) return false;
    caption = message->windowTitle();
    text = message->text();
    message->accept();
    return true;
  }
};

// A file that cannot be opened gives the same empty array as an empty one, so callers that need
// content check for it.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The bank's file as a loopback server on `port` would serve it (plain http, allowed there).
QString SourceAt(int port) {
  return QStringLiteral("http://127.0.0.1:%1/eurofxref-daily.xml").arg(port);
}

}  // namespace

class RatesWindowTest : public FreshWindowTest {
  Q_OBJECT

 private slots:
  void menuUpdateReportsAndTheRatesStayAfterARestart();
  void cancelEndsTheUpdateWhileTheServerIsSilent();
  void closeRequestDuringTheUpdateEndsBoth();
  void windowTakesUpWhatTheCommandLineStored();
  void windowMapsNoNetworkLibrary();
  void automaticUpdateIsOffByDefault();
  void automaticUpdateTakesUpNewerRatesAtOnce();
  void automaticUpdateAsksNothingWhileTheRecordIsCurrent();
  void automaticUpdateFailureChangesNothingAndIsSaid();
  void menuUpdateWaitsForTheRunningAutomaticOne();
  void automaticUpdateLooksAgainTwiceADay();
  void reportShowsASourceNamedInAnyBytesAsOneLine();

 private:
  /// Turns the automatic update on as a run before this one left it.
  void ChooseAutomaticUpdate() const;
  /// Lets the window run past its first frame for a while.
  static void RunAfterFirstFrame();
  QString StateFile(const char* name) const {
    return QDir(data_home_->path()).filePath(QStringLiteral("vantiro/") + QLatin1String(name));
  }
  /// A saved copy of the bank's file in the data folder.
  QString SavedCopy() const;
  /// Shows 100 US Dollars in euros in `window`, with real clicks and keys.
  static void ShowHundredDollarsInEuros(CConverterDlg& window);
  static void VerifyRatesInUseShown(const CConverterDlg& window, const QString& text);
  // The steps inside a running window, which closes after them whatever they found.
  static void UpdateFromTheMenu(CConverterDlg& window, Report& report, QString& about_line);
  void UpdateFromTheCommandLine(CConverterDlg& window);
  QProcessEnvironment ProgramEnvironment() const;
};

// Writes the file anew at each call and returns its path, which serves as the rates source both
// for the window and on the command line.
QString RatesWindowTest::SavedCopy() const {
  QString path = QDir(data_home_->path()).filePath(QStringLiteral("eurofxref-daily.xml"));
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(kBankFile.toUtf8());
  return path;
}

void RatesWindowTest::ShowHundredDollarsInEuros(CConverterDlg& window) {
  const ConverterWidgets& w = window.widgets();
  w.category->setCurrentIndex(kCurrencyConverter);
  // Setting the index from code does not emit `activated`, which a user's choice would, so it is
  // sent by hand.
  emit w.category->activated(kCurrencyConverter);
  for (auto [list, row] : {std::pair{w.from_list, 0}, std::pair{w.to_list, kEuroRow}}) {
    // The row must be scrolled into view first: the click goes to the centre of its rectangle in
    // viewport coordinates, which for a hidden row would lie outside the viewport.
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
  }
  QTest::mouseClick(w.input, Qt::LeftButton);
  QTest::keyClicks(w.input, QStringLiteral("100"));
}

void RatesWindowTest::VerifyRatesInUseShown(const CConverterDlg& window, const QString& text) {
  const ConverterWidgets& w = window.widgets();
  for (const QWidget* widget :
       {static_cast<const QWidget*>(w.result), static_cast<const QWidget*>(w.from_list),
        static_cast<const QWidget*>(w.to_list)}) {
    // On lines that keep the tooltip within the window's width.
    QCOMPARE(QString(widget->toolTip()).replace(QLatin1Char('\n'), QLatin1Char(' ')), text);
    const QFontMetrics metrics(QToolTip::font());
    for (const QString& line : widget->toolTip().split(QLatin1Char('\n'))) {
      QVERIFY2(metrics.horizontalAdvance(line) <= 220, qPrintable(line));
    }
    QVERIFY2(widget->accessibleDescription().endsWith(QStringLiteral(". ") + text),
             qPrintable(widget->accessibleDescription()));
  }
}

// The started program shares the test's data folder, so it reads and writes the same state files
// as the window under test. Without the display variables it cannot reach the desktop of whoever
// runs the tests.
QProcessEnvironment RatesWindowTest::ProgramEnvironment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), data_home_->path());
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), data_home_->path());
  return env;
}

void RatesWindowTest::menuUpdateReportsAndTheRatesStayAfterARestart() {
  window_.reset();
  CConverterDlg window{StateFiles(ValueOrSaid(UserStateFolder())), SavedCopy().toStdString()};
  bool acted = false;
  Report report;
  QString about_line;
  WhenModalShown([&](QWidget* modal) {
    if (modal != &window || !QTest::qWaitForWindowActive(&window)) return;
    acted = true;
    UpdateFromTheMenu(window, report, about_line);
    // The boxes have closed; the offscreen platform gives the activation back only when asked.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.widgets().input, Qt::Key_Return, Qt::ControlModifier);
  });
  QCOMPARE(RunWithin(window), kResultOk);
  QVERIFY(acted);
  QCOMPARE(report.caption, QStringLiteral("Currency Rates"));
  QCOMPARE(report.text, kReport);
  QCOMPARE(about_line, QStringLiteral("Currency: ") + kInUse);

  window_ = OpenWindow();
  QVERIFY(window_ != nullptr);
  QCOMPARE(window_->widgets().category->currentIndex(), kCurrencyConverter);
  QCOMPARE(window_->widgets().result->text(), kHundredDollars);
  VerifyRatesInUseShown(*window_, kInUse);
}

void RatesWindowTest::UpdateFromTheMenu(CConverterDlg& window, Report& report,
                                        QString& about_line) {
  ShowHundredDollarsInEuros(window);
  QCOMPARE(window.widgets().result->text(), QStringLiteral("80.8"));
  VerifyRatesInUseShown(window, kFactory);

  const BoxAnswerer answerer([&](QWidget* box) { return report.Take(box); });
  window.CommandAction(kCommandUpdateRates)->trigger();
  QCOMPARE(window.widgets().result->text(), kHundredDollars);
  VerifyRatesInUseShown(window, kInUse);

  const BoxAnswerer about([&](QWidget* box) {
    auto* shown = qobject_cast<CAboutDlg*>(box);
    if (shown == nullptr) return false;
    about_line = shown->findChild<QLabel*>(QStringLiteral("ratesInUse"))->text();
    shown->accept();
    return true;
  });
  window.CommandAction(kCommandAbout)->trigger();
}

void RatesWindowTest::cancelEndsTheUpdateWhileTheServerIsSilent() {
  // Takes the connection and never answers.
  const SilentServer silent;
  QVERIFY(silent.port() != 0);
  window_.reset();
  window_ = OpenWindow(SourceAt(silent.port()));
  QVERIFY(window_ != nullptr);
  const QByteArray before = ReadFile(StateFile("VTcur"));
  QVERIFY(!before.isEmpty());

  Report report;
  int unanswered = -1;
  bool progress_seen = false;
  QString progress_caption;
  QString cancel_text;
  QElapsedTimer elapsed;
  elapsed.start();
  const BoxAnswerer answerer([&](QWidget* box) {
    auto* progress = qobject_cast<QProgressDialog*>(box);
    if (progress == nullptr) return report.Take(box);
    if (progress_seen) return false;
    progress_seen = true;
    progress_caption = progress->windowTitle();
    // While the helper waits, the window's event loop answers, again and again (how fast is
    // measured by the window benchmark's BM_EventLoopDuringUpdate_Program).
    unanswered = 0;
    for (int i = 0; i < 20; ++i) {
      QElapsedTimer answer;
      answer.start();
      bool answered = false;
      QTimer::singleShot(0, progress, [&] { answered = true; });
      while (!answered && answer.elapsed() < 1000) QCoreApplication::processEvents();
      if (!answered) ++unanswered;
      QTest::qWait(10);
    }
    if (auto* cancel = progress->findChild<QPushButton*>()) {
      cancel_text = cancel->text();
      QTest::mouseClick(cancel, Qt::LeftButton);
    }
    return false;  // the report comes next
  });
  window_->CommandAction(kCommandUpdateRates)->trigger();
  QVERIFY(progress_seen);
  QCOMPARE(progress_caption, QStringLiteral("Currency Rates"));
  QCOMPARE(cancel_text, QStringLiteral("Cancel"));
  QCOMPARE(unanswered, 0);
  QCOMPARE(report.text, QStringLiteral("Rates not updated: cancelled."));
  QVERIFY(elapsed.elapsed() < 10000);
  QCOMPARE(ReadFile(StateFile("VTcur")), before);
  QVERIFY(!QFile::exists(StateFile("VTecb")));
  ShowHundredDollarsInEuros(*window_);
  QCOMPARE(window_->widgets().result->text(), QStringLiteral("80.8"));
  VerifyRatesInUseShown(*window_, kFactory);
}

void RatesWindowTest::closeRequestDuringTheUpdateEndsBoth() {
  window_.reset();
  const SilentServer silent;
  QVERIFY(silent.port() != 0);
  CConverterDlg window{StateFiles(ValueOrSaid(UserStateFolder())),
                       SourceAt(silent.port()).toStdString()};
  bool asked = false;
  WhenModalShown([&](QWidget* modal) {
    if (modal != &window || !QTest::qWaitForWindowActive(&window)) return;
    // The system asks the window to close (SIGTERM, log-out) while the box is up.
    const BoxAnswerer closer([&](QWidget* box) {
      if (qobject_cast<QProgressDialog*>(box) == nullptr) return false;
      asked = true;
      window.requestClose();
      return true;
    });
    window.CommandAction(kCommandUpdateRates)->trigger();
  });
  QElapsedTimer elapsed;
  elapsed.start();
  QCOMPARE(RunWithin(window), kResultCancel);
  QVERIFY(asked);
  QVERIFY(elapsed.elapsed() < 10000);
  // No report box is left over a window that has gone.
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
  QVERIFY(!QFile::exists(StateFile("VTecb")));
}

void RatesWindowTest::windowTakesUpWhatTheCommandLineStored() {
  window_.reset();
  CConverterDlg window{StateFiles(ValueOrSaid(UserStateFolder()))};
  bool acted = false;
  WhenModalShown([&](QWidget* modal) {
    if (modal != &window || !QTest::qWaitForWindowActive(&window)) return;
    acted = true;
    UpdateFromTheCommandLine(window);
    window.requestClose();
  });
  QCOMPARE(RunWithin(window), kResultCancel);
  QVERIFY(acted);
  // The close saved the new table, not the one the window started with.
  ConverterState saved;
  const QByteArray bytes = ReadFile(StateFile("VTcur"));
  DecodeRatesFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                            static_cast<std::size_t>(bytes.size())),
                  saved);
  QCOMPARE(saved.rates[kEuroSlot], 1.0 / 1.0427);
}

void RatesWindowTest::UpdateFromTheCommandLine(CConverterDlg& window) {
  ShowHundredDollarsInEuros(window);
  QProcess update;
  update.setProcessEnvironment(ProgramEnvironment());
  update.start(QStringLiteral(VANTIRO_PROGRAM),
               {QStringLiteral("--update-rates"), QStringLiteral("--rates-source"), SavedCopy()});
  QVERIFY(update.waitForFinished(kWaitMs));
  QCOMPARE(update.exitCode(), 0);
  QCOMPARE(QString::fromUtf8(update.readAllStandardOutput()).trimmed(), kLine);
  QCOMPARE(window.widgets().result->text(), QStringLiteral("80.8"));
  window.takeUpRatesFromDisk();
  QCOMPARE(window.widgets().result->text(), kHundredDollars);
  VerifyRatesInUseShown(window, kInUse);
}

void RatesWindowTest::windowMapsNoNetworkLibrary() {
  QProcess program;
  QProcessEnvironment env = ProgramEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(VANTIRO_PROGRAM), {});
  QVERIFY(program.waitForStarted(kWaitMs));
  // Everything the window loads at its start is loaded by its first frame.
  QVERIFY(WaitForFirstFrame(program.processId(), kWaitMs));
  const QString maps =
      QString::fromUtf8(ReadFile(QStringLiteral("/proc/%1/maps").arg(program.processId())));
  QVERIFY(maps.contains(QStringLiteral("libQt6Widgets")));
  // Expat is not among them: the window's fonts (fontconfig) map it as they always have.
  for (const char* library : {"libcurl", "libssl", "libcrypto", "libnghttp2", "libgnutls"}) {
    QVERIFY2(!maps.contains(QLatin1String(library)), library);
  }
  program.terminate();
  QVERIFY(program.waitForFinished(kWaitMs));
}

void RatesWindowTest::ChooseAutomaticUpdate() const {
  QVERIFY(QDir().mkpath(QDir(data_home_->path()).filePath(QStringLiteral("vantiro"))));
  QFile file(StateFile("VTauto"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("on\n");
}

void RatesWindowTest::RunAfterFirstFrame() {
  // The check runs from a zero timer after the first paint; a helper, had one started, would
  // have connected well within this time.
  QTest::qWait(700);
}

void RatesWindowTest::automaticUpdateIsOffByDefault() {
  const SilentServer silent;
  QVERIFY(silent.port() != 0);
  window_.reset();
  window_ = OpenWindow(SourceAt(silent.port()));
  QVERIFY(window_ != nullptr);
  QAction* choice = window_->CommandAction(kCommandAutoUpdateRates);
  QVERIFY(choice != nullptr);
  QVERIFY(choice->isCheckable());
  QVERIFY(!choice->isChecked());
  RunAfterFirstFrame();
  QVERIFY(!window_->RatesService().Running());
  QVERIFY(!silent.Asked());
  QVERIFY(!QFile::exists(StateFile("VTauto")));
  QVERIFY(!QFile::exists(StateFile("VTecb")));
}

void RatesWindowTest::automaticUpdateTakesUpNewerRatesAtOnce() {
  window_.reset();
  window_ = OpenWindow(SavedCopy());
  QVERIFY(window_ != nullptr);
  ShowHundredDollarsInEuros(*window_);
  QCOMPARE(window_->widgets().result->text(), QStringLiteral("80.8"));
  // Turned on, it looks at once; the record (none yet) is older than any published day.
  QAction* choice = window_->CommandAction(kCommandAutoUpdateRates);
  choice->trigger();
  QVERIFY(choice->isChecked());
  QCOMPARE(ReadFile(StateFile("VTauto")), QByteArray("on\n"));
  bool box_shown = false;
  QElapsedTimer waited;
  waited.start();
  while (window_->widgets().result->text() != kHundredDollars && waited.elapsed() < kWaitMs) {
    box_shown = box_shown || QApplication::activeModalWidget() != nullptr;
    QTest::qWait(5);
  }
  QCOMPARE(window_->widgets().result->text(), kHundredDollars);
  QVERIFY(!box_shown);
  VerifyRatesInUseShown(*window_, kInUse);

  // A start with the choice on updates by itself.
  QVERIFY(QFile::remove(StateFile("VTecb")));
  window_.reset();
  window_ = OpenWindow(SavedCopy());
  QVERIFY(window_ != nullptr);
  QVERIFY(window_->CommandAction(kCommandAutoUpdateRates)->isChecked());
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(StateFile("VTecb")), kWaitMs);
  QTRY_COMPARE_WITH_TIMEOUT(window_->logic().RatesInUse(), ToU16String(kInUse), kWaitMs);
}

void RatesWindowTest::automaticUpdateAsksNothingWhileTheRecordIsCurrent() {
  // A record of the newest day the bank may have published by now.
  const std::string newest =
      rates::IsoDate(rates::LatestPublishedDay(QDateTime::currentSecsSinceEpoch()));
  const std::filesystem::path folder = *ValueOrSaid(UserStateFolder());
  QVERIFY(std::holds_alternative<std::string>(
      rates::StoreEuroRates(folder, {newest, {{"USD", "1.0427"}}}, *rates::ReadIsoDate(newest))));
  ChooseAutomaticUpdate();
  const SilentServer silent;
  QVERIFY(silent.port() != 0);
  window_.reset();
  window_ = OpenWindow(SourceAt(silent.port()));
  QVERIFY(window_ != nullptr);
  QVERIFY(window_->CommandAction(kCommandAutoUpdateRates)->isChecked());
  RunAfterFirstFrame();
  QVERIFY(!window_->RatesService().Running());
  QVERIFY(!silent.Asked());
}

void RatesWindowTest::automaticUpdateFailureChangesNothingAndIsSaid() {
  ChooseAutomaticUpdate();
  // A loopback port that nothing listens on any more: the connection is refused.
  int closed_port = 0;
  {
    const SilentServer gone;
    closed_port = gone.port();
  }
  QVERIFY(closed_port != 0);
  window_.reset();
  window_ = OpenWindow(SourceAt(closed_port));
  QVERIFY(window_ != nullptr);
  QTRY_VERIFY_WITH_TIMEOUT(
      ToQString(window_->logic().RatesInUse()).contains(QStringLiteral(" failed: ")), kWaitMs);
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  ShowHundredDollarsInEuros(*window_);
  QCOMPARE(window_->widgets().result->text(), QStringLiteral("80.8"));
  const QString said =
      QString(window_->widgets().result->toolTip()).replace(QLatin1Char('\n'), QLatin1Char(' '));
  QVERIFY2(said.startsWith(kFactory + QStringLiteral("; the update of ")), qPrintable(said));
  // The helper's reason, handed over as data, is told as the helper words it.
  QVERIFY2(said.endsWith(QStringLiteral(" failed: the connection to 127.0.0.1 was refused")),
           qPrintable(said));
  QVERIFY(!QFile::exists(StateFile("VTecb")));
}

void RatesWindowTest::menuUpdateWaitsForTheRunningAutomaticOne() {
  ChooseAutomaticUpdate();
  const SilentServer silent;
  QVERIFY(silent.port() != 0);
  window_.reset();
  window_ = OpenWindow(SourceAt(silent.port()));
  QVERIFY(window_ != nullptr);
  // The automatic update waits on the silent server.
  QTRY_VERIFY_WITH_TIMEOUT(silent.Asked(), kWaitMs);
  QVERIFY(window_->RatesService().Running());

  // The Help menu's update shows its box over the same helper, whose Cancel ends it.
  Report report;
  int progress_boxes = 0;
  const BoxAnswerer answerer([&](QWidget* box) {
    auto* progress = qobject_cast<QProgressDialog*>(box);
    if (progress == nullptr) return report.Take(box);
    if (progress_boxes++ == 0) {
      QTimer::singleShot(50, progress, [progress] {
        if (auto* cancel = progress->findChild<QPushButton*>()) {
          QTest::mouseClick(cancel, Qt::LeftButton);
        }
      });
    }
    return false;
  });
  window_->CommandAction(kCommandUpdateRates)->trigger();
  QCOMPARE(report.text, QStringLiteral("Rates not updated: cancelled."));
  QVERIFY(!window_->RatesService().Running());
  // The automatic update was taken over: it tells of no failure of its own.
  QVERIFY(!ToQString(window_->logic().RatesInUse()).contains(QStringLiteral(" failed: ")));
}

void RatesWindowTest::automaticUpdateLooksAgainTwiceADay() {
  window_.reset();
  window_ = OpenWindow(SavedCopy());
  QVERIFY(window_ != nullptr);
  RunAfterFirstFrame();
  // Looked once the first frame was out; the next look comes in twelve hours, and again twelve
  // hours after that.
  const auto* timer = window_->findChild<QTimer*>(QStringLiteral("autoUpdateTimer"));
  QVERIFY(timer != nullptr);
  QVERIFY(timer->isActive());
  QVERIFY(!timer->isSingleShot());
  constexpr int kTwelveHoursMs = 12 * 60 * 60 * 1000;
  QCOMPARE(timer->interval(), kTwelveHoursMs);
  QVERIFY(timer->remainingTime() > kTwelveHoursMs - 60 * 1000);
}

void RatesWindowTest::reportShowsASourceNamedInAnyBytesAsOneLine() {
  // A path with a byte that is not UTF-8 and a right-to-left override, which would show what
  // follows it reversed: the helper is given the bytes as they are, and the box escapes both.
  const std::string missing =
      QDir(data_home_->path()).filePath(QStringLiteral("rates-")).toStdString() +
      "\xff\xe2\x80\xae" + "lmx.xml";
  window_.reset();
  window_ = std::make_unique<CConverterDlg>(StateFiles(ValueOrSaid(UserStateFolder())), missing);
  window_->Start();
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  Report report;
  const BoxAnswerer answerer([&](QWidget* box) { return report.Take(box); });
  window_->CommandAction(kCommandUpdateRates)->trigger();
  QCOMPARE(report.text,
           QStringLiteral("Rates not updated: cannot read %1rates-\\xff\\xe2\\x80\\xaelmx.xml "
                          "(No such file or directory).")
               .arg(QDir(data_home_->path()).path() + QLatin1Char('/')));
}

}  // namespace vantiro::qt::test

// Returns Qt Test's result, which is 0 when every test passed.
int RunRatesWindowTests(int argc, char** argv) {
  vantiro::qt::test::RatesWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "rates_window_test.moc"
