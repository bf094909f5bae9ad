// The download of a source from a server on this machine: the limit on its size holds for the
// whole answer, however the server cuts it into pieces.
#include "rates/fetch_source.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace vantiro::rates {
namespace {

/// Sends `body` once over plain http from 127.0.0.1 in chunks of `chunk` bytes, without a
/// length, as a server that streams its answer does.
class ChunkingServer {
 public:
  // Binds to port 0, so the kernel picks a free port, and getsockname reads the chosen one back
  // for Url(). The socket already listens when the constructor returns, so a client that connects
  // before the thread reaches accept4 waits in the backlog.
  ChunkingServer(std::string body, std::size_t chunk)
      : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    EXPECT_EQ(::bind(listener_, reinterpret_cast<const sockaddr*>(&address), size), 0);
    EXPECT_EQ(::listen(listener_, 1), 0);
    EXPECT_EQ(::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size), 0);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, body = std::move(body), chunk] { Serve(body, chunk); });
  }
  // The order matters: shutdown wakes a thread still blocked in accept4 when no client came, join
  // waits for Serve to end, and only then is the descriptor closed, so the thread cannot use a
  // number that has been given out again.
  ~ChunkingServer() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  ChunkingServer(const ChunkingServer&) = delete;
  ChunkingServer& operator=(const ChunkingServer&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/rates.xml"; }

 private:
  void Serve(const std::string& body, std::size_t chunk) const {
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    char request[4096];
    static_cast<void>(::recv(client, request, sizeof request, 0));
    std::string answer =
        "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n"
        "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    // A body of 40000 bytes in chunks of 16384 goes out as lengths 4000, 4000 and 1c40, since
    // chunked coding writes them in hexadecimal. An empty body skips the loop and leaves only the
    // closing chunk of length zero.
    for (std::size_t at = 0; at < body.size(); at += chunk) {
      const std::string part = body.substr(at, chunk);
      char length[32];
      std::snprintf(length, sizeof length, "%zx\r\n", part.size());
      answer += length + part + "\r\n";
    }
    answer += "0\r\n\r\n";
    std::size_t sent = 0;
    while (sent < answer.size()) {
      // A client that refuses the answer may hang up before all of it is sent. MSG_NOSIGNAL turns
      // that into an error return that ends the loop, where SIGPIPE would end the test process. A
      // short send goes on from `sent`.
      const ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::close(client);
  }

  int listener_;
  int port_ = 0;
  std::thread thread_;
};

/// The proxy variables unset while it lives: the server is reached directly.
class WithoutProxies {
 public:
  WithoutProxies() {
    for (const char* name : kNames) {
      // The value is copied before unsetenv, which may invalidate the pointer from getenv. A
      // variable that was not set is not saved, so the destructor leaves it unset.
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
      ::unsetenv(name);
    }
  }
  ~WithoutProxies() {
    for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
  }
  WithoutProxies(const WithoutProxies&) = delete;
  WithoutProxies& operator=(const WithoutProxies&) = delete;

 private:
  static constexpr const char* kNames[] = {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"};
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST(FetchSourceTest, LimitHoldsForTheWholeAnswerNotEachPiece) {
  const WithoutProxies direct;
  struct Case {
    const char* name;
    std::size_t size;
    bool refused;
  };
  const Case cases[] = {
      {"at the limit", kMaxSourceBytes, false},
      {"one byte over, in pieces of 16 KiB", kMaxSourceBytes + 1, true},
      {"twice the limit, in pieces of 16 KiB", 2 * kMaxSourceBytes, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own server, because Serve answers a single connection. The server is
    // joined at the end of the iteration.
    const ChunkingServer server(std::string(c.size, 'x'), std::size_t{16} * 1024);
    const auto body = FetchSource(Source{Source::Kind::kWeb, server.Url()});
    if (c.refused) {
      ASSERT_TRUE(std::holds_alternative<Failure>(body));
      EXPECT_EQ(std::get<Failure>(body).words, "the answer is longer than 256 KiB");
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(body));
      EXPECT_EQ(std::get<std::string>(body).size(), c.size);
    }
  }
}

}  // namespace
}  // namespace vantiro::rates
