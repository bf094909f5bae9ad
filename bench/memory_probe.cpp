// Memory of the real converter window in long use, under Qt's offscreen platform or on an X
// display (QT_QPA_PLATFORM=xcb, under Xvfb: only there are the boxes painted, and their
// pictures kept by the style): the heap in use (mallinfo2) and the resident set before and
// after many keypad operations typed from the keyboard, About boxes or the Help menu's rates
// updates. One run prints one line:
//
//   heap_start_kb=... rss_start_kb=... keys=4000 heap_before_kb=... heap_after_kb=...
//   rss_before_kb=... rss_after_kb=... bytes_per_step=...
//
// (and RssAnon at the three moments: the resident memory that is the process's own, not
// pages of mapped files).
//
// "start" is the shown window before the warm-up, "before" and "after" frame the N steps.
//
//   vantiro_memory_probe keys N          N keypad keys ("1", "+", "2", "=", ...) after 400
//                                        to warm up (the first of them opens the device)
//   vantiro_memory_probe update N SOURCE N rates updates from the Help menu, each report box
//                                        answered, after one to warm up
//   vantiro_memory_probe about N         N About boxes from the Help menu, each closed once it
//                                        has been painted, after one to warm up
//
// Run with ALSA_CONFIG_PATH=tests/gui/silent_sound.conf so that the clicks play into a null
// device; no accessibility bus is started (QT_LINUX_ACCESSIBILITY_ALWAYS_ON unset).
#include <malloc.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/startup/converter_app.h"
#include "app/widgets/keypad_view.h"
#include "app/widgets/widgets.h"
#include "app/window/converter_dlg.h"
#include "bench/first_frame.h"
#include "core/standard_streams.h"
#include "logic/menu.h"

namespace {

using vantiro::bench::StatusKb;
using vantiro::qt::CConverterDlg;

long HeapKb() {
  malloc_trim(0);
  return static_cast<long>(mallinfo2().uordblks / 1024);
}

void TypeKeys(CConverterDlg& window, int count) {
  if (count == 0) return;
  static constexpr Qt::Key kCycle[] = {Qt::Key_1, Qt::Key_Plus, Qt::Key_2, Qt::Key_Equal};
  QWidget* keypad = window.widgets().keypad;
  for (int i = 0; i < count; ++i) {
    QTest::keyClick(keypad, kCycle[i % 4], Qt::NoModifier);
    if (i % 50 == 0) QCoreApplication::processEvents();
  }
  // The device opens, and the clicks play, on the player's own thread.
  QTest::qWait(300);
}

/// Notes the modal box that last received a paint event.
class PaintWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == QApplication::activeModalWidget()) {
      painted = QApplication::activeModalWidget();
    }
    return false;
  }
  QPointer<QWidget> painted;
};

/// Runs the menu command `command` `count` times; each box it opens is answered (closed) once
/// it has been painted, checked every 5 ms.
void RunCommand(CConverterDlg& window, int command, int count) {
  PaintWatch watch;
  QApplication::instance()->installEventFilter(&watch);
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, [command, &watch] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr || watch.painted != box) return;
    // The update's progress box ends by itself; its report box is answered.
    if (command == vantiro::kCommandUpdateRates && qobject_cast<QMessageBox*>(box) == nullptr) {
      return;
    }
    box->accept();
  });
  answerer.start(5);
  for (int i = 0; i < count; ++i) window.CommandAction(command)->trigger();
  QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 3 || (std::strcmp(argv[1], "update") == 0 && argc < 4)) {
    std::fprintf(stderr, "usage: %s keys N | update N SOURCE | about N\n", argv[0]);
    return 2;
  }
  const bool keys = std::strcmp(argv[1], "keys") == 0;
  const int command =
      std::strcmp(argv[1], "about") == 0 ? vantiro::kCommandAbout : vantiro::kCommandUpdateRates;
  const int count = std::atoi(argv[2]);
  QTemporaryDir data_home;
  qputenv("XDG_DATA_HOME", data_home.path().toLocal8Bit());
  std::optional<std::string> source;
  if (command == vantiro::kCommandUpdateRates && !keys) source = argv[3];
  auto window = std::make_unique<CConverterDlg>(
      vantiro::StateFiles(vantiro::ValueOrSaid(vantiro::UserStateFolder())), source);
  window->Start();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window.get())) return 1;
  // The clicks load after the first frame; "start" is measured once they have, before the
  // keypad has the focus (which opens the sound device).
  for (int i = 0; i < 1000 && !window->sounds().loaded(); ++i) QTest::qWait(1);
  QTest::qWait(200);

  const long heap_start = HeapKb();
  const long rss_start = StatusKb("VmRSS");
  const long anon_start = StatusKb("RssAnon");
  if (keys) {
    window->widgets().keypad->setFocus(Qt::TabFocusReason);
    TypeKeys(*window, 400);
  } else {
    RunCommand(*window, command, 1);
  }
  const long heap_before = HeapKb();
  const long rss_before = StatusKb("VmRSS");
  const long anon_before = StatusKb("RssAnon");
  if (keys) {
    TypeKeys(*window, count);
  } else {
    RunCommand(*window, command, count);
  }
  const long heap_after = HeapKb();
  const long rss_after = StatusKb("VmRSS");
  const long anon_after = StatusKb("RssAnon");
  std::printf(
      "heap_start_kb=%ld rss_start_kb=%ld anon_start_kb=%ld anon_before_kb=%ld "
      "anon_after_kb=%ld ",
      heap_start, rss_start, anon_start, anon_before, anon_after);
  std::printf(
      "%s=%d heap_before_kb=%ld heap_after_kb=%ld rss_before_kb=%ld rss_after_kb=%ld "
      "bytes_per_step=%.1f\n",
      keys                                ? "keys"
      : command == vantiro::kCommandAbout ? "abouts"
                                          : "updates",
      count, heap_before, heap_after, rss_before, rss_after,
      count > 0 ? static_cast<double>(heap_after - heap_before) * 1024.0 / count : 0.0);
  return 0;
}
