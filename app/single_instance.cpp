#include "app/single_instance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace vantiro::qt {
namespace {

constexpr int kConnectWaitMs = 1000;
// Local socket paths are limited to about 108 bytes; a longer one falls back to the name.
constexpr qsizetype kMaxSocketPath = 100;
constexpr char kRaiseRequest[] = "raise\n";

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& program, QObject* parent)
    : QObject(parent), name_(ServerName(program)) {}

QString SingleInstanceGuard::ServerName(const QString& program) {
  const QByteArray key = QByteArray::number(static_cast<qulonglong>(::getuid())) + '\n' +
                         QDir::cleanPath(QFileInfo(program).absoluteFilePath()).toUtf8();
  QString name = QStringLiteral("vantiro-") +
                 QString::fromLatin1(
                     QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable()) {
    QString path = QDir(runtime).filePath(name);
    if (path.toLocal8Bit().size() <= kMaxSocketPath) return path;
  }
  return name;
}

bool SingleInstanceGuard::AskRunningCopy() const {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(kConnectWaitMs)) return false;
  socket.write(kRaiseRequest);
  socket.waitForBytesWritten(kConnectWaitMs);
  socket.disconnectFromServer();
  return true;
}

bool SingleInstanceGuard::Claim() {
  if (AskRunningCopy()) return false;
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstanceGuard::onNewConnection);
  if (server_->listen(name_)) return true;
  // A socket left behind by a copy that did not end normally: nobody answers on it.
  QLocalServer::removeServer(name_);
  if (server_->listen(name_)) return true;
  // Another copy may have started at the same moment.
  return !AskRunningCopy();
}

void SingleInstanceGuard::onNewConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromServer();
  }
  emit activationRequested();
}

}  // namespace vantiro::qt
