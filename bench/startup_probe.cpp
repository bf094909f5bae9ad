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

#include "app/startup/command_line.h"
#include "app/startup/converter_app.h"
#include "app/startup/display_check.h"
#include "app/startup/single_instance_guard.h"
#include "app/startup/termination_watcher.h"
#include "app/widgets/appearance.h"
#include "app/window/converter_dlg.h"
#include "bench/first_frame.h"

using vantiro::bench::FirstFrame;
using vantiro::bench::LaunchClock;
using vantiro::bench::StatusKb;

int main(int argc, char** argv) {
  const LaunchClock clock;
  const long main_rss_kb = StatusKb("VmRSS");
  using namespace vantiro::qt;
  const CommandLine command_line = ReadCommandLine(argc, argv);
  if (command_line.exit_status) return *command_line.exit_status;
  DisplayCheck display(argc, argv);
  if (display.problem()) {
    std::fprintf(stderr, "%s\n", display.problem()->c_str());
    return 1;
  }
  IgnoreDesktopSettings();
  QApplication app(argc, argv);
  display.Close();  // Qt has a connection of its own now
  PrepareApplication(app);
  const double qapp_ms = clock.NowMs();
  const long qapp_rss_kb = StatusKb("VmRSS");

  const std::optional<std::filesystem::path> folder = vantiro::UserStateFolder();
  SingleInstanceGuard guard(QCoreApplication::applicationFilePath(), folder);
  if (guard.Claim() != SingleInstanceGuard::Claimed::kOnlyCopy) {
    std::fprintf(stderr, "vantiro_startup_probe: another copy is running\n");
    return 1;
  }

  CConverterDlg window{vantiro::StateFiles(folder), command_line.rates_source};
  TerminationWatcher watcher;
  ConnectRequests(app, guard, watcher, window);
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
