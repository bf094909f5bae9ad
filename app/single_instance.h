// One running copy per user and program file. The first copy listens on a local socket
// private to the user; a later copy connects, asks it to come to the front and ends.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace vantiro::qt {

class SingleInstanceGuard : public QObject {
  Q_OBJECT

 public:
  /// `program` is the absolute path of the program file.
  explicit SingleInstanceGuard(const QString& program, QObject* parent = nullptr);

  /// True when this is the only copy (it now listens for later ones). False when another
  /// copy runs; it has been asked to come to the front.
  bool Claim();

  /// The socket's name: derived from the user id and the program path, inside the user's
  /// runtime folder when there is one.
  const QString& serverName() const { return name_; }
  static QString ServerName(const QString& program);

 signals:
  /// A later copy asked this one to come to the front.
  void activationRequested();

 private slots:
  void onNewConnection();

 private:
  bool AskRunningCopy() const;

  QString name_;
  QLocalServer* server_ = nullptr;
};

}  // namespace vantiro::qt
