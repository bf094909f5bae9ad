// Reading the rates file from its source: over HTTPS with libcurl, or from a saved copy.
#pragma once

#include <string>
#include <variant>

#include "rates/failure.h"
#include "rates/source.h"

namespace vantiro::rates {

/// The whole body of the source, at most kMaxSourceBytes; or what went wrong, in words for
/// the one line. A web address is fetched with certificate and host name checks against the
/// system's certificates (or the bundle SSL_CERT_FILE names), through the proxy the standard
/// variables name, following redirects to https addresses only; "http:" is used only to a
/// loopback address. Connecting may take kConnectSeconds, the whole download kTotalSeconds.
std::variant<std::string, Failure> FetchSource(const Source& source);

}  // namespace vantiro::rates
