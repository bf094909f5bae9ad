// One running copy per user and program file. The running copy holds an exclusive lock on a
// file in a folder private to the user for its whole life (the kernel drops it when the
// process ends, however it ends), so which copy runs is decided by the lock alone. It also
// listens on a Unix-domain socket beside the lock file; a later copy connects, sends one
// request line ("raise ..." or "rates-changed") and waits a bounded time for "ok". The copy
// removes both files as it ends. A raise may carry a conversion for the window to show
// ("conversion=9,0,3,5"), which the running copy checks like every other field.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <filesystem>
#include <list>
#include <optional>

#include "logic/conversion_request.h"

class QSocketNotifier;
class QTimer;

namespace vantiro::qt {

class SingleInstanceGuard : public QObject {
  Q_OBJECT

 public:
  enum class Claimed {
    kOnlyCopy,                 ///< this copy runs (and answers later ones)
    kRaisedRunningCopy,        ///< another copy runs and took the request to come forward
    kRunningCopyNotAnswering,  ///< another copy holds the lock but did not answer in time
  };

  /// `program` is the absolute path of the program file; `private_folder` (the state
  /// folder) holds the lock and the socket when there is no private runtime folder.
  SingleInstanceGuard(const QString& program,
                      const std::optional<std::filesystem::path>& private_folder,
                      QObject* parent = nullptr);
  ~SingleInstanceGuard() override;

  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

  /// Takes the lock, or asks the copy that holds it to come to the front, handing over this
  /// start's activation token (XDG_ACTIVATION_TOKEN) and `startup_id`, the DESKTOP_STARTUP_ID
  /// the program started with (Qt's X11 start-up takes it out of the environment, so the
  /// start routine reads it before), and the `conversion` this start was asked to show.
  /// Waits two seconds at most: for a copy that is starting or closing, or that does not
  /// answer, which is then said in one line on stderr. Without a private folder for the lock
  /// this copy runs unguarded, and says so in one line.
  Claimed Claim(const QByteArray& startup_id = qgetenv("DESKTOP_STARTUP_ID"),
                const std::optional<ConversionRequest>& conversion = std::nullopt);

  /// Tells the running copy, if there is one, that the rates file was replaced on disk, so it
  /// takes the new rates up. Needs no claim; waits a bounded time. True when a running copy
  /// took the request.
  bool TellRatesChanged();

  /// The socket's path: a name derived from the user id and the program path, inside the
  /// user's runtime folder when it belongs to the user alone, else inside `private_folder`
  /// when that does; empty when neither does. The lock file is this path with ".lock".
  const QString& ServerName() const { return name_; }
  static QString ServerName(const QString& program,
                            const std::optional<std::filesystem::path>& private_folder);

 public slots:
  /// Stops answering later copies (the window has closed). The lock is kept until this
  /// object ends, so a later copy waits for the state to be saved.
  void stopAnswering();

 signals:
  /// A later copy asked this one to come to the front, handing over the activation token
  /// and the startup id its desktop gave it (each empty when there was none), and the
  /// conversion it was asked to show, a valid request's text (empty when there was none).
  void activationRequested(const QString& activation_token, const QString& startup_id,
                           const QString& conversion);
  /// A later process replaced the rates file on disk.
  void ratesChanged();

 private slots:
  void onConnectionPending();
  void onIdleCheck();

 private:
  /// A connection of a later copy whose request line has not come in whole yet.
  struct Client {
    int fd;
    QSocketNotifier* notifier;
    QByteArray received;
    qint64 deadline_ms;
  };
  enum class Asked { kAnswered, kNobodyListening, kNoAnswer };

  /// Opens the folder and the lock file (made when missing); false when there is no private
  /// folder or the file cannot be opened.
  bool OpenLockFile();
  /// Whether the open lock file is still the one at its name.
  bool LockFileIsCurrent() const;
  /// Locks the lock file at its name (LOCK_EX or LOCK_SH) without waiting: 0 when locked,
  /// else the error (EWOULDBLOCK: another copy holds it).
  int Lock(int operation);
  /// Sends `request` to the copy that listens; gives up at `deadline_ms` (monotonic clock).
  Asked Ask(const QByteArray& request, qint64 deadline_ms) const;
  /// Sends `request` until a copy answers or none holds the lock, for two seconds at most.
  Asked AskUntilAnswered(const QByteArray& request);
  void Listen();
  void OnClientReadable(Client* client);
  /// Acts on a whole request line; false when it is not one.
  bool Answer(const QByteArray& line);
  void Drop(std::list<Client>::iterator client);
  /// The socket's path as the system calls take it: the path itself, or a short path
  /// through this process's descriptor of the folder when the path is too long.
  QByteArray SocketAddressPath() const;
  /// The socket's file name, without its folder, and the lock file's.
  QByteArray FileName() const;
  QByteArray LockName() const;
  static QByteArray GuardPath(const QString& program,
                              const std::optional<std::filesystem::path>& private_folder);

  QByteArray path_;  // the socket's path as the system takes it
  QString name_;
  bool owner_ = false;
  int folder_fd_ = -1;
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  QTimer* idle_timer_ = nullptr;
  std::list<Client> clients_;
};

}  // namespace vantiro::qt
