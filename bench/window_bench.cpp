// Benchmarks of the real converter window (vantiro::qt::CConverterDlg, started and shown)
// under Qt's offscreen platform, driven by the same key and mouse events the window tests
// send, and of the same work done by bare Qt widgets (the bare limit). At the end the ratio
// to the bare limit is printed for every X_Program that has an X_Bare.
//
//   build-bench/bin/vantiro_window_bench --benchmark_repetitions=15
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//
// (the offscreen platform is chosen unless QT_QPA_PLATFORM is set). Each measured step ends
// when the event loop has run once more, so the repaint that the change scheduled is part of
// the figure; the counters say how many paint events the watched controls received per
// iteration.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/qt_text.h"
#include "app/services/rates_update.h"
#include "app/services/sound_player.h"
#include "app/startup/converter_app.h"
#include "app/widgets/appearance.h"
#include "app/widgets/widgets.h"
#include "app/window/converter_dlg.h"
#include "app/window/qt_screen.h"
#include "calculator/keys.h"
#include "core/catalogue.h"
#include "core/standard_streams.h"

namespace {

using vantiro::qt::CConverterDlg;

constexpr int kChartA = 10;  // "McDonald's & Burger King": 78 and 48 rows
constexpr int kChartB = 11;  // "KFC & TACO BELL": 53 and 54 rows
// Rounds of the event loop allowed before a step counts as lost.
constexpr int kMaxRounds = 1000;

// Where the two lists sit in the window (x, y, w, h).
constexpr QRect kFromListRect(4, 28, 116, 88);
constexpr QRect kToListRect(123, 28, 116, 88);

/// Counts the paint events of the objects it watches.
class PaintCounter : public QObject {
 public:
  void Watch(QWidget* widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
  std::int64_t paints = 0;
};

/// Runs the event loop until `done` holds (at least once); false when it never does.
template <typename Done>
bool ProcessUntil(Done done) {
  for (int round = 0; round < kMaxRounds; ++round) {
    QCoreApplication::processEvents();
    if (done()) return true;
  }
  return false;
}

/// A started, shown and active converter window over a fresh, empty state folder.
class OpenWindow {
 public:
  OpenWindow() {
    qputenv("XDG_DATA_HOME", data_home_.path().toLocal8Bit());
    window_ = std::make_unique<CConverterDlg>(
        vantiro::StateFiles(vantiro::ValueOrSaid(vantiro::UserStateFolder())));
    window_->Start();
    window_->activateWindow();
    ok_ = QTest::qWaitForWindowExposed(window_.get()) && QTest::qWaitForWindowActive(window_.get());
    // The clicks are preloaded by a zero timer; let it run before measuring.
    QCoreApplication::processEvents();
  }
  CConverterDlg* operator->() const { return window_.get(); }
  CConverterDlg* get() const { return window_.get(); }
  bool ok() const { return ok_; }

 private:
  QTemporaryDir data_home_;
  std::unique_ptr<CConverterDlg> window_;
  bool ok_ = false;
};

QPoint KeyCentre(int number) {
  const vantiro::Key* key = vantiro::FindKey(number);
  return QRect(key->rect.left, key->rect.top, key->rect.right - key->rect.left,
               key->rect.bottom - key->rect.top)
      .center();
}

void Tap(QWidget* window, QPoint point) {
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, point);
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, point);
}

QStringList Rows(int category, bool from) {
  const vantiro::CatalogueEntry& entry = vantiro::Catalogue(category);
  QStringList rows;
  const int count = from ? entry.FromRowCount() : entry.ToRowCount();
  for (int i = 0; i < count; ++i) {
    rows << vantiro::qt::ToQString(from ? entry.FromRowText(i) : entry.ToRowText(i));
  }
  return rows;
}

/// A list configured as the window configures its unit lists.
QListWidget* BareList(QWidget* parent, const QRect& rect) {
  auto* list = new QListWidget(parent);
  list->setGeometry(rect);
  list->setUniformItemSizes(true);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setTextElideMode(Qt::ElideRight);
  return list;
}

/// A bare window of the converter window's size with two lists at the unit lists' places.
struct BareWindow {
  BareWindow() {
    window.setFixedSize(vantiro::kClientWidth,
                        vantiro::kClientHeight + CConverterDlg::kMenuStripHeight);
    from = BareList(&window, kFromListRect);
    to = BareList(&window, kToListRect);
    window.show();
    window.activateWindow();
    ok = QTest::qWaitForWindowExposed(&window) && QTest::qWaitForWindowActive(&window);
  }
  QWidget window;
  QListWidget* from = nullptr;
  QListWidget* to = nullptr;
  bool ok = false;
};

// ---------------------------------------------------------------------------------------
// A keystroke in the input field, to the new result text (and its repaint).

/// Types into the window's input: "1", then "5" and Backspace in turn ("15", "1", ...).
/// `event_only` times only the key events (with the conversion they cause), not the repaint.
void TypeIntoWindow(benchmark::State& state, bool event_only) {
  OpenWindow window;
  QLineEdit* input = window->widgets().input;
  QLineEdit* result = window->widgets().result;
  QTest::keyClick(input, Qt::Key_1);  // "1" -> "33.8"
  QCoreApplication::processEvents();
  if (!window.ok() || result->text() != QStringLiteral("33.8")) {
    state.SkipWithError("the window did not convert the first keystroke");
    return;
  }
  PaintCounter counter;
  counter.Watch(input);
  counter.Watch(result);
  bool append = true;
  for (auto _ : state) {
    const QString before = result->text();
    const auto start = std::chrono::steady_clock::now();
    QTest::keyClick(input, append ? Qt::Key_5 : Qt::Key_Backspace);
    const auto typed = std::chrono::steady_clock::now();
    if (!ProcessUntil([&] { return result->text() != before; })) {
      state.SkipWithError("the result did not change");
      break;
    }
    if (event_only) state.SetIterationTime(std::chrono::duration<double>(typed - start).count());
    append = !append;
  }
  state.counters["paints"] =
      benchmark::Counter(static_cast<double>(counter.paints), benchmark::Counter::kAvgIterations);
}

void BM_Keystroke_Program(benchmark::State& state) { TypeIntoWindow(state, false); }
BENCHMARK(BM_Keystroke_Program);

void BM_KeystrokeEventOnly_Program(benchmark::State& state) { TypeIntoWindow(state, true); }
BENCHMARK(BM_KeystrokeEventOnly_Program)->UseManualTime();

/// The bare limit: a line edit whose every edit converts into a second, read-only one.
void TypeIntoBareFields(benchmark::State& state, bool event_only) {
  QWidget window;
  window.setFixedSize(vantiro::kClientWidth,
                      vantiro::kClientHeight + CConverterDlg::kMenuStripHeight);
  auto* input = new QLineEdit(&window);
  input->setGeometry(4, 131, 116, 21);
  input->setAlignment(Qt::AlignCenter);
  auto* result = new QLineEdit(&window);
  result->setGeometry(123, 131, 116, 21);
  result->setAlignment(Qt::AlignCenter);
  result->setReadOnly(true);
  QObject::connect(input, &QLineEdit::textEdited, result, [result](const QString& text) {
    result->setText(text.isEmpty() ? QString() : QString::number(text.toDouble() * 1.8 + 32.0));
  });
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitForWindowActive(&window)) {
    state.SkipWithError("the bare window was not shown");
    return;
  }
  input->setFocus();
  QTest::keyClick(input, Qt::Key_1);
  QCoreApplication::processEvents();
  PaintCounter counter;
  counter.Watch(input);
  counter.Watch(result);
  bool append = true;
  for (auto _ : state) {
    const QString before = result->text();
    const auto start = std::chrono::steady_clock::now();
    QTest::keyClick(input, append ? Qt::Key_5 : Qt::Key_Backspace);
    const auto typed = std::chrono::steady_clock::now();
    if (!ProcessUntil([&] { return result->text() != before; })) {
      state.SkipWithError("the result did not change");
      break;
    }
    if (event_only) state.SetIterationTime(std::chrono::duration<double>(typed - start).count());
    append = !append;
  }
  state.counters["paints"] =
      benchmark::Counter(static_cast<double>(counter.paints), benchmark::Counter::kAvgIterations);
}

void BM_Keystroke_Bare(benchmark::State& state) { TypeIntoBareFields(state, false); }
BENCHMARK(BM_Keystroke_Bare);

void BM_KeystrokeEventOnly_Bare(benchmark::State& state) { TypeIntoBareFields(state, true); }
BENCHMARK(BM_KeystrokeEventOnly_Bare)->UseManualTime();

// ---------------------------------------------------------------------------------------
// A keypad tap: press and release on key 5, then on key <-, at their pixels.

/// Taps key 1, then key 5 and key <- in turn.
void TapTheKeypad(benchmark::State& state) {
  OpenWindow window;
  QLineEdit* result = window->widgets().result;
  Tap(window.get(), KeyCentre(vantiro::kKey1));
  QCoreApplication::processEvents();
  if (!window.ok() || result->text() != QStringLiteral("33.8")) {
    state.SkipWithError("the window did not convert the first tap");
    return;
  }
  const QPoint five = KeyCentre(vantiro::kKey5);
  const QPoint backspace = KeyCentre(vantiro::kKeyBackspace);
  PaintCounter counter;
  counter.Watch(window->widgets().input);
  counter.Watch(result);
  bool append = true;
  for (auto _ : state) {
    const QString before = result->text();
    Tap(window.get(), append ? five : backspace);
    if (!ProcessUntil([&] { return result->text() != before; })) {
      state.SkipWithError("the result did not change");
      break;
    }
    append = !append;
  }
  state.counters["paints"] =
      benchmark::Counter(static_cast<double>(counter.paints), benchmark::Counter::kAvgIterations);
}

void BM_KeypadTap_Program(benchmark::State& state) { TapTheKeypad(state); }
BENCHMARK(BM_KeypadTap_Program);

// ---------------------------------------------------------------------------------------
// A key click: from the release of a keypad key to the first samples of its click handed to
// the sound device (by the player's writer thread).

void BM_ClickStart_Program(benchmark::State& state) {
  OpenWindow window;
  window->CommandAction(vantiro::kCommandSoundComputer1)->trigger();
  const vantiro::qt::SoundPlayer& sounds = window->sounds();
  const QPoint five = KeyCentre(vantiro::kKey5);
  // The device opens in the background at the first press; this first click waits for it.
  Tap(window.get(), five);
  const auto ready_by = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (sounds.LastStartNs() == 0 && std::chrono::steady_clock::now() < ready_by) {
    QTest::qWait(1);
  }
  if (!window.ok() || sounds.LastStartNs() == 0) {
    state.SkipWithError("no click reached a sound device");
    return;
  }
  for (auto _ : state) {
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, five);
    const std::int64_t before = sounds.LastStartNs();
    const auto released = std::chrono::steady_clock::now();
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, five);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (sounds.LastStartNs() == before && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    const std::int64_t start_ns = sounds.LastStartNs();
    if (start_ns == before) {
      state.SkipWithError("a click did not reach the device");
      break;
    }
    state.SetIterationTime(static_cast<double>(start_ns - released.time_since_epoch().count()) *
                           1e-9);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_ClickStart_Program)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A tap that lasts 80 ms, as a quick click of the mouse does: from its release to the first
// samples of its click handed to the device. `first:1` taps a new window each time, whose
// device is still closed at the press (it opens meanwhile); `first:0` taps the same window
// again and again, `gap` milliseconds after the last release: 20 cuts the click still playing,
// 400 comes after it has played out. The counter `max_us` is the slowest click of the run.
void BM_TapClick_Program(benchmark::State& state) {
  const bool first = state.range(0) != 0;
  const int gap_ms = static_cast<int>(state.range(1));
  const QPoint five = KeyCentre(vantiro::kKey5);
  std::unique_ptr<OpenWindow> window;
  double slowest = 0;
  for (auto _ : state) {
    if (first || window == nullptr) {
      window.reset();
      window = std::make_unique<OpenWindow>();
      (*window)->CommandAction(vantiro::kCommandSoundComputer1)->trigger();
      if (!window->ok() || !ProcessUntil([&] { return (*window)->sounds().loaded(); })) {
        state.SkipWithError("the window did not load its clicks");
        break;
      }
    }
    const vantiro::qt::SoundPlayer& sounds = (*window)->sounds();
    QTest::mousePress(window->get(), Qt::LeftButton, Qt::NoModifier, five);
    QTest::qWait(80);
    const std::int64_t before = sounds.LastStartNs();
    const auto released = std::chrono::steady_clock::now();
    QTest::mouseRelease(window->get(), Qt::LeftButton, Qt::NoModifier, five);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (sounds.LastStartNs() == before && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    const std::int64_t start_ns = sounds.LastStartNs();
    if (start_ns == before) {
      state.SkipWithError("a click did not reach the device");
      break;
    }
    const double seconds =
        static_cast<double>(start_ns - released.time_since_epoch().count()) * 1e-9;
    slowest = std::max(slowest, seconds);
    state.SetIterationTime(seconds);
    QTest::qWait(gap_ms);
  }
  state.counters["max_us"] = slowest * 1e6;
}
BENCHMARK(BM_TapClick_Program)
    ->ArgNames({"first", "gap"})
    ->Args({1, 20})
    ->Args({0, 20})
    ->Args({0, 400})
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------
// A change to entry 10 and back to entry 11 (one iteration = both changes), both lists
// refilled and painted by the event loop.

/// Chooses `index` in the category box as a click in its popup does: the current index
/// changes, then `activated` is raised.
void ChooseCategory(QComboBox* category, int index) {
  category->setCurrentIndex(index);
  emit category->activated(index);
}

void ChangeCharts(benchmark::State& state) {
  OpenWindow window;
  QComboBox* category = window->widgets().category;
  QListWidget* from = window->widgets().from_list;
  QListWidget* to = window->widgets().to_list;
  PaintCounter counter;
  counter.Watch(from->viewport());
  counter.Watch(to->viewport());
  PaintCounter others;
  for (QWidget* w :
       {static_cast<QWidget*>(window->widgets().input),
        static_cast<QWidget*>(window->widgets().result),
        static_cast<QWidget*>(window->widgets().from_caption),
        static_cast<QWidget*>(window->widgets().to_caption),
        static_cast<QWidget*>(window->widgets().background), static_cast<QWidget*>(category)}) {
    others.Watch(w);
  }
  auto change = [&](int index) {
    const std::int64_t painted = counter.paints;
    ChooseCategory(category, index);
    return ProcessUntil([&] { return counter.paints >= painted + 2; });
  };
  if (!window.ok() || !change(kChartB) || from->count() != 53) {
    state.SkipWithError("the window did not change to the chart");
    return;
  }
  counter.paints = 0;
  others.paints = 0;
  for (auto _ : state) {
    if (!change(kChartA) || !change(kChartB)) {
      state.SkipWithError("the lists were not painted");
      break;
    }
  }
  state.counters["list_paints"] =
      benchmark::Counter(static_cast<double>(counter.paints), benchmark::Counter::kAvgIterations);
  state.counters["other_paints"] =
      benchmark::Counter(static_cast<double>(others.paints), benchmark::Counter::kAvgIterations);
}

void BM_ChartChange_Program(benchmark::State& state) { ChangeCharts(state); }
BENCHMARK(BM_ChartChange_Program)->Unit(benchmark::kMicrosecond);

/// The bare limit: the same rows put into two bare lists (clear, addItems, first row
/// current) and painted by the event loop.
void BM_ChartChange_Bare(benchmark::State& state) {
  BareWindow bare;
  const QStringList rows[2][2] = {{Rows(kChartA, true), Rows(kChartA, false)},
                                  {Rows(kChartB, true), Rows(kChartB, false)}};
  PaintCounter counter;
  counter.Watch(bare.from->viewport());
  counter.Watch(bare.to->viewport());
  auto change = [&](int chart) {
    const std::int64_t painted = counter.paints;
    bare.from->clear();
    bare.to->clear();
    bare.from->addItems(rows[chart][0]);
    bare.to->addItems(rows[chart][1]);
    bare.from->setCurrentRow(0);
    bare.to->setCurrentRow(0);
    return ProcessUntil([&] { return counter.paints >= painted + 2; });
  };
  if (!bare.ok || !change(1)) {
    state.SkipWithError("the bare window was not painted");
    return;
  }
  counter.paints = 0;
  for (auto _ : state) {
    if (!change(0) || !change(1)) {
      state.SkipWithError("the lists were not painted");
      break;
    }
  }
  state.counters["list_paints"] =
      benchmark::Counter(static_cast<double>(counter.paints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChartChange_Bare)->Unit(benchmark::kMicrosecond);

// The same two changes split: the refill alone (the program's slot or the bare calls), timed
// by hand; the paint that follows runs outside the timed part.

void BM_ChartRefillOnly_Program(benchmark::State& state) {
  OpenWindow window;
  QComboBox* category = window->widgets().category;
  ChooseCategory(category, kChartB);
  QCoreApplication::processEvents();
  for (auto _ : state) {
    double seconds = 0;
    for (int index : {kChartA, kChartB}) {
      const auto start = std::chrono::steady_clock::now();
      ChooseCategory(category, index);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      QCoreApplication::processEvents();
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_ChartRefillOnly_Program)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ChartRefillOnly_Bare(benchmark::State& state) {
  BareWindow bare;
  const QStringList rows[2][2] = {{Rows(kChartA, true), Rows(kChartA, false)},
                                  {Rows(kChartB, true), Rows(kChartB, false)}};
  for (auto _ : state) {
    double seconds = 0;
    for (int chart : {0, 1}) {
      const auto start = std::chrono::steady_clock::now();
      bare.from->clear();
      bare.to->clear();
      bare.from->addItems(rows[chart][0]);
      bare.to->addItems(rows[chart][1]);
      bare.from->setCurrentRow(0);
      bare.to->setCurrentRow(0);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      QCoreApplication::processEvents();
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_ChartRefillOnly_Bare)->UseManualTime()->Unit(benchmark::kMicrosecond);

// How long the window's event loop takes to answer while a rates update waits on a server
// that never answers: a loopback socket that listens and never accepts, so that the helper
// sends its request and waits. Each iteration is one zero timer posted and run.
void BM_EventLoopDuringUpdate_Program(benchmark::State& state) {
  const OpenWindow window;
  const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (!window.ok() || server < 0 ||
      ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(server, 4) != 0 ||
      ::getsockname(server, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    state.SkipWithError("no window or no listening socket");
    if (server >= 0) ::close(server);
    return;
  }
  const QString source =
      QStringLiteral("http://127.0.0.1:%1/eurofxref-daily.xml").arg(ntohs(address.sin_port));
  const QTemporaryDir folder;
  {
    vantiro::qt::QtRatesUpdater updater(window.get(), source.toStdString());
    bool ended = false;
    updater.StartInBackground(folder.path().toStdString(),
                              [&ended](const vantiro::RatesUpdateOutcome&) { ended = true; });
    for (auto _ : state) {
      bool answered = false;
      const auto start = std::chrono::steady_clock::now();
      QTimer::singleShot(0, window.get(), [&answered] { answered = true; });
      if (!ProcessUntil([&answered] { return answered; })) {
        state.SkipWithError("the event loop did not answer");
        break;
      }
      state.SetIterationTime(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (ended) state.SkipWithError("the update ended before the measurement did");
  }  // the updater ends the helper
  ::close(server);
}
BENCHMARK(BM_EventLoopDuringUpdate_Program)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

// ---------------------------------------------------------------------------------------

/// The console report, followed by the ratio program / bare limit of every "X_Program" that
/// has an "X_Bare", from the medians of the repetitions (or the single run).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.str();
      units_[name] = benchmark::GetTimeUnitString(run.time_unit);
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[name] = run.GetAdjustedRealTime();
      } else if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        times_[name].push_back(run.GetAdjustedRealTime());
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (auto& [name, times] : times_) {
      if (medians_.count(name) != 0 || times.empty()) continue;
      std::sort(times.begin(), times.end());
      const std::size_t half = times.size() / 2;
      medians_[name] = times.size() % 2 != 0 ? times[half] : (times[half - 1] + times[half]) / 2;
    }
    std::printf("\nprogram / bare limit (real time, median):\n");
    for (const auto& [name, time] : medians_) {
      std::string::size_type at = name.find("_Program");
      if (at == std::string::npos) continue;
      const std::string::size_type end = name.find('/', at);
      const std::string bare =
          name.substr(0, at) + "_Bare" + (end == std::string::npos ? "" : name.substr(end));
      const auto found = medians_.find(bare);
      if (found == medians_.end() || units_[bare] != units_[name]) continue;
      std::printf("  %-48s %10.2f %s / %10.2f %s = %.2fx\n", name.c_str(), time,
                  units_[name].c_str(), found->second, units_[bare].c_str(), time / found->second);
    }
  }

 private:
  std::map<std::string, std::vector<double>> times_;
  std::map<std::string, double> medians_;
  std::map<std::string, std::string> units_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Unless told otherwise, the clicks go to ALSA's null device: a device that takes them, but
  // to no loudspeaker.
  const QTemporaryDir sound_config_dir;
  if (qEnvironmentVariableIsEmpty("ALSA_CONFIG_PATH")) {
    QFile config(sound_config_dir.filePath(QStringLiteral("asound.conf")));
    if (config.open(QIODevice::WriteOnly)) config.write("pcm.!default { type null }\n");
    qputenv("ALSA_CONFIG_PATH", QFile::encodeName(config.fileName()));
  }
  vantiro::qt::IgnoreDesktopSettings();
  QApplication app(argc, argv);
  vantiro::qt::ApplyAppearance(app);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
