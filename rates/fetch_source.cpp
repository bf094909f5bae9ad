/*
 * Brings in the whole text of a rates source, from the web with libcurl or from a file on disk,
 * and turns what goes wrong into words for one line. FetchSource picks the path by the source's
 * kind. On the web path one Download is shared: FetchWeb owns it, Receive and CheckBeforeRequest
 * write to it while curl_easy_perform runs, and DescribeFailure reads its flags afterwards to tell
 * why a callback stopped the transfer. On both paths a body over kMaxSourceBytes is refused, not
 * cut.
 */
#include "rates/fetch_source.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "rates/one_line.h"

namespace vantiro::rates {
namespace {

// libcurl's objects each have their own release function; these deleters let unique_ptr call the
// right one on every early return.
struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct PartDeleter {
  void operator()(char* part) const { curl_free(part); }
};

/// Whether `address` (an IP address as text, IPv6 without brackets) is one of this machine's
/// loopback addresses.
bool IsLoopbackAddress(const char* address) {
  in_addr v4{};
  if (::inet_pton(AF_INET, address, &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (::inet_pton(AF_INET6, address, &v6) == 1) {
    static constexpr in6_addr kLoopback = IN6ADDR_LOOPBACK_INIT;
    // In IPv6 only ::1 is loopback, so all 16 bytes must match. A host name parses as neither kind
    // of address and ends in false.
    return std::memcmp(&v6, &kLoopback, sizeof v6) == 0;
  }
  return false;
}

/// The body as it arrives, refused once it passes the limit.
struct Download {
  // Not owned: FetchWeb sets it before the transfer so that CheckBeforeRequest can ask for the
  // scheme of the request at hand.
  CURL* handle = nullptr;
  std::string body;
  // libcurl's result code says only that a callback ended the transfer; these two flags keep the
  // reason for DescribeFailure.
  bool too_long = false;
  bool left_loopback = false;
};

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
  auto* download = static_cast<Download*>(user);
  const std::size_t bytes = size * count;
  // Checked before the bytes are added, so the body never grows past the limit; one of exactly
  // kMaxSourceBytes passes.
  if (download->body.size() + bytes > kMaxSourceBytes) {
    download->too_long = true;
    // Fewer bytes than were offered makes curl_easy_perform return CURLE_WRITE_ERROR.
    return 0;  // ends the transfer
  }
  download->body.append(data, bytes);
  return bytes;
}

/// Before a request goes out on plain http, the connection must lead to this machine; one
/// that goes out on https (a loopback mirror's redirect to the bank) may lead anywhere.
int CheckBeforeRequest(void* user, char* primary_ip, char*, int, int) {
  auto* download = static_cast<Download*>(user);
  const char* scheme = nullptr;
  // When the scheme cannot be read, `secure` stays false and the address must be a loopback one:
  // doubt counts as plain http.
  const bool secure = curl_easy_getinfo(download->handle, CURLINFO_SCHEME, &scheme) == CURLE_OK &&
                      scheme != nullptr && ::strcasecmp(scheme, "https") == 0;
  if (!secure && !IsLoopbackAddress(primary_ip)) {
    download->left_loopback = true;
    return CURL_PREREQFUNC_ABORT;
  }
  return CURL_PREREQFUNC_OK;
}

std::string HostOf(CURLU* url) {
  char* host = nullptr;
  // The host of an IPv6 address comes with its brackets, as in "[::1]". A failure gives an empty
  // string.
  if (curl_url_get(url, CURLUPART_HOST, &host, 0) != CURLUE_OK) return {};
  const std::unique_ptr<char, PartDeleter> owned(host);
  return host;
}

// Must run while `handle` is still alive, since it asks it for details of the finished transfer.
// Cases that break out of the switch, and codes not listed, get the general sentence at the end.
// `host` goes into the messages as it is, so the caller passes it already quoted.
Failure DescribeFailure(CURL* handle, CURLcode code, const Download& download,
                        const std::string& host, const char* detail) {
  long os_error = 0;
  curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &os_error);
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return {"the name " + host + " was not resolved (no network, or no such host)"};
    case CURLE_COULDNT_RESOLVE_PROXY:
      return {"the name of the proxy was not resolved"};
    case CURLE_COULDNT_CONNECT:
      // libcurl has one code for every failed connection; the system's error number tells a
      // missing network from a refusal.
      if (os_error == ENETUNREACH || os_error == EHOSTUNREACH) {
        return {"no network: " + host + " cannot be reached"};
      }
      if (os_error == ECONNREFUSED) return {"the connection to " + host + " was refused"};
      return {"no connection to " + host + ": " + curl_easy_strerror(code)};
    case CURLE_OPERATION_TIMEDOUT: {
      long connected = 0;
      curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connected);
      if (connected == 0) {
        return {"timed out: no connection to " + host + " within " +
                std::to_string(kConnectSeconds) + " s"};
      }
      return {"timed out: " + host + " did not send the whole file within " +
              std::to_string(kTotalSeconds) + " s"};
    }
    case CURLE_PEER_FAILED_VERIFICATION:
      // libcurl's detail says what is wrong with it (the name, the issuer, the dates).
      return {"the certificate of " + host + " was not accepted (" +
              (*detail != '\0' ? detail : curl_easy_strerror(code)) + ")"};
    case CURLE_SSL_CACERT_BADFILE:
      return {"the certificate bundle cannot be read"};
    case CURLE_SSL_CONNECT_ERROR:
      return {"no secure connection to " + host + " could be made"};
    case CURLE_WRITE_ERROR:
      // Without the flag the write failed for some other reason, and the general sentence is used.
      if (download.too_long) {
        return {"the answer is longer than " + std::to_string(kMaxSourceBytes / 1024) + " KiB"};
      }
      break;
    // Here libcurl itself stopped at CURLOPT_MAXFILESIZE_LARGE; the words match those for the
    // limit in Receive.
    case CURLE_FILESIZE_EXCEEDED:
      return {"the answer is longer than " + std::to_string(kMaxSourceBytes / 1024) + " KiB"};
    case CURLE_UNSUPPORTED_PROTOCOL:
      return {"the server sent the request on to an address that is not https"};
    case CURLE_OUT_OF_MEMORY: {
      // libcurl refuses a header longer than it holds (100 KiB) this way, once the request
      // has gone out.
      long sent = 0;
      curl_easy_getinfo(handle, CURLINFO_REQUEST_SIZE, &sent);
      if (sent > 0) return {"the server sent a header longer than libcurl accepts (100 KiB)"};
      break;
    }
    case CURLE_TOO_MANY_REDIRECTS:
      return {"the server sent the request on too many times"};
    case CURLE_ABORTED_BY_CALLBACK:
      if (download.left_loopback) {
        return {"http is used only to this machine; " + host + " needs https"};
      }
      break;
    default:
      break;
  }
  return {"the download from " + host + " failed (" + curl_easy_strerror(code) + ")"};
}

std::variant<std::string, Failure> FetchWeb(const std::string& address) {
  const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) {
    return Failure{"the address " + Quoted(address) + " is not a valid address"};
  }
  // Quoted once here, because the host goes into nearly every message below.
  const std::string host = Quoted(HostOf(url.get()));
  Download download;
  const bool plain_http = address.compare(0, 7, "http://") == 0;
  // Plain http reaches this machine only; the connection is checked again once made.
  std::string bare_host = host;
  // inet_pton takes no brackets: "[::1]" has 5 bytes, and substr(1, 3) leaves "::1".
  if (bare_host.size() > 2 && bare_host.front() == '[') bare_host = host.substr(1, host.size() - 2);
  // "localhost" is let through by name alone; CheckBeforeRequest then looks at the address it
  // really led to.
  if (plain_http && bare_host != "localhost" && !IsLoopbackAddress(bare_host.c_str())) {
    return Failure{"http is used only to this machine; " + host + " needs https"};
  }

  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return Failure{"libcurl did not start"};
  // Declared after `url` and `download`, so it is destroyed before them: the handle holds pointers
  // to both.
  const std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
  if (!handle) return Failure{"libcurl did not start"};
  CURL* h = handle.get();
  download.handle = h;
  // The schemes and the check before a request are what keep plain http on this machine: a
  // loopback mirror may send the request on to an https address, never to an http one. A
  // libcurl that does not know these options (before 7.85) is not used.
  if (curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, plain_http ? "http,https" : "https") != CURLE_OK ||
      curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https") != CURLE_OK ||
      curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, CheckBeforeRequest) != CURLE_OK) {
    return Failure{"libcurl is too old (7.85 or later is needed)"};
  }
  // The transfer uses the URL already parsed above, so the host that was checked is the host that
  // is asked.
  curl_easy_setopt(h, CURLOPT_CURLU, url.get());
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  // A sixth redirect ends in CURLE_TOO_MANY_REDIRECTS.
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  // The two checks go together: the first wants a certificate from a known issuer, the second (2)
  // wants it to name this host.
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  // As OpenSSL's own tools do, SSL_CERT_FILE and SSL_CERT_DIR name other certificates.
  if (const char* bundle = std::getenv("SSL_CERT_FILE"); bundle != nullptr && *bundle != '\0') {
    curl_easy_setopt(h, CURLOPT_CAINFO, bundle);
  }
  if (const char* folder = std::getenv("SSL_CERT_DIR"); folder != nullptr && *folder != '\0') {
    curl_easy_setopt(h, CURLOPT_CAPATH, folder);
  }
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, kTotalSeconds);
  // Refuses an answer whose announced length is too great before its body arrives; Receive holds
  // the limit for one that announces none.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxSourceBytes));
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "Vantiro/1.0");
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &download);
  curl_easy_setopt(h, CURLOPT_PREREQDATA, &download);
  // Zeroed so that DescribeFailure can tell when libcurl wrote no detail and use its general text
  // instead.
  char detail[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);

  const CURLcode code = curl_easy_perform(h);
  if (code != CURLE_OK) return DescribeFailure(h, code, download, host, detail);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  // libcurl counts a 404 as a transfer that worked; without this test an error page would be
  // handed on as rates.
  if (status != 200) return Failure{"the server answered HTTP " + std::to_string(status)};
  return std::move(download.body);
}

std::variant<std::string, Failure> ReadSavedCopy(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting on a named pipe that has no writer, and O_NOCTTY keeps
  // a terminal from becoming the controlling one. The kind of file is then checked on the open
  // descriptor, so it is the file that gets read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // Copied at once, since the calls that build the message may change errno.
    const int error = errno;
    return Failure{"cannot read " + Quoted(path) + " (" + std::strerror(error) + ")",
                   Failure::Code::kFailed, error};
  }
  struct stat file {};
  if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
    ::close(fd);
    return Failure{"cannot read " + Quoted(path) + " (not a regular file)"};
  }
  // One byte more than the limit tells a file of exactly kMaxSourceBytes, which is accepted, from
  // a longer one, without reading the rest.
  std::string body(kMaxSourceBytes + 1, '\0');
  std::size_t got = 0;
  while (got < body.size()) {
    const ssize_t n = ::read(fd, body.data() + got, body.size() - got);
    // A signal interrupted the read before any byte came; it is tried again. A read may also
    // return less than asked, hence the loop.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return Failure{"cannot read " + Quoted(path) + " (" + std::strerror(error) + ")",
                     Failure::Code::kFailed, error};
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > kMaxSourceBytes) {
    return Failure{Quoted(path) + " is longer than " + std::to_string(kMaxSourceBytes / 1024) +
                   " KiB"};
  }
  // Drops the zero bytes that were not filled; an empty file gives an empty body, not a failure.
  body.resize(got);
  return body;
}

}  // namespace

std::variant<std::string, Failure> FetchSource(const Source& source) {
  return source.kind == Source::Kind::kWeb ? FetchWeb(source.location)
                                           : ReadSavedCopy(source.location);
}

}  // namespace vantiro::rates
