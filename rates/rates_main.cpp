// vantiro-rates: fetches the bank's euro reference rates and stores them in the state folder.
//   vantiro-rates --state-dir DIR [--source URL-or-FILE]
// Prints one line, on standard output when the rates were stored (exit status 0), on
// standard error when nothing changed (1); 2 for a wrong command line. The program and the
// window run it, so that no network, TLS or XML code comes into the window's process. The
// window adds --failure-fields, which has the line of a failure written as its fields
// (rates::FailureFields) for the window to read, instead of the line a user reads.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "rates/calendar.h"
#include "rates/ecb_xml.h"
#include "rates/euro_rates.h"
#include "rates/failure.h"
#include "rates/fetch_source.h"
#include "rates/rates_store.h"
#include "rates/source.h"

using vantiro::Failure;

int main(int argc, char** argv) {
  std::optional<std::string> folder;
  std::optional<std::string> source_option;
  bool failure_fields = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == vantiro::rates::kFailureFieldsOption) {
      failure_fields = true;
    } else if ((argument == "--state-dir" || argument == "--source") && i + 1 < argc) {
      (argument == "--state-dir" ? folder : source_option) = argv[++i];
    } else {
      std::fprintf(stderr, "usage: vantiro-rates --state-dir DIR [--source URL-or-FILE]\n");
      return 2;
    }
  }
  if (!folder || folder->empty()) {
    std::fprintf(stderr, "usage: vantiro-rates --state-dir DIR [--source URL-or-FILE]\n");
    return 2;
  }

  const auto fail = [failure_fields](const Failure& failure) {
    const std::string said = failure_fields ? vantiro::rates::FailureFields(failure)
                                            : vantiro::rates::FailureLine(failure);
    std::fprintf(stderr, "%s\n", said.c_str());
    return 1;
  };
  const auto source =
      vantiro::rates::ChooseSource(source_option, std::getenv(vantiro::rates::kSourceVariable));
  if (const auto* failure = std::get_if<Failure>(&source)) return fail(*failure);
  const auto body = vantiro::rates::FetchSource(std::get<vantiro::rates::Source>(source));
  if (const auto* failure = std::get_if<Failure>(&body)) return fail(*failure);
  const auto file = vantiro::rates::ParseEuroRates(std::get<std::string>(body));
  if (const auto* failure = std::get_if<Failure>(&file)) return fail(*failure);
  const auto stored = vantiro::rates::StoreEuroRates(
      *folder, std::get<vantiro::rates::EuroRates>(file), vantiro::rates::TodayUtc());
  if (const auto* failure = std::get_if<Failure>(&stored)) return fail(*failure);
  std::printf("%s\n", std::get<std::string>(stored).c_str());
  return 0;
}
