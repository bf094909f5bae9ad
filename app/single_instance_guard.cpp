#include "app/single_instance_guard.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace vantiro::qt {
namespace {

// sun_path holds 108 bytes with the terminating zero; a longer path is not used.
constexpr qsizetype kMaxSocketPath = 100;
constexpr char kRaiseRequest[] = "raise";
constexpr int kListenBacklog = 8;
// A request is one short line; a copy that connects but says nothing is not waited for long.
constexpr qsizetype kMaxRequest = 512;
constexpr int kRequestWaitMs = 200;

/// An activation token as desktops make them: printable ASCII without blanks.
bool IsToken(const QByteArray& token) {
  return !token.isEmpty() && token.size() < kMaxRequest - 8 &&
         std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 127; });
}

/// "raise", with the activation token that the desktop gave this start (Wayland's
/// XDG_ACTIVATION_TOKEN), so the running copy may use it to come to the front.
QByteArray RaiseRequest() {
  QByteArray request(kRaiseRequest);
  const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
  if (IsToken(token)) request += ' ' + token;
  return request + '\n';
}

/// The token of a request line read from `connection`, or nothing.
QString ReadToken(int connection) {
  pollfd ready{connection, POLLIN, 0};
  if (::poll(&ready, 1, kRequestWaitMs) <= 0) return {};
  char buffer[kMaxRequest];
  const ssize_t got = ::recv(connection, buffer, sizeof(buffer), MSG_DONTWAIT);
  if (got <= 0) return {};
  const QByteArray line = QByteArray(buffer, got).split('\n').first();
  const QByteArray prefix = QByteArray(kRaiseRequest) + ' ';
  if (!line.startsWith(prefix) || !IsToken(line.mid(prefix.size()))) return {};
  return QString::fromLatin1(line.mid(prefix.size()));
}

/// True when `folder` is a real folder (not a link) that belongs to this user, and only to it:
/// no other user can put a socket there, nor take one away.
bool IsPrivateFolder(const QString& folder) {
  const QByteArray path = folder.toLocal8Bit();
  struct stat info {};
  if (::lstat(path.constData(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

bool FillAddress(const QString& path, sockaddr_un& address) {
  const QByteArray bytes = path.toLocal8Bit();
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (bytes.isEmpty() || static_cast<size_t>(bytes.size()) >= sizeof(address.sun_path)) {
    return false;
  }
  std::memcpy(address.sun_path, bytes.constData(), static_cast<size_t>(bytes.size()));
  return true;
}

int NewSocket(int flags) { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0); }

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& program,
                                         const std::optional<std::filesystem::path>& private_folder,
                                         QObject* parent)
    : QObject(parent), name_(ServerName(program, private_folder)) {}

SingleInstanceGuard::~SingleInstanceGuard() { StopListening(); }

QString SingleInstanceGuard::ServerName(
    const QString& program, const std::optional<std::filesystem::path>& private_folder) {
  const QByteArray key = QByteArray::number(static_cast<qulonglong>(::getuid())) + '\n' +
                         QDir::cleanPath(QFileInfo(program).absoluteFilePath()).toUtf8();
  const QString name =
      QStringLiteral("vantiro-") +
      QString::fromLatin1(
          QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
  const QString state_folder =
      private_folder ? QString::fromStdString(private_folder->string()) : QString();
  for (const QString& folder : {qEnvironmentVariable("XDG_RUNTIME_DIR"), state_folder}) {
    if (folder.isEmpty() || !IsPrivateFolder(folder)) continue;
    QString path = QDir(folder).filePath(name);
    if (path.toLocal8Bit().size() <= kMaxSocketPath) return path;
  }
  return {};
}

bool SingleInstanceGuard::AskRunningCopy() const {
  sockaddr_un address{};
  if (!FillAddress(name_, address)) return false;
  const int fd = NewSocket(0);
  if (fd < 0) return false;
  const bool connected =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  if (connected) {
    // The running copy comes to the front on the connection itself; the line may add a token.
    const QByteArray request = RaiseRequest();
    [[maybe_unused]] const ssize_t sent =
        ::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL);
  }
  ::close(fd);
  return connected;
}

bool SingleInstanceGuard::Listen() {
  sockaddr_un address{};
  if (!FillAddress(name_, address)) return false;
  const int fd = NewSocket(SOCK_NONBLOCK);
  if (fd < 0) return false;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(fd);
    return false;
  }
  // The folder is already private; the socket is made so as well.
  ::chmod(address.sun_path, 0600);
  if (::listen(fd, kListenBacklog) != 0) {
    ::close(fd);
    ::unlink(address.sun_path);
    return false;
  }
  listen_fd_ = fd;
  notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &SingleInstanceGuard::onConnectionPending);
  return true;
}

bool SingleInstanceGuard::Claim() {
  // Without a private folder for the socket there is no safe guard: this copy just runs.
  if (name_.isEmpty() || !IsPrivateFolder(QFileInfo(name_).absolutePath())) return true;
  if (AskRunningCopy()) return false;
  if (Listen()) return true;
  // A socket left behind by a copy that did not end normally: nobody answers on it.
  if (AskRunningCopy()) return false;
  ::unlink(name_.toLocal8Bit().constData());
  if (Listen()) return true;
  // Another copy may have started at the same moment.
  return !AskRunningCopy();
}

QString SingleInstanceGuard::AcceptPending() const {
  QString token;
  for (;;) {
    const int connection = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      if (errno == EINTR) continue;
      return token;  // no more pending connections (EAGAIN), or an error to ignore
    }
    if (QString got = ReadToken(connection); !got.isEmpty()) token = std::move(got);
    ::close(connection);
  }
}

void SingleInstanceGuard::StopListening() {
  if (listen_fd_ < 0) return;
  delete notifier_;
  notifier_ = nullptr;
  ::close(listen_fd_);
  listen_fd_ = -1;
  ::unlink(name_.toLocal8Bit().constData());
}

void SingleInstanceGuard::onConnectionPending() { emit activationRequested(AcceptPending()); }

}  // namespace vantiro::qt
