// The converter window driven by real mouse and keyboard events.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <utility>

#include "app/qt_text.h"
#include "app/startup/converter_app.h"
#include "app/widgets/keypad_view.h"
#include "app/widgets/menu_strip.h"
#include "app/widgets/widgets.h"
#include "app/window/about_dlg.h"
#include "app/window/converter_dlg.h"
#include "calculator/keys.h"
#include "core/standard_streams.h"
#include "gui_test_support.h"
#include "logic/converter_driver.h"
#include "logic/menu.h"

namespace vantiro::qt::test {
namespace {

// Entries of the category box.
constexpr int kMilitaryTime = 4;
// These are row numbers of the box, and the headings count too: row 0 is one. A first start stands
// on 5, so StepCategory(-1) reaches the military time chart at 4 and StepCategory(1) reaches
// weight at 6.
constexpr int kTemperature = 5;
constexpr int kWeight = 6;

/// What the user does before the shown state is compared with the logic's.
enum Action {
  kCategoryByKey,
  kCategoryFromOpenList,
  kCategoryKeyWhileItsListIsOpen,
  kUnitByClick,
  kCodeRowByClick,
  kUnitByArrowKey,
  kUnitByLetter,
  kTyping,
  kPaste,
  kUndoAndRedo,
  kSwapUnits,
  kCalculatorKeys,
  kChart,
  kCurrencyRateEdit,
  kRowMovedOutsideAPick,
};

// Names a control in the data tables. The tables are filled before init() has opened the window
// for a row, so they cannot hold widget pointers; FieldWidget turns the number into the widget
// once the test runs.
enum Field {
  kInputField,
  kResultField,
  kFromCaptionField,
  kToCaptionField,
  kFromListField,
  kToListField,
  kCategoryField
};

// Brings pictures to one pixel format before they are compared, as QImage counts images of
// different formats as unequal even when they look the same.
QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

/// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
 public:
  // Returning false lets the event go on to the widget. With true the watched widget would no
  // longer paint, and the count would change what it measures.
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  // Tests either set this back to 0 or remember its value and wait for it to grow.
  int paints = 0;
};

// The picture lies at the window's origin, so a rectangle in window coordinates cuts out the same
// area here as in a grab of the window.
QImage Background() { return Rgb(QImage(QStringLiteral(":/images/background_144.bmp"))); }

// Flattens a menu into lines, going down into submenus with one more ">" for each level. The Help
// menu's submenu entry "Yes, Do it !" under "Restore Original Currency Rates" becomes ">Yes, Do it
// !". The "&" that marks a shortcut letter is dropped, but spaces around a text are kept and
// compared.
QStringList MenuLines(const QMenu* menu, const QString& indent = QString()) {
  QStringList lines;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      lines << indent + QStringLiteral("---");
    } else if (action->menu() != nullptr) {
      lines << indent + QString(action->text()).remove('&');
      lines << MenuLines(action->menu(), indent + QStringLiteral(">"));
    } else {
      lines << indent + QString(action->text()).remove('&');
    }
  }
  return lines;
}

}  // namespace

// Drives the window through Qt Test events and reads the outcome from its widgets, its sound
// counter and its logic. A slot whose name ends in _data fills the table for the slot of the same
// name, which then runs once per row on a window that init() has opened anew. Expected values
// therefore start from a first start: Celsius to Fahrenheit with an empty entry.
class WindowTest : public FreshWindowTest {
  Q_OBJECT

 private slots:

  void controlsSitAtTheirPlaces_data();
  void controlsSitAtTheirPlaces();
  void windowIsFixedWithCaptionAndLightColours();
  void categoryBoxListsTheTitlesInOrder();
  void typingConverts_data();
  void typingConverts();
  void keypadComputes_data();
  void keypadComputes();
  void keysRepaintTheFieldsNotTheLists_data();
  void keysRepaintTheFieldsNotTheLists();
  void tapPointsAreHitTested_data();
  void tapPointsAreHitTested();
  void keyActsWhereverReleased_data();
  void keyActsWhereverReleased();
  void pressedPictureShowsWhileDown_data();
  void pressedPictureShowsWhileDown();
  void tapOnChartKeypadDoesNothing();
  void focusRules_data();
  void focusRules();
  void focusFromProgramRunsNoRule_data();
  void focusFromProgramRunsNoRule();
  void listTapRecomputes_data();
  void listTapRecomputes();
  void listKeyboardMoveRecomputes();
  void menuStripMatchesTheMenus_data();
  void menuStripMatchesTheMenus();
  void copyPutsResultOnClipboard_data();
  void copyPutsResultOnClipboard();
  void pasteReplacesEntry_data();
  void pasteReplacesEntry();
  void keySoundChoice_data();
  void keySoundChoice();
  void aboutBox_data();
  void aboutBox();
  void restoreRatesConfirms();
  void enterDoesNotClose_data();
  void enterDoesNotClose();
  void stateSavedOnCloseAndRestored_data();
  void stateSavedOnCloseAndRestored();
  void backgroundAndKeysLineUp_data();
  void backgroundAndKeysLineUp();
  void pressedPictureCoversItsKey_data();
  void pressedPictureCoversItsKey();
  void longestEntryIsTheMemoryScreens();
  void shownStateIsTheLogics_data();
  void shownStateIsTheLogics();

 private:
  /// Where what the window shows (rows, chosen rows, texts) differs from the logic's own copy
  /// of it; empty where it does not.
  QString DifferenceFromLogic() const;
  QWidget* FieldWidget(int field) const;
  QString InputText() const;
  QString ResultText() const;
  /// Presses Down (steps > 0) or Up (steps < 0) in the category box.
  void StepCategory(int steps);
  QStringList VisibleKeyImages() const;
};

/// A popup that ignores every request to close.
class StubbornPopup : public QWidget {
 public:
  // The parent owns the popup, so a test can create it with new and leave it to the window to
  // delete.
  explicit StubbornPopup(QWidget* parent) : QWidget(parent, Qt::Popup) { resize(40, 40); }

 protected:
  // An ignored close event makes QWidget::close() give up and leaves the popup on the screen.
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Turns a Field number from a data table into the widget of the current window, or null for a
// number outside the enum.
QWidget* WindowTest::FieldWidget(int field) const {
  const ConverterWidgets& w = window_->widgets();
  switch (field) {
    case kInputField:
      return w.input;
    case kResultField:
      return w.result;
    case kFromCaptionField:
      return w.from_caption;
    case kToCaptionField:
      return w.to_caption;
    case kFromListField:
      return w.from_list;
    case kToListField:
      return w.to_list;
    case kCategoryField:
      return w.category;
    default:
      return nullptr;
  }
}

QString WindowTest::InputText() const { return window_->widgets().input->text(); }

QString WindowTest::ResultText() const { return window_->widgets().result->text(); }

// Presses one key per step, so the window passes through the categories in between just as it does
// for a user. From the starting row 5, 21 steps end on row 26, just above the heading at 27. With
// 0 steps nothing is sent.
void WindowTest::StepCategory(int steps) {
  for (int i = 0; i < std::abs(steps); ++i) {
    QTest::keyClick(window_->widgets().category, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
  }
}

// The numbers of the keys whose pressed picture is showing now. A picture counts only while the
// window is shown too, because isVisible() also looks at the parents.
QStringList WindowTest::VisibleKeyImages() const {
  QStringList visible;
  for (const auto& [key, image] : window_->widgets().key_images) {
    if (image->isVisible()) visible << QString::number(key);
  }
  return visible;
}

// The rectangles are meant to overlap in one place: the captions cover y 116 to 136, while the
// input and the result start at 131, so six pixel rows are shared. Which control is on top there
// is checked in windowIsFixedWithCaptionAndLightColours.
void WindowTest::controlsSitAtTheirPlaces_data() {
  QTest::addColumn<int>("field");
  QTest::addColumn<QRect>("rect");
  QTest::newRow("category box") << int(kCategoryField) << QRect(4, 4, 173, 21);
  QTest::newRow("from list") << int(kFromListField) << QRect(4, 28, 116, 88);
  QTest::newRow("to list") << int(kToListField) << QRect(123, 28, 116, 88);
  QTest::newRow("from caption") << int(kFromCaptionField) << QRect(4, 116, 116, 21);
  QTest::newRow("to caption") << int(kToCaptionField) << QRect(123, 116, 112, 21);
  QTest::newRow("input") << int(kInputField) << QRect(4, 131, 116, 21);
  QTest::newRow("result") << int(kResultField) << QRect(123, 131, 116, 21);
}

void WindowTest::controlsSitAtTheirPlaces() {
  QFETCH(int, field);
  QFETCH(QRect, rect);
  QCOMPARE(FieldWidget(field)->geometry(), rect);
  QVERIFY(FieldWidget(field)->isVisible());
}

void WindowTest::windowIsFixedWithCaptionAndLightColours() {
  QCOMPARE(window_->windowTitle(), QStringLiteral("Vantiro"));
  QVERIFY(!window_->windowIcon().isNull());
  // Equal limits are what make the window fixed in size.
  QCOMPARE(window_->minimumSize(), window_->maximumSize());
  QCOMPARE(window_->size().width(), 240);
  QCOMPARE(window_->widgets().background->geometry(), QRect(0, 0, 240, 270));
  // The menu strip lies below the keypad.
  QCOMPARE(window_->strip()->geometry().top(), 270);
  // QRect::bottom() is top + height - 1, so the strip has to end on the last pixel row of the
  // window, with no ground left below it.
  QCOMPARE(window_->strip()->geometry().bottom(), window_->height() - 1);
  const QPalette palette = window_->widgets().input->palette();
  QCOMPARE(palette.color(QPalette::Base), QColor(Qt::white));
  QCOMPARE(palette.color(QPalette::Text), QColor(Qt::black));
  // The logic addresses units by row number. A list that sorted itself would show the same names
  // under other numbers.
  QVERIFY(!window_->widgets().from_list->isSortingEnabled());
  QVERIFY(window_->widgets().from_list->uniformItemSizes());
  // The input and the result lie over the lower part of the captions.
  const QObjectList& children = window_->children();
  // Qt draws later siblings over earlier ones, so the place in the list of children decides who
  // covers the shared pixel rows.
  QVERIFY(children.indexOf(window_->widgets().input) >
          children.indexOf(window_->widgets().from_caption));
  QVERIFY(children.indexOf(window_->widgets().result) >
          children.indexOf(window_->widgets().to_caption));
}

void WindowTest::categoryBoxListsTheTitlesInOrder() {
  const QComboBox* category = window_->widgets().category;
  // The count includes the headings, which are ordinary rows of the box, like those at 0 and 27.
  QCOMPARE(category->count(), 53);
  QCOMPARE(category->itemText(0), QStringLiteral("------- Daily Conversions -------"));
  QCOMPARE(category->itemText(kTemperature), QStringLiteral("Temperature"));
  QCOMPARE(category->itemText(27), QStringLiteral("---- Scientific Conversions ---"));
  QCOMPARE(category->itemText(52), QStringLiteral("Weight (Mass)"));
  // A first start shows Celsius to Fahrenheit with an empty entry and the focus in it.
  QCOMPARE(category->currentIndex(), kTemperature);
  QCOMPARE(window_->widgets().from_list->currentItem()->text(), QStringLiteral("Celsius"));
  QCOMPARE(window_->widgets().to_list->currentItem()->text(), QStringLiteral("Fahrenheit"));
  QCOMPARE(QApplication::focusWidget(), window_->widgets().input);
}

// The expected values follow F = C x 1.8 + 32: 37 gives 66.6 + 32 = 98.6, and -40 gives -72 + 32 =
// -40. For "12abc" only the 12 is converted, 21.6 + 32 = 53.6.
void WindowTest::typingConverts_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("result");
  QTest::newRow("boiling point") << "100"
                                 << "212";
  QTest::newRow("freezing point") << "0"
                                  << "32";
  QTest::newRow("equal point") << "-40"
                               << "-40";
  QTest::newRow("body heat") << "37"
                             << "98.6";
  QTest::newRow("trailing letters are not read") << "12abc"
                                                 << "53.6";
}

void WindowTest::typingConverts() {
  QFETCH(QString, typed);
  QFETCH(QString, result);
  QTest::keyClicks(window_->widgets().input, typed);
  // The field keeps what was typed, trailing letters included, although the conversion reads only
  // the number in front.
  QCOMPARE(InputText(), typed);
  QCOMPARE(ResultText(), result);
  QCOMPARE(window_->widgets().from_caption->text(), QStringLiteral("Celsius"));
  QCOMPARE(window_->widgets().to_caption->text(), QStringLiteral("Fahrenheit"));
}

// The result follows the calculator's value: 5 + 1 leaves 6 in the entry, and 6 x 1.8 + 32 = 42.8.
// After the swap the same 100 is read as Fahrenheit, so (100 - 32) / 1.8 = 37.7777778, shown with
// nine significant digits.
void WindowTest::keypadComputes_data() {
  QTest::addColumn<QList<int>>("keys");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("result");
  QTest::newRow("digits") << QList<int>{kKey1, kKey0, kKey0} << "100"
                          << "212";
  QTest::newRow("5 + 1 =") << QList<int>{kKey5, kKeyPlus, kKey1, kKeyEquals} << "6"
                           << "42.8";
  QTest::newRow("3 x 4 =") << QList<int>{kKey3, kKeyTimes, kKey4, kKeyEquals} << "12"
                           << "53.6";
  QTest::newRow("backspace") << QList<int>{kKey1, kKey2, kKeyBackspace} << "1"
                             << "33.8";
  QTest::newRow("clear") << QList<int>{kKey8, kKeyClear} << ""
                         << "";
  QTest::newRow("swap units") << QList<int>{kKey1, kKey0, kKey0, kKeySwapUnits} << "100"
                              << "37.7777778";
}

void WindowTest::keypadComputes() {
  QFETCH(QList<int>, keys);
  QFETCH(QString, input);
  QFETCH(QString, result);
  for (int key : keys) Tap(window_.get(), KeyCentre(key));
  QCOMPARE(InputText(), input);
  QCOMPARE(ResultText(), result);
  // One click per tap, whatever the key does: clear, backspace and the swap sound as well.
  QCOMPARE(window_->sounds().PlayedCount(), static_cast<int>(keys.size()));
}

void WindowTest::keysRepaintTheFieldsNotTheLists_data() {
  QTest::addColumn<bool>("keypad");
  QTest::newRow("typed") << false;
  QTest::newRow("tapped") << true;
}

// Enters 1, 2 and 5 one after the other. The result goes through 33.8, 53.6 and 257, so it has to
// repaint after each key, while the lists have no visible change to draw.
void WindowTest::keysRepaintTheFieldsNotTheLists() {
  QFETCH(bool, keypad);
  UnitList* const lists[] = {window_->widgets().from_list, window_->widgets().to_list};
  PaintCounter list_paints;
  PaintCounter result_paints;
  // An item view paints its rows into its viewport, so a filter on the list itself would miss
  // them.
  for (UnitList* list : lists) list->viewport()->installEventFilter(&list_paints);
  window_->widgets().result->installEventFilter(&result_paints);
  // Paint events come only once the window is exposed. Without the wait, the first paint of the
  // lists could fall among the counted ones.
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  const std::pair<int, char> keys[] = {{kKey1, '1'}, {kKey2, '2'}, {kKey5, '5'}};
  for (const auto& [key, typed] : keys) {
    // The first key may move the focus, which repaints what loses and gains it.
    if (key == kKey2) list_paints.paints = 0;
    // Remembered before the key is sent, so that the wait below needs a paint this key has caused
    // and not an older one.
    const int painted = result_paints.paints;
    if (keypad) {
      Tap(window_.get(), KeyCentre(key));
    } else {
      QTest::keyClick(window_->widgets().input, typed);
    }
    QTRY_VERIFY(result_paints.paints > painted);
    // Leaves time for a list paint that comes after the result's own, which would otherwise be
    // missed after the last key.
    QTest::qWait(20);
  }
  QCOMPARE(ResultText(), QStringLiteral("257"));
  // Covers the keys 2 and 5 only, since the count went back to 0 after the first.
  QCOMPARE(list_paints.paints, 0);
  // The chosen rows still tell readers the answer.
  for (UnitList* list : lists) {
    QCOMPARE(list->currentItem()->data(Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("Result: 257 Fahrenheit"));
  }
}

// The two corners of key 1 span x 36 to 66 and y 213 to 237, both ends included, which is 31 by 25
// pixels. The column to its left ends at x 32, so 34 lies in a gap. In the same way 183 lies
// between a key row that ends at y 181 and the next, which starts at 185.
void WindowTest::tapPointsAreHitTested_data() {
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<QString>("input");
  QTest::newRow("top-left corner of 1") << QPoint(36, 213) << "1";
  QTest::newRow("bottom-right pixel of 1") << QPoint(66, 237) << "1";
  QTest::newRow("gap between columns") << QPoint(34, 225) << "";
  QTest::newRow("gap between rows") << QPoint(50, 183) << "";
  QTest::newRow("right edge of 0") << QPoint(67, 250) << "";
  QTest::newRow("upper controls' ground") << QPoint(2, 60) << "";
}

void WindowTest::tapPointsAreHitTested() {
  QFETCH(QPoint, point);
  QFETCH(QString, input);
  QTest::mousePress(window_.get(), Qt::LeftButton, Qt::NoModifier, point);
  // Checked while the button is still down: a hit shows exactly one picture and a miss none,
  // before the release can enter anything.
  QCOMPARE(VisibleKeyImages().size(), input.isEmpty() ? 0 : 1);
  QTest::mouseRelease(window_.get(), Qt::LeftButton, Qt::NoModifier, point);
  QCOMPARE(InputText(), input);
  QCOMPARE(window_->sounds().PlayedCount(), input.isEmpty() ? 0 : 1);
}

void WindowTest::keyActsWhereverReleased_data() {
  QTest::addColumn<QPoint>("release");
  QTest::newRow("on another key") << KeyCentre(kKey8);
  QTest::newRow("over the lists") << QPoint(60, 60);
  QTest::newRow("outside the window") << QPoint(400, -30);
}

// The press alone decides which key acts. Even a release on key 8 has to enter 5, giving 9 + 32 =
// 41, and the pressed picture has to go wherever the button comes up.
void WindowTest::keyActsWhereverReleased() {
  QFETCH(QPoint, release);
  QTest::mousePress(window_.get(), Qt::LeftButton, Qt::NoModifier, KeyCentre(kKey5));
  QTest::mouseRelease(window_.get(), Qt::LeftButton, Qt::NoModifier, release);
  QCOMPARE(InputText(), QStringLiteral("5"));
  QCOMPARE(ResultText(), QStringLiteral("41"));
  QVERIFY(VisibleKeyImages().isEmpty());
}

void WindowTest::pressedPictureShowsWhileDown_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("5") << kKey5;
  QTest::newRow("0") << kKey0;
  QTest::newRow("M+") << kKeyMemoryAdd;
  QTest::newRow("Swap Units") << kKeySwapUnits;
}

void WindowTest::pressedPictureShowsWhileDown() {
  QFETCH(int, key);
  QLabel* image = window_->widgets().key_images.at(key);
  QVERIFY(image->isHidden());
  QTest::mousePress(window_.get(), Qt::LeftButton, Qt::NoModifier, KeyCentre(key));
  // Compares the whole list, so a second picture left showing fails as well.
  QCOMPARE(VisibleKeyImages(), QStringList{QString::number(key)});
  QCOMPARE(image->geometry(), KeyRect(key));
  QCOMPARE(window_->sounds().PlayedCount(), 0);  // the click follows the release
  QTest::mouseRelease(window_.get(), Qt::LeftButton, Qt::NoModifier, KeyCentre(key));
  QVERIFY(VisibleKeyImages().isEmpty());
  QCOMPARE(window_->sounds().PlayedCount(), 1);
  // A new window clicks with the sound of "Computer Keyboard #1" before any choice in the menu.
  QCOMPARE(window_->sounds().LastPlayed(), QStringLiteral(":/sounds/computer1.wav"));
}

// On a chart the keypad is dead: a press shows no picture, and a release enters nothing, moves no
// focus and makes no sound. The texts and the focus are remembered after the category step,
// because that step changes them itself.
void WindowTest::tapOnChartKeypadDoesNothing() {
  StepCategory(-1);
  QCOMPARE(window_->widgets().category->currentIndex(), kMilitaryTime);
  QVERIFY(window_->widgets().input->isReadOnly());
  const QStringList texts{InputText(), ResultText(), window_->widgets().from_caption->text(),
                          window_->widgets().to_caption->text()};
  QWidget* focused = QApplication::focusWidget();
  QTest::mousePress(window_.get(), Qt::LeftButton, Qt::NoModifier, KeyCentre(kKey5));
  QVERIFY(VisibleKeyImages().isEmpty());
  QTest::mouseRelease(window_.get(), Qt::LeftButton, Qt::NoModifier, KeyCentre(kKey5));
  const QStringList after{InputText(), ResultText(), window_->widgets().from_caption->text(),
                          window_->widgets().to_caption->text()};
  QCOMPARE(after, texts);
  QCOMPARE(QApplication::focusWidget(), focused);
  QCOMPARE(window_->sounds().PlayedCount(), 0);
}

// A click on a field that takes no typing sends the focus on: to the input while the entry is
// empty, and to the left list when it holds a number. On a chart (steps -1) the left list is the
// target although the entry is empty, and the chart's read-only input gives the focus away too.
void WindowTest::focusRules_data() {
  QTest::addColumn<int>("steps");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("clicked");
  QTest::addColumn<int>("expected");
  QTest::newRow("result with a number") << 0 << "5" << int(kResultField) << int(kFromListField);
  QTest::newRow("result with an empty entry") << 0 << "" << int(kResultField) << int(kInputField);
  QTest::newRow("from caption with a number")
      << 0 << "5" << int(kFromCaptionField) << int(kFromListField);
  QTest::newRow("to caption with an empty entry")
      << 0 << "" << int(kToCaptionField) << int(kInputField);
  QTest::newRow("editable input keeps it") << 0 << "5" << int(kInputField) << int(kInputField);
  QTest::newRow("chart input") << -1 << "" << int(kInputField) << int(kFromListField);
  QTest::newRow("chart result") << -1 << "" << int(kResultField) << int(kFromListField);
}

void WindowTest::focusRules() {
  QFETCH(int, steps);
  QFETCH(QString, typed);
  QFETCH(int, clicked);
  QFETCH(int, expected);
  // The category has to change before the typing, as the entry belongs to the category that the
  // row is about. Chart rows type an empty text, which sends no key.
  StepCategory(steps);
  QTest::keyClicks(window_->widgets().input, typed);
  // Start from a control that no rule leads to.
  window_->widgets().category->setFocus(Qt::OtherFocusReason);
  QCOMPARE(QApplication::focusWidget(), window_->widgets().category);
  QWidget* target = FieldWidget(clicked);
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
  QCOMPARE(QApplication::focusWidget(), FieldWidget(expected));
}

// The counterpart of focusRules: the rules there follow a user's click, while focus given for the
// reasons listed here has to stay on the field that got it.
void WindowTest::focusFromProgramRunsNoRule_data() {
  QTest::addColumn<int>("field");
  QTest::addColumn<int>("reason");
  QTest::newRow("result, by the program") << int(kResultField) << int(Qt::OtherFocusReason);
  QTest::newRow("result, on activation") << int(kResultField) << int(Qt::ActiveWindowFocusReason);
  QTest::newRow("caption, after a menu") << int(kFromCaptionField) << int(Qt::PopupFocusReason);
  QTest::newRow("chart input, by the program") << int(kInputField) << int(Qt::OtherFocusReason);
}

void WindowTest::focusFromProgramRunsNoRule() {
  QFETCH(int, field);
  QFETCH(int, reason);
  // In an editable category the input keeps the focus anyway, so only a chart can show that no
  // rule has run.
  if (field == kInputField) StepCategory(-1);
  FieldWidget(field)->setFocus(static_cast<Qt::FocusReason>(reason));
  QCOMPARE(QApplication::focusWidget(), FieldWidget(field));
}

void WindowTest::listTapRecomputes_data() {
  QTest::addColumn<int>("list");
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("result");
  QTest::addColumn<QString>("caption");
  QTest::newRow("to Kelvin") << int(kToListField) << 2 << "373.15"
                             << "Kelvin";
  QTest::newRow("to Rankine") << int(kToListField) << 3 << "671.67"
                              << "Rankine";
  QTest::newRow("selected row again") << int(kToListField) << 1 << "212"
                                      << "Fahrenheit";
  QTest::newRow("from Fahrenheit") << int(kFromListField) << 1 << "100"
                                   << "Fahrenheit";
  QTest::newRow("from Kelvin") << int(kFromListField) << 2 << "-279.67"
                               << "Kelvin";
}

void WindowTest::listTapRecomputes() {
  QFETCH(int, list);
  QFETCH(int, row);
  QFETCH(QString, result);
  QFETCH(QString, caption);
  QTest::keyClicks(window_->widgets().input, QStringLiteral("100"));
  auto* widget = static_cast<UnitList*>(FieldWidget(list));
  const QRect rect = widget->visualItemRect(widget->item(row));
  // Goes to the viewport, where an item view takes its mouse events and whose coordinates
  // visualItemRect uses.
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  QCOMPARE(widget->currentRow(), row);
  QCOMPARE(ResultText(), result);
  // Only the caption under the tapped list is checked, so the expected caption belongs to the list
  // named in the row.
  FieldEdit* shown =
      list == kToListField ? window_->widgets().to_caption : window_->widgets().from_caption;
  QCOMPARE(shown->text(), caption);
}

// Down moves the right list from Fahrenheit at row 1 to Kelvin at row 2. The result has to follow
// the selection just as it does for a tap.
void WindowTest::listKeyboardMoveRecomputes() {
  QTest::keyClicks(window_->widgets().input, QStringLiteral("100"));
  UnitList* to_list = window_->widgets().to_list;
  to_list->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(to_list, Qt::Key_Down);
  QCOMPARE(to_list->currentRow(), 2);
  QCOMPARE(ResultText(), QStringLiteral("373.15"));
  QCOMPARE(window_->widgets().to_caption->text(), QStringLiteral("Kelvin"));
}

// Spaces in the labels and items are part of the expected texts; only "&" is removed before the
// comparison.
void WindowTest::menuStripMatchesTheMenus_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<QString>("label");
  QTest::addColumn<QStringList>("items");
  QTest::newRow("Edit") << 0 << "Edit" << QStringList{" Copy ", " Paste "};
  QTest::newRow("Key Sounds") << 1 << " Key Sounds "
                              << QStringList{"No Sound", "---", "Old Typewriter",
                                             "Computer Keyboard #2", "Computer Keyboard #1"};
  QTest::newRow("Help") << 2 << " Help... "
                        << QStringList{"About Vantiro",
                                       "---",
                                       "Restore Original Currency Rates",
                                       ">Yes, Do it !",
                                       "---",
                                       "Update Rates from the ECB...",
                                       "Update Rates Automatically"};
}

void WindowTest::menuStripMatchesTheMenus() {
  QFETCH(int, button);
  QFETCH(QString, label);
  QFETCH(QStringList, items);
  // findChildren returns the buttons in the order in which the strip holds them as children, and
  // the `button` column counts in that order.
  const QList<QToolButton*> buttons = window_->strip()->findChildren<QToolButton*>();
  QCOMPARE(buttons.size(), 3);
  const QToolButton* tool = buttons.at(button);
  QCOMPARE(QString(tool->text()).remove('&'), label);
  QCOMPARE(tool->popupMode(), QToolButton::InstantPopup);
  QVERIFY(tool->menu() != nullptr);
  QCOMPARE(MenuLines(tool->menu()), items);
}

// 1.23456789123 x 1.8 + 32 is 34.2222222 to nine significant digits, and the clipboard gets this
// shown text, not a longer value. Without a result the command leaves the clipboard as it was.
void WindowTest::copyPutsResultOnClipboard_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("clipboard");
  QTest::newRow("a result") << "100"
                            << "212";
  QTest::newRow("nine significant digits") << "1.23456789123"
                                           << "34.2222222";
  QTest::newRow("no result leaves the clipboard") << ""
                                                  << "kept";
}

void WindowTest::copyPutsResultOnClipboard() {
  QFETCH(QString, typed);
  QFETCH(QString, clipboard);
  // A known content that no conversion gives, so that an untouched clipboard can be told from one
  // that was overwritten.
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  QTest::keyClicks(window_->widgets().input, typed);
  window_->CommandAction(kCommandCopy)->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
  // The command also selects the whole result. With an empty result both sides are empty.
  QCOMPARE(window_->widgets().result->selectedText(), ResultText());
}

// A paste replaces the entry instead of adding to it: -40 over 99 gives "-40", not "99-40".
// Letters after a number stay in the field, as with typing. A chart takes no paste.
void WindowTest::pasteReplacesEntry_data() {
  QTest::addColumn<int>("steps");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("result");
  QTest::newRow("number and letters") << 0 << ""
                                      << "12abc"
                                      << "12abc"
                                      << "53.6";
  QTest::newRow("replaces the whole entry") << 0 << "99"
                                            << "-40"
                                            << "-40"
                                            << "-40";
  QTest::newRow("chart entry stays") << -1 << ""
                                     << "12abc"
                                     << ""
                                     << "";
}

void WindowTest::pasteReplacesEntry() {
  QFETCH(int, steps);
  QFETCH(QString, typed);
  QFETCH(QString, clipboard);
  QFETCH(QString, input);
  QFETCH(QString, result);
  StepCategory(steps);
  QTest::keyClicks(window_->widgets().input, typed);
  QGuiApplication::clipboard()->setText(clipboard);
  window_->CommandAction(kCommandPaste)->trigger();
  QCOMPARE(InputText(), input);
  QCOMPARE(ResultText(), result);
  // The focus ends in the left list in all three rows, on the chart too, where nothing was pasted.
  QCOMPARE(QApplication::focusWidget(), window_->widgets().from_list);
}

// `key_sound` is the number the logic's state holds for the choice. It does not follow the order
// of the menu: Old Typewriter comes first among the sounds there but is stored as 3.
void WindowTest::keySoundChoice_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<int>("key_sound");
  QTest::addColumn<QStringList>("played");
  QTest::newRow("No Sound") << kCommandSoundNone << 0 << QStringList{};
  QTest::newRow("Old Typewriter") << kCommandSoundTypewriter << 3
                                  << QStringList{":/sounds/typewriter.wav"};
  QTest::newRow("Computer Keyboard #2")
      << kCommandSoundComputer2 << 2 << QStringList{":/sounds/computer2.wav"};
  QTest::newRow("Computer Keyboard #1")
      << kCommandSoundComputer1 << 1 << QStringList{":/sounds/computer1.wav"};
}

void WindowTest::keySoundChoice() {
  QFETCH(int, command);
  QFETCH(int, key_sound);
  QFETCH(QStringList, played);
  window_->CommandAction(command)->trigger();
  QCOMPARE(window_->logic().state().KeySound, key_sound);
  QCOMPARE(window_->sounds().PlayedCount(), 0);  // choosing plays nothing
  Tap(window_.get(), KeyCentre(kKey5));
  // With "No Sound" the tap still enters its digit, but the count stays at 0.
  QCOMPARE(window_->sounds().PlayedCount(), static_cast<int>(played.size()));
  if (!played.isEmpty()) QCOMPARE(window_->sounds().LastPlayed(), played.front());
}

void WindowTest::aboutBox_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("OK button") << "ok";
  QTest::newRow("Escape") << "escape";
  QTest::newRow("title bar") << "close";
}

void WindowTest::aboutBox() {
  QFETCH(QString, how);
  bool seen = false;
  QString title;
  QString read_name;
  QStringList texts;
  bool has_logo = false;
  // Has to be set up before the command is triggered, since trigger() returns only after the box
  // is closed. The lambda copies what it finds into locals, and the checks follow afterwards: a
  // failed QVERIFY inside would leave only the lambda, perhaps with the box still open.
  WhenModalShown([&](QWidget* modal) {
    auto* box = qobject_cast<CAboutDlg*>(modal);
    // For another kind of modal widget `seen` stays false, which fails the test after the command
    // returns.
    if (box == nullptr) return;
    seen = true;
    title = box->windowTitle();
    read_name = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name);
    for (const QLabel* label : box->findChildren<QLabel*>()) {
      if (!label->pixmap().isNull()) has_logo = true;
      texts << label->text();
    }
    if (how == QLatin1String("ok")) {
      QPushButton* ok = box->findChild<QPushButton*>();
      QTest::mouseClick(ok, Qt::LeftButton);
    } else if (how == QLatin1String("escape")) {
      QTest::keyClick(box, Qt::Key_Escape);
    } else {
      box->close();
    }
  });
  window_->CommandAction(kCommandAbout)->trigger();
  QVERIFY(seen);
  QCOMPARE(title, QStringLiteral("Vantiro"));
  // Readers tell it apart from the main window.
  QCOMPARE(read_name, QStringLiteral("About Vantiro"));
  QVERIFY(has_logo);
  QVERIFY(texts.contains(QStringLiteral("Vantiro for Pocket PC")));
  QVERIFY(texts.contains(QStringLiteral("Version :   1.0")));
  QVERIFY(texts.join('\n').contains(QStringLiteral("2026")));
  QVERIFY(texts.join('\n').contains(QStringLiteral("example.org")));
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void WindowTest::restoreRatesConfirms() {
  QString text;
  QString title;
  qsizetype buttons = 0;
  // As in aboutBox, this runs while trigger() is still waiting for the box, reads it and then ends
  // it with a click on OK.
  WhenModalShown([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) return;
    text = box->text();
    title = box->windowTitle();
    buttons = box->buttons().size();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  window_->CommandAction(kCommandRestoreRates)->trigger();
  QCOMPARE(text, QStringLiteral("Origina Currency Rates have been restored!"));
  QCOMPARE(title, QStringLiteral("Currency Rates"));
  // OK is the only choice, as the box reports what has been done. The question comes earlier, in
  // the submenu entry "Yes, Do it !".
  QCOMPARE(buttons, 1);
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void WindowTest::enterDoesNotClose_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("Return") << int(Qt::Key_Return);
  QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void WindowTest::enterDoesNotClose() {
  QFETCH(int, key);
  QTest::keyClicks(window_->widgets().input, QStringLiteral("5"));
  QTest::keyClick(window_->widgets().input, static_cast<Qt::Key>(key));
  QVERIFY(window_->isVisible());
  // A dialog by default may take Enter as its accept key. The result of 0 shows that no such end
  // was recorded, besides the window still being visible.
  QCOMPARE(window_->result(), 0);
  QCOMPARE(InputText(), QStringLiteral("5"));
  QCOMPARE(ResultText(), QStringLiteral("41"));
}

// The `result` column is what the dialog returns. Only the OK shortcut, Ctrl+Return, gives
// kResultOk; the other ways out count as a cancel, yet the entry has to be saved for them too.
void WindowTest::stateSavedOnCloseAndRestored_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("result");
  QTest::newRow("Escape") << "escape" << kResultCancel;
  QTest::newRow("OK shortcut") << "ok" << kResultOk;
  QTest::newRow("close button") << "close" << kResultCancel;
  QTest::newRow("Ctrl+Q") << "ctrl+q" << kResultCancel;
  QTest::newRow("Ctrl+W in the keypad") << "ctrl+w" << kResultCancel;
  QTest::newRow("system close request") << "request" << kResultCancel;
  QTest::newRow("close request over the About box") << "request over about" << kResultCancel;
  QTest::newRow("close request over a popup that stays open")
      << "request over stubborn popup" << kResultCancel;
}

void WindowTest::stateSavedOnCloseAndRestored() {
  QFETCH(QString, how);
  QFETCH(int, result);
  // A first start: the window opened by init() created the files, which now would read as
  // a start after an unsaved run.
  window_.reset();
  const QString folder = QDir(data_home_->path()).filePath(QStringLiteral("vantiro"));
  QVERIFY(QDir(folder).removeRecursively());
  CConverterDlg window{StateFiles(ValueOrSaid(UserStateFolder()))};
  bool acted = false;
  WhenModalShown([&](QWidget* modal) {
    // Acts only on the converter window itself, and only when it has become active. Otherwise
    // `acted` stays false and the check after the run fails.
    if (modal != &window || !QTest::qWaitForWindowActive(&window)) return;
    acted = true;
    // Two changes to look for later: Down moves from temperature to weight, and 7 goes into the
    // entry. Both must be back in the next window.
    QTest::keyClick(window.widgets().category, Qt::Key_Down);
    QTest::keyClicks(window.widgets().input, QStringLiteral("7"));
    if (how == QLatin1String("escape")) {
      QTest::keyClick(window.widgets().input, Qt::Key_Escape);
    } else if (how == QLatin1String("ok")) {
      QTest::keyClick(window.widgets().input, Qt::Key_Return, Qt::ControlModifier);
    } else if (how == QLatin1String("ctrl+q")) {
      QTest::keyClick(window.widgets().input, Qt::Key_Q, Qt::ControlModifier);
    } else if (how == QLatin1String("ctrl+w")) {
      // The shortcut has to work from the keypad as well, so the focus leaves the input first.
      window.widgets().keypad->setFocus(Qt::TabFocusReason);
      QTest::keyClick(window.widgets().keypad, Qt::Key_W, Qt::ControlModifier);
    } else if (how == QLatin1String("close")) {
      window.close();
    } else if (how == QLatin1String("request")) {
      window.requestClose();
    } else if (how == QLatin1String("request over stubborn popup")) {
      // A popup that refuses to close stays active after close(): the close still ends.
      (new StubbornPopup(&window))->show();
      window.requestClose();
    } else {
      // The inner action is registered before the command opens the About box, because trigger()
      // then waits in that box. The close request thus arrives with two modal windows open and has
      // to end both.
      WhenModalShown([&window](QWidget*) { window.requestClose(); });
      window.CommandAction(kCommandAbout)->trigger();
    }
  });
  QCOMPARE(RunWithin(window), result);
  QVERIFY(acted);

  // 0700 gives access to the folder to its owner only.
  QCOMPARE(PermissionBits(folder), 0700);
  QCOMPARE(QFileInfo(QDir(folder).filePath(QStringLiteral("VTdat"))).size(), 884);
  QCOMPARE(QFileInfo(QDir(folder).filePath(QStringLiteral("VTcur"))).size(), 400);

  // The first window still exists here, as it lives until the end of the function. What the second
  // one reads must therefore have been written by the close and not by the destructor of the
  // first.
  window_ = OpenWindow();
  QVERIFY(window_ != nullptr);
  QCOMPARE(window_->widgets().category->currentIndex(), kWeight);
  QCOMPARE(InputText(), QStringLiteral("7"));
}

// Each area is either a key at rest or ground that no control covers. The lists end at x 119 and
// start again at 123, for instance, which leaves the three columns from 120, and the input ends at
// y 151, which leaves the ground from 152.
void WindowTest::backgroundAndKeysLineUp_data() {
  QTest::addColumn<QRect>("rect");
  QTest::newRow("key 5") << QRect(70, 185, 31, 25);
  QTest::newRow("key Swap Units") << QRect(173, 157, 65, 25);
  QTest::newRow("key backspace") << QRect(2, 157, 31, 25);
  QTest::newRow("key M+") << QRect(206, 241, 31, 25);
  QTest::newRow("keypad ground") << QRect(0, 156, 240, 1);
  QTest::newRow("ground below the fields") << QRect(0, 152, 240, 4);
  QTest::newRow("left margin") << QRect(0, 30, 4, 100);
  QTest::newRow("gap between the lists") << QRect(120, 30, 3, 80);
  QTest::newRow("logo panel") << QRect(182, 6, 54, 17);
}

void WindowTest::backgroundAndKeysLineUp() {
  QFETCH(QRect, rect);
  // The grab is cut with window coordinates as image pixels, so the comparison counts on one pixel
  // per unit.
  const QImage shown = Rgb(window_->grab().toImage());
  QCOMPARE(shown.copy(rect), Background().copy(rect));
}

// `bitmap` is the number in the resource's name: 151 loads :/images/key_151.bmp, the pressed
// picture of key 5.
void WindowTest::pressedPictureCoversItsKey_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("bitmap");
  QTest::newRow("5") << kKey5 << 151;
  QTest::newRow("0") << kKey0 << 146;
  QTest::newRow("backspace") << kKeyBackspace << 165;
  QTest::newRow("Swap Units") << kKeySwapUnits << 171;
}

void WindowTest::pressedPictureCoversItsKey() {
  QFETCH(int, key);
  QFETCH(int, bitmap);
  const QImage pressed = Rgb(QImage(QStringLiteral(":/images/key_%1.bmp").arg(bitmap)));
  QCOMPARE(pressed.size(), KeyRect(key).size());
  // If the pressed picture were equal to the background, the comparison below would pass even with
  // nothing shown.
  QVERIFY(pressed != Background().copy(KeyRect(key)));
  QTest::mousePress(window_.get(), Qt::LeftButton, Qt::NoModifier, KeyCentre(key));
  // Grabbed between press and release, as the picture is there only while the button is down.
  const QImage shown = Rgb(window_->grab().toImage());
  QTest::mouseRelease(window_.get(), Qt::LeftButton, Qt::NoModifier, KeyCentre(key));
  QCOMPARE(shown.copy(KeyRect(key)), pressed);
  const QImage released = Rgb(window_->grab().toImage());
  QCOMPARE(released.copy(KeyRect(key)), Background().copy(KeyRect(key)));
}

// The window's input holds as much as the in-memory screen of the tests and the replay
// tool, so both show the same text and result for the same paste.
void WindowTest::longestEntryIsTheMemoryScreens() {
  // 40003 characters, meant to be longer than the field takes. The first check below confirms that
  // the entry was cut to exactly kInputMaxLength.
  const std::u16string pasted = u"-4." + std::u16string(40000, u'6');
  ConverterDriver replay;  // without state files
  MemoryScreen& memory = replay.screen();
  replay.clipboard().SetText(pasted);
  replay.logic().OnCommand(kCommandPaste);
  QGuiApplication::clipboard()->setText(ToQString(pasted));
  window_->CommandAction(kCommandPaste)->trigger();

  QCOMPARE(InputText().size(), static_cast<qsizetype>(kInputMaxLength));
  QCOMPARE(InputText(), ToQString(memory.Texts().input));
  QCOMPARE(ResultText(), ToQString(memory.Texts().result));
  // Two empty results would also be equal, so this makes sure the long entry was really converted.
  QVERIFY(!ResultText().isEmpty());
  // A keystroke into the full field changes nothing, in either.
  window_->widgets().input->setFocus();
  // Puts the cursor at the end with nothing selected. With a selection the key would replace text,
  // and a full field would then change.
  window_->widgets().input->end(false);
  QTest::keyClick(window_->widgets().input, Qt::Key_7);
  QVERIFY(!memory.TypeAtEnd(u'7'));
  QCOMPARE(InputText(), ToQString(memory.Texts().input));
  QCOMPARE(ResultText(), ToQString(memory.Texts().result));
}

// Compares the three lists and then the four texts, and returns a short description of the first
// difference, so that a failed comparison with an empty string names the place in its message.
QString WindowTest::DifferenceFromLogic() const {
  const ConverterWidgets& w = window_->widgets();
  const ConversionEngine& engine = window_->logic().engine();
  // Gives the category box and the unit lists, which have different interfaces, one shape, so that
  // a single loop can compare them. The lambdas refer to `w` and are used only within this
  // function.
  struct ShownList {
    const char* name;
    ListControl list;
    int count;
    int current;
    std::function<QString(int)> text;
  };
  const ShownList lists[] = {
      {"category", ListControl::kCategory, w.category->count(), w.category->currentIndex(),
       [&w](int row) { return w.category->itemText(row); }},
      {"from", ListControl::kFrom, w.from_list->count(), w.from_list->currentRow(),
       [&w](int row) { return w.from_list->item(row)->text(); }},
      {"to", ListControl::kTo, w.to_list->count(), w.to_list->currentRow(),
       [&w](int row) { return w.to_list->item(row)->text(); }},
  };
  for (const ShownList& shown : lists) {
    const ShownRows& rows = engine.Rows(shown.list);
    // The counts are compared first, so that the row loop below asks both sides only for rows that
    // exist.
    if (shown.count != rows.Count()) return QStringLiteral("%1 rows").arg(shown.name);
    if (shown.current != rows.Selection()) return QStringLiteral("%1 selection").arg(shown.name);
    for (int row = 0; row < shown.count; ++row) {
      if (shown.text(row) != ToQString(rows.Text(row))) {
        return QStringLiteral("%1 row %2").arg(shown.name).arg(row);
      }
    }
  }
  const ScreenTexts& texts = engine.Texts();
  // A null string marks a text that agrees with the logic. For one that differs, the shown text is
  // kept for the message.
  const std::pair<const char*, QString> fields[] = {
      {"input", w.input->text() == ToQString(texts.input) ? QString() : w.input->text()},
      {"result", w.result->text() == ToQString(texts.result) ? QString() : w.result->text()},
      {"from caption", w.from_caption->text() == ToQString(texts.from_caption)
                           ? QString()
                           : w.from_caption->text()},
      {"to caption",
       w.to_caption->text() == ToQString(texts.to_caption) ? QString() : w.to_caption->text()},
  };
  for (const auto& [name, different] : fields) {
    if (!different.isNull()) return QStringLiteral("%1 shows %2").arg(name, different);
  }
  return QString();
}

void WindowTest::shownStateIsTheLogics_data() {
  QTest::addColumn<int>("action");
  QTest::newRow("category by key") << int(kCategoryByKey);
  QTest::newRow("category from the open list, onto a heading") << int(kCategoryFromOpenList);
  QTest::newRow("category key while its list is open") << int(kCategoryKeyWhileItsListIsOpen);
  QTest::newRow("unit by click") << int(kUnitByClick);
  QTest::newRow("currency code row by click") << int(kCodeRowByClick);
  QTest::newRow("unit by arrow key") << int(kUnitByArrowKey);
  QTest::newRow("unit by typed letter") << int(kUnitByLetter);
  QTest::newRow("typing") << int(kTyping);
  QTest::newRow("paste") << int(kPaste);
  QTest::newRow("undo and redo") << int(kUndoAndRedo);
  QTest::newRow("swap units") << int(kSwapUnits);
  QTest::newRow("calculator keys") << int(kCalculatorKeys);
  QTest::newRow("chart") << int(kChart);
  QTest::newRow("currency rate edit") << int(kCurrencyRateEdit);
  QTest::newRow("row moved outside a pick") << int(kRowMovedOutsideAPick);
}

// The logic keeps its own copy of what the window shows: whatever the user does, and whatever
// Qt does to the controls by itself meanwhile, the two stay the same.
void WindowTest::shownStateIsTheLogics() {
  QFETCH(int, action);
  const ConverterWidgets& w = window_->widgets();
  // The two have to agree before the action too, or a difference found at the end could not be put
  // down to it.
  QCOMPARE(DifferenceFromLogic(), QString());
  const auto click_row = [](UnitList* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(row)).center());
  };
  switch (action) {
    case kCategoryByKey:
      StepCategory(1);
      QCOMPARE(w.category->currentIndex(), kWeight);
      break;
    case kCategoryFromOpenList:
      // From 5, 21 steps lead to row 26. Down in the open list then goes to the heading at 27, and
      // after Return the window has to stand on 28, the first entry below it.
      StepCategory(21);  // the rate editor, just above the second heading
      w.category->showPopup();
      QTest::keyClick(w.category->view(), Qt::Key_Down);
      QTest::keyClick(w.category->view(), Qt::Key_Return);
      QCOMPARE(w.category->currentIndex(), 28);  // moved on from the heading
      break;
    case kCategoryKeyWhileItsListIsOpen:
      w.category->showPopup();
      // Sent to the box and not to its open list, then Escape closes the list. The category has to
      // become weight all the same; the caption may follow a little later, so the check waits for
      // it.
      QTest::keyClick(w.category, Qt::Key_Down);
      QTest::keyClick(w.category->view(), Qt::Key_Escape);
      QTRY_COMPARE(w.from_caption->text(), QStringLiteral("gram"));
      break;
    case kUnitByClick:
      click_row(w.to_list, 2);
      QCOMPARE(w.to_caption->text(), QStringLiteral("Kelvin"));
      break;
    case kCodeRowByClick:
      // Row 25. Its list shows a name with its code in the row below, so a click on the code in
      // row 3 has to end on row 2.
      StepCategory(20);  // the currency converter
      click_row(w.from_list, 3);
      QCOMPARE(w.from_list->currentRow(), 2);  // the name row above the code
      break;
    case kUnitByArrowKey:
      w.to_list->setFocus(Qt::OtherFocusReason);
      QTest::keyClick(w.to_list, Qt::Key_Down);
      QCOMPARE(w.to_list->currentRow(), 2);
      break;
    case kUnitByLetter:
      w.from_list->setFocus(Qt::OtherFocusReason);
      // A typed letter jumps to a unit that starts with it, and the selection moved this way has
      // to reach the logic like a click.
      QTest::keyClick(w.from_list, Qt::Key_K);
      QCOMPARE(w.from_caption->text(), QStringLiteral("Kelvin"));
      break;
    case kTyping:
      QTest::keyClicks(w.input, QStringLiteral("12.5"));
      // 12.5 x 1.8 = 22.5, and 22.5 + 32 = 54.5.
      QCOMPARE(ResultText(), QStringLiteral("54.5"));
      break;
    case kPaste:
      QApplication::clipboard()->setText(QStringLiteral("42"));
      QTest::keySequence(w.input, QKeySequence::Paste);
      QCOMPARE(InputText(), QStringLiteral("42"));
      break;
    case kUndoAndRedo:
      QTest::keyClicks(w.input, QStringLiteral("37"));
      QTest::keySequence(w.input, QKeySequence::Undo);
      // Checked between the two steps, because the redo could hide a difference that the undo had
      // left. How much one undo takes back is not laid down here, only that the logic follows.
      QCOMPARE(DifferenceFromLogic(), QString());
      QTest::keySequence(w.input, QKeySequence::Redo);
      QCOMPARE(InputText(), QStringLiteral("37"));
      break;
    case kSwapUnits:
      QTest::keyClicks(w.input, QStringLiteral("100"));
      Tap(window_.get(), KeyCentre(kKeySwapUnits));
      QCOMPARE(w.from_caption->text(), QStringLiteral("Fahrenheit"));
      break;
    case kCalculatorKeys:
      // Stops halfway through the sum, after the operator and before the second operand, to
      // compare the state in between.
      for (const int key : {kKey5, kKeyPlus}) Tap(window_.get(), KeyCentre(key));
      // The field still shows the first operand, which the logic no longer builds on.
      QCOMPARE(DifferenceFromLogic(), QString());
      for (const int key : {kKey1, kKeyEquals}) Tap(window_.get(), KeyCentre(key));
      QCOMPARE(InputText(), QStringLiteral("6"));
      break;
    case kChart:
      StepCategory(-1);
      QCOMPARE(w.category->currentIndex(), kMilitaryTime);
      QVERIFY(w.input->isReadOnly());
      break;
    case kCurrencyRateEdit:
      StepCategory(21);  // the rate editor
      w.input->setFocus(Qt::MouseFocusReason);
      // The rate editor's entry already holds a rate. With all of it selected, the first typed
      // character replaces it, so the field ends as exactly 0.75.
      QTest::keySequence(w.input, QKeySequence::SelectAll);
      QTest::keyClicks(w.input, QStringLiteral("0.75"));
      QCOMPARE(InputText(), QStringLiteral("0.75"));
      break;
    case kRowMovedOutsideAPick:
      // As an assistive technology or Qt itself may move it, with no pick of the user's.
      w.to_list->setCurrentRow(3);
      // No user event stands behind this change, so the window may take it over later; the check
      // waits instead of comparing at once.
      QTRY_COMPARE(w.to_caption->text(), QStringLiteral("Rankine"));
      break;
    default:
      QFAIL("unknown action");
  }
  // The common end of all the actions: whatever the case checked itself, the lists, selections and
  // texts must match the logic's copy.
  QCOMPARE(DifferenceFromLogic(), QString());
}

}  // namespace vantiro::qt::test

// Runs the window tests with the given arguments, so that a single test or row can be chosen on
// the command line; a result other than 0 means failures.
int RunWindowTests(int argc, char** argv) {
  vantiro::qt::test::WindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
