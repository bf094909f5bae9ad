// From a key press on the X server to the result's new pixels on the screen, in the real
// converter window or in a bare Qt window with two fields, on an X display (run it under
// Xvfb; bench/startup_compare.sh does). The probe presses "5" and Backspace in turn through
// the XTEST extension and watches the window with the DAMAGE extension, from a connection
// and a thread of its own; a keystroke ends with the first damage that touches the result
// field. The probe's own wait sleeps until the window's process has an event or the damage
// arrives, so the processor time of the process over the keystrokes (and the quiet time after
// each) is the window's work for them: cpu_us is that time per keystroke. It prints one line:
//
//   keystroke_us median=... p10=... p90=... count=... cpu_us=...
//
//   vantiro_keystroke_pixels program|bare [KEYSTROKES]
#include <sys/socket.h>
#include <time.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "app/startup/converter_app.h"
#include "app/widgets/appearance.h"
#include "app/widgets/widgets.h"
#include "app/window/converter_dlg.h"
#include "core/standard_streams.h"

namespace {

using vantiro::qt::CConverterDlg;

constexpr xcb_keysym_t kKeysym5 = 0x35;
constexpr xcb_keysym_t kKeysymBackspace = 0xff08;
constexpr auto kKeystrokeTimeout = std::chrono::seconds(2);
// Quiet time after each keystroke, so that no late paint of one counts for the next.
constexpr int kSettleMs = 25;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

/// The bare limit: a window of the converter's size whose input converts into a read-only
/// second field at every edit.
struct BareWindow {
  BareWindow() {
    window.setFixedSize(vantiro::kClientWidth,
                        vantiro::kClientHeight + CConverterDlg::kMenuStripHeight);
    input = new QLineEdit(&window);
    input->setGeometry(4, 131, 116, 21);
    input->setAlignment(Qt::AlignCenter);
    result = new QLineEdit(&window);
    result->setGeometry(123, 131, 116, 21);
    result->setAlignment(Qt::AlignCenter);
    result->setReadOnly(true);
    QObject::connect(input, &QLineEdit::textEdited, result, [this](const QString& text) {
      result->setText(text.isEmpty() ? QString() : QString::number(text.toDouble() * 1.8 + 32.0));
    });
    window.show();
  }
  QWidget window;
  QLineEdit* input = nullptr;
  QLineEdit* result = nullptr;
};

/// The keycode that gives `keysym` without modifiers, 0 when the keyboard has none.
xcb_keycode_t Keycode(xcb_connection_t* connection, xcb_keysym_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
      connection,
      xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
      nullptr);
  if (mapping == nullptr) return 0;
  const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
  xcb_keycode_t found = 0;
  for (int i = 0; i < count && found == 0; ++i) {
    if (keysyms[static_cast<std::ptrdiff_t>(i) * mapping->keysyms_per_keycode] == keysym) {
      found = static_cast<xcb_keycode_t>(setup->min_keycode + i);
    }
  }
  std::free(mapping);
  return found;
}

/// Watches one window's damage on its own connection and thread, and remembers when the
/// latest damage that touches `watched` arrived.
class DamageWatch {
 public:
  DamageWatch(xcb_connection_t* connection, xcb_window_t window, QRect watched)
      : connection_(connection), watched_(watched) {
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0) return;
    first_event_ = damage->first_event;
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1),
                                             nullptr));
    damage_ = xcb_generate_id(connection);
    xcb_damage_create(connection, damage_, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(connection);
    reader_ = std::thread([this] { Read(); });
  }
  DamageWatch(const DamageWatch&) = delete;
  DamageWatch& operator=(const DamageWatch&) = delete;
  /// Ends the reading thread by shutting the connection's socket; the caller disconnects.
  ~DamageWatch() {
    if (!reader_.joinable()) return;
    shutdown(xcb_get_file_descriptor(connection_), SHUT_RDWR);
    reader_.join();
  }
  bool ok() const { return damage_ != 0; }
  std::int64_t LastNs() const { return last_ns_.load(std::memory_order_acquire); }

 private:
  void Read() {
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
      if ((event->response_type & 0x7fU) == first_event_ + XCB_DAMAGE_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
        const QRect area(notify->area.x, notify->area.y, notify->area.width, notify->area.height);
        if (area.intersects(watched_)) {
          last_ns_.store(NowNs(), std::memory_order_release);
          // Wakes the window's thread, which sleeps until it has an event.
          QMetaObject::invokeMethod(
              QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
        }
      }
      std::free(event);
    }
  }

  xcb_connection_t* connection_;
  QRect watched_;
  std::uint8_t first_event_ = 0;
  xcb_damage_damage_t damage_ = 0;
  std::atomic<std::int64_t> last_ns_{0};
  std::thread reader_;
};

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto at =
      static_cast<std::size_t>(std::lround(fraction * static_cast<double>(values.size() - 1)));
  return values[at];
}

/// Processor time of the whole process so far, in microseconds.
double ProcessCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

int Fail(const char* message) {
  std::fprintf(stderr, "vantiro_keystroke_pixels: %s\n", message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool program = argc > 1 && std::strcmp(argv[1], "program") == 0;
  if (argc < 2 || (!program && std::strcmp(argv[1], "bare") != 0)) {
    std::fprintf(stderr, "usage: vantiro_keystroke_pixels program|bare [KEYSTROKES]\n");
    return 2;
  }
  const int keystrokes = argc > 2 ? std::atoi(argv[2]) : 200;
  vantiro::qt::IgnoreDesktopSettings();
  QApplication app(argc, argv);
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return Fail("needs an X display");
  vantiro::qt::ApplyAppearance(app);

  QTemporaryDir data_home;
  qputenv("XDG_DATA_HOME", data_home.path().toLocal8Bit());
  std::unique_ptr<CConverterDlg> converter;
  std::unique_ptr<BareWindow> bare;
  QWidget* window = nullptr;
  QLineEdit* input = nullptr;
  QLineEdit* result = nullptr;
  if (program) {
    converter = std::make_unique<CConverterDlg>(
        vantiro::StateFiles(vantiro::ValueOrSaid(vantiro::UserStateFolder())));
    converter->Start();
    window = converter.get();
    input = converter->widgets().input;
    result = converter->widgets().result;
  } else {
    bare = std::make_unique<BareWindow>();
    window = &bare->window;
    input = bare->input;
    result = bare->result;
  }
  if (!QTest::qWaitForWindowExposed(window)) return Fail("the window was not shown");

  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owned_connection(
      xcb_connect(nullptr, nullptr), &xcb_disconnect);
  xcb_connection_t* connection = owned_connection.get();
  if (xcb_connection_has_error(connection) != 0) return Fail("cannot open the display");
  const auto x_window = static_cast<xcb_window_t>(window->winId());
  // Without a window manager the probe gives the window the keyboard itself.
  xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, x_window, XCB_CURRENT_TIME);
  xcb_flush(connection);
  if (!QTest::qWaitForWindowActive(window)) return Fail("the window did not become active");
  input->setFocus();
  const QRect watched(result->mapTo(window, QPoint(0, 0)),
                      result->size() * window->devicePixelRatio());
  DamageWatch damage(connection, x_window, watched);
  if (!damage.ok()) return Fail("the display has no DAMAGE extension");
  const xcb_keycode_t five = Keycode(connection, kKeysym5);
  const xcb_keycode_t backspace = Keycode(connection, kKeysymBackspace);
  if (five == 0 || backspace == 0) return Fail("the keyboard has no 5 or Backspace key");

  auto type = [&](xcb_keycode_t key) -> double {
    const QString before = result->text();
    const std::int64_t start = NowNs();
    xcb_test_fake_input(connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection);
    const auto deadline = std::chrono::steady_clock::now() + kKeystrokeTimeout;
    // Wakes the wait now and then to look at the deadline.
    QTimer tick;
    tick.start(100);
    while (damage.LastNs() <= start || result->text() == before) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double micros = static_cast<double>(damage.LastNs() - start) / 1e3;
    QTest::qWait(kSettleMs);
    return micros;
  };
  // "1" first, then "15", "1", "15", ...; the first rounds are not counted.
  QTest::keyClick(input, Qt::Key_1);
  QTest::qWait(100);
  std::vector<double> times;
  double cpu_start = 0;
  for (int i = -10; i < keystrokes; ++i) {
    if (i == 0) cpu_start = ProcessCpuMicros();
    const double micros = type(i % 2 == 0 ? five : backspace);
    if (micros < 0) return Fail("the result did not change on the screen");
    if (i >= 0) times.push_back(micros);
  }
  const double cpu_per_key = (ProcessCpuMicros() - cpu_start) / static_cast<double>(keystrokes);
  std::printf("keystroke_us median=%.1f p10=%.1f p90=%.1f count=%zu cpu_us=%.1f\n",
              Percentile(times, 0.5), Percentile(times, 0.1), Percentile(times, 0.9), times.size(),
              cpu_per_key);
  return 0;
}
