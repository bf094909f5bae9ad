// A minimal Qt Widgets program with the same kinds of controls as the converter window — a
// combo box, two list widgets, four line edits, a 240x270 picture label and four tool buttons
// with menus — that ends right after its first painted frame: the start-up baseline of
// bench/startup_compare.sh. It prints the same line as vantiro_startup_probe:
//
//   first_frame_ms=... rss_kb=... hwm_kb=... main_ms=... main_rss_kb=... qapp_ms=... window_ms=...
//   qapp_rss_kb=... window_rss_kb=... paint_ms=...
//
// (milliseconds since launch, taken from VANTIRO_LAUNCHED_AT when set; see startup_probe.cpp).
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "bench/first_frame.h"

using vantiro::bench::FirstFrame;
using vantiro::bench::LaunchClock;
using vantiro::bench::StatusKb;

namespace {

QListWidget* List(QWidget* parent, int x) {
  auto* list = new QListWidget(parent);
  list->setGeometry(x, 28, 116, 88);
  for (const char* row : {"Celsius", "Fahrenheit", "Kelvin", "Rankine", "Reaumur"}) {
    list->addItem(QString::fromLatin1(row));
  }
  list->setCurrentRow(0);
  return list;
}

QLineEdit* Edit(QWidget* parent, int x, int y, bool read_only) {
  auto* edit = new QLineEdit(parent);
  edit->setGeometry(x, y, 116, 21);
  edit->setReadOnly(read_only);
  return edit;
}

}  // namespace

int main(int argc, char** argv) {
  const LaunchClock clock;
  const long main_rss_kb = StatusKb("VmRSS");
  QApplication app(argc, argv);
  const double qapp_ms = clock.NowMs();
  const long qapp_rss_kb = StatusKb("VmRSS");

  QWidget window;
  window.setWindowTitle(QStringLiteral("Minimal"));
  window.setFixedSize(240, 296);

  QPixmap picture(240, 270);
  picture.fill(QColor(200, 210, 220));
  auto* background = new QLabel(&window);
  background->setPixmap(picture);
  background->setGeometry(0, 0, 240, 270);

  auto* category = new QComboBox(&window);
  category->setGeometry(4, 4, 173, 21);
  for (int i = 0; i < 53; ++i) category->addItem(QStringLiteral("Entry %1").arg(i));
  category->setCurrentIndex(5);

  List(&window, 4);
  List(&window, 123);
  Edit(&window, 4, 116, true)->setText(QStringLiteral("Celsius"));
  Edit(&window, 123, 116, true)->setText(QStringLiteral("Fahrenheit"));
  Edit(&window, 4, 137, false)->setFocus();
  Edit(&window, 123, 137, true);

  auto* strip = new QWidget(&window);
  strip->setGeometry(0, 270, 240, 26);
  auto* layout = new QHBoxLayout(strip);
  layout->setContentsMargins(2, 1, 2, 1);
  for (const char* label : {"Edit", "Sound", "Options", "Help"}) {
    auto* button = new QToolButton(strip);
    button->setText(QString::fromLatin1(label));
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    menu->addAction(QStringLiteral("First"));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Second"));
    button->setMenu(menu);
    layout->addWidget(button);
  }
  layout->addStretch(1);

  const long window_rss_kb = StatusKb("VmRSS");
  FirstFrame probe(&window, clock);
  probe.MarkKb("main_rss_kb", main_rss_kb);
  probe.MarkMs("qapp_ms", qapp_ms);
  probe.MarkMs("window_ms", clock.NowMs());
  probe.MarkKb("qapp_rss_kb", qapp_rss_kb);
  probe.MarkKb("window_rss_kb", window_rss_kb);
  window.show();
  return app.exec();
}
