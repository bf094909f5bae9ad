// Reading the bank's XML file of euro reference rates with Expat: the envelope, one cube
// with the day of the rates and one cube per currency with its rate per euro.
#pragma once

#include <string_view>
#include <variant>

#include "rates/euro_rates.h"
#include "rates/failure.h"

namespace vantiro::rates {

/// The day and the rates of `xml`, as written; or what makes it not the expected file.
/// Document type declarations (and so every entity but XML's own five) are refused.
std::variant<EuroRates, Failure> ParseEuroRates(std::string_view xml);

}  // namespace vantiro::rates
