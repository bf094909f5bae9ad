// The program's start routine as app/converter_app.cpp runs it (the same QApplication set-up,
// appearance, single running copy, window, termination watcher and modal run), ending right
// after the window's first painted frame. It prints one line of figures:
//
//   first_frame_ms=... rss_kb=... hwm_kb=... main_ms=... main_rss_kb=... qapp_ms=... window_ms=...
//   qapp_rss_kb=... window_rss_kb=... paint_ms=...
//
// Times are milliseconds since the process was launched: when VANTIRO_LAUNCHED_AT holds the
// launch time as seconds since the epoch ("1700000000.123456", as bash's $EPOCHREALTIME
// gives it), from that; otherwise the processor time spent before main stands for the time
// from exec to main. first_frame_ms is taken when the event loop runs again after the
// window's first paint event, i.e. once the whole frame has been painted and flushed.
// rss_kb and hwm_kb are VmRSS and VmHWM from /proc/self/status at that moment.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "app/appearance.h"
#include "app/converter_app.h"
#include "app/converter_window.h"
#include "app/single_instance.h"
#include "app/termination_watcher.h"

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
/// ends the event loops.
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

}  // namespace

int main(int argc, char** argv) {
  const LaunchClock clock;
  const long main_rss_kb = StatusKb("VmRSS");
  using namespace vantiro::qt;
  if (!HasDisplay()) {
    std::fprintf(stderr, "%s\n", kNoDisplayMessage);
    return 1;
  }
  IgnoreDesktopSettings();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vantiro"));
  QApplication::setApplicationDisplayName(QStringLiteral("Vantiro"));
  QGuiApplication::setDesktopFileName(QStringLiteral("vantiro"));
  ApplyAppearance(app);
  const double qapp_ms = clock.NowMs();
  const long qapp_rss_kb = StatusKb("VmRSS");

  SingleInstanceGuard guard(QCoreApplication::applicationFilePath());
  if (!guard.Claim()) {
    std::fprintf(stderr, "vantiro_startup_probe: another copy is running\n");
    return 1;
  }

  CConverterDlg window{vantiro::StateFiles(StateFolder())};
  TerminationWatcher watcher;
  QObject::connect(&guard, &SingleInstanceGuard::activationRequested, &window,
                   &CConverterDlg::bringToFront);
  QObject::connect(&watcher, &TerminationWatcher::terminationRequested, &window,
                   &CConverterDlg::requestClose);
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                   &CConverterDlg::requestClose);
  const long window_rss_kb = StatusKb("VmRSS");
  FirstFrame probe(&window, clock);
  probe.MarkKb("main_rss_kb", main_rss_kb);
  probe.MarkMs("qapp_ms", qapp_ms);
  probe.MarkMs("window_ms", clock.NowMs());
  probe.MarkKb("qapp_rss_kb", qapp_rss_kb);
  probe.MarkKb("window_rss_kb", window_rss_kb);
  window.Run();
  return 0;
}
