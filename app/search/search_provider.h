// The desktop's search answered with the converter's own digits: one small program, started
// by the session bus when a search needs it, serves GNOME Shell's search provider interface
// (org.gnome.Shell.SearchProvider2) and KRunner's runner interface (org.kde.krunner1) on one
// object. It has no window and opens no display; it reads the rates the way the window does
// and never writes a file. A chosen answer opens the window on that conversion through the
// program's own command line (a running window comes forward and shows it), and KRunner's
// "Copy" hands the answer to the desktop's clipboard service. It ends once idle for a while.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "logic/conversion_request.h"
#include "quick/quick_answer.h"

namespace vantiro::qt {

inline constexpr char kSearchServiceName[] = "org.example.Vantiro.SearchProvider";
inline constexpr char kSearchObjectPath[] = "/org/example/Vantiro/SearchProvider";

/// One of KRunner's matches: id, text, icon name, type, relevance and the extras (subtext,
/// actions).
struct RunnerMatch {
  QString id;
  QString text;
  QString icon_name;
  int type = 0;
  double relevance = 0.0;
  QVariantMap properties;
};
using RunnerMatches = QList<RunnerMatch>;

/// One of the actions KRunner offers on a match: id, text and icon name.
struct RunnerAction {
  QString id;
  QString text;
  QString icon_name;
};
using RunnerActions = QList<RunnerAction>;

QDBusArgument& operator<<(QDBusArgument& argument, const RunnerMatch& match);
const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerMatch& match);
QDBusArgument& operator<<(QDBusArgument& argument, const RunnerAction& action);
const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerAction& action);

/// What both interfaces do, in their own terms. Every call restarts the idle time.
class SearchProvider : public QObject {
  Q_OBJECT

 public:
  /// `state_folder` holds the rates the answers use (nothing: the factory rates).
  explicit SearchProvider(std::optional<std::filesystem::path> state_folder,
                          QObject* parent = nullptr);

  /// The ids of the answers to `question`: a conversion request's text each, at most five;
  /// none for a question that is not read as a conversion.
  QStringList Search(std::string_view question);
  /// The answer an id of a recent search stands for; nothing for any other id.
  const quick::QuickReading* Recent(const QString& id) const;
  /// Opens the window on the conversion of `id` (a running window shows it); false, doing
  /// nothing, when the id is not a valid conversion request.
  bool Open(const QString& id);
  /// Opens the window on the first answer to `question`, or as it was when there is none.
  void OpenFor(std::string_view question);
  /// Puts the answer of `id` on the desktop's clipboard (KRunner's clipboard service); opens
  /// the window on it instead when that service is not there or the answer is not known.
  void Copy(const QString& id);
  /// A call came in: the idle time starts again.
  void Touch();

 signals:
  /// No call came in for the idle time: the program may end.
  void idle();

 private:
  /// Starts the window program with `arguments`; false when it cannot be found or started,
  /// or when it was started less than half a second ago: a flood of activations starts one.
  bool StartWindow(const QStringList& arguments);

  std::optional<std::filesystem::path> state_folder_;
  /// The answers of the latest searches, newest last, as many as kRecentAnswers.
  std::deque<std::pair<QString, quick::QuickReading>> recent_;
  QTimer idle_timer_;
  QElapsedTimer since_window_started_;
};

/// org.gnome.Shell.SearchProvider2: GNOME Shell splits the question at blanks into terms.
class ShellSearchAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")

 public:
  explicit ShellSearchAdaptor(SearchProvider* provider);

 public slots:
  QStringList GetInitialResultSet(const QStringList& terms);
  QStringList GetSubsearchResultSet(const QStringList& previous_results, const QStringList& terms);
  QList<QVariantMap> GetResultMetas(const QStringList& identifiers);
  void ActivateResult(const QString& identifier, const QStringList& terms, uint timestamp);
  void LaunchSearch(const QStringList& terms, uint timestamp);

 private:
  SearchProvider* provider_;
};

/// org.kde.krunner1: KRunner hands over the question as typed.
class RunnerAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")

 public:
  explicit RunnerAdaptor(SearchProvider* provider);

 public slots:
  RunnerMatches Match(const QString& query);
  RunnerActions Actions();
  void Run(const QString& match_id, const QString& action_id);

 private:
  SearchProvider* provider_;
};

/// Registers the types both interfaces carry with Qt's D-Bus module.
void RegisterSearchTypes();

}  // namespace vantiro::qt

Q_DECLARE_METATYPE(vantiro::qt::RunnerMatch)
Q_DECLARE_METATYPE(vantiro::qt::RunnerAction)
