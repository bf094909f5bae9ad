// Texts that do not fit their controls: the category list drops down wide enough for every
// title, and a text cut in the closed box or in a unit list shows in full as its tooltip.
#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <memory>

#include "app/converter_dlg.h"
#include "app/widgets.h"
#include "gui_test_support.h"

namespace vantiro::qt::test {
namespace {

constexpr int kMilitaryTime = 4;
constexpr int kTemperature = 5;
constexpr int kFoodCalories = 9;
constexpr int kRateEditor = 26;
constexpr int kListRows = 14;

enum Place { kCategoryBox, kFromList, kToList };

}  // namespace

class FitTest : public FreshWindowTest {
  Q_OBJECT

 private slots:

  void categoryListDropsDownAndFitsEveryTitle_data();
  void categoryListDropsDownAndFitsEveryTitle();
  void cutTextShowsAsTooltip_data();
  void cutTextShowsAsTooltip();
  void escapeClosesOnlyTheOpenList();

 private:
  void ChooseCategory(int index);
};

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
  QTest::newRow("long rate-editor row")
      << kRateEditor << int(kToList) << 0 << "=1 US Dollar (USD)" << true;
  // A row that fits shows, in the currency entries, which rates are in use.
  QTest::newRow("short rate-editor row")
      << kRateEditor << int(kFromList) << 0 << "factory rates" << false;
  QTest::newRow("long title in the box, rate editor")
      << kRateEditor << int(kCategoryBox) << -1 << "-Update Currency (Manual)-" << true;
  QTest::newRow("short unit row") << kTemperature << int(kFromList) << 0 << "" << false;
  // The longest chart row that still fits, to its last pixel.
  QTest::newRow("chart row that just fits") << kFoodCalories << int(kFromList) << 27 << "" << false;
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
  if (!tooltip.isEmpty()) QCOMPARE(QToolTip::text(), tooltip);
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

}  // namespace vantiro::qt::test

int RunFitTests(int argc, char** argv) {
  vantiro::qt::test::FitTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "fit_test.moc"
