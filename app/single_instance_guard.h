// One running copy per user and program file. The first copy listens on a Unix-domain socket
// private to the user; a later copy connects, asks it to come to the front and ends.
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <optional>

class QSocketNotifier;

namespace vantiro::qt {

class SingleInstanceGuard : public QObject {
  Q_OBJECT

 public:
  /// `program` is the absolute path of the program file; `private_folder` (the state
  /// folder) holds the socket when there is no runtime folder.
  SingleInstanceGuard(const QString& program,
                      const std::optional<std::filesystem::path>& private_folder,
                      QObject* parent = nullptr);
  ~SingleInstanceGuard() override;

  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

  /// True when this is the only copy (it now listens for later ones). False when another
  /// copy runs; it has been asked to come to the front.
  bool Claim();

  /// The socket's path: a name derived from the user id and the program path, inside the
  /// user's runtime folder when there is one, else inside `private_folder`; empty when
  /// neither can hold it. Claim uses it only in a folder that belongs to the user alone,
  /// which no other user can prepare beforehand.
  const QString& ServerName() const { return name_; }
  static QString ServerName(const QString& program,
                            const std::optional<std::filesystem::path>& private_folder);

 signals:
  /// A later copy asked this one to come to the front, handing over the activation token
  /// its desktop gave it (empty when there was none).
  void activationRequested(const QString& activation_token);

 private slots:
  void onConnectionPending();

 private:
  bool AskRunningCopy() const;
  bool Listen();
  /// Accepts every waiting copy and returns the last activation token handed over.
  QString AcceptPending() const;
  void StopListening();

  QString name_;
  int listen_fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace vantiro::qt
