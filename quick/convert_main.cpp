// vantiro-convert: answers conversion questions in a terminal with the window's own digits.
//   vantiro-convert QUESTION...   (the words are one question: 5 ft in m)
//   vantiro-convert -             (one question a line from standard input)
// Prints each reading of a question on one line of standard output and ends with status 0;
// a question it cannot read gets one line on standard error and the status 2 (in the mode
// of standard input, after the other questions). `vantiro --convert` runs it, so that a
// question needs no display and loads no widget library.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/standard_streams.h"
#include "persistence/state_files.h"
#include "quick/quick_answer.h"

namespace {

using vantiro::quick::AnswerQuestion;
using vantiro::quick::QuickAnswer;

constexpr int kAnswered = 0;
constexpr int kNotWritten = 1;
constexpr int kNotUnderstood = 2;

/// How the user called the program, for its usage line: through the program or by itself.
std::string CalledAs(const char* argv0) {
  const char* slash = std::strrchr(argv0, '/');
  const std::string_view name = slash != nullptr ? slash + 1 : argv0;
  return name == "vantiro" ? "vantiro --convert" : "vantiro-convert";
}

void PrintUsage(std::FILE* stream, const std::string& called_as) {
  const char* name = called_as.c_str();
  std::fprintf(stream, "Usage: %s QUESTION\n       %s -\n", name, name);
  std::fprintf(stream,
               "Answers a conversion question with Vantiro's digits, as in\n"
               "  %s \"5 ft in m\"      5 foot (ft) = 1.524 meter (m)\n",
               name);
  std::fputs(
      "A question is a number, a unit, \"in\", \"to\", \"as\", \"=\" or \"->\", and a second\n"
      "unit; units go by the names of the converter's lists, their abbreviations,\n"
      "plurals and currency codes. With \"-\", one question a line is read from\n"
      "standard input. Currencies use the rates the converter has stored, named after\n"
      "the answer. Each reading of a question is one line; a question that cannot be\n"
      "read is told on standard error and ends with status 2.\n",
      stream);
}

/// Prints the answer; false when it is a refusal.
bool Print(const QuickAnswer& answer) {
  if (answer.readings.empty()) {
    // The answers before it come first where both streams go to one place.
    std::fflush(stdout);
    std::fprintf(stderr, "vantiro: %s\n", answer.refusal.c_str());
    return false;
  }
  for (const vantiro::quick::QuickReading& reading : answer.readings) {
    std::printf("%s\n", vantiro::quick::LineWithRates(reading).c_str());
  }
  return true;
}

/// Reads one line of standard input into `line`, keeping at most one byte more than a
/// question may have (so that a longer line is known as such) and passing over the rest.
/// False at the end of the input.
bool ReadBoundedLine(std::string& line) {
  line.clear();
  int c = 0;
  bool any = false;
  while ((c = std::getc(stdin)) != EOF) {
    any = true;
    if (c == '\n') return true;
    if (line.size() <= vantiro::quick::kMaxQuestionBytes) line.push_back(static_cast<char>(c));
  }
  return any;
}

}  // namespace

int main(int argc, char** argv) {
  vantiro::ProtectStandardStreams();
  const std::string called_as = CalledAs(argc > 0 ? argv[0] : "vantiro-convert");
  int first = 1;
  if (first < argc && std::string_view(argv[first]) == "--") ++first;
  if (first == argc) {
    PrintUsage(stderr, called_as);
    return kNotUnderstood;
  }
  const std::string_view argument = argv[first];
  if (first == 1 && (argument == "--help" || argument == "-h")) {
    PrintUsage(stdout, called_as);
    return std::fflush(stdout) == 0 ? kAnswered : kNotWritten;
  }
  // Read once: every question is answered with the same rates.
  const std::optional<std::filesystem::path> folder =
      vantiro::ValueOrSaid(vantiro::FindUserStateFolder());

  bool all_read = true;
  if (argument == "-" && first + 1 == argc) {
    std::string line;
    while (ReadBoundedLine(line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find_first_not_of(" \t") == std::string::npos) continue;
      all_read = Print(AnswerQuestion(line, folder)) && all_read;
    }
  } else {
    std::string question = argv[first];
    // Past the longest question the rest is not needed to refuse it.
    for (int i = first + 1; i < argc && question.size() <= vantiro::quick::kMaxQuestionBytes; ++i) {
      (question += ' ') += argv[i];
    }
    all_read = Print(AnswerQuestion(question, folder));
  }
  if (std::fflush(stdout) != 0) return kNotWritten;
  return all_read ? kAnswered : kNotUnderstood;
}
