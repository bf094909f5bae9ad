// The converter window driven by the keyboard alone: the Tab chain, the keypad's keys, the
// menu strip by F10, mnemonics and shortcuts.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/widgets/keypad_view.h"
#include "app/widgets/menu_strip.h"
#include "app/widgets/widgets.h"
#include "app/window/about_dlg.h"
#include "app/window/converter_dlg.h"
#include "gui_test_support.h"
#include "logic/menu.h"

namespace vantiro::qt::test {

// The test runner finds init() and cleanup() of the base class as slots and calls them around each
// data row, so every row starts on a new window: an empty entry, an empty clipboard and the ring
// on "7". A slot ending in _data supplies the rows for the slot of the same name without the
// suffix.
class KeyboardTest : public FreshWindowTest {
  Q_OBJECT

 private slots:

  void tabReachesEveryControl_data();
  void tabReachesEveryControl();
  void everyMappedKeyPressesItsKey_data();
  void everyMappedKeyPressesItsKey();
  void arrowsMoveTheRingAndSpacePresses_data();
  void arrowsMoveTheRingAndSpacePresses();
  void focusIsVisible_data();
  void focusIsVisible();
  void keypadKeepsTheKeyboardFocus();
  void tapNeverFocusesTheKeypad();
  void escapeStillCloses();
  void menusOpenInTurnFromF10();
  void mnemonicsOpenMenusAndChooseItems_data();
  void mnemonicsOpenMenusAndChooseItems();
  void copyAndPasteShortcuts_data();
  void copyAndPasteShortcuts();
  void aboutBoxOpensFromF1();
  void keySoundsLookTheSameWhateverTheChoice();

 private:
  QString Name(const QWidget* widget) const;
  QWidget* Focused() const { return QApplication::focusWidget(); }
  QString InputText() const { return window_->widgets().input->text(); }
  /// Which button's menu `menu` is, and its active item, e.g. "Edit: Copy".
  QString Describe(const QMenu* menu) const;
};

QString KeyboardTest::Name(const QWidget* widget) const {
  const ConverterWidgets& w = window_->widgets();
  // Widgets are told apart by address. One outside this table gives its class name, and no widget
  // gives "none", so a failed comparison shows where the focus really went.
  const std::pair<const QWidget*, const char*> names[] = {
      {w.category, "category"},     {w.from_list, "from list"},
      {w.to_list, "to list"},       {w.from_caption, "from caption"},
      {w.to_caption, "to caption"}, {w.input, "input"},
      {w.result, "result"},         {w.keypad, "keypad"}};
  for (const auto& [known, name] : names) {
    if (known == widget) return QLatin1String(name);
  }
  return widget != nullptr ? QString::fromLatin1(widget->metaObject()->className())
                           : QStringLiteral("none");
}

QString KeyboardTest::Describe(const QMenu* menu) const {
  const QList<QToolButton*>& buttons = window_->strip()->buttons();
  // Stays "?" when no button of the strip owns the menu, which is the case for a submenu.
  QString button = QStringLiteral("?");
  for (const QToolButton* tool : buttons) {
    if (tool->menu() == menu) button = tool->accessibleName();
  }
  // An item text of "&Copy" in the menu of the button named "Edit" gives "Edit: Copy"; without an
  // active item the part after the colon is empty.
  const QAction* active = menu->activeAction();
  return button + QStringLiteral(": ") +
         (active != nullptr ? QString(active->text()).remove('&').trimmed() : QString());
}

void KeyboardTest::tabReachesEveryControl_data() {
  QTest::addColumn<bool>("chart");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("backwards");
  QTest::addColumn<QStringList>("visited");
  // The captions and the result pass the focus on by their rules; Tab goes on past them.
  const QStringList forwards{"from list", "to list", "category", "keypad", "input"};
  // Each list starts with the control after the starting one and ends on the starting one itself.
  // One full round therefore shows both that no control is left out and that the chain closes.
  const QStringList backwards{"keypad", "category", "to list", "from list", "input"};
  QTest::newRow("empty entry, Tab") << false << "" << false << forwards;
  QTest::newRow("empty entry, Shift+Tab") << false << "" << true << backwards;
  QTest::newRow("a number, Tab") << false << "5" << false << forwards;
  QTest::newRow("a number, Shift+Tab") << false << "5" << true << backwards;
  // In a chart the read-only input passes the focus on too.
  QTest::newRow("chart, Tab") << true << "" << false
                              << QStringList{"to list", "category", "keypad", "from list"};
  QTest::newRow("chart, Shift+Tab")
      << true << "" << true << QStringList{"keypad", "category", "to list", "from list"};
}

void KeyboardTest::tabReachesEveryControl() {
  QFETCH(bool, chart);
  QFETCH(QString, typed);
  QFETCH(bool, backwards);
  QFETCH(QStringList, visited);
  // One entry up from the category a new window starts with; the chart rows count on that entry
  // being a chart.
  if (chart) QTest::keyClick(window_->widgets().category, Qt::Key_Up);
  QTest::keyClicks(window_->widgets().input, typed);
  // A chart's input passes the focus on, so the round has to start, and end, on the left list
  // instead.
  QWidget* start = chart ? static_cast<QWidget*>(window_->widgets().from_list)
                         : static_cast<QWidget*>(window_->widgets().input);
  start->setFocus(Qt::OtherFocusReason);
  QStringList seen;
  for (qsizetype i = 0; i < visited.size(); ++i) {
    if (backwards) {
      // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still set.
      QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    } else {
      QTest::keyClick(Focused(), Qt::Key_Tab);
    }
    // The name is taken after each step, and the next key goes to whichever widget has the focus
    // by then, as it would for a user.
    seen << Name(Focused());
  }
  QCOMPARE(seen, visited);
}

void KeyboardTest::everyMappedKeyPressesItsKey_data() {
  QTest::addColumn<QString>("typed");  // a character typed, or empty for `key`
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("number");
  // The numbers are those of the key table. Several characters may share a key: "." and "," both
  // press 1017, and a letter presses the same key in either case.
  const struct {
    const char* typed;
    int number;
  } characters[] = {{"0", 1000}, {"1", 1001}, {"2", 1002}, {"3", 1010}, {"4", 1011}, {"5", 1012},
                    {"6", 1013}, {"7", 1014}, {"8", 1015}, {"9", 1016}, {".", 1017}, {",", 1017},
                    {"+", 1018}, {"-", 1019}, {"*", 1020}, {"/", 1021}, {"=", 1022}, {"@", 1024},
                    {"r", 1025}, {"R", 1025}, {"%", 1026}, {"s", 1033}, {"S", 1033}};
  for (const auto& [typed, number] : characters) {
    // A row with a character leaves the key code at 0; the test tells the two kinds of row apart
    // by whether `typed` is empty.
    QTest::newRow(typed) << QString::fromLatin1(typed) << 0 << 0 << number;
  }
  QTest::newRow("keypad 7") << "" << int(Qt::Key_7) << int(Qt::KeypadModifier) << 1014;
  QTest::newRow("F9") << "" << int(Qt::Key_F9) << 0 << 1023;
  QTest::newRow("Backspace") << "" << int(Qt::Key_Backspace) << 0 << 1027;
  QTest::newRow("Delete") << "" << int(Qt::Key_Delete) << 0 << 1028;
  QTest::newRow("Shift+Delete") << "" << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << 1029;
  QTest::newRow("Ctrl+L") << "" << int(Qt::Key_L) << int(Qt::ControlModifier) << 1030;
  QTest::newRow("Ctrl+R") << "" << int(Qt::Key_R) << int(Qt::ControlModifier) << 1031;
  QTest::newRow("Ctrl+P") << "" << int(Qt::Key_P) << int(Qt::ControlModifier) << 1032;
  // Space and Enter press the key the ring marks, "7" at first.
  QTest::newRow("Space") << "" << int(Qt::Key_Space) << 0 << 1014;
  QTest::newRow("Return") << "" << int(Qt::Key_Return) << 0 << 1014;
  QTest::newRow("Enter") << "" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1014;
}

void KeyboardTest::everyMappedKeyPressesItsKey() {
  QFETCH(QString, typed);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(int, number);
  // Gives keys that work on the entry, such as Backspace, something to act on. It goes to the
  // input, not the keypad, so it must not count as a key press below.
  QTest::keyClicks(window_->widgets().input, QStringLiteral("4"));
  KeypadView* keypad = window_->widgets().keypad;
  keypad->setFocus(Qt::TabFocusReason);
  const auto mods = static_cast<Qt::KeyboardModifiers>(modifiers);
  // The key's picture shows while the keyboard key is down, and the key acts on release.
  if (typed.isEmpty()) {
    QTest::keyPress(keypad, static_cast<Qt::Key>(key), mods);
  } else {
    QTest::keyPress(keypad, typed.at(0).toLatin1(), mods);
  }
  QCOMPARE(VisibleKeyImages(*window_), QStringList{QString::number(number)});
  // Zero even though "4" was typed before: neither typing into the input nor the press alone plays
  // a sound, so the single sound counted after the release belongs to this key.
  QCOMPARE(window_->sounds().PlayedCount(), 0);
  if (typed.isEmpty()) {
    QTest::keyRelease(keypad, static_cast<Qt::Key>(key), mods);
  } else {
    QTest::keyRelease(keypad, typed.at(0).toLatin1(), mods);
  }
  QVERIFY(VisibleKeyImages(*window_).isEmpty());
  QCOMPARE(window_->sounds().PlayedCount(), 1);
  // Some keys move the focus while they act, so it is checked after the release, when the keypad
  // must have it back.
  QCOMPARE(Focused(), keypad);
}

void KeyboardTest::arrowsMoveTheRingAndSpacePresses_data() {
  QTest::addColumn<QString>("moves");  // L, R, U, D
  QTest::addColumn<int>("number");
  // The moves are made one after the other from "7", where the ring starts. "RDLU" goes from 7 to
  // 8, down to 5, left to 4 and up to 7 again. The ring stops at an edge instead of wrapping:
  // three steps left end on Backspace, and six steps right end on the same key as four.
  QTest::newRow("none: 7") << "" << 1014;
  QTest::newRow("right: 8") << "R" << 1015;
  QTest::newRow("down: 4") << "D" << 1011;
  QTest::newRow("round a square back to 7") << "RDLU" << 1014;
  QTest::newRow("left to the edge: backspace") << "LLL" << 1027;
  QTest::newRow("up from the top row stays") << "U" << 1014;
  QTest::newRow("down to the bottom: 0") << "DDDDD" << 1000;
  QTest::newRow("right to Swap Units") << "RRRR" << 1033;
  QTest::newRow("past Swap Units stays") << "RRRRRR" << 1033;
  QTest::newRow("down from Swap Units: the nearer key") << "RRRRD" << 1030;
  QTest::newRow("up from percent: Swap Units") << "RRRRDLU" << 1033;
}

void KeyboardTest::arrowsMoveTheRingAndSpacePresses() {
  QFETCH(QString, moves);
  QFETCH(int, number);
  KeypadView* keypad = window_->widgets().keypad;
  keypad->setFocus(Qt::TabFocusReason);
  for (const QChar move : moves) {
    // Letters other than L, R and U count as down, so a mistyped row would not be noticed here.
    const Qt::Key arrow = move == 'L'   ? Qt::Key_Left
                          : move == 'R' ? Qt::Key_Right
                          : move == 'U' ? Qt::Key_Up
                                        : Qt::Key_Down;
    QTest::keyClick(keypad, arrow);
  }
  // CurrentIndex() is a position in kKeyTable and not a key number, hence the lookup before the
  // comparison.
  QCOMPARE(kKeyTable[static_cast<std::size_t>(keypad->CurrentIndex())].number, number);
  // Moving the ring must not press anything; the first press is the Space that follows.
  QCOMPARE(window_->sounds().PlayedCount(), 0);
  QTest::keyPress(keypad, Qt::Key_Space);
  QCOMPARE(VisibleKeyImages(*window_), QStringList{QString::number(number)});
  QTest::keyRelease(keypad, Qt::Key_Space);
  // The ring is drawn over the keypad picture only while the keypad has the focus.
  const QImage focused = window_->grab().toImage();
  // The key has been released by now, so the two pictures differ by the focus alone: the ring has
  // to be gone once the category has it.
  window_->widgets().category->setFocus(Qt::OtherFocusReason);
  const QImage unfocused = window_->grab().toImage();
  // Two pixels more on each side take in a ring that is drawn just outside the key's own
  // rectangle.
  const QRect ring = KeyRect(number).adjusted(-2, -2, 2, 2);
  QVERIFY(focused.copy(ring) != unfocused.copy(ring));
  // A key away from the ring has to look the same in both pictures, or a change of the whole
  // keypad would pass for a ring. "0" serves for that, except when the ring is on "0" itself; then
  // it is "9".
  const QRect elsewhere = KeyRect(number == 1000 ? 1016 : 1000);
  QCOMPARE(focused.copy(elsewhere), unfocused.copy(elsewhere));
}

void KeyboardTest::focusIsVisible_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<qreal>("ratio");
  for (const qreal ratio : {1.0, 2.0}) {
    // These names have to be the ones Name() returns, since the test finds the control by
    // comparing them. With two ratios this makes ten rows, such as "input at 2x".
    for (const char* control : {"from list", "to list", "input", "category", "keypad"}) {
      QTest::addRow("%s at %gx", control, ratio) << QString::fromLatin1(control) << ratio;
    }
  }
}

void KeyboardTest::focusIsVisible() {
  QFETCH(QString, control);
  QFETCH(qreal, ratio);
  const ConverterWidgets& w = window_->widgets();
  const QList<QWidget*> controls{w.from_list, w.to_list, w.input, w.category, w.keypad};
  QWidget* focused = nullptr;
  for (QWidget* candidate : controls) {
    if (Name(candidate) == control) focused = candidate;
  }
  QVERIFY(focused != nullptr);
  // Draws the window with the focus on the given widget, but always cuts out the area of the
  // control under test with a margin of 2, so the two images can be compared pixel by pixel. The
  // cut is in device pixels: at ratio 2 a control whose corner is at (10, 20) is cut from (16,
  // 36).
  const auto shown = [&](QWidget* with_focus) {
    with_focus->setFocus(Qt::OtherFocusReason);
    QImage image((QSizeF(window_->size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    window_->render(&image);
    const QRect area = focused->geometry().adjusted(-2, -2, 2, 2);
    return image.copy(
        QRect((QPointF(area.topLeft()) * ratio).toPoint(), (QSizeF(area.size()) * ratio).toSize()));
  };
  // Against the focus in another control.
  QWidget* other = focused == w.from_list ? static_cast<QWidget*>(w.to_list)
                                          : static_cast<QWidget*>(w.from_list);
  const QImage with_focus = shown(focused);
  const QImage without_focus = shown(other);
  QVERIFY(with_focus != without_focus);
  if (auto* list = qobject_cast<UnitList*>(focused)) {
    // The selected row itself: dark with the focus, light without it.
    const QPoint row =
        list->viewport()->mapTo(list, list->visualItemRect(list->currentItem()).topLeft()) +
        QPoint(4, 4);
    const QPoint at = (QPointF(row) * ratio).toPoint();
    const int dark = QColor(with_focus.pixel(at)).lightness();
    const int light = QColor(without_focus.pixel(at)).lightness();
    // Lightness runs from 0 to 255; the gap of 80 lets the exact colours change while the two
    // states stay clearly apart.
    QVERIFY2(light - dark > 80, qPrintable(QStringLiteral("%1 against %2").arg(dark).arg(light)));
  }
}

void KeyboardTest::keypadKeepsTheKeyboardFocus() {
  // With an empty entry a key passes the focus to the left list, as a tap does; the keypad
  // takes it back, so the next keys go to the keypad too.
  KeypadView* keypad = window_->widgets().keypad;
  keypad->setFocus(Qt::TabFocusReason);
  // The first key meets the empty entry and the other four rely on the focus having come back. 12
  // + 3 gives 15, and 15 degrees Celsius are 15 * 9 / 5 + 32 = 59 Fahrenheit.
  QTest::keyClicks(keypad, QStringLiteral("12+3="));
  QCOMPARE(InputText(), QStringLiteral("15"));
  QCOMPARE(window_->widgets().result->text(), QStringLiteral("59"));
  QCOMPARE(Focused(), keypad);
  // Tab leaves the keypad as from any control.
  QTest::keyClick(keypad, Qt::Key_Tab);
  QCOMPARE(Focused(), window_->widgets().input);
}

void KeyboardTest::tapNeverFocusesTheKeypad() {
  QTest::keyClicks(window_->widgets().input, QStringLiteral("5"));
  window_->widgets().category->setFocus(Qt::OtherFocusReason);
  // The tap goes to the window at the key's place, and the digit is added to the entry although
  // the category has the focus before and after it.
  Tap(window_.get(), KeyCentre(1001));
  QCOMPARE(InputText(), QStringLiteral("51"));
  QCOMPARE(Focused(), window_->widgets().category);
}

void KeyboardTest::escapeStillCloses() {
  window_->widgets().keypad->setFocus(Qt::TabFocusReason);
  QTest::keyClick(window_->widgets().keypad, Qt::Key_Escape);
  QVERIFY(!window_->isVisible());
  // Escape has to end the window with the same result as a cancel, not merely hide it.
  QCOMPARE(window_->result(), kResultCancel);
}

void KeyboardTest::menusOpenInTurnFromF10() {
  QStringList seen;
  const auto press = [&](Qt::Key key) {
    // The key is captured by value because the returned step runs long after this call has ended;
    // `seen` belongs to the test and lives until the menus are closed.
    return [&seen, this, key](QMenu* menu) {
      seen << Describe(menu);
      QTest::keyClick(menu, key);
    };
  };
  // The strip has three menus and wraps at both ends. From Edit, three times Right passes Key
  // Sounds and Help and comes back to Edit; two times Left goes to Help and then Key Sounds, where
  // Escape closes it. Each step notes the menu before it presses its key, so six keys give six
  // entries.
  const bool ran = DriveMenus([this] { QTest::keyClick(window_->widgets().input, Qt::Key_F10); },
                              {press(Qt::Key_Right), press(Qt::Key_Right), press(Qt::Key_Right),
                               press(Qt::Key_Left), press(Qt::Key_Left), press(Qt::Key_Escape)});
  QVERIFY(ran);
  QCOMPARE(seen, (QStringList{"Edit: Copy", "Key Sounds: No Sound", "Help...: About Vantiro",
                              "Edit: Copy", "Help...: About Vantiro", "Key Sounds: No Sound"}));
  QCOMPARE(InputText(), QString());
}

void KeyboardTest::mnemonicsOpenMenusAndChooseItems_data() {
  QTest::addColumn<int>("menu_key");
  QTest::addColumn<char>("item_key");
  QTest::addColumn<QString>("opened");
  QTest::addColumn<QString>("clipboard");
  // The sound choice expected afterwards. A new window starts with 1, so the rows that choose no
  // sound expect 1 as a sign that nothing changed.
  QTest::addColumn<int>("key_sound");
  // The entry is 100 degrees Celsius, so the copied result is 100 * 9 / 5 + 32 = 212.
  QTest::newRow("Alt+E, C: copy") << int(Qt::Key_E) << 'c' << "Edit: Copy"
                                  << "212" << 1;
  QTest::newRow("Alt+K, O: Old Typewriter") << int(Qt::Key_K) << 'o' << "Key Sounds: No Sound"
                                            << "" << 3;
  QTest::newRow("Alt+K, 2: Computer Keyboard #2") << int(Qt::Key_K) << '2' << "Key Sounds: No Sound"
                                                  << "" << 2;
  QTest::newRow("Alt+H, R, Y: restore the rates")
      << int(Qt::Key_H) << 'r' << "Help...: About Vantiro"
      << "" << 1;
}

void KeyboardTest::mnemonicsOpenMenusAndChooseItems() {
  QFETCH(int, menu_key);
  QFETCH(char, item_key);
  QFETCH(QString, opened);
  QFETCH(QString, clipboard);
  QFETCH(int, key_sound);
  QTest::keyClicks(window_->widgets().input, QStringLiteral("100"));
  QString seen;
  QString message;
  QList<std::function<void(QMenu*)>> steps{[&](QMenu* menu) {
    seen = Describe(menu);
    QTest::keyClick(menu, item_key);
  }};
  if (item_key == 'r') {
    // The submenu opens with its only item active; Y confirms, and the box says so.
    steps << [&](QMenu* submenu) {
      // Set up before the key click below, since that click opens the box and the box's own event
      // loop has to find the action waiting. With no box the message stays empty and the last
      // comparison fails.
      WhenModalShown([&](QWidget* box) {
        message = box != nullptr ? box->windowTitle() : QString();
        if (box != nullptr) box->close();
      });
      QTest::keyClick(submenu, 'y');
    };
  }
  QVERIFY(DriveMenus(
      [&] {
        QTest::keyClick(window_->widgets().input, static_cast<Qt::Key>(menu_key), Qt::AltModifier);
      },
      steps));
  QCOMPARE(seen, opened);
  // Alt+letter typed nothing into the input.
  QCOMPARE(InputText(), QStringLiteral("100"));
  QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
  QCOMPARE(window_->logic().state().KeySound, key_sound);
  if (item_key == 'r') QCOMPARE(message, QStringLiteral("Currency Rates"));
}

void KeyboardTest::copyAndPasteShortcuts_data() {
  QTest::addColumn<bool>("in_list");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("input");
  QTest::addColumn<bool>("focus_to_list");
  const int ctrl = Qt::ControlModifier;
  const int ctrl_shift = Qt::ControlModifier | Qt::ShiftModifier;
  // The input holds "100" with its "0" at the end selected; the clipboard holds "-40".
  QTest::newRow("Ctrl+Shift+C in the input copies the result")
      << false << int(Qt::Key_C) << ctrl_shift << "212"
      << "100" << false;
  QTest::newRow("Ctrl+C in the input copies its own selection")
      << false << int(Qt::Key_C) << ctrl << "0"
      << "100" << false;
  // In a list there is no text selection to copy, so plain Ctrl+C takes the result there, while
  // the input keeps Ctrl+C for its own selection.
  QTest::newRow("Ctrl+C in a list copies the result") << true << int(Qt::Key_C) << ctrl << "212"
                                                      << "100" << true;
  QTest::newRow("Ctrl+Shift+V in the input replaces the entry")
      << false << int(Qt::Key_V) << ctrl_shift << "-40"
      << "-40" << true;
  QTest::newRow("Ctrl+V in the input is its own paste") << false << int(Qt::Key_V) << ctrl << "-40"
                                                        << "10-40" << false;
  QTest::newRow("Ctrl+V in a list replaces the entry") << true << int(Qt::Key_V) << ctrl << "-40"
                                                       << "-40" << true;
}

void KeyboardTest::copyAndPasteShortcuts() {
  QFETCH(bool, in_list);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, clipboard);
  QFETCH(QString, input);
  QFETCH(bool, focus_to_list);
  // The actions carry the shortcuts with Shift; that plain Ctrl+C and Ctrl+V work in a list as
  // well is covered by the rows and does not show in these two values.
  QCOMPARE(window_->CommandAction(kCommandCopy)->shortcut(),
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  QCOMPARE(window_->CommandAction(kCommandPaste)->shortcut(),
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
  QTest::keyClicks(window_->widgets().input, QStringLiteral("100"));
  // Selects the last "0" of "100". Copying the selection then gives "0", and pasting "-40" over it
  // gives "10" + "-40" = "10-40", which is easy to tell from an entry replaced as a whole.
  QTest::keyClick(window_->widgets().input, Qt::Key_Left, Qt::ShiftModifier);
  QGuiApplication::clipboard()->setText(QStringLiteral("-40"));
  if (in_list) window_->widgets().from_list->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(Focused(), static_cast<Qt::Key>(key),
                  static_cast<Qt::KeyboardModifiers>(modifiers));
  QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
  QCOMPARE(InputText(), input);
  // The program's own paste leaves the focus on the left list, while the input's own paste leaves
  // it in the input.
  QCOMPARE(Focused(), focus_to_list ? static_cast<QWidget*>(window_->widgets().from_list)
                                    : static_cast<QWidget*>(window_->widgets().input));
}

void KeyboardTest::aboutBoxOpensFromF1() {
  bool seen = false;
  WhenModalShown([&](QWidget* box) {
    // The cast of a null pointer is null too, so this is false both for a box of another kind and
    // when no box opened.
    seen = qobject_cast<CAboutDlg*>(box) != nullptr;
    if (box != nullptr) box->close();
  });
  QTest::keyClick(window_->widgets().input, Qt::Key_F1);
  QVERIFY(seen);
  QCOMPARE(window_->CommandAction(kCommandAbout)->shortcut(), QKeySequence(Qt::Key_F1));
}

// The Key Sounds menu does not show which click is chosen: its items never carry a mark, and
// choosing one, from the keyboard or again, changes nothing in the menu.
void KeyboardTest::keySoundsLookTheSameWhateverTheChoice() {
  static constexpr int kSoundCommands[] = {kCommandSoundNone, kCommandSoundTypewriter,
                                           kCommandSoundComputer2, kCommandSoundComputer1};
  // Takes the item texts in a fixed order and adds an extra entry for an item that carries a mark
  // or could carry one, so a plain list comparison finds either change.
  const auto look = [this] {
    QStringList items;
    for (const int command : kSoundCommands) {
      const QAction* action = window_->CommandAction(command);
      items << action->text();
      if (action->isCheckable() || action->isChecked()) items << QStringLiteral("(marked)");
    }
    return items;
  };
  const QStringList first = look();
  QVERIFY(!first.contains(QStringLiteral("(marked)")));
  // The typewriter comes twice in a row to cover choosing the current sound again. Computer 2
  // comes last, which is what the state must hold at the end.
  for (const int command : {kCommandSoundNone, kCommandSoundTypewriter, kCommandSoundTypewriter,
                            kCommandSoundComputer2}) {
    window_->CommandAction(command)->trigger();
    QCOMPARE(look(), first);
  }
  QCOMPARE(window_->logic().state().KeySound, kKeySoundComputer2);
}

}  // namespace vantiro::qt::test

// Returns 0 when every test passed, as QTest::qExec does. It creates no application object, so the
// caller must have one before the windows are made.
int RunKeyboardTests(int argc, char** argv) {
  vantiro::qt::test::KeyboardTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "keyboard_test.moc"
