/*
 * Answers the desktop's search over D-Bus, with one adaptor for GNOME Shell and one for KRunner,
 * both working on a single SearchProvider. Search turns a question into ids and keeps their
 * readings in `recent_`, where later calls for descriptions or for copying find them. Opening an
 * id starts the window program with the conversion it names. Each call through an adaptor restarts
 * the idle timer. RegisterSearchTypes has to run before the KRunner structures can cross the bus.
 */
#include "app/search/search_provider.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <utility>

#include "app/services/program_files.h"

namespace vantiro::qt {
namespace {

/// How long the program stays after the last call.
constexpr int kIdleMs = 10000;
/// Answers shown for one question, and answers kept for their ids.
constexpr qsizetype kMaxResults = 5;
// Enough for twelve questions with five different answers each; older ids can still be opened, but
// no longer described.
constexpr std::size_t kRecentAnswers = 64;
/// The desktop entry's icon.
const QString kIconName = QStringLiteral("vantiro");
const QString kCopyAction = QStringLiteral("copy");
/// KRunner's kinds of match: one reading is the answer, several are possible ones.
constexpr int kExactMatch = 100;
constexpr int kPossibleMatch = 30;
/// How long the clipboard service may take to answer.
constexpr int kClipboardWaitMs = 2000;
/// The shortest time between two starts of the window program.
constexpr qint64 kWindowStartIntervalMs = 500;

/// The question GNOME Shell's terms make, joined with blanks; a question longer than any
/// that is read is left long enough to be refused as such, without joining the rest.
std::string QuestionOf(const QStringList& terms) {
  std::string question;
  for (const QString& term : terms) {
    if (!question.empty()) question += ' ';
    question += term.toStdString();
    if (question.size() > quick::kMaxQuestionBytes) break;
  }
  return question;
}

// This text is both the id given to the desktop and the form of the window program's argument, so
// an id can be opened without its reading being kept.
QString RequestText(const quick::QuickReading& reading) {
  return QString::fromStdString(WriteConversionRequest(
      {reading.category, reading.from_row, reading.to_row, reading.value_text}));
}

}  // namespace

// The order of the fields fixes the structure's D-Bus signature; the reading operator below must
// take them in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const RunnerMatch& match) {
  argument.beginStructure();
  argument << match.id << match.text << match.icon_name << match.type << match.relevance
           << match.properties;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerMatch& match) {
  argument.beginStructure();
  argument >> match.id >> match.text >> match.icon_name >> match.type >> match.relevance >>
      match.properties;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const RunnerAction& action) {
  argument.beginStructure();
  argument << action.id << action.text << action.icon_name;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerAction& action) {
  argument.beginStructure();
  argument >> action.id >> action.text >> action.icon_name;
  argument.endStructure();
  return argument;
}

// The lists are registered besides their elements, as Qt D-Bus marshals only types that it has
// been told of.
void RegisterSearchTypes() {
  qDBusRegisterMetaType<RunnerMatch>();
  qDBusRegisterMetaType<RunnerMatches>();
  qDBusRegisterMetaType<RunnerAction>();
  qDBusRegisterMetaType<RunnerActions>();
  qDBusRegisterMetaType<QList<QVariantMap>>();
}

SearchProvider::SearchProvider(std::optional<std::filesystem::path> state_folder, QObject* parent)
    : QObject(parent), state_folder_(std::move(state_folder)) {
  idle_timer_.setSingleShot(true);
  idle_timer_.setInterval(kIdleMs);
  connect(&idle_timer_, &QTimer::timeout, this, &SearchProvider::idle);
  // Started here already, so that a process that receives no call at all also becomes idle.
  idle_timer_.start();
}

// Starting a running timer begins its full interval again.
void SearchProvider::Touch() { idle_timer_.start(); }

QStringList SearchProvider::Search(std::string_view question) {
  const quick::QuickAnswer answer = quick::AnswerQuestion(question, state_folder_);
  QStringList ids;
  for (const quick::QuickReading& reading : answer.readings) {
    if (ids.size() == kMaxResults) break;
    const QString id = RequestText(reading);
    // Readings that make the same request share one id; the repeats are dropped and do not count
    // towards the five.
    if (ids.contains(id)) continue;
    ids.append(id);
    // Taking out the older entry keeps each id in the list once and moves it to the end, so the
    // entry dropped from the front is the one found longest ago.
    std::erase_if(recent_, [&id](const auto& kept) { return kept.first == id; });
    recent_.emplace_back(id, reading);
    if (recent_.size() > kRecentAnswers) recent_.pop_front();
  }
  return ids;
}

// The pointer leads into `recent_`: use it before the next Search, which may erase the entry.
const quick::QuickReading* SearchProvider::Recent(const QString& id) const {
  const auto found = std::find_if(recent_.begin(), recent_.end(),
                                  [&id](const auto& kept) { return kept.first == id; });
  return found == recent_.end() ? nullptr : &found->second;
}

bool SearchProvider::Open(const QString& id) {
  // The id comes back from the desktop: it is read again, never passed on as it came.
  if (static_cast<std::size_t>(id.size()) > kMaxRequestTextLength) return false;
  // Only text that parses as a request gets further, and the argument is written anew from the
  // parsed values.
  const std::optional<ConversionRequest> request = ReadConversionRequest(id.toStdString());
  if (!request) return false;
  return StartWindow({QStringLiteral("--show-conversion"),
                      QString::fromStdString(WriteConversionRequest(*request))});
}

// Shows the first reading of the question; without one the window program starts with no
// arguments.
void SearchProvider::OpenFor(std::string_view question) {
  const quick::QuickAnswer answer = quick::AnswerQuestion(question, state_folder_);
  if (answer.readings.empty()) {
    StartWindow({});
  } else {
    Open(RequestText(answer.readings.front()));
  }
}

void SearchProvider::Copy(const QString& id) {
  const quick::QuickReading* reading = Recent(id);
  // An answer no longer kept cannot be copied, so its conversion is opened instead.
  if (reading == nullptr) {
    Open(id);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.kde.klipper"), QStringLiteral("/klipper"),
      QStringLiteral("org.kde.klipper.klipper"), QStringLiteral("setClipboardContents"));
  call << QString::fromStdString(reading->answer);
  // Without auto-start the call does not launch a clipboard service that is not running; it fails,
  // and the conversion is opened instead.
  call.setAutoStartService(false);
  // The call is asynchronous, so other searches are answered during the wait of up to two seconds.
  // The lambda holds its own copy of the id, since the caller's string may be gone by then.
  auto* watcher = new QDBusPendingCallWatcher(
      QDBusConnection::sessionBus().asyncCall(call, kClipboardWaitMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, id](QDBusPendingCallWatcher* done) {
            if (done->isError()) Open(id);
            done->deleteLater();
          });
}

bool SearchProvider::StartWindow(const QStringList& arguments) {
  // The timer is invalid until the first start, which therefore always passes. Afterwards a
  // request 499 ms after the last start is refused and one at 500 ms goes through.
  if (since_window_started_.isValid() && since_window_started_.elapsed() < kWindowStartIntervalMs) {
    return false;
  }
  for (const QString& program : ProgramFilePaths(ProgramFile::kWindowProgram)) {
    if (!QFileInfo(program).isExecutable()) continue;
    // Set before the launch, so a failed launch also counts towards the interval. The first
    // executable path decides the result; later ones are not tried after it.
    since_window_started_.start();
    return QProcess::startDetached(program, arguments);
  }
  return false;
}

// The provider is also the adaptor's parent: it owns the adaptor, so `provider_` needs no check
// for null during a call.
ShellSearchAdaptor::ShellSearchAdaptor(SearchProvider* provider)
    : QDBusAbstractAdaptor(provider), provider_(provider) {}

QStringList ShellSearchAdaptor::GetInitialResultSet(const QStringList& terms) {
  provider_->Touch();
  return provider_->Search(QuestionOf(terms));
}

QStringList ShellSearchAdaptor::GetSubsearchResultSet(const QStringList& /*previous_results*/,
                                                      const QStringList& terms) {
  // A longer question may read quite differently: it is answered afresh.
  provider_->Touch();
  return provider_->Search(QuestionOf(terms));
}

QList<QVariantMap> ShellSearchAdaptor::GetResultMetas(const QStringList& identifiers) {
  provider_->Touch();
  QList<QVariantMap> metas;
  for (const QString& id : identifiers) {
    const quick::QuickReading* reading = provider_->Recent(id);
    // Ids no longer kept are left out, so the answer can be shorter than the list asked for.
    if (reading == nullptr) continue;
    metas.append(
        {{QStringLiteral("id"), id},
         {QStringLiteral("name"), QString::fromStdString(reading->answer)},
         {QStringLiteral("description"), QString::fromStdString(quick::LineWithRates(*reading))},
         {QStringLiteral("gicon"), kIconName}});
  }
  return metas;
}

void ShellSearchAdaptor::ActivateResult(const QString& identifier, const QStringList& /*terms*/,
                                        uint /*timestamp*/) {
  provider_->Touch();
  provider_->Open(identifier);
}

void ShellSearchAdaptor::LaunchSearch(const QStringList& terms, uint /*timestamp*/) {
  provider_->Touch();
  provider_->OpenFor(QuestionOf(terms));
}

RunnerAdaptor::RunnerAdaptor(SearchProvider* provider)
    : QDBusAbstractAdaptor(provider), provider_(provider) {}

RunnerMatches RunnerAdaptor::Match(const QString& query) {
  provider_->Touch();
  // Cuts a huge query before converting it, yet leaves it over the limit: each UTF-16 unit kept
  // gives at least one byte, so a question that is too long does not turn into a shorter, valid
  // one.
  const QStringList ids = provider_->Search(query.left(quick::kMaxQuestionBytes + 1).toStdString());
  RunnerMatches matches;
  for (qsizetype i = 0; i < ids.size(); ++i) {
    // Not null here: Search has just stored these ids, at most five, and keeps the newest 64. The
    // relevance falls by 0.01 a place, so three readings get 1.0, 0.99 and 0.98.
    const quick::QuickReading* reading = provider_->Recent(ids[i]);
    // The first of several readings ranks highest, as the reader lists them.
    matches.append(
        {ids[i],
         QString::fromStdString(reading->answer),
         kIconName,
         ids.size() == 1 ? kExactMatch : kPossibleMatch,
         1.0 - 0.01 * static_cast<double>(i),
         {{QStringLiteral("subtext"), QString::fromStdString(quick::LineWithRates(*reading))},
          {QStringLiteral("actions"), QStringList{kCopyAction}}}});
  }
  return matches;
}

RunnerActions RunnerAdaptor::Actions() {
  provider_->Touch();
  return {{kCopyAction, QStringLiteral("Copy the answer"), QStringLiteral("edit-copy")}};
}

void RunnerAdaptor::Run(const QString& match_id, const QString& action_id) {
  provider_->Touch();
  // An empty action means that the match itself was chosen; an unknown action does nothing beyond
  // restarting the idle timer.
  if (action_id.isEmpty()) {
    provider_->Open(match_id);
  } else if (action_id == kCopyAction) {
    provider_->Copy(match_id);
  }
}

}  // namespace vantiro::qt
