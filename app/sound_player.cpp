#include "app/sound_player.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace vantiro::qt {
namespace {

constexpr std::string_view kClickNames[] = {"computer1", "computer2", "typewriter"};

// The audio back end reports a missing sound server on the console; without one the clicks
// are simply silent, so nothing is said about it.
void DropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

bool HasAudioOutput() {
  const QtMessageHandler previous = qInstallMessageHandler(DropMessage);
  const bool found = !QMediaDevices::audioOutputs().isEmpty();
  qInstallMessageHandler(previous);
  return found;
}

}  // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

QString SoundPlayer::ResourcePath(std::string_view name) {
  const QString wanted = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  for (std::string_view click : kClickNames) {
    const QString known = QString::fromLatin1(click.data(), static_cast<qsizetype>(click.size()));
    if (wanted.compare(known, Qt::CaseInsensitive) == 0) {
      return QStringLiteral(":/sounds/") + known + QStringLiteral(".wav");
    }
  }
  return {};
}

void SoundPlayer::Preload() {
  for (std::string_view click : kClickNames) Effect(ResourcePath(click));
}

void SoundPlayer::Play(std::string_view name) {
  const QString path = ResourcePath(name);
  if (path.isEmpty()) return;
  played_.append(path);
  if (QSoundEffect* effect = Effect(path)) effect->play();
}

QSoundEffect* SoundPlayer::Effect(const QString& path) {
  if (!checked_output_) {
    checked_output_ = true;
    has_output_ = HasAudioOutput();
  }
  if (!has_output_) return nullptr;
  auto found = effects_.find(path);
  if (found != effects_.end()) return found->second;
  auto* effect = new QSoundEffect(this);
  effect->setSource(QUrl(QStringLiteral("qrc") + path));
  effects_.emplace(path, effect);
  return effect;
}

}  // namespace vantiro::qt
