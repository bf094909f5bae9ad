// Texts that do not fit their controls: the category list drops down wide enough for every
// title; a text cut in the closed box or in a unit list ends in an ellipsis and shows in full
// as its tooltip; a list whose rows all fit has no scroll bar. The pictures are checked at the
// device pixel ratio the group runs at (1 and 2).
#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/qt_text.h"
#include "app/widgets/widgets.h"
#include "app/window/converter_dlg.h"
#include "gui_test_support.h"

namespace vantiro::qt::test {
namespace {

constexpr int kMilitaryTime = 4;
constexpr int kTemperature = 5;
constexpr int kFoodCalories = 9;
constexpr int kRateEditor = 26;
constexpr int kListRows = 14;
const QString kFactory = QStringLiteral("factory rates") + ToQString(rates::kFactoryRatesNote);

enum Place { kCategoryBox, kFromList, kToList };

/// Whether the pixel differs clearly from the ground colour `ground`.
bool IsInk(QRgb pixel, QRgb ground) {
  return std::max({std::abs(qRed(pixel) - qRed(ground)), std::abs(qGreen(pixel) - qGreen(ground)),
                   std::abs(qBlue(pixel) - qBlue(ground))}) > 96;
}

/// The device pixels of `area` (in device pixels of `shown`) that are ink on the ground colour
/// found at the area's top left corner: their bounding box, and the box of the ink in the
/// columns from `from_x` on.
struct Ink {
  QRect all;
  QRect tail;
};
Ink FindInk(const QImage& shown, const QRect& area, int from_x) {
  const QRgb ground = shown.pixel(area.topLeft());
  Ink ink;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (!IsInk(shown.pixel(x, y), ground)) continue;
      ink.all |= QRect(x, y, 1, 1);
      if (x >= from_x) ink.tail |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

/// Whether the text drawn in `area` of `shown` ends in an ellipsis: in the last columns of the
/// ink, as wide as an ellipsis of `metrics`, the ink lies only in a low band around the baseline
/// (three dots), where a cut letter would rise to its full height.
bool EndsInEllipsis(const QImage& shown, const QRect& area, const QFontMetrics& metrics,
                    qreal ratio) {
  const Ink whole = FindInk(shown, area, area.right() + 1);
  if (whole.all.isEmpty()) return false;
  const int dots = static_cast<int>(metrics.horizontalAdvance(QChar(0x2026)) * ratio);
  const Ink ink = FindInk(shown, area, whole.all.right() - dots + static_cast<int>(2 * ratio));
  return ink.tail.height() <= 2 * ratio + 1 && ink.tail.height() * 3 < whole.all.height();
}

}  // namespace

class FitTest : public FreshWindowTest {
  Q_OBJECT

 private slots:

  void categoryListDropsDownAndFitsEveryTitle_data();
  void categoryListDropsDownAndFitsEveryTitle();
  void cutTextShowsAsTooltip_data();
  void cutTextShowsAsTooltip();
  void escapeClosesOnlyTheOpenList();
  void listShowsAScrollBarOnlyWhenItNeedsOne_data();
  void listShowsAScrollBarOnlyWhenItNeedsOne();
  void cutTextEndsInAnEllipsis_data();
  void cutTextEndsInAnEllipsis();

 private:
  qreal Ratio() const { return window_->devicePixelRatio(); }
  /// The window's pixels, at its device pixel ratio.
  QImage Grab() const {
    QImage shown = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1.0);
    return shown;
  }
  /// The device pixels inside `rect` of `widget`, in the window's grab.
  QRect DeviceRect(const QWidget* widget, const QRect& rect) const;
  void ChooseCategory(int index);
};

QRect FitTest::DeviceRect(const QWidget* widget, const QRect& rect) const {
  const QRect in_window(widget->mapTo(window_.get(), rect.topLeft()), rect.size());
  const qreal ratio = Ratio();
  return QRect(static_cast<int>(std::ceil(in_window.left() * ratio)),
               static_cast<int>(std::ceil(in_window.top() * ratio)),
               static_cast<int>(std::floor(in_window.width() * ratio)) - 1,
               static_cast<int>(std::floor(in_window.height() * ratio)) - 1);
}

void FitTest::ChooseCategory(int index) {
  QComboBox* category = window_->widgets().category;
  category->setCurrentIndex(index);
  emit category->activated(index);
}

void FitTest::categoryListDropsDownAndFitsEveryTitle_data() {
  QTest::addColumn<bool>("room_below");
  QTest::newRow("window at the top of the screen") << true;
  QTest::newRow("window at the bottom of the screen") << false;
}

void FitTest::categoryListDropsDownAndFitsEveryTitle() {
  QFETCH(bool, room_below);
  const QRect screen = window_->screen()->availableGeometry();
  // Near the bottom only the box itself is still on the screen.
  window_->move(screen.left(), room_below ? screen.top() : screen.bottom() - 40);
  QComboBox* category = window_->widgets().category;
  const QRect box(category->mapToGlobal(QPoint(0, 0)), category->size());

  category->showPopup();
  QAbstractItemView* list = category->view();
  QWidget* popup = list->window();
  QTRY_VERIFY(popup->isVisible());
  const QRect shown = popup->frameGeometry();
  // The list meets the box, sharing at most the box's frame line with it.
  if (room_below) {
    QVERIFY2(shown.top() >= box.bottom() && shown.top() <= box.bottom() + 1,
             qPrintable(
                 QStringLiteral("list top %1, box bottom %2").arg(shown.top()).arg(box.bottom())));
  } else {
    QVERIFY2(shown.bottom() <= box.top() && shown.bottom() >= box.top() - 1,
             qPrintable(
                 QStringLiteral("list bottom %1, box top %2").arg(shown.bottom()).arg(box.top())));
  }
  QCOMPARE(shown.left(), box.left());
  QVERIFY(screen.contains(shown));

  const int row_height = list->visualRect(list->model()->index(0, 0)).height();
  QVERIFY(row_height > 0);
  QCOMPARE(list->viewport()->height() / row_height, kListRows);
  for (int row = 0; row < category->count(); ++row) {
    const QModelIndex index = list->model()->index(row, 0);
    QVERIFY2(list->sizeHintForIndex(index).width() <= list->viewport()->width(),
             qPrintable(category->itemText(row)));
  }
  category->hidePopup();
}

void FitTest::cutTextShowsAsTooltip_data() {
  QTest::addColumn<int>("entry");
  QTest::addColumn<int>("place");
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("tooltip");
  QTest::addColumn<bool>("cut");
  QTest::newRow("long title in the box")
      << kMilitaryTime << int(kCategoryBox) << -1 << "Military Time-Standard Time" << true;
  QTest::newRow("short title in the box") << kTemperature << int(kCategoryBox) << -1 << "" << false;
  // The right list's one row fits, since the list has no scroll bar; a row that fits shows, in
  // the currency entries, which rates are in use.
  QTest::newRow("rate-editor row") << kRateEditor << int(kToList) << 0 << kFactory << false;
  QTest::newRow("long chart row") << kFoodCalories << int(kFromList) << 27
                                  << QString(QChar(0x00B7)) + QStringLiteral("Cheese, cheddar")
                                  << true;
  QTest::newRow("short rate-editor row") << kRateEditor << int(kFromList) << 0 << kFactory << false;
  QTest::newRow("long title in the box, rate editor")
      << kRateEditor << int(kCategoryBox) << -1 << "-Update Currency (Manual)-" << true;
  QTest::newRow("short unit row") << kTemperature << int(kFromList) << 0 << "" << false;
  QTest::newRow("short chart row") << kFoodCalories << int(kFromList) << 0 << "" << false;
}

void FitTest::cutTextShowsAsTooltip() {
  QFETCH(int, entry);
  QFETCH(int, place);
  QFETCH(int, row);
  QFETCH(QString, tooltip);
  QFETCH(bool, cut);
  ChooseCategory(entry);
  const ConverterWidgets& w = window_->widgets();
  QWidget* target = nullptr;
  QPoint point;
  if (place == kCategoryBox) {
    target = w.category;
    point = w.category->rect().center();
    QCOMPARE(static_cast<CategoryBox*>(w.category)->IsTitleCut(), cut);
  } else {
    UnitList* list = place == kFromList ? w.from_list : w.to_list;
    list->scrollToItem(list->item(row));
    target = list->viewport();
    point = list->visualItemRect(list->item(row)).center();
    QCOMPARE(list->IsRowCut(row), cut);
  }
  QToolTip::hideText();
  QTRY_VERIFY(!QToolTip::isVisible());
  QHelpEvent help(QEvent::ToolTip, point, target->mapToGlobal(point));
  QApplication::sendEvent(target, &help);
  QCOMPARE(QToolTip::isVisible(), !tooltip.isEmpty());
  // The rates in use come on lines that fit the window.
  if (!tooltip.isEmpty()) {
    QCOMPARE(QString(QToolTip::text()).replace(QLatin1Char('\n'), QLatin1Char(' ')), tooltip);
  }
}

void FitTest::escapeClosesOnlyTheOpenList() {
  QComboBox* category = window_->widgets().category;
  category->showPopup();
  QWidget* popup = category->view()->window();
  QTRY_VERIFY(popup->isVisible());
  // As on Wayland, the key comes to the main window, not to the open list.
  QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
  QTRY_VERIFY(!popup->isVisible());
  QVERIFY(window_->isVisible());
  QCOMPARE(window_->result(), 0);
  // With the list closed, Escape ends the window as before.
  QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
  QVERIFY(!window_->isVisible());
}

void FitTest::listShowsAScrollBarOnlyWhenItNeedsOne_data() {
  QTest::addColumn<int>("entry");
  QTest::addColumn<int>("place");
  QTest::addColumn<bool>("scroll_bar");
  QTest::newRow("rate editor, one row") << kRateEditor << int(kToList) << false;
  QTest::newRow("temperature, five rows") << kTemperature << int(kFromList) << false;
  QTest::newRow("rate editor, every currency") << kRateEditor << int(kFromList) << true;
  QTest::newRow("food calories") << kFoodCalories << int(kToList) << true;
}

void FitTest::listShowsAScrollBarOnlyWhenItNeedsOne() {
  QFETCH(int, entry);
  QFETCH(int, place);
  QFETCH(bool, scroll_bar);
  ChooseCategory(entry);
  const ConverterWidgets& w = window_->widgets();
  UnitList* list = place == kFromList ? w.from_list : w.to_list;
  QCOMPARE(list->verticalScrollBar()->isVisible(), scroll_bar);
  if (scroll_bar) return;
  // Every row is drawn whole: its text stands clear of the list's right edge, with nothing
  // drawn between them, and is as wide as the text.
  const QImage shown = Grab();
  for (int row = 0; row < list->count(); ++row) {
    const QRect rect = list->visualItemRect(list->item(row));
    const QRect area = DeviceRect(list->viewport(), rect.adjusted(0, 1, 0, -1));
    const Ink ink = FindInk(shown, area, area.right() + 1);
    const QString text = list->item(row)->text();
    QVERIFY2(!ink.all.isEmpty(), qPrintable(text));
    QVERIFY2(ink.all.right() < area.right() - Ratio(), qPrintable(text));
    const qreal width = list->fontMetrics().horizontalAdvance(text) * Ratio();
    QVERIFY2(ink.all.width() >= width - 3 * Ratio(), qPrintable(text));
    QVERIFY2(!EndsInEllipsis(shown, area, list->fontMetrics(), Ratio()), qPrintable(text));
  }
}

void FitTest::cutTextEndsInAnEllipsis_data() {
  QTest::addColumn<int>("entry");
  QTest::addColumn<int>("place");
  QTest::addColumn<int>("row");
  QTest::addColumn<bool>("cut");
  QTest::newRow("long title in the box") << kMilitaryTime << int(kCategoryBox) << -1 << true;
  QTest::newRow("long title in the box, rate editor")
      << kRateEditor << int(kCategoryBox) << -1 << true;
  QTest::newRow("short title in the box") << kTemperature << int(kCategoryBox) << -1 << false;
  QTest::newRow("long chart row") << kFoodCalories << int(kFromList) << 27 << true;
  QTest::newRow("short chart row") << kFoodCalories << int(kFromList) << 0 << false;
}

void FitTest::cutTextEndsInAnEllipsis() {
  QFETCH(int, entry);
  QFETCH(int, place);
  QFETCH(int, row);
  QFETCH(bool, cut);
  ChooseCategory(entry);
  const ConverterWidgets& w = window_->widgets();
  QRect area;
  QFontMetrics metrics = w.category->fontMetrics();
  if (place == kCategoryBox) {
    auto* box = static_cast<CategoryBox*>(w.category);
    QCOMPARE(box->IsTitleCut(), cut);
    QStyleOptionComboBox option;
    option.initFrom(box);
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    area = DeviceRect(box, field.adjusted(0, 3, 0, -3));
  } else {
    UnitList* list = place == kFromList ? w.from_list : w.to_list;
    list->scrollToItem(list->item(row));
    QCOMPARE(list->IsRowCut(row), cut);
    area =
        DeviceRect(list->viewport(), list->visualItemRect(list->item(row)).adjusted(0, 1, 0, -1));
    metrics = list->fontMetrics();
  }
  const QImage shown = Grab();
  QCOMPARE(EndsInEllipsis(shown, area, metrics, Ratio()), cut);
  // Nothing is drawn up to the edge of the room for the text: no letter is cut in half there.
  const Ink ink = FindInk(shown, area, area.right() + 1);
  QVERIFY(!ink.all.isEmpty());
  QVERIFY(ink.all.right() < area.right());
}

}  // namespace vantiro::qt::test

int RunFitTests(int argc, char** argv) {
  vantiro::qt::test::FitTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "fit_test.moc"
