// Mouse presses on the real window compared with the replay tool's taps: a double- or
// triple-click on a row is as many taps, each giving the list the focus and running its
// selection-change notification.
#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sstream>
#include <utility>

#include "app/widgets/widgets.h"
#include "app/window/converter_dlg.h"
#include "core/screen.h"
#include "gui_test_support.h"
#include "tools/script/script_runner.h"

namespace vantiro::qt::test {
namespace {

// The fields of the replay tool's `show` that the window is compared on.
const QStringList kComparedFields{"category", "from",        "to",        "input",
                                  "result",   "fromCaption", "toCaption", "focus"};

}  // namespace

// Runs the same presses twice, once as mouse events on the window that the base class provides and
// once as script lines in a replay, and compares the two as JSON objects of the same shape.
// Neither side's values are written down here, except for the typed "5".
class TapTest : public FreshWindowTest {
  Q_OBJECT

 private slots:
  void pressesOnARowAreTaps_data();
  void pressesOnARowAreTaps();

 private:
  /// The window's controls in the replay tool's terms.
  QJsonObject WindowShows() const;
  /// `show` of the replay tool after `lines`.
  static QJsonObject ReplayShows(const QStringList& lines);
  // Cuts a `show` reply down to kComparedFields. A field the reply lacks stays absent, and since
  // WindowShows fills in all eight, the comparison then fails.
  static QJsonObject Compared(const QJsonObject& shown);
};

QJsonObject TapTest::WindowShows() const {
  const ConverterWidgets& w = window_->widgets();
  const QWidget* focused = QApplication::focusWidget();
  // Stays 0 when the focus is on none of the seven controls below, for example on the keypad.
  int focus = 0;
  const std::pair<const QWidget*, Control> controls[] = {{w.from_list, Control::kFromList},
                                                         {w.input, Control::kInput},
                                                         {w.result, Control::kResult},
                                                         {w.category, Control::kCategory},
                                                         {w.from_caption, Control::kFromCaption},
                                                         {w.to_list, Control::kToList},
                                                         {w.to_caption, Control::kToCaption}};
  for (const auto& [widget, control] : controls) {
    if (widget == focused) focus = static_cast<int>(control);
  }
  // The keys have to be spelled as in kComparedFields, because Compared picks the values by these
  // names.
  return QJsonObject{{"category", w.category->currentIndex()},
                     {"from", w.from_list->currentRow()},
                     {"to", w.to_list->currentRow()},
                     {"input", w.input->text()},
                     {"result", w.result->text()},
                     {"fromCaption", w.from_caption->text()},
                     {"toCaption", w.to_caption->text()},
                     {"focus", focus}};
}

// Each call starts a runner of its own and replays from the beginning, so nothing carries over
// between calls and the caller passes the whole history again.
QJsonObject TapTest::ReplayShows(const QStringList& lines) {
  std::ostringstream out;
  ScriptRunner runner(std::nullopt, out);
  for (const QString& line : lines) runner.RunLine(line.toStdString());
  // Drops what the earlier lines printed. Only the reply to `show` may be left, or the text would
  // not parse as one JSON object and the result would be empty.
  out.str({});
  runner.RunLine("show");
  return QJsonDocument::fromJson(QByteArray::fromStdString(out.str())).object();
}

QJsonObject TapTest::Compared(const QJsonObject& shown) {
  QJsonObject compared;
  for (const QString& field : kComparedFields) compared.insert(field, shown.value(field));
  return compared;
}

void TapTest::pressesOnARowAreTaps_data() {
  QTest::addColumn<bool>("to_list");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("presses");
  // A first start: Temperature, Celsius (row 0) to Fahrenheit (row 1), an empty entry.
  for (const int presses : {2, 3}) {
    // The two press counts and four targets make eight rows. Rows 2 and 3 differ from the starting
    // selection, while rows 1 and 0 are the selected ones, where a press leaves the selection as
    // it was.
    const QByteArray clicks = presses == 2 ? "double-click" : "triple-click";
    QTest::newRow(clicks + " on another row of the right list") << true << 2 << presses;
    QTest::newRow(clicks + " on the selected row of the right list") << true << 1 << presses;
    QTest::newRow(clicks + " on another row of the left list") << false << 3 << presses;
    QTest::newRow(clicks + " on the selected row of the left list") << false << 0 << presses;
  }
}

void TapTest::pressesOnARowAreTaps() {
  QFETCH(bool, to_list);
  QFETCH(int, row);
  QFETCH(int, presses);
  UnitList* list = to_list ? window_->widgets().to_list : window_->widgets().from_list;
  QWindow* handle = window_->windowHandle();
  // The item's rectangle is in viewport coordinates, but the events go to the window's handle, so
  // the centre is mapped to the window first.
  const QPoint point =
      list->viewport()->mapTo(window_.get(), list->visualItemRect(list->item(row)).center());
  // Through the platform, which turns the second press into a double-click.
  QTest::mouseDClick(handle, Qt::LeftButton, {}, point);
  // The double-click already made two presses, so a triple-click needs just one more.
  if (presses == 3) QTest::mouseClick(handle, Qt::LeftButton, {}, point);

  // One script line per press: three presses on row 2 of the right list become "to 2" three times.
  QStringList lines;
  for (int i = 0; i < presses; ++i)
    lines << QStringLiteral("%1 %2").arg(to_list ? "to" : "from").arg(row);
  QCOMPARE(Compared(WindowShows()), Compared(ReplayShows(lines)));

  // Sent to the window, not to a widget, so the key goes where the presses left the focus.
  QTest::keyClick(handle, Qt::Key_5);
  lines << QStringLiteral("type \"5\"");
  const QJsonObject expected = Compared(ReplayShows(lines));
  // Makes sure the replay itself took the digit; otherwise two sides that both ignored the key
  // would count as equal.
  QCOMPARE(expected.value("input").toString(), QStringLiteral("5"));
  QCOMPARE(Compared(WindowShows()), expected);
}

}  // namespace vantiro::qt::test

// Runs the class with the caller's arguments, so Qt Test's own options work; a result other than 0
// means failures.
int RunTapTests(int argc, char** argv) {
  vantiro::qt::test::TapTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tap_test.moc"
