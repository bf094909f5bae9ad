// One running copy per user and program file. The first copy listens on a Unix-domain socket
// private to the user; a later copy connects, asks it to come to the front and ends.
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace vantiro::qt {

class SingleInstanceGuard : public QObject {
  Q_OBJECT

 public:
  /// `program` is the absolute path of the program file.
  explicit SingleInstanceGuard(const QString& program, QObject* parent = nullptr);
  ~SingleInstanceGuard() override;

  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

  /// True when this is the only copy (it now listens for later ones). False when another
  /// copy runs; it has been asked to come to the front.
  bool Claim();

  /// The socket's path: a name derived from the user id and the program path, inside the
  /// user's runtime folder when there is one, else inside a private folder under /tmp.
  const QString& ServerName() const { return name_; }
  static QString ServerName(const QString& program);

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
