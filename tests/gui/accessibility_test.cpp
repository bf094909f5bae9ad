// The converter window as assistive tools see it through QAccessible: names, roles and
// states of the controls, the keypad's 27 keys with their rectangles and Press action, and
// the menu strip's buttons opening their menus.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <vector>

#include "app/widgets/keypad_view.h"
#include "app/widgets/menu_strip.h"
#include "app/widgets/widgets.h"
#include "app/window/converter_dlg.h"
#include "gui_test_support.h"

namespace vantiro::qt::test {
namespace {

// The targets a data row can name, passed as int. The three buttons come last and in the order of
// the strip's buttons, because Object() turns them into an index by subtracting kEditButton.
enum Target {
  kCategory,
  kFromList,
  kToList,
  kFromCaption,
  kToCaption,
  kInput,
  kResult,
  kKeypad,
  kMenuStrip,
  kEditButton,
  kKeySoundsButton,
  kHelpButton
};

// Passes a null interface on as null, so a caller can check the interface and its actions in one
// step. Callers that chain doAction directly rely on both being there.
QAccessibleActionInterface* Actions(QAccessibleInterface* iface) {
  return iface != nullptr ? iface->actionInterface() : nullptr;
}

/// What a key sequence leaves on the window.
struct Outcome {
  QString input;
  QString result;
  // The accessible name of the widget with the focus, empty when no widget has it.
  QString focus;
  // How many key sounds the window has played, so two runs differ if one of them clicks more
  // often.
  qsizetype sounds;
  QStringList pressed;

  // Lets QCOMPARE hold a run through the press action against a run of taps, field by field.
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

}  // namespace

// Qt Test finds the private slots through the meta-object and runs each test once for every row of
// the slot with the same name and the suffix _data. The helpers below are not slots, so they are
// not run as tests.
class AccessibilityTest : public FreshWindowTest {
  Q_OBJECT

 private slots:

  void controlsAreNamed_data();
  void controlsAreNamed();
  void fieldsSayWhatTheyHold_data();
  void fieldsSayWhatTheyHold();
  void inputDescribesTheResult_data();
  void inputDescribesTheResult();
  void focusedKeyTellsTheDisplay();
  void keypadHas27Keys_data();
  void keypadHas27Keys();
  void keysAreUnavailableInCharts();
  void focusedKeyIsTheFocusChild();
  void pressActionIsATap_data();
  void pressActionIsATap();
  void menuButtonOpensItsMenu_data();
  void menuButtonOpensItsMenu();
  void treeHoldsOnlyNamedShownNodes_data();
  void treeHoldsOnlyNamedShownNodes();

 private:
  QObject* Object(int target) const;
  // The interface belongs to Qt's own cache, so no test deletes it. It is tied to the widget and
  // must not be used after window_ is reset.
  QAccessibleInterface* Interface(int target) const {
    return QAccessible::queryAccessibleInterface(Object(target));
  }
  QAccessibleInterface* KeyInterface(int number) const;
  Outcome Now(const CConverterDlg& window) const;
};

// Maps a target to the live object of the current window. It looks the object up on each call, so
// it stays right after a test has replaced window_.
QObject* AccessibilityTest::Object(int target) const {
  const ConverterWidgets& w = window_->widgets();
  switch (target) {
    case kCategory:
      return w.category;
    case kFromList:
      return w.from_list;
    case kToList:
      return w.to_list;
    case kFromCaption:
      return w.from_caption;
    case kToCaption:
      return w.to_caption;
    case kInput:
      return w.input;
    case kResult:
      return w.result;
    case kKeypad:
      return w.keypad;
    case kMenuStrip:
      return window_->strip();
    default:
      // The rest are menu buttons: kHelpButton - kEditButton is 2, the third button of the strip.
      // A value outside the enum would land here too and index out of range.
      return window_->strip()->buttons().at(target - kEditButton);
  }
}

// Relies on the keypad giving its children in the order of kKeyTable: child i is the key whose
// number stands in row i. A number that is not in the table gives null.
QAccessibleInterface* AccessibilityTest::KeyInterface(int number) const {
  QAccessibleInterface* keypad = Interface(kKeypad);
  for (int i = 0; i < keypad->childCount(); ++i) {
    if (kKeyTable[static_cast<std::size_t>(i)].number == number) return keypad->child(i);
  }
  return nullptr;
}

// Takes the window as a parameter, but the focus is that of the whole application, so the window
// under test must be the one holding it.
Outcome AccessibilityTest::Now(const CConverterDlg& window) const {
  const QWidget* focused = QApplication::focusWidget();
  return {window.widgets().input->text(), window.widgets().result->text(),
          focused != nullptr ? focused->accessibleName() : QString(), window.sounds().PlayedCount(),
          VisibleKeyImages(window)};
}

// The expected caption names rest on the state of a fresh window, which converts Celsius to
// Fahrenheit. The enumerators are cast because a streamed value must have exactly the type of its
// column.
void AccessibilityTest::controlsAreNamed_data() {
  QTest::addColumn<int>("target");
  QTest::addColumn<int>("role");
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("described");
  QTest::newRow("category box") << int(kCategory) << int(QAccessible::ComboBox) << "Category"
                                << true;
  QTest::newRow("from list") << int(kFromList) << int(QAccessible::List) << "From unit" << true;
  QTest::newRow("to list") << int(kToList) << int(QAccessible::List) << "To unit" << true;
  // A caption reads as the unit's name it shows.
  QTest::newRow("from caption") << int(kFromCaption) << int(QAccessible::StaticText) << "Celsius"
                                << true;
  QTest::newRow("to caption") << int(kToCaption) << int(QAccessible::StaticText) << "Fahrenheit"
                              << true;
  QTest::newRow("input") << int(kInput) << int(QAccessible::EditableText) << "Value" << true;
  QTest::newRow("result") << int(kResult) << int(QAccessible::EditableText) << "Result" << true;
  QTest::newRow("keypad") << int(kKeypad) << int(QAccessible::Grouping) << "Keypad" << true;
  QTest::newRow("menu strip") << int(kMenuStrip) << int(QAccessible::MenuBar) << "Menu" << false;
  // Without the blanks around the labels and without the mnemonic mark.
  QTest::newRow("Edit") << int(kEditButton) << int(QAccessible::ButtonMenu) << "Edit" << false;
  QTest::newRow("Key Sounds") << int(kKeySoundsButton) << int(QAccessible::ButtonMenu)
                              << "Key Sounds" << false;
  QTest::newRow("Help") << int(kHelpButton) << int(QAccessible::ButtonMenu) << "Help..." << false;
}

void AccessibilityTest::controlsAreNamed() {
  QFETCH(int, target);
  QFETCH(int, role);
  QFETCH(QString, name);
  QFETCH(bool, described);
  QAccessibleInterface* iface = Interface(target);
  QVERIFY(iface != nullptr && iface->isValid());
  QCOMPARE(int(iface->role()), role);
  QCOMPARE(iface->text(QAccessible::Name), name);
  // `described` asks only whether there is a description, not what it says; the wording for the
  // input is checked in inputDescribesTheResult.
  QCOMPARE(!iface->text(QAccessible::Description).isEmpty(), described);
  // Each is a child of the window's interface.
  QCOMPARE(iface->parent()->object(),
           target >= kEditButton ? window_->strip() : static_cast<QObject*>(window_.get()));
}

// An empty `value` means the text is not compared, so the caption and chart rows check the two
// states alone. The result is read-only and editable at once: it is a text field that takes no
// typing. 212 is 100 degrees Celsius in Fahrenheit.
void AccessibilityTest::fieldsSayWhatTheyHold_data() {
  QTest::addColumn<int>("steps");
  QTest::addColumn<int>("target");
  QTest::addColumn<bool>("read_only");
  QTest::addColumn<bool>("editable");
  QTest::addColumn<QString>("value");
  QTest::newRow("caption") << 0 << int(kFromCaption) << true << false << "";
  QTest::newRow("input") << 0 << int(kInput) << false << true << "100";
  QTest::newRow("result") << 0 << int(kResult) << true << true << "212";
  QTest::newRow("category box") << 0 << int(kCategory) << false << false << "Temperature";
  QTest::newRow("input of a chart") << -1 << int(kInput) << true << true << "";
}

void AccessibilityTest::fieldsSayWhatTheyHold() {
  QFETCH(int, steps);
  QFETCH(int, target);
  QFETCH(bool, read_only);
  QFETCH(bool, editable);
  QFETCH(QString, value);
  // Any `steps` but 0 sends a single Up, which moves from Temperature to the chart before it. The
  // category has to change before the typing, as the states are read for the entry then shown.
  if (steps != 0) QTest::keyClick(window_->widgets().category, Qt::Key_Up);
  QTest::keyClicks(window_->widgets().input, QStringLiteral("100"));
  QAccessibleInterface* iface = Interface(target);
  QCOMPARE(bool(iface->state().readOnly), read_only);
  QCOMPARE(bool(iface->state().editable), editable);
  if (!value.isEmpty()) QCOMPARE(iface->text(QAccessible::Value), value);
}

// The last row types a digit and takes it back with a backspace, which shows that the description
// returns to the hint when the result goes and does not keep the old number.
void AccessibilityTest::inputDescribesTheResult_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("description");
  QTest::newRow("no result") << ""
                             << "The number to convert, in the from unit";
  QTest::newRow("a result") << "100"
                            << "Result: 212 Fahrenheit";
  QTest::newRow("back to none") << "1\b"
                                << "The number to convert, in the from unit";
}

void AccessibilityTest::inputDescribesTheResult() {
  QFETCH(QString, typed);
  QFETCH(QString, description);
  // The screen reader hears the result where the user types.
  for (const QChar c : typed) {
    // Backspace goes as a key of its own; the other characters go as Latin-1, which is enough for
    // the digits in the rows.
    if (c == '\b') {
      QTest::keyClick(window_->widgets().input, Qt::Key_Backspace);
    } else {
      QTest::keyClick(window_->widgets().input, c.toLatin1());
    }
  }
  QCOMPARE(Interface(kInput)->text(QAccessible::Description), description);
}

// The description of the focused key follows the display: 12+3= gives 15, and 15 degrees Celsius
// are 15 * 9 / 5 + 32 = 59 Fahrenheit. Typing leaves the focus on key 1014, so the same key is
// asked each time.
void AccessibilityTest::focusedKeyTellsTheDisplay() {
  KeypadView* keypad = window_->widgets().keypad;
  keypad->setFocus(Qt::TabFocusReason);
  QCOMPARE(KeyInterface(1014)->text(QAccessible::Description), QStringLiteral("Value empty"));
  QTest::keyClicks(keypad, QStringLiteral("12+3="));
  QCOMPARE(KeyInterface(1014)->text(QAccessible::Description),
           QStringLiteral("Value 15, Result: 59 Fahrenheit"));
  // A key without the focus tells only its face.
  QCOMPARE(KeyInterface(1024)->text(QAccessible::Description), QStringLiteral("√"));
  // Delete is the keyboard's way to the clear entry key, so the value is empty again and the
  // result is no longer told.
  QTest::keyClick(keypad, Qt::Key_Delete);
  QCOMPARE(KeyInterface(1014)->text(QAccessible::Description), QStringLiteral("Value empty"));
}

void AccessibilityTest::keypadHas27Keys_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("keyboard");
  const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  // The numbers are not consecutive: 0 to 2 are 1000 to 1002, while 3 to 9 are 1010 to 1016. The
  // position in the array is the digit.
  const int digit_keys[] = {1000, 1001, 1002, 1010, 1011, 1012, 1013, 1014, 1015, 1016};
  for (int i = 0; i < 10; ++i) {
    QTest::newRow(digits[i]) << digit_keys[i] << digits[i] << digits[i];
  }
  QTest::newRow(".") << 1017 << "decimal point"
                     << ". or ,";
  QTest::newRow("+") << 1018 << "plus"
                     << "+";
  QTest::newRow("-") << 1019 << "minus"
                     << "-";
  QTest::newRow("x") << 1020 << "multiply"
                     << "*";
  QTest::newRow("/") << 1021 << "divide"
                     << "/";
  QTest::newRow("=") << 1022 << "equals"
                     << "=";
  QTest::newRow("+/-") << 1023 << "change sign"
                       << "F9";
  QTest::newRow("sqrt") << 1024 << "square root"
                        << "@";
  QTest::newRow("1/x") << 1025 << "reciprocal"
                       << "R";
  QTest::newRow("%") << 1026 << "percent"
                     << "%";
  QTest::newRow("<-") << 1027 << "backspace"
                      << "Backspace";
  QTest::newRow("CE") << 1028 << "clear entry"
                      << "Del";
  QTest::newRow("C") << 1029 << "clear"
                     << "Shift+Del";
  QTest::newRow("MC") << 1030 << "memory clear"
                      << "Ctrl+L";
  QTest::newRow("MR") << 1031 << "memory recall"
                      << "Ctrl+R";
  QTest::newRow("M+") << 1032 << "memory add"
                      << "Ctrl+P";
  QTest::newRow("Swap Units") << 1033 << "swap units"
                              << "S";
}

// Checks one key from both sides: its own name, shortcut, role and rectangle, and the way the
// keypad finds it by index and by a point on the screen.
void AccessibilityTest::keypadHas27Keys() {
  QFETCH(int, number);
  QFETCH(QString, name);
  QFETCH(QString, keyboard);
  QAccessibleInterface* keypad = Interface(kKeypad);
  QCOMPARE(keypad->childCount(), 27);
  QAccessibleInterface* key = KeyInterface(number);
  QVERIFY(key != nullptr && key->isValid());
  QCOMPARE(key->role(), QAccessible::Button);
  QCOMPARE(key->text(QAccessible::Name), name);
  QCOMPARE(key->text(QAccessible::Accelerator), keyboard);
  QCOMPARE(key->parent(), keypad);
  // Index and child must undo each other, or a reader that steps to the next key from the current
  // one would lose its place.
  QCOMPARE(keypad->child(keypad->indexOfChild(key)), key);
  // In screen coordinates, over the key of the picture.
  const QRect on_screen(window_->mapToGlobal(KeyRect(number).topLeft()), KeyRect(number).size());
  QCOMPARE(key->rect(), on_screen);
  // Asks at the centre of the key, so the test does not depend on which key owns a shared edge.
  QCOMPARE(keypad->childAt(on_screen.center().x(), on_screen.center().y()), key);
  QVERIFY(!key->state().disabled);
  QVERIFY(key->state().focusable);
  QVERIFY(Actions(key) != nullptr);
  QVERIFY(Actions(key)->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

void AccessibilityTest::keysAreUnavailableInCharts() {
  // Counts afresh on each call, so the same lambda serves before, during and after the chart.
  // Comparing with 27 shows that no key is left out.
  const auto unavailable = [this] {
    int count = 0;
    QAccessibleInterface* keypad = Interface(kKeypad);
    for (int i = 0; i < keypad->childCount(); ++i)
      count += keypad->child(i)->state().disabled ? 1 : 0;
    return count;
  };
  QCOMPARE(unavailable(), 0);
  QTest::keyClick(window_->widgets().category, Qt::Key_Up);  // 24-hour time, a chart
  QCOMPARE(unavailable(), 27);
  // Pressing an unavailable key does nothing.
  Actions(KeyInterface(1014))->doAction(QAccessibleActionInterface::pressAction());
  // No key was pressed earlier in this test, so any click counted here could only come from the
  // press above.
  QCOMPARE(window_->sounds().PlayedCount(), 0);
  QTest::keyClick(window_->widgets().category, Qt::Key_Down);
  QCOMPARE(unavailable(), 0);
}

void AccessibilityTest::focusedKeyIsTheFocusChild() {
  QAccessibleInterface* keypad = Interface(kKeypad);
  // Without the focus on the keypad there is no focus child, even though one key is already the
  // one that will get it.
  QCOMPARE(keypad->focusChild(), nullptr);
  window_->widgets().keypad->setFocus(Qt::TabFocusReason);
  QCOMPARE(keypad->focusChild(), KeyInterface(1014));  // "7"
  QVERIFY(KeyInterface(1014)->state().focused);
  QTest::keyClick(window_->widgets().keypad, Qt::Key_Right);
  QCOMPARE(keypad->focusChild(), KeyInterface(1015));  // "8"
  QVERIFY(!KeyInterface(1014)->state().focused);
  // A screen reader may also move the ring and the focus to a key.
  Actions(KeyInterface(1033))->doAction(QAccessibleActionInterface::setFocusAction());
  QCOMPARE(keypad->focusChild(), KeyInterface(1033));
}

// Keys are given by number. Memory runs 2, M+, C, MR: the clear empties the display but not the
// memory, so 2 comes back. Swapping the units leaves the typed 10 as it is.
void AccessibilityTest::pressActionIsATap_data() {
  QTest::addColumn<QList<int>>("keys");
  QTest::addColumn<QString>("input");
  QTest::newRow("a first key moves the focus to the left list") << QList<int>{1014} << "7";
  QTest::newRow("5 + 1 =") << QList<int>{1012, 1018, 1001, 1022} << "6";
  QTest::newRow("square root of 9") << QList<int>{1016, 1024} << "3";
  QTest::newRow("memory add and recall") << QList<int>{1002, 1032, 1029, 1031} << "2";
  QTest::newRow("swap units") << QList<int>{1001, 1000, 1033} << "10";
}

// Plays the same keys twice, first through the press action and then as taps on a new window, and
// compares everything in Outcome. A difference in sound, focus or key picture fails the test even
// when the number is right.
void AccessibilityTest::pressActionIsATap() {
  QFETCH(QList<int>, keys);
  QFETCH(QString, input);
  for (int key : keys) {
    Actions(KeyInterface(key))->doAction(QAccessibleActionInterface::pressAction());
  }
  const Outcome pressed = Now(*window_);
  QCOMPARE(pressed.input, input);

  // The first window has to be gone before the data folder is removed, and the folder before the
  // second one opens. Otherwise the second run could start from what the first left behind, such
  // as a memory value, and the two would not be comparable.
  window_.reset();
  QVERIFY(QDir(data_home_->path()).removeRecursively());
  window_ = OpenWindow();
  QVERIFY(window_ != nullptr);
  for (int key : keys) Tap(window_.get(), KeyCentre(key));
  // `pressed` holds copies of the texts, so it stays valid after the window it came from has been
  // destroyed.
  QCOMPARE(Now(*window_), pressed);
}

// An empty string stands for a separator, which is a child of the popup like any item and has an
// empty name. Both the show-menu and the press action are tried, on different buttons.
void AccessibilityTest::menuButtonOpensItsMenu_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<QString>("action");
  QTest::addColumn<QStringList>("items");
  QTest::newRow("Edit, shown") << int(kEditButton) << QAccessibleActionInterface::showMenuAction()
                               << QStringList{"Copy", "Paste"};
  QTest::newRow("Key Sounds, pressed")
      << int(kKeySoundsButton) << QAccessibleActionInterface::pressAction()
      << QStringList{"No Sound", "", "Old Typewriter", "Computer Keyboard #2",
                     "Computer Keyboard #1, in use"};
  QTest::newRow("Help, shown") << int(kHelpButton) << QAccessibleActionInterface::showMenuAction()
                               << QStringList{"About Vantiro",
                                              "",
                                              "Restore Original Currency Rates",
                                              "",
                                              "Update Rates from the ECB...",
                                              "Update Rates Automatically"};
}

// The menu is examined from inside the callback, while it is open. A failing QCOMPARE there
// returns from the lambda only, so the role, names and items are carried out in locals and
// compared once the menu has closed.
void AccessibilityTest::menuButtonOpensItsMenu() {
  QFETCH(int, button);
  QFETCH(QString, action);
  QFETCH(QStringList, items);
  QAccessibleInterface* iface = Interface(button);
  QVERIFY(Actions(iface)->actionNames().contains(action));
  // The popup belongs to the tree only while it is open: the button has no child before, one
  // during and none again after closing.
  QCOMPARE(iface->childCount(), 0);
  QStringList shown;
  // Starts at a value that is not PopupMenu, so a callback that never set it could not pass the
  // comparison.
  int role = 0;
  QString popup_name;
  QString first_focused;
  const bool ran = DriveMenus([&] { Actions(iface)->doAction(action); }, {[&](QMenu* menu) {
                                QCOMPARE(iface->childCount(), 1);
                                QAccessibleInterface* popup = iface->child(0);
                                role = popup->role();
                                QCOMPARE(popup->object(), menu);
                                popup_name = popup->text(QAccessible::Name);
                                // Up from the menu and its items the tree leads back the
                                // way it came down.
                                QCOMPARE(popup->parent(), iface);
                                QCOMPARE(iface->indexOfChild(popup), 0);
                                // Read without the blanks that pad " Copy ".
                                for (int i = 0; i < popup->childCount(); ++i) {
                                  QAccessibleInterface* item = popup->child(i);
                                  shown << item->text(QAccessible::Name);
                                  QCOMPARE(item->parent(), popup);
                                  QCOMPARE(popup->indexOfChild(item), i);
                                }
                                // The action's raw text still has the mnemonic mark and the
                                // padding blanks. The mark is removed here and the blanks at the
                                // comparison, to match the plain names in `items`.
                                first_focused = QString(menu->activeAction()->text()).remove('&');
                                // Closing comes last, because the interfaces read above stand for
                                // the open menu.
                                menu->close();
                              }});
  QVERIFY(ran);
  QCOMPARE(role, int(QAccessible::PopupMenu));
  // Named after its button.
  QCOMPARE(popup_name, iface->text(QAccessible::Name));
  // The click sound in use says so.
  QCOMPARE(shown, items);
  // Opened as from the keyboard, with its first item active.
  QCOMPARE(first_focused.trimmed(), items.first());
  QCOMPARE(iface->childCount(), 0);
}

void AccessibilityTest::treeHoldsOnlyNamedShownNodes_data() {
  QTest::addColumn<bool>("chart");
  QTest::addColumn<bool>("keypad_focused");
  QTest::newRow("conversion") << false << false;
  QTest::newRow("conversion, keypad focused") << false << true;
  // A chart's captions hold its note, or nothing.
  QTest::newRow("chart") << true << false;
}

void AccessibilityTest::treeHoldsOnlyNamedShownNodes() {
  QFETCH(bool, chart);
  QFETCH(bool, keypad_focused);
  if (chart) QTest::keyClick(window_->widgets().category, Qt::Key_Up);
  if (keypad_focused) window_->widgets().keypad->setFocus(Qt::TabFocusReason);
  // Every node a reader reaches from the window has a name and is shown (the pictures that
  // draw the window are not among them), and one node has the focus (the keypad's key, not
  // the keypad around it).
  std::vector<QAccessibleInterface*> open{QAccessible::queryAccessibleInterface(window_.get())};
  int focused = 0;
  // The bound ends the walk if a node leads back to one of its ancestors. Nodes are then left on
  // the stack, and the check that it is empty fails in place of an endless loop.
  for (int visited = 0; !open.empty() && visited < 5000; ++visited) {
    QAccessibleInterface* node = open.back();
    open.pop_back();
    for (int i = 0; i < node->childCount(); ++i) {
      QAccessibleInterface* child = node->child(i);
      QVERIFY(child != nullptr);
      // Parent name and child index, for the failure message: a child without a name could not be
      // pointed out by its own.
      const QString where =
          node->text(QAccessible::Name) + QStringLiteral(" / ") + QString::number(i);
      QVERIFY2(!child->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(where));
      QVERIFY2(!child->state().invisible, qPrintable(where));
      // Counted before the role is looked at, so a focused list counts although its rows are not
      // visited.
      if (child->state().focused) ++focused;
      // The lists' rows are read through their list.
      if (child->role() != QAccessible::List) open.push_back(child);
    }
  }
  QVERIFY(open.empty());
  // Zero would mean a reader cannot tell where the user is; two would mean that the keypad and its
  // key both claim the focus.
  QCOMPARE(focused, 1);
}

}  // namespace vantiro::qt::test

// Returns what qExec gives, the number of failed tests, so 0 means that all passed. The arguments
// are Qt Test's own, such as the name of a single test to run.
int RunAccessibilityTests(int argc, char** argv) {
  vantiro::qt::test::AccessibilityTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "accessibility_test.moc"
