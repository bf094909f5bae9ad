// The converter window on a screen of any device pixel ratio: run under QT_SCALE_FACTOR
// (1, 1.25, 1.5, 2, 3) it must show the keypad drawn for that ratio, with sharp edges, and each
// pressed-key picture exactly over its key. The expected pictures are read with Qt's own
// bitmap reader, so the program's decoding is checked against it too. Run as the first group
// of its process, it also checks that the first frame needs no image-format plugin.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/qt_text.h"
#include "app/startup/converter_app.h"
#include "app/widgets/pictures.h"
#include "app/widgets/widgets.h"
#include "app/window/about_dlg.h"
#include "app/window/converter_dlg.h"
#include "core/standard_streams.h"
#include "gui_test_support.h"
#include "logic/menu.h"
#include "rates/rates_in_use.h"

namespace vantiro::qt::test {
namespace {

constexpr QRgb kKeypadGround = qRgb(17, 68, 102);
constexpr QRgb kKeyOutline = qRgb(6, 28, 46);

/// The image in RGB32 with a device pixel ratio of 1, so that its pixels are addressed and
/// painted directly.
QImage Rgb(const QImage& image) {
  QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  rgb.setDevicePixelRatio(1.0);
  return rgb;
}

/// The built-in picture `stem` drawn for `scale` (1, 2 or 3), read by Qt's bitmap reader.
QImage Picture(const QString& stem, int scale) {
  const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
  return Rgb(QImage(QStringLiteral(":/images/%1%2.bmp").arg(stem, suffix)));
}

/// `larger` (a picture drawn at `scale`) scaled down smoothly by exactly `ratio` / `scale`:
/// first extended at the right and the bottom by its ground colour `ground` until both sides
/// scale to whole pixels.
QImage ScaledDown(const QImage& larger, int scale, qreal ratio, QRgb ground = kKeypadGround) {
  const qreal factor = ratio / scale;
  auto whole = [factor](int side) {
    while (std::abs(side * factor - std::round(side * factor)) > 1e-6) ++side;
    return side;
  };
  QImage padded(whole(larger.width()), whole(larger.height()), QImage::Format_RGB32);
  padded.fill(ground);
  QPainter(&padded).drawImage(0, 0, larger);
  return padded.scaled(static_cast<int>(std::lround(padded.width() * factor)),
                       static_cast<int>(std::lround(padded.height() * factor)),
                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

/// The relative luminance of `colour`, as contrast ratios are reckoned.
double Luminance(QRgb colour) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
         0.0722 * linear(qBlue(colour));
}

double Contrast(QRgb a, QRgb b) {
  const double light = std::max(Luminance(a), Luminance(b));
  const double dark = std::min(Luminance(a), Luminance(b));
  return (light + 0.05) / (dark + 0.05);
}

int ChannelDistance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

/// The device pixels lying wholly inside the layout rectangle `rect` at `ratio`.
QRect InnerDeviceRect(const QRect& rect, qreal ratio) {
  const int left = static_cast<int>(std::ceil(rect.left() * ratio - 1e-9));
  const int top = static_cast<int>(std::ceil(rect.top() * ratio - 1e-9));
  const int right = static_cast<int>(std::floor((rect.left() + rect.width()) * ratio + 1e-9));
  const int bottom = static_cast<int>(std::floor((rect.top() + rect.height()) * ratio + 1e-9));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

/// The device pixels that the layout rectangle `rect` covers at least in part at `ratio`.
QRect OuterDeviceRect(const QRect& rect, qreal ratio) {
  const int left = static_cast<int>(std::floor(rect.left() * ratio + 1e-9));
  const int top = static_cast<int>(std::floor(rect.top() * ratio + 1e-9));
  const int right = static_cast<int>(std::ceil((rect.left() + rect.width()) * ratio - 1e-9));
  const int bottom = static_cast<int>(std::ceil((rect.top() + rect.height()) * ratio - 1e-9));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

/// The largest channel difference between `shown` in `area` and `colour`.
int LargestDistance(const QImage& shown, const QRect& area, QRgb colour) {
  int largest = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      largest = std::max(largest, ChannelDistance(shown.pixel(x, y), colour));
    }
  }
  return largest;
}

/// The share of the pixels of `expected` that `shown` matches within `tolerance` when
/// `expected` is laid at `at` + `offset`.
double Match(const QImage& shown, QPoint at, const QImage& expected, QPoint offset, int tolerance) {
  int matching = 0;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      const QPoint p = at + offset + QPoint(x, y);
      if (shown.valid(p) && ChannelDistance(shown.pixel(p), expected.pixel(x, y)) <= tolerance) {
        ++matching;
      }
    }
  }
  return static_cast<double>(matching) / (expected.width() * expected.height());
}

/// A 3 x 2 bitmap of 8 bits per pixel with a palette of three colours (red, green, blue), rows
/// bottom-up and padded to 4 bytes: top row red, green, blue; bottom row blue, blue, red.
QByteArray SmallBitmap() {
  QByteArray d(54 + 3 * 4 + 2 * 4, '\0');
  auto put = [&d](int at, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) d[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
  };
  put(0, 'B' | 'M' << 8, 2);
  put(2, static_cast<quint32>(d.size()), 4);
  put(10, 54 + 12, 4);
  put(14, 40, 4);
  put(18, 3, 4);
  put(22, 2, 4);
  put(26, 1, 2);
  put(28, 8, 2);
  put(46, 3, 4);
  put(54, 0x00ff0000, 4);            // blue, green, red, 0: red
  put(58, 0x0000ff00, 4);            // green
  put(62, 0x000000ff, 4);            // blue
  put(66, 2 | 2 << 8 | 0 << 16, 3);  // bottom row
  put(70, 0 | 1 << 8 | 2 << 16, 3);  // top row
  return d;
}

QByteArray WithField(QByteArray d, int at, qint32 value) {
  for (int i = 0; i < 4; ++i)
    d[at + i] = static_cast<char>((static_cast<quint32>(value) >> (8 * i)) & 0xff);
  return d;
}

/// Whether an image-format plugin (or a codec library it brings, such as libjpeg) is mapped.
bool MapsImagePlugin() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = maps.readAll();
  return text.contains("/imageformats/") || text.contains("libjpeg");
}

/// Notes, at the window's first paint event, whether an image plugin is mapped.
class FirstPaintWatch : public QObject {
 public:
  bool painted = false;
  bool plugin_mapped = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted) {
      painted = true;
      plugin_mapped = MapsImagePlugin();
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

class ScaleTest : public FreshWindowTest {
  Q_OBJECT

 private slots:
  void initTestCase();

  void decodesOnlyWholePaletteBitmaps_data();
  void decodesOnlyWholePaletteBitmaps();
  void firstFrameLoadsNoImagePlugin();

  void windowShowsThePictureDrawnForItsRatio();
  void gapsBetweenKeysArePureGround_data();
  void gapsBetweenKeysArePureGround();
  void pressedPictureCoversItsKey_data();
  void pressedPictureCoversItsKey();
  void aboutBoxShowsTheLogoDrawnForTheRatio();
  void aboutBoxShowsTheWholeRatesText_data();
  void aboutBoxShowsTheWholeRatesText();
  void updateReportShowsTheWholeSentence();
  void categoryFocusRingStandsOut();
  void keypadLooksOffInACharts();
  void aboutBoxShowsItsFocus();

 private:
  /// Device pixels per layout pixel of the window's screen.
  qreal Ratio() const { return window_->windowHandle()->devicePixelRatio(); }
  bool IntegerRatio() const { return std::abs(Ratio() - std::round(Ratio())) < 0.01; }
  QImage Grab() const { return Rgb(window_->grab().toImage()); }

  bool first_frame_checked_ = false;
  bool plugin_before_first_frame_ = false;
};

void ScaleTest::initTestCase() {
  // The first window of the process, before any picture was read through Qt's image reader.
  if (MapsImagePlugin()) return;
  QTemporaryDir data_home;
  qputenv("XDG_DATA_HOME", data_home.path().toLocal8Bit());
  // Run as the program runs it, modally; the window closes once it has been painted.
  CConverterDlg window{StateFiles(ValueOrSaid(UserStateFolder()))};
  FirstPaintWatch watch;
  window.installEventFilter(&watch);
  QTimer closer;
  connect(&closer, &QTimer::timeout, &window, [&window, &watch] {
    if (watch.painted) window.reject();
  });
  closer.start(10);
  QCOMPARE_NE(RunWithin(window), kRunTimedOut);
  QVERIFY(watch.painted);
  first_frame_checked_ = true;
  plugin_before_first_frame_ = watch.plugin_mapped;
}

void ScaleTest::firstFrameLoadsNoImagePlugin() {
  if (!first_frame_checked_) QSKIP("image plugins were loaded before the first window");
  QVERIFY2(!plugin_before_first_frame_, "an image plugin was mapped before the first frame");
}

void ScaleTest::decodesOnlyWholePaletteBitmaps_data() {
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<bool>("decodes");
  const QByteArray good = SmallBitmap();
  QTest::newRow("whole bitmap") << good << true;
  QTest::newRow("empty") << QByteArray() << false;
  QTest::newRow("no signature") << QByteArray(good).replace(0, 2, "XX") << false;
  QTest::newRow("last row cut off") << good.left(good.size() - 1) << false;
  QTest::newRow("header only") << good.left(54) << false;
  QTest::newRow("top-down rows") << WithField(good, 22, -2) << false;
  QTest::newRow("zero width") << WithField(good, 18, 0) << false;
  QTest::newRow("huge width") << WithField(good, 18, 1 << 30) << false;
  QTest::newRow("24 bits") << WithField(good, 28, 24) << false;
  QTest::newRow("compressed") << WithField(good, 30, 1) << false;
  QTest::newRow("pixels inside the palette") << WithField(good, 10, 60) << false;
  QTest::newRow("pixels past the end") << WithField(good, 10, 1 << 30) << false;
  QTest::newRow("palette of 300") << WithField(good, 46, 300) << false;
  QTest::newRow("index past the palette") << WithField(good, 46, 2) << false;
}

void ScaleTest::decodesOnlyWholePaletteBitmaps() {
  QFETCH(QByteArray, data);
  QFETCH(bool, decodes);
  const QImage image = DecodePaletteBitmap(data);
  QCOMPARE(!image.isNull(), decodes);
  if (!decodes) return;
  QCOMPARE(image.size(), QSize(3, 2));
  const QImage expected = QImage::fromData(data, "BMP").convertToFormat(QImage::Format_RGB32);
  QCOMPARE(image, expected);
  QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
  QCOMPARE(image.pixel(2, 1), qRgb(255, 0, 0));
  QCOMPARE(image.pixel(0, 1), qRgb(0, 0, 255));
}

void ScaleTest::windowShowsThePictureDrawnForItsRatio() {
  const qreal ratio = Ratio();
  const QImage shown = Grab();
  QCOMPARE(shown.size(), (QSizeF(window_->size()) * ratio).toSize());
  const QRect keypad = InnerDeviceRect(QRect(0, 156, 240, 114), ratio);
  if (IntegerRatio()) {
    // The picture drawn for the ratio, pixel for pixel.
    const int scale = static_cast<int>(std::lround(ratio));
    QCOMPARE(shown.copy(keypad), Picture(QStringLiteral("background_144"), scale).copy(keypad));
  } else {
    // The next larger one, scaled down smoothly.
    const int larger = static_cast<int>(std::ceil(ratio));
    const QImage expected =
        ScaledDown(Picture(QStringLiteral("background_144"), larger), larger, ratio);
    QVERIFY(Match(shown, keypad.topLeft(), expected.copy(keypad), QPoint(0, 0), 8) > 0.99);
  }
}

void ScaleTest::gapsBetweenKeysArePureGround_data() {
  // A gap between two keys (layout pixels) and the number of layout pixels across it.
  QTest::addColumn<QRect>("gap");
  QTest::addColumn<bool>("across_x");
  QTest::newRow("backspace | 7") << QRect(33, 160, 3, 19) << true;
  QTest::newRow("5 | 6") << QRect(101, 188, 3, 19) << true;
  QTest::newRow("divide | Swap Units") << QRect(169, 160, 4, 19) << true;
  QTest::newRow("7 over 4") << QRect(39, 182, 25, 3) << false;
  QTest::newRow("1/x over square root") << QRect(175, 238, 25, 3) << false;
}

void ScaleTest::gapsBetweenKeysArePureGround() {
  QFETCH(QRect, gap);
  QFETCH(bool, across_x);
  const qreal ratio = Ratio();
  const QImage shown = Grab();
  const QRect inside = InnerDeviceRect(gap, ratio);
  const int layout_width = across_x ? gap.width() : gap.height();
  if (IntegerRatio()) {
    // Exactly the ground, as wide as the gap times the ratio, and the keys' outlines right
    // against it: no blend on either side.
    const int scale = static_cast<int>(std::lround(ratio));
    QCOMPARE(across_x ? inside.width() : inside.height(), layout_width * scale);
    QCOMPARE(LargestDistance(shown, inside, kKeypadGround), 0);
    const QRect before = across_x ? QRect(inside.left() - 1, inside.top(), 1, inside.height())
                                  : QRect(inside.left(), inside.top() - 1, inside.width(), 1);
    const QRect after = across_x ? QRect(inside.right() + 1, inside.top(), 1, inside.height())
                                 : QRect(inside.left(), inside.bottom() + 1, inside.width(), 1);
    QCOMPARE(LargestDistance(shown, before, kKeyOutline), 0);
    QCOMPARE(LargestDistance(shown, after, kKeyOutline), 0);
  } else {
    // Scaled down: every device pixel wholly in the gap is still ground.
    QVERIFY(across_x ? inside.width() >= layout_width * ratio - 1
                     : inside.height() >= layout_width * ratio - 1);
    QVERIFY2(LargestDistance(shown, inside, kKeypadGround) <= 2, "ground blended into the gap");
  }
}

void ScaleTest::pressedPictureCoversItsKey_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("bitmap");
  QTest::newRow("5") << 1012 << 151;
  QTest::newRow("backspace") << 1027 << 165;
  QTest::newRow("M+") << 1032 << 169;
  QTest::newRow("Swap Units") << 1033 << 171;
}

void ScaleTest::pressedPictureCoversItsKey() {
  QFETCH(int, key);
  QFETCH(int, bitmap);
  const qreal ratio = Ratio();
  const QRect rect = KeyRect(key);
  const QImage before = Grab();
  QTest::mousePress(window_.get(), Qt::LeftButton, Qt::NoModifier, KeyCentre(key));
  const QImage pressed = Grab();
  QTest::mouseRelease(window_.get(), Qt::LeftButton, Qt::NoModifier, KeyCentre(key));
  const QImage released = Grab();

  // Nothing changes outside the device pixels the key touches: the picture stays on its key.
  const QRect touched = OuterDeviceRect(rect, ratio);
  const QRect around = OuterDeviceRect(rect.adjusted(-2, -2, 2, 2), ratio);
  QImage pressed_around = pressed.copy(around);
  QImage before_around = before.copy(around);
  const QRect hole = touched.translated(-around.topLeft());
  QPainter(&pressed_around).fillRect(hole, Qt::black);
  QPainter(&before_around).fillRect(hole, Qt::black);
  QCOMPARE(pressed_around, before_around);

  const QString stem = QStringLiteral("key_%1").arg(bitmap);
  if (IntegerRatio()) {
    const int scale = static_cast<int>(std::lround(ratio));
    const QImage expected = Picture(stem, scale);
    QCOMPARE(expected.size(), rect.size() * scale);
    QCOMPARE(touched.size(), expected.size());
    QCOMPARE(pressed.copy(touched), expected);
  } else {
    // The larger background with the larger pressed picture on its key, scaled down as the
    // window scales its background: the key's device pixels must show that, edges included.
    const int larger = static_cast<int>(std::ceil(ratio));
    QImage composite = Picture(QStringLiteral("background_144"), larger);
    QPainter(&composite).drawImage(rect.topLeft() * larger, Picture(stem, larger));
    const QImage expected = ScaledDown(composite, larger, ratio);
    // The picture and the background are scaled down by different filters, so the glyph's
    // edges differ a little; laid one device pixel off in any direction it matches worse.
    const QImage key_area = expected.copy(touched);
    const double match = Match(pressed, touched.topLeft(), key_area, QPoint(0, 0), 32);
    qInfo("%.3f of the key matches", match);
    QVERIFY(match > 0.97);
    for (const QPoint offset : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
      QVERIFY(Match(pressed, touched.topLeft(), key_area, offset, 32) < match);
    }
  }
  QCOMPARE(released.copy(touched), before.copy(touched));
  QVERIFY(pressed.copy(touched) != before.copy(touched));
}

void ScaleTest::aboutBoxShowsTheLogoDrawnForTheRatio() {
  const qreal ratio = Ratio();
  CAboutDlg box(QStringLiteral("factory rates"), window_.get());
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  const QImage shown = Rgb(box.grab().toImage());
  const QRect logo = InnerDeviceRect(QRect(95, 6, 50, 54), ratio);
  const int scale = static_cast<int>(std::ceil(ratio - 0.01));
  const QImage drawn = Picture(QStringLiteral("logo_180"), scale);
  if (IntegerRatio()) {
    QCOMPARE(shown.copy(logo), drawn);
  } else {
    // The logo is not aligned with anything else: it may start on the device pixel before or
    // after the one its layout position falls in.
    const QImage expected = ScaledDown(drawn, scale, ratio, qRgb(255, 255, 255));
    double best = 0.0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        best = std::max(
            best, Match(shown, logo.topLeft(), expected.copy(0, 0, logo.width(), logo.height()),
                        QPoint(dx, dy), 24));
      }
    }
    QVERIFY2(best > 0.95, qPrintable(QStringLiteral("%1 of the logo matches").arg(best)));
  }
}

namespace {

/// Whether `label` shows the whole of its text: the lines its width wraps it into fit its
/// height, no line is wider than it, and it lies inside `box`.
QString CutText(const QLabel& label, const QWidget& box) {
  const QRect needed = label.fontMetrics().boundingRect(
      QRect(0, 0, label.width(), 100000), Qt::TextWordWrap | Qt::AlignHCenter, label.text());
  if (needed.width() > label.width() || needed.height() > label.height()) {
    return QStringLiteral("needs %1 by %2, has %3 by %4")
        .arg(needed.width())
        .arg(needed.height())
        .arg(label.width())
        .arg(label.height());
  }
  if (!box.rect().contains(label.geometry())) return QStringLiteral("outside the box");
  return {};
}

}  // namespace

void ScaleTest::aboutBoxShowsTheWholeRatesText_data() {
  QTest::addColumn<QString>("in_use");
  const QString note = ToQString(rates::kFactoryRatesNote);
  QTest::newRow("bank") << "ECB reference rates of 31 Dec 2026";
  QTest::newRow("bank, edited") << "ECB reference rates of 31 Dec 2026, some edited by hand";
  QTest::newRow("factory") << QStringLiteral("factory rates") + note;
  QTest::newRow("factory, edited") << QStringLiteral("factory rates, some edited by hand") + note;
  QTest::newRow("bank, update failed")
      << "ECB reference rates of 30 Dec 2026, some edited by hand; the update of 1 Jan failed: "
         "the server answered HTTP 503";
}

void ScaleTest::aboutBoxShowsTheWholeRatesText() {
  QFETCH(QString, in_use);
  CAboutDlg box(in_use, window_.get());
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  const auto* rates = box.findChild<QLabel*>(QStringLiteral("ratesInUse"));
  QVERIFY(rates != nullptr);
  QCOMPARE(rates->text(), QStringLiteral("Currency: ") + in_use);
  const QString cut = CutText(*rates, box);
  QVERIFY2(cut.isEmpty(), qPrintable(cut));
  // Under the items the box has always shown, which keep their places.
  const auto* ok = box.findChild<QPushButton*>();
  QCOMPARE(ok->geometry(), QRect(85, 232, 70, 22));
  QVERIFY(rates->geometry().top() >= ok->geometry().bottom());
  QCOMPARE(box.width(), CAboutDlg::kWidth);
  QVERIFY(box.height() >= CAboutDlg::kHeight);
}

void ScaleTest::updateReportShowsTheWholeSentence() {
  // The bank's file with every rate it carries, as a saved copy.
  QString cubes;
  for (const char* code : {"USD", "JPY", "CZK", "DKK", "GBP", "HUF", "SEK", "CHF", "NOK", "AUD",
                           "BRL", "CAD", "CNY", "HKD", "INR", "KRW", "MXN", "NZD", "SGD", "ZAR"}) {
    cubes += QStringLiteral("<Cube currency='%1' rate='1.5'/>").arg(QLatin1String(code));
  }
  const QString copy = QDir(data_home_->path()).filePath(QStringLiteral("daily.xml"));
  QFile file(copy);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(
      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
                     "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">"
                     "<Cube><Cube time='2026-12-31'>%1</Cube></Cube></gesmes:Envelope>\n")
          .arg(cubes)
          .toUtf8());
  file.close();
  window_.reset();
  window_ = OpenWindow(copy);
  QVERIFY(window_ != nullptr);

  QString text;
  QString cut = QStringLiteral("no report");
  QTimer answerer;
  connect(&answerer, &QTimer::timeout, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    text = label != nullptr ? label->text() : QString();
    cut = label != nullptr ? CutText(*label, *box) : QStringLiteral("no label");
    box->accept();
    answerer.stop();
  });
  answerer.start(5);
  window_->CommandAction(kCommandUpdateRates)->trigger();
  QCOMPARE(text, QStringLiteral("Rates of 31 Dec 2026 from the European Central Bank: 20 "
                                "currencies updated. Kept as they were: Russian Rouble, "
                                "Currency 'A', Currency 'B'."));
  QVERIFY2(cut.isEmpty(), qPrintable(cut));
}

void ScaleTest::categoryFocusRingStandsOut() {
  // Along the box's top edge, above its title: the window's blue, the ring's light edge, the
  // dark ring, the box's face.
  CategoryBox* box = window_->widgets().category;
  box->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(box->hasFocus());
  const qreal ratio = Ratio();
  const QImage shown = Grab();
  const QRect frame = OuterDeviceRect(box->geometry(), ratio);
  const int x = frame.left() + frame.width() / 3;
  const auto at = [&](qreal from_top) {
    return shown.pixel(x, frame.top() + static_cast<int>(std::floor(from_top * ratio)));
  };
  const QRgb outside = shown.pixel(x, frame.top() - 1);
  const QRgb edge = at(0);
  QRgb ring = at(1);
  for (const qreal y : {1.5, 2.0, 2.5}) {
    if (Luminance(at(y)) < Luminance(ring)) ring = at(y);
  }
  const QRgb face = at(4.5);
  QVERIFY2(Contrast(edge, outside) >= 3.0, qPrintable(QStringLiteral("edge %1 on %2: %3")
                                                          .arg(edge, 0, 16)
                                                          .arg(outside, 0, 16)
                                                          .arg(Contrast(edge, outside))));
  QVERIFY2(Contrast(ring, edge) >= 3.0, qPrintable(QStringLiteral("ring %1 on edge %2: %3")
                                                       .arg(ring, 0, 16)
                                                       .arg(edge, 0, 16)
                                                       .arg(Contrast(ring, edge))));
  QVERIFY2(Contrast(ring, face) >= 3.0, qPrintable(QStringLiteral("ring %1 on face %2: %3")
                                                       .arg(ring, 0, 16)
                                                       .arg(face, 0, 16)
                                                       .arg(Contrast(ring, face))));
}

void ScaleTest::keypadLooksOffInACharts() {
  const QRect keypad = InnerDeviceRect(QRect(0, 156, 240, 114), Ratio());
  const QImage working = Grab().copy(keypad);
  CategoryBox* box = window_->widgets().category;
  constexpr int kWomensShoes = 14;
  box->setCurrentIndex(kWomensShoes);
  emit box->activated(kWomensShoes);
  QApplication::processEvents();
  const QImage off = Grab().copy(keypad);
  // Every key is faded: lighter than it works, and far from the look it has then.
  double lighter = 0.0;
  int far = 0;
  for (int y = 0; y < off.height(); ++y) {
    for (int x = 0; x < off.width(); ++x) {
      lighter += Luminance(off.pixel(x, y)) - Luminance(working.pixel(x, y));
      if (ChannelDistance(off.pixel(x, y), working.pixel(x, y)) > 60) ++far;
    }
  }
  const double pixels = static_cast<double>(off.width()) * off.height();
  QVERIFY2(lighter / pixels > 0.2, qPrintable(QString::number(lighter / pixels)));
  QVERIFY2(far > pixels * 0.5, qPrintable(QString::number(far / pixels)));
  // Back in a category that calculates, the keypad looks as it did.
  box->setCurrentIndex(5);
  emit box->activated(5);
  QApplication::processEvents();
  QCOMPARE(Grab().copy(keypad), working);
}

void ScaleTest::aboutBoxShowsItsFocus() {
  // OK, the box's only button, shows its focus ring from the start: it looks otherwise than
  // the same button without the focus.
  CAboutDlg box(QStringLiteral("factory rates"), window_.get());
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  auto* ok = box.findChild<QPushButton*>();
  QVERIFY(ok != nullptr);
  QTRY_VERIFY(ok->hasFocus());
  const QImage focused = Rgb(ok->grab().toImage());
  ok->clearFocus();
  QApplication::processEvents();
  const QImage plain = Rgb(ok->grab().toImage());
  int different = 0;
  for (int y = 0; y < focused.height(); ++y) {
    for (int x = 0; x < focused.width(); ++x) {
      if (ChannelDistance(focused.pixel(x, y), plain.pixel(x, y)) > 60) ++different;
    }
  }
  // At least a ring's worth of pixels around the label.
  QVERIFY2(different > (focused.width() + focused.height()) * Ratio(),
           qPrintable(QString::number(different)));
}

}  // namespace vantiro::qt::test

int RunScaleTests(int argc, char** argv) {
  vantiro::qt::test::ScaleTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "scale_test.moc"
