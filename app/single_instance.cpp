#include "app/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

namespace vantiro::qt {
namespace {

// sun_path holds 108 bytes with the terminating zero; a longer path is not used.
constexpr qsizetype kMaxSocketPath = 100;
constexpr char kRaiseRequest[] = "raise\n";
constexpr int kListenBacklog = 8;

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
    // The running copy comes to the front on the connection itself; the text is a courtesy.
    [[maybe_unused]] const ssize_t sent =
        ::send(fd, kRaiseRequest, sizeof(kRaiseRequest) - 1, MSG_NOSIGNAL);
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

void SingleInstanceGuard::AcceptPending() const {
  for (;;) {
    const int connection = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      if (errno == EINTR) continue;
      return;  // no more pending connections (EAGAIN), or an error to ignore
    }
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

void SingleInstanceGuard::onConnectionPending() {
  AcceptPending();
  emit activationRequested();
}

}  // namespace vantiro::qt
