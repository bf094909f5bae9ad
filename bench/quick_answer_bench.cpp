// Speed of a quick answer inside one process, as a search provider that stays running pays it
// for each question: the reading of the question, the window's engine over the in-memory
// screen for each reading, and for a refusal the search for close names. The names' index is
// built by the first question; the start of the terminal program is measured beside GNU
// units by bench/quick_convert_compare.py.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "quick/quick_answer.h"

namespace vantiro::quick {
namespace {

void BM_AnswerQuestion(benchmark::State& state, const std::string& question) {
  AnswerQuestion(question, std::nullopt);  // the index, once
  for (auto _ : state) {
    QuickAnswer answer = AnswerQuestion(question, std::nullopt);
    benchmark::DoNotOptimize(answer);
  }
}

BENCHMARK_CAPTURE(BM_AnswerQuestion, abbreviations, std::string("5 ft in m"));
BENCHMARK_CAPTURE(BM_AnswerQuestion, plural_names, std::string("2.5 kilometers in miles"));
BENCHMARK_CAPTURE(BM_AnswerQuestion, currency, std::string("100 usd in eur"));
BENCHMARK_CAPTURE(BM_AnswerQuestion, three_readings, std::string("5 ton in kg"));
BENCHMARK_CAPTURE(BM_AnswerQuestion, unknown_unit_with_close_names, std::string("5 blorgs in m"));
// 500 digits: the longest number a question may have.
BENCHMARK_CAPTURE(BM_AnswerQuestion, longest_number, std::string(500, '9') + " m in ft");

}  // namespace
}  // namespace vantiro::quick

BENCHMARK_MAIN();
