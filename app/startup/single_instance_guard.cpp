#include "app/startup/single_instance_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "core/standard_streams.h"

namespace vantiro::qt {
namespace {

constexpr char kRaiseRequest[] = "raise";
constexpr char kRatesRequest[] = "rates-changed";
constexpr char kActivationField[] = "activation=";
constexpr char kStartupField[] = "startup=";
constexpr char kConversionField[] = "conversion=";
constexpr char kAnswer[] = "ok\n";
constexpr int kListenBacklog = 16;
// A request is one short line; a longer one is no request.
constexpr qsizetype kMaxRequest = 1024;
constexpr qsizetype kMaxToken = 400;
// Connections that have not sent their line yet: at most this many, each for at most this
// long. A newer connection pushes out the oldest, so a flood cannot shut out a real start.
constexpr std::size_t kMaxClients = 16;
constexpr qint64 kClientWaitMs = 1000;
// How long a later start waits for the running copy, in all.
constexpr qint64 kAnswerWaitMs = 2000;
// Between two tries while the copy that holds the lock is not listening yet (or any more).
constexpr useconds_t kRetryPauseUs = 10000;

qint64 NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

/// A token as desktops make them (Wayland activation tokens, X11 startup ids): printable
/// ASCII without blanks.
bool IsToken(QByteArrayView token) {
  return !token.isEmpty() && token.size() <= kMaxToken &&
         std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 127; });
}

/// "raise", with the activation token and the startup id the desktop gave this start, so the
/// running copy may use them to come to the front and to end the launcher's busy cursor, and
/// the conversion to show.
QByteArray RaiseRequest(const QByteArray& startup_id,
                        const std::optional<ConversionRequest>& conversion) {
  QByteArray request(kRaiseRequest);
  const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
  if (IsToken(token)) request += ' ' + QByteArray(kActivationField) + token;
  if (IsToken(startup_id)) request += ' ' + QByteArray(kStartupField) + startup_id;
  if (conversion && IsValidConversionRequest(*conversion)) {
    request += ' ' + QByteArray(kConversionField) +
               QByteArray::fromStdString(WriteConversionRequest(*conversion));
  }
  return request + '\n';
}

/// True when `folder` is a real folder (not a link) that belongs to this user, and only to it:
/// no other user can put a socket there, nor take one away.
bool IsPrivateFolder(const QByteArray& folder) {
  struct stat info {};
  if (folder.isEmpty() || ::lstat(folder.constData(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

/// The private folder that holds the lock and the socket, as bytes; empty when there is none.
QByteArray GuardFolder(const std::optional<std::filesystem::path>& private_folder) {
  QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.startsWith('/') && IsPrivateFolder(runtime)) return runtime;
  if (private_folder) {
    QByteArray state = QByteArray::fromStdString(private_folder->string());
    if (IsPrivateFolder(state)) return state;
  }
  return {};
}

QByteArray GuardName(const QString& program) {
  const QByteArray key = QByteArray::number(static_cast<qulonglong>(::getuid())) + '\n' +
                         QDir::cleanPath(QFileInfo(program).absoluteFilePath()).toUtf8();
  return "vantiro-" + QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32);
}

bool FillAddress(const QByteArray& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof(address.sun_path)) {
    return false;
  }
  std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
  return true;
}

int NewSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

/// Waits for `events` on `fd` until `deadline_ms`; false on a timeout. A signal does not end
/// the wait early, nor make it longer.
bool WaitFor(int fd, short events, qint64 deadline_ms) {
  for (;;) {
    const qint64 left = deadline_ms - NowMs();
    if (left <= 0) return false;
    pollfd ready{fd, events, 0};
    const int got = ::poll(&ready, 1, static_cast<int>(left));
    if (got > 0) return true;
    if (got < 0 && errno != EINTR) return false;
  }
}

void Say(const char* line) { WriteProgramMessage(line); }

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& program,
                                         const std::optional<std::filesystem::path>& private_folder,
                                         QObject* parent)
    : QObject(parent),
      path_(GuardPath(program, private_folder)),
      name_(QString::fromLocal8Bit(path_)) {}

SingleInstanceGuard::~SingleInstanceGuard() {
  stopAnswering();
  // Removed while it is still locked: a later copy that opened it before finds, once it has
  // the lock, that the file is no longer the one at its name, and opens that one anew. A
  // process that only asked, and found no copy running, removes the file it made the same
  // way, while it holds it alone.
  if (owner_ ||
      (lock_fd_ >= 0 && ::flock(lock_fd_, LOCK_EX | LOCK_NB) == 0 && LockFileIsCurrent())) {
    ::unlinkat(folder_fd_, LockName().constData(), 0);
  }
  if (lock_fd_ >= 0) ::close(lock_fd_);  // which also ends the lock
  if (folder_fd_ >= 0) ::close(folder_fd_);
}

QString SingleInstanceGuard::ServerName(
    const QString& program, const std::optional<std::filesystem::path>& private_folder) {
  return QString::fromLocal8Bit(GuardPath(program, private_folder));
}

QByteArray SingleInstanceGuard::GuardPath(
    const QString& program, const std::optional<std::filesystem::path>& private_folder) {
  const QByteArray folder = GuardFolder(private_folder);
  if (folder.isEmpty()) return {};
  return folder + '/' + GuardName(program);
}

QByteArray SingleInstanceGuard::FileName() const { return path_.mid(path_.lastIndexOf('/') + 1); }

QByteArray SingleInstanceGuard::LockName() const { return FileName() + ".lock"; }

QByteArray SingleInstanceGuard::SocketAddressPath() const {
  sockaddr_un address{};
  if (static_cast<size_t>(path_.size()) < sizeof(address.sun_path)) return path_;
  // A socket's address holds 107 bytes; a longer path is reached through the folder's
  // descriptor, which this process holds open.
  return "/proc/self/fd/" + QByteArray::number(folder_fd_) + '/' + FileName();
}

bool SingleInstanceGuard::OpenLockFile() {
  if (lock_fd_ >= 0) return true;
  if (path_.isEmpty()) return false;
  const QByteArray folder = path_.left(path_.lastIndexOf('/'));
  if (folder_fd_ < 0) {
    folder_fd_ = ::open(folder.isEmpty() ? "/" : folder.constData(),
                        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  }
  if (folder_fd_ < 0) return false;
  lock_fd_ = ::openat(folder_fd_, LockName().constData(),
                      O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
  return lock_fd_ >= 0;
}

bool SingleInstanceGuard::LockFileIsCurrent() const {
  struct stat open_file {};
  struct stat named {};
  return ::fstat(lock_fd_, &open_file) == 0 &&
         ::fstatat(folder_fd_, LockName().constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         open_file.st_ino == named.st_ino && open_file.st_dev == named.st_dev;
}

int SingleInstanceGuard::Lock(int operation) {
  for (;;) {
    if (!OpenLockFile()) return errno != 0 ? errno : ENOENT;
    if (::flock(lock_fd_, operation | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (LockFileIsCurrent()) return 0;
    // The copy that held it ended and removed it meanwhile: this lock guards nothing.
    ::close(lock_fd_);
    lock_fd_ = -1;
  }
}

SingleInstanceGuard::Asked SingleInstanceGuard::Ask(const QByteArray& request,
                                                    qint64 deadline_ms) const {
  sockaddr_un address{};
  if (!FillAddress(SocketAddressPath(), address)) return Asked::kNobodyListening;
  const int fd = NewSocket();
  if (fd < 0) return Asked::kNobodyListening;
  const auto finish = [fd](Asked asked) {
    ::close(fd);
    return asked;
  };
  // Non-blocking: a copy that is stopped, or whose queue is full, cannot hold this one up.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    if (errno != EAGAIN && errno != EINPROGRESS && errno != EINTR) {
      return finish(Asked::kNobodyListening);
    }
    if (!WaitFor(fd, POLLOUT, deadline_ms)) return finish(Asked::kNoAnswer);
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
      return finish(error == EAGAIN ? Asked::kNoAnswer : Asked::kNobodyListening);
    }
  }
  // The line fits the socket's buffer, so it goes at once.
  const ssize_t sent =
      ::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL);
  if (sent != request.size()) return finish(Asked::kNobodyListening);
  QByteArray answer;
  while (answer.size() < qsizetype(sizeof kAnswer) - 1) {
    if (!WaitFor(fd, POLLIN, deadline_ms)) return finish(Asked::kNoAnswer);
    char buffer[8];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    // Closed without an answer: the copy is closing, or it was not a request it takes.
    if (got <= 0) return finish(Asked::kNobodyListening);
    answer.append(buffer, got);
  }
  return finish(answer == kAnswer ? Asked::kAnswered : Asked::kNobodyListening);
}

SingleInstanceGuard::Asked SingleInstanceGuard::AskUntilAnswered(const QByteArray& request) {
  const qint64 deadline = NowMs() + kAnswerWaitMs;
  for (;;) {
    const Asked asked = Ask(request, deadline);
    if (asked != Asked::kNobodyListening) return asked;
    // Nobody listens: no copy runs (the lock is free), or the one that holds the lock is
    // starting or closing.
    if (const int error = Lock(LOCK_SH); error != EWOULDBLOCK) {
      if (error == 0) ::flock(lock_fd_, LOCK_UN);
      return asked;
    }
    if (NowMs() >= deadline) return Asked::kNoAnswer;
    ::usleep(kRetryPauseUs);
  }
}

SingleInstanceGuard::Claimed SingleInstanceGuard::Claim(
    const QByteArray& startup_id, const std::optional<ConversionRequest>& conversion) {
  if (!OpenLockFile()) {
    Say(path_.isEmpty() ? "no private folder for the lock of the single running copy "
                          "(XDG_RUNTIME_DIR and the state folder are unusable): this copy "
                          "runs without it"
                        : "the lock file of the single running copy cannot be opened: this "
                          "copy runs without it");
    return Claimed::kOnlyCopy;
  }
  const qint64 deadline = NowMs() + kAnswerWaitMs;
  const QByteArray request = RaiseRequest(startup_id, conversion);
  for (;;) {
    const int error = Lock(LOCK_EX);
    if (error == 0) {
      owner_ = true;
      Listen();
      return Claimed::kOnlyCopy;
    }
    // Some network file systems have no such locks.
    if (error != EWOULDBLOCK) {
      Say(("the lock of the single running copy cannot be taken (" +
           std::string(std::strerror(error)) + "): this copy runs without it")
              .c_str());
      return Claimed::kOnlyCopy;
    }
    const Asked asked = Ask(request, deadline);
    if (asked == Asked::kAnswered) return Claimed::kRaisedRunningCopy;
    // The copy that holds the lock is starting, closing or not answering.
    if (asked == Asked::kNoAnswer || NowMs() >= deadline) {
      Say("another copy is running but not answering");
      return Claimed::kRunningCopyNotAnswering;
    }
    ::usleep(kRetryPauseUs);
  }
}

bool SingleInstanceGuard::TellRatesChanged() {
  // This copy is the running one: the request is its own.
  if (owner_) {
    emit ratesChanged();
    return true;
  }
  if (path_.isEmpty()) return false;
  return AskUntilAnswered(QByteArray(kRatesRequest) + '\n') == Asked::kAnswered;
}

void SingleInstanceGuard::Listen() {
  sockaddr_un address{};
  const QByteArray path = SocketAddressPath();
  if (!FillAddress(path, address)) return;
  // Only the copy that holds the lock gets here: a socket at the path is one that a copy
  // which did not end normally left behind. Anything else there is not this program's.
  struct stat entry {};
  if (::lstat(path.constData(), &entry) == 0) {
    if (!S_ISSOCK(entry.st_mode)) {
      Say("something that is not a socket stands at the single-copy socket's path: a later "
          "start cannot bring this window to the front");
      return;
    }
    ::unlink(path.constData());
  }
  const int fd = NewSocket();
  if (fd < 0) return;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(fd, kListenBacklog) != 0) {
    ::close(fd);
    Say("the single-copy socket cannot be made: a later start cannot bring this window to "
        "the front");
    return;
  }
  // The folder is already private; the socket is made so as well.
  ::chmod(path.constData(), 0600);
  listen_fd_ = fd;
  notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &SingleInstanceGuard::onConnectionPending);
  idle_timer_ = new QTimer(this);
  idle_timer_->setInterval(static_cast<int>(kClientWaitMs / 4));
  connect(idle_timer_, &QTimer::timeout, this, &SingleInstanceGuard::onIdleCheck);
}

void SingleInstanceGuard::onConnectionPending() {
  // Never waits: the listening socket and every connection are non-blocking.
  for (;;) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;  // no more pending connections (EAGAIN), or an error to ignore
    }
    if (clients_.size() == kMaxClients) Drop(clients_.begin());
    clients_.push_back(
        {fd, new QSocketNotifier(fd, QSocketNotifier::Read, this), {}, NowMs() + kClientWaitMs});
    Client* client = &clients_.back();
    connect(client->notifier, &QSocketNotifier::activated, this,
            [this, client] { OnClientReadable(client); });
    if (!idle_timer_->isActive()) idle_timer_->start();
  }
}

void SingleInstanceGuard::OnClientReadable(Client* client) {
  const auto found = std::find_if(clients_.begin(), clients_.end(),
                                  [client](const Client& c) { return &c == client; });
  if (found == clients_.end()) return;
  char buffer[kMaxRequest];
  const ssize_t got = ::recv(
      client->fd, buffer, static_cast<size_t>(kMaxRequest - client->received.size()), MSG_DONTWAIT);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (got <= 0) return Drop(found);
  client->received.append(buffer, got);
  const qsizetype end = client->received.indexOf('\n');
  if (end < 0) {
    if (client->received.size() >= kMaxRequest) Drop(found);
    return;
  }
  if (Answer(client->received.left(end))) {
    [[maybe_unused]] const ssize_t sent =
        ::send(client->fd, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  }
  Drop(found);
}

bool SingleInstanceGuard::Answer(const QByteArray& line) {
  if (line == kRatesRequest) {
    emit ratesChanged();
    return true;
  }
  const QList<QByteArray> words = line.split(' ');
  if (words.first() != kRaiseRequest) return false;
  QByteArray token;
  QByteArray startup_id;
  QByteArray conversion;
  for (qsizetype i = 1; i < words.size(); ++i) {
    const QByteArray& word = words[i];
    QByteArray* field = word.startsWith(kActivationField)   ? &token
                        : word.startsWith(kStartupField)    ? &startup_id
                        : word.startsWith(kConversionField) ? &conversion
                                                            : nullptr;
    if (field == nullptr || !field->isEmpty()) return false;
    *field = word.mid(word.indexOf('=') + 1);
    if (field == &conversion ? !ReadConversionRequest(conversion.toStdString())
                             : !IsToken(*field)) {
      return false;
    }
  }
  emit activationRequested(QString::fromLatin1(token), QString::fromLatin1(startup_id),
                           QString::fromLatin1(conversion));
  return true;
}

void SingleInstanceGuard::Drop(std::list<Client>::iterator client) {
  // The notifier may be the one whose signal runs now: it goes once that has returned.
  client->notifier->setEnabled(false);
  client->notifier->deleteLater();
  ::close(client->fd);
  clients_.erase(client);
}

void SingleInstanceGuard::onIdleCheck() {
  const qint64 now = NowMs();
  for (auto client = clients_.begin(); client != clients_.end();) {
    const auto next = std::next(client);
    if (client->deadline_ms <= now) Drop(client);
    client = next;
  }
  if (clients_.empty()) idle_timer_->stop();
}

void SingleInstanceGuard::stopAnswering() {
  while (!clients_.empty()) Drop(clients_.begin());
  if (listen_fd_ < 0) return;
  delete notifier_;
  notifier_ = nullptr;
  ::close(listen_fd_);
  listen_fd_ = -1;
  ::unlink(SocketAddressPath().constData());
}

}  // namespace vantiro::qt
