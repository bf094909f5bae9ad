// Speed of the converter's core on the in-memory screen: one recompute after a change of
// the entry or of a unit, a category change to the largest chart and one calculator key.
//
// Each benchmark also times the least work its operation can do (reading the entry text as
// a number and writing one result text; for the chart, copying its rows) and reports it as
// the counter bare_ns, with x_bare = time of the operation / bare_ns.

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "calculator/keys.h"
#include "core/catalogue.h"
#include "core/entry_text.h"
#include "core/memory_screen.h"
#include "logic/converter_driver.h"

namespace vantiro {
namespace {

using Clock = std::chrono::steady_clock;

constexpr CategoryIndex kTemperature = 5;
constexpr CategoryIndex kWeight = 6;
constexpr CategoryIndex kLargestChart = 10;
constexpr CategoryIndex kCurrency = 25;

// Nanoseconds per call of `work`: the best of many short timed runs, which is steady even on
// a busy machine.
template <typename Work>
double BestNanoseconds(Work&& work) {
  constexpr int kCalls = 1 << 12;
  double best = 0.0;
  for (int run = 0; run < 20; ++run) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kCalls; ++i) work(i);
    const std::chrono::duration<double, std::nano> spent = Clock::now() - start;
    const double per_call = spent.count() / kCalls;
    if (run == 0 || per_call < best) best = per_call;
  }
  return best;
}

// The least a recompute does: read the entry, write one result.
double ParseAndFormatNanoseconds(const std::u16string& a, const std::u16string& b) {
  return BestNanoseconds([&](int i) {
    const double value = ParseEntry(i % 2 == 0 ? a : b);
    std::u16string shown = FormatResult(value * 0.45359237);
    benchmark::DoNotOptimize(shown);
  });
}

// Copying a chart's rows into owned texts, as a list control must keep them.
double CopyChartRowsNanoseconds(CategoryIndex chart) {
  const CatalogueEntry& entry = Catalogue(chart);
  std::vector<std::u16string> from;
  std::vector<std::u16string> to;
  return BestNanoseconds([&](int) {
    from.clear();
    to.clear();
    for (int r = 0; r < entry.FromRowCount(); ++r) from.emplace_back(entry.FromRowText(r));
    for (int r = 0; r < entry.ToRowCount(); ++r) to.emplace_back(entry.ToRowText(r));
    benchmark::DoNotOptimize(from.data());
    benchmark::DoNotOptimize(to.data());
  });
}

// Runs `step(i)` in the benchmark loop and reports its time against `bare_ns`.
template <typename Step>
void RunAgainstBare(benchmark::State& state, double bare_ns, Step&& step) {
  std::int64_t i = 0;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) step(i++);
  const std::chrono::duration<double, std::nano> spent = Clock::now() - start;
  const double op_ns = spent.count() / static_cast<double>(state.iterations());
  state.counters["bare_ns"] = bare_ns;
  state.counters["x_bare"] = op_ns / bare_ns;
}

const std::u16string kEntryA = u"12.5";
const std::u16string kEntryB = u"7.25";

// The entry changes between two numbers; each change recomputes through OnInputChanged.
void BM_RecalcFromInput(benchmark::State& state) {
  ConverterDriver window;  // without state files
  window.ChooseCategory(static_cast<CategoryIndex>(state.range(0)));
  window.Edit(kEntryB);
  const double bare = ParseAndFormatNanoseconds(kEntryA, kEntryB);
  RunAgainstBare(state, bare, [&](std::int64_t i) { window.Edit(i % 2 == 0 ? kEntryA : kEntryB); });
  if (window.screen().Texts().result.empty()) state.SkipWithError("no result shown");
}
BENCHMARK(BM_RecalcFromInput)->ArgName("category")->Arg(kWeight)->Arg(kTemperature)->Arg(kCurrency);

// Typing the longest entry the input holds, one key at a time, as the replay tool's `type`
// does: each key reads the whole entry again. Arg 0 types integer digits, 1 fraction
// digits, 2 fraction zeros before a last digit.
void BM_TypeLongestEntry(benchmark::State& state) {
  const std::u16string entries[] = {
      std::u16string(kInputMaxLength, u'7'),
      u"0." + std::u16string(kInputMaxLength - 2, u'3'),
      u"0." + std::u16string(kInputMaxLength - 3, u'0') + u"5",
  };
  const std::u16string& entry = entries[state.range(0)];
  for (auto _ : state) {
    ConverterDriver window;  // without state files
    window.ChooseCategory(kWeight);
    window.Type(entry);
    if (window.screen().Texts().result.empty()) state.SkipWithError("no result shown");
  }
}
BENCHMARK(BM_TypeLongestEntry)->ArgName("digits")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A unit is picked in the from list, alternately pound and kilogram of Weight (Mass).
void BM_RecalcFromLists(benchmark::State& state) {
  ConverterDriver window;  // without state files
  window.ChooseCategory(kWeight);
  window.Edit(kEntryA);
  const double bare = ParseAndFormatNanoseconds(kEntryA, kEntryA);
  RunAgainstBare(state, bare,
                 [&](std::int64_t i) { window.PickRow(ListControl::kFrom, i % 2 == 0 ? 0 : 1); });
  if (window.screen().Texts().result.empty()) state.SkipWithError("no result shown");
}
BENCHMARK(BM_RecalcFromLists);

// The largest chart is chosen again and again: both lists are emptied and refilled.
void BM_SelectCategoryChart(benchmark::State& state) {
  ConverterDriver window;  // without state files
  window.ChooseCategory(kLargestChart);
  const double bare = CopyChartRowsNanoseconds(kLargestChart);
  RunAgainstBare(state, bare, [&](std::int64_t) { window.ChooseCategory(kLargestChart); });
}
BENCHMARK(BM_SelectCategoryChart);

// The keys 5 and C in turn on Weight (Mass): each edits the entry and recomputes.
void BM_CalculatorKey(benchmark::State& state) {
  ConverterDriver window;  // without state files
  window.ChooseCategory(kWeight);
  const double bare = ParseAndFormatNanoseconds(u"5", u"");
  RunAgainstBare(state, bare, [&](std::int64_t i) {
    window.TapKey(i % 2 == 0 ? kKey5 : kKeyClear);
    // The log of played clicks would otherwise grow with every key.
    if (i % 4096 == 4095) window.clicks().TakeRuns();
  });
}
BENCHMARK(BM_CalculatorKey);

// The bare limits on their own, timed by the library.
void BM_BareParseAndFormat(benchmark::State& state) {
  std::int64_t i = 0;
  for (auto _ : state) {
    const double value = ParseEntry(i++ % 2 == 0 ? kEntryA : kEntryB);
    std::u16string shown = FormatResult(value * 0.45359237);
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK(BM_BareParseAndFormat);

void BM_BareCopyChartRows(benchmark::State& state) {
  const CatalogueEntry& entry = Catalogue(kLargestChart);
  std::vector<std::u16string> from;
  std::vector<std::u16string> to;
  for (auto _ : state) {
    from.clear();
    to.clear();
    for (int r = 0; r < entry.FromRowCount(); ++r) from.emplace_back(entry.FromRowText(r));
    for (int r = 0; r < entry.ToRowCount(); ++r) to.emplace_back(entry.ToRowText(r));
    benchmark::DoNotOptimize(from.data());
    benchmark::DoNotOptimize(to.data());
  }
}
BENCHMARK(BM_BareCopyChartRows);

}  // namespace
}  // namespace vantiro

BENCHMARK_MAIN();
