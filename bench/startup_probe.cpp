// The program's own start routine (CConverterApp's phases, as the program runs them), ending
// right after the window's first painted frame. It prints one line of figures:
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
#include <cstdio>
#include <optional>

#include "app/startup/converter_app.h"
#include "app/window/converter_dlg.h"
#include "bench/first_frame.h"

using vantiro::bench::FirstFrame;
using vantiro::bench::LaunchClock;
using vantiro::bench::StatusKb;

int main(int argc, char** argv) {
  const LaunchClock clock;
  const long main_rss_kb = StatusKb("VmRSS");
  vantiro::qt::CConverterApp program(argc, argv);
  if (const std::optional<int> status = program.ReadOptions()) return *status;
  if (const std::optional<int> status = program.OpenDisplay()) return *status;
  const double qapp_ms = clock.NowMs();
  const long qapp_rss_kb = StatusKb("VmRSS");
  if (const std::optional<int> status = program.ClaimOnlyCopy()) {
    std::fprintf(stderr, "vantiro_startup_probe: another copy is running\n");
    return *status;
  }
  vantiro::qt::CConverterDlg& window = program.CreateWindow();
  const long window_rss_kb = StatusKb("VmRSS");
  FirstFrame probe(&window, clock);
  probe.MarkKb("main_rss_kb", main_rss_kb);
  probe.MarkMs("qapp_ms", qapp_ms);
  probe.MarkMs("window_ms", clock.NowMs());
  probe.MarkKb("qapp_rss_kb", qapp_rss_kb);
  probe.MarkKb("window_rss_kb", window_rss_kb);
  program.RunWindow();  // the probe ends the run once the frame is reported
  return 0;
}
