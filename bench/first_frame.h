// Timing of a program's start up to its window's first painted frame, shared by the start-up
// probe of the converter and the minimal Qt program it is compared with.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "bench/proc_status.h"

namespace vantiro::bench {

inline double Seconds(clockid_t clock) {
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
  /// Reports the frame; with VANTIRO_STEADY_RSS=1 the program first runs on for 5 s and the
  /// line also holds the resident memory 1 s and 5 s after the frame (rss_1s_kb, rss_5s_kb),
  /// once what the program does after its first frame has been done.
  void Report() {
    char line[160];
    std::snprintf(line, sizeof line, "first_frame_ms=%.3f rss_kb=%ld hwm_kb=%ld main_ms=%.3f",
                  clock_.NowMs(), StatusKb("VmRSS"), StatusKb("VmHWM"), clock_.MainMs());
    line_ = line;
    const char* steady = std::getenv("VANTIRO_STEADY_RSS");
    if (steady == nullptr || std::strcmp(steady, "1") != 0) return Print();
    QTimer::singleShot(1000, this, [this] { MarkKb("rss_1s_kb", StatusKb("VmRSS")); });
    QTimer::singleShot(5000, this, [this] {
      MarkKb("rss_5s_kb", StatusKb("VmRSS"));
      Print();
    });
  }
  void Print() {
    std::printf("%s%s\n", line_.c_str(), marks_.c_str());
    std::fflush(stdout);
    QCoreApplication::exit(0);
  }

  QWidget* window_;
  const LaunchClock& clock_;
  bool painted_ = false;
  std::string line_;
  std::string marks_;
};

}  // namespace vantiro::bench
