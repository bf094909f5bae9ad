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

namespace {

double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Milliseconds since launch, measured against the clock at the top of main.
class LaunchClock {
 public:
  LaunchClock() : main_wall_(Seconds(CLOCK_REALTIME)), main_mono_(Seconds(CLOCK_MONOTONIC)) {
    const char* launched = std::getenv("VANTIRO_LAUNCHED_AT");
    if (launched != nullptr && *launched != '\0') {
      main_ms_ = (main_wall_ - ParseEpoch(launched)) * 1e3;
    } else {
      main_ms_ = Seconds(CLOCK_PROCESS_CPUTIME_ID) * 1e3;
    }
  }
  double MainMs() const { return main_ms_; }
  double NowMs() const { return main_ms_ + (Seconds(CLOCK_MONOTONIC) - main_mono_) * 1e3; }

 private:
  /// "seconds.micros" (a comma is taken for the point too).
  static double ParseEpoch(const char* text) {
    const std::string value(text);
    const std::string::size_type point = value.find_first_of(".,");
    const double whole = std::strtod(value.substr(0, point).c_str(), nullptr);
    if (point == std::string::npos) return whole;
    const std::string fraction = value.substr(point + 1);
    double scale = 1.0;
    for (std::size_t i = 0; i < fraction.size(); ++i) scale *= 10.0;
    return whole + std::strtod(fraction.c_str(), nullptr) / scale;
  }

  double main_wall_;
  double main_mono_;
  double main_ms_ = 0;
};

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
      return std::strtol(line.c_str() + length + 1, nullptr, 10);
    }
  }
  return -1;
}

/// Notices the first paint event of `window`, then reports once that frame is complete and
/// ends the event loop.
class FirstFrame : public QObject {
 public:
  FirstFrame(QWidget* window, const LaunchClock& clock) : window_(window), clock_(clock) {
    window->installEventFilter(this);
  }
  /// Adds " name=<ms>" or " name=<kB>" to the reported line.
  void MarkMs(const char* name, double ms) { marks_ += std::string(" ") + name + "=" + Format(ms); }
  void MarkKb(const char* name, long kb) {
    marks_ += std::string(" ") + name + "=" + std::to_string(kb);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      MarkMs("paint_ms", clock_.NowMs());
      QTimer::singleShot(0, this, [this] { Report(); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static std::string Format(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", ms);
    return text;
  }
  void Report() {
    const double frame_ms = clock_.NowMs();
    std::printf("first_frame_ms=%.3f rss_kb=%ld hwm_kb=%ld main_ms=%.3f%s\n", frame_ms,
                StatusKb("VmRSS"), StatusKb("VmHWM"), clock_.MainMs(), marks_.c_str());
    std::fflush(stdout);
    QCoreApplication::exit(0);
  }

  QWidget* window_;
  const LaunchClock& clock_;
  bool painted_ = false;
  std::string marks_;
};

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
