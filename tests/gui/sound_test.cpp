// The key clicks through the sound module: the samples that reach the device, a new click
// cutting the one that plays, a device that is slow to open, devices that are missing or fail,
// and the device opened only when the keypad is about to be used. Each case points ALSA at a
// configuration of its own (ALSA_CONFIG_PATH), whose "default" device is a file sink (the `file`
// plugin in front of the `null` device) or a device that cannot be opened.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>

#include "app/services/sound_player.h"
#include "app/widgets/keypad_view.h"
#include "app/widgets/widgets.h"
#include "app/window/converter_dlg.h"
#include "calculator/keys.h"
#include "gui_test_support.h"
#include "logic/menu.h"

namespace vantiro::qt::test {
namespace {

constexpr int kSinkWaitMs = 10000;

/// The sample bytes of a click's WAVE resource (its "data" chunk).
QByteArray ClickSamples(Click click) {
  QFile file(SoundPlayer::ResourcePath(click));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray wave = file.readAll();
  const qsizetype tag = wave.indexOf("data");
  if (tag < 0 || wave.size() < tag + 8) return {};
  const auto* size_bytes = reinterpret_cast<const unsigned char*>(wave.constData() + tag + 4);
  const qsizetype size = size_bytes[0] | size_bytes[1] << 8 | size_bytes[2] << 16;
  return wave.mid(tag + 8, size);
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Sends what this process writes to its standard output and error into a file until it is
/// destroyed, and then returns it.
class CapturedOutput {
 public:
  explicit CapturedOutput(const QString& path) {
    std::fflush(stdout);
    std::fflush(stderr);
    saved_out_ = dup(STDOUT_FILENO);
    saved_err_ = dup(STDERR_FILENO);
    const int file = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDOUT_FILENO);
    dup2(file, STDERR_FILENO);
    close(file);
  }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;
  ~CapturedOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(saved_out_, STDOUT_FILENO);
    dup2(saved_err_, STDERR_FILENO);
    close(saved_out_);
    close(saved_err_);
  }

 private:
  int saved_out_;
  int saved_err_;
};

}  // namespace

class SoundTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void clickReachesTheDevice_data();
  void clickReachesTheDevice();
  void newClickCutsThePlayingOne();
  void slowDeviceDoesNotHoldThePlayer();
  void missingOrFailingDeviceIsSilent_data();
  void missingOrFailingDeviceIsSilent();
  void deviceOpensOnlyWhenAskedFor();
  void keypadAboutToBeUsedOpensTheDevice_data();
  void keypadAboutToBeUsedOpensTheDevice();

 private:
  /// Points ALSA at a configuration whose "default" device is `definition`.
  void UseDefaultDevice(const QString& definition);
  /// A "default" device that writes the raw samples into `path`.
  static QString FileSink(const QString& path);
  QString Path(const char* name) const { return QDir(root_->path()).filePath(QLatin1String(name)); }

  std::unique_ptr<QTemporaryDir> root_;
  QByteArray saved_config_path_;
  QByteArray saved_data_home_;
};

void SoundTest::init() {
  root_ = std::make_unique<QTemporaryDir>();
  QVERIFY(root_->isValid());
  saved_config_path_ = qgetenv("ALSA_CONFIG_PATH");
  saved_data_home_ = qgetenv("XDG_DATA_HOME");
}

void SoundTest::cleanup() {
  qputenv("ALSA_CONFIG_PATH", saved_config_path_);
  qputenv("XDG_DATA_HOME", saved_data_home_);
}

void SoundTest::UseDefaultDevice(const QString& definition) {
  QFile config(Path("asound.conf"));
  QVERIFY(config.open(QIODevice::WriteOnly));
  config.write(("pcm.!default " + definition + "\n").toUtf8());
  config.close();
  qputenv("ALSA_CONFIG_PATH", QFile::encodeName(config.fileName()));
}

QString SoundTest::FileSink(const QString& path) {
  return QStringLiteral("{ type file slave.pcm { type null } file \"%1\" format raw }").arg(path);
}

void SoundTest::clickReachesTheDevice_data() {
  QTest::addColumn<int>("click");
  for (const Click click : kClicks) {
    QTest::newRow(std::string(ClickName(click)).c_str()) << static_cast<int>(click);
  }
}

void SoundTest::clickReachesTheDevice() {
  QFETCH(int, click);
  UseDefaultDevice(FileSink(Path("sink.raw")));
  const QByteArray expected = ClickSamples(static_cast<Click>(click));
  QVERIFY(!expected.isEmpty());
  SoundPlayer player;
  player.Preload();
  player.Play(static_cast<Click>(click));
  QTRY_COMPARE_WITH_TIMEOUT(ReadAll(Path("sink.raw")).size(), expected.size(), kSinkWaitMs);
  QVERIFY(ReadAll(Path("sink.raw")) == expected);
  QVERIFY(player.LastStartNs() > 0);
}

void SoundTest::newClickCutsThePlayingOne() {
  UseDefaultDevice(FileSink(Path("sink.raw")));
  const QByteArray first = ClickSamples(Click::kTypewriter);
  const QByteArray second = ClickSamples(Click::kComputer1);
  SoundPlayer player;
  player.Play(Click::kTypewriter);
  player.Play(Click::kComputer1);
  // Whatever part of the first click got out before the cut, the second follows it whole.
  QTRY_VERIFY_WITH_TIMEOUT(ReadAll(Path("sink.raw")).endsWith(second), kSinkWaitMs);
  const QByteArray written = ReadAll(Path("sink.raw"));
  const QByteArray before_cut = written.first(written.size() - second.size());
  QVERIFY(first.startsWith(before_cut));
  QCOMPARE(player.PlayedCount(), 2);
  QCOMPARE(player.LastPlayed(), QStringLiteral(":/sounds/computer1.wav"));
}

void SoundTest::slowDeviceDoesNotHoldThePlayer() {
  // A file sink into a pipe that nobody reads yet: opening the device waits for a reader.
  const QString pipe = Path("sink.pipe");
  QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  UseDefaultDevice(FileSink(pipe));
  SoundPlayer player;
  player.Preload();
  player.Play(Click::kComputer2);  // returns although the device is still opening
  QCOMPARE(player.LastStartNs(), 0);
  // Now the device opens, and the click that was asked for comes through.
  const QByteArray expected = ClickSamples(Click::kComputer2);
  QFile reader(pipe);
  QVERIFY(reader.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
  QByteArray received;
  while (received.size() < expected.size()) {
    const QByteArray part = reader.read(expected.size() - received.size());
    if (part.isEmpty()) break;
    received += part;
  }
  QVERIFY(received == expected);
}

void SoundTest::missingOrFailingDeviceIsSilent_data() {
  QTest::addColumn<QString>("definition");
  QTest::newRow("no sound card") << "{ type hw card 31 }";
  QTest::newRow("unknown kind of device") << "{ type no_such_plugin }";
  QTest::newRow("device that fails when set up")
      << FileSink(QStringLiteral("/nonexistent-folder/sink.raw"));
}

void SoundTest::missingOrFailingDeviceIsSilent() {
  QFETCH(QString, definition);
  UseDefaultDevice(definition);
  {
    const CapturedOutput captured(Path("output.txt"));
    SoundPlayer player;
    player.Preload();
    for (const Click click :
         {Click::kComputer1, Click::kTypewriter, Click::kComputer2, Click::kComputer1}) {
      player.Play(click);
    }
    QCOMPARE(player.PlayedCount(), 4);
    QCOMPARE(player.LastStartNs(), 0);
  }  // the player ends its writer here, so the device's attempt has finished
  QCOMPARE(ReadAll(Path("output.txt")), QByteArray());
}

void SoundTest::deviceOpensOnlyWhenAskedFor() {
  // The file sink creates its file when the device is set up.
  const QString sink = Path("sink.raw");
  UseDefaultDevice(FileSink(sink));
  SoundPlayer player;
  player.Preload();
  QTest::qWait(200);  // time enough for a writer that would open the device at once
  QVERIFY(!QFile::exists(sink));
  player.OpenDevice();
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(sink), kSinkWaitMs);
  QCOMPARE(ReadAll(sink).size(), 0);  // set up, nothing played
  player.OpenDevice();                // kept open: asking again changes nothing
  const QByteArray expected = ClickSamples(Click::kComputer1);
  player.Play(Click::kComputer1);
  QTRY_COMPARE_WITH_TIMEOUT(ReadAll(sink).size(), expected.size(), kSinkWaitMs);
  QVERIFY(ReadAll(sink) == expected);
}

void SoundTest::keypadAboutToBeUsedOpensTheDevice_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("press on a key") << "press";
  QTest::newRow("focus to the keypad") << "focus";
}

void SoundTest::keypadAboutToBeUsedOpensTheDevice() {
  QFETCH(QString, how);
  const QString sink = Path("sink.raw");
  UseDefaultDevice(FileSink(sink));
  QVERIFY(QDir(root_->path()).mkdir(QStringLiteral("data")));
  qputenv("XDG_DATA_HOME", QFile::encodeName(Path("data")));
  std::unique_ptr<CConverterDlg> window = OpenWindow();
  QVERIFY(window != nullptr);
  window->CommandAction(kCommandSoundComputer1)->trigger();
  QTRY_VERIFY(window->sounds().loaded());  // the clicks are loaded after the first frame
  // Typing and choosing units do not need the device.
  QTest::keyClicks(window->widgets().input, QStringLiteral("2"));
  QTest::keyClick(window->widgets().from_list, Qt::Key_Down);
  QTest::qWait(200);
  QVERIFY(!QFile::exists(sink));

  const QPoint five = KeyCentre(kKey5);
  if (how == QLatin1String("press")) {
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, five);
  } else {
    window->widgets().keypad->setFocus(Qt::TabFocusReason);
  }
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(sink), kSinkWaitMs);
  QCOMPARE(ReadAll(sink).size(), 0);  // open before the click: it plays at the release
  if (how == QLatin1String("press")) {
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, five);
  } else {
    QTest::keyClick(window->widgets().keypad, Qt::Key_5);
  }
  const QByteArray expected = ClickSamples(Click::kComputer1);
  QTRY_COMPARE_WITH_TIMEOUT(ReadAll(sink).size(), expected.size(), kSinkWaitMs);
  QVERIFY(ReadAll(sink) == expected);
}

}  // namespace vantiro::qt::test

int RunSoundTests(int argc, char** argv) {
  vantiro::qt::test::SoundTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "sound_test.moc"
