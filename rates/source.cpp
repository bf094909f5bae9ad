/*
 * Picks one source string, option before variable before default, then sorts it by prefix into a
 * web address, a file path or a refusal. Nothing is opened here, so a missing file is not noticed
 * yet.
 */
#include "rates/source.h"

#include <string_view>

#include "rates/one_line.h"

namespace vantiro::rates {
namespace {

bool HasPrefix(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::variant<Source, Failure> ChooseSource(const std::optional<std::string>& option,
                                           const char* variable) {
  std::string chosen = kDefaultSource;
  // An empty option still wins and is refused below, while an empty variable counts as unset.
  if (option) {
    chosen = *option;
  } else if (variable != nullptr && *variable != '\0') {
    chosen = variable;
  }
  if (chosen.empty()) return Failure{"no source given"};
  if (HasPrefix(chosen, "https://") || HasPrefix(chosen, "http://")) {
    return Source{Source::Kind::kWeb, chosen};
  }
  if (HasPrefix(chosen, "file://")) {
    // Only a file of this machine: "file:///path" or "file://localhost/path".
    std::string_view rest = std::string_view(chosen).substr(7);
    if (HasPrefix(rest, "localhost/")) rest.remove_prefix(9);
    if (!HasPrefix(rest, "/")) {
      return Failure{"the source " + Quoted(chosen) + " is not a local file"};
    }
    return Source{Source::Kind::kFile, std::string(rest)};
  }
  if (HasPrefix(chosen, "file:")) return Source{Source::Kind::kFile, chosen.substr(5)};
  const std::size_t colon = chosen.find(':');
  const std::size_t slash = chosen.find('/');
  if (colon != std::string::npos && colon > 0 && (slash == std::string::npos || colon < slash) &&
      chosen.compare(colon, 3, "://") == 0) {
    return Failure{"the source " + Quoted(chosen) + " is neither an https address nor a file"};
  }
  return Source{Source::Kind::kFile, chosen};
}

}  // namespace vantiro::rates
