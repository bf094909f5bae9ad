// vantiro-search-provider: the desktop's search provider, started by the session bus.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <string>

#include "app/search/search_provider.h"
#include "core/standard_streams.h"
#include "persistence/state_files.h"

int main(int argc, char** argv) {
  vantiro::ProtectStandardStreams();
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vantiro-search-provider"));
  vantiro::qt::RegisterSearchTypes();
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    vantiro::WriteProgramMessage("no session bus: " + bus.lastError().message().toStdString());
    return 1;
  }
  // Only the rates are read, the way the window reads them; nothing is created or written.
  vantiro::qt::SearchProvider provider(vantiro::ValueOrSaid(vantiro::FindUserStateFolder()));
  new vantiro::qt::ShellSearchAdaptor(&provider);
  new vantiro::qt::RunnerAdaptor(&provider);
  QObject::connect(&provider, &vantiro::qt::SearchProvider::idle, &app, &QCoreApplication::quit);
  // The session has ended with its bus: nobody can ask any more.
  bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
              QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"), &app,
              SLOT(quit()));
  if (!bus.registerObject(QString::fromLatin1(vantiro::qt::kSearchObjectPath), &provider,
                          QDBusConnection::ExportAdaptors) ||
      !bus.registerService(QString::fromLatin1(vantiro::qt::kSearchServiceName))) {
    vantiro::WriteProgramMessage("the search provider's name is taken on the session bus");
    return 1;
  }
  return QCoreApplication::exec();
}
