/*
 * Plays the key clicks through a sound module that is loaded at run time. Preload and Play both
 * turn a click name into a resource path and pass it to Effect, whose first call loads the module
 * and checks for an audio output. Effect then makes one effect per path and keeps it; without an
 * output it returns null and nothing is played.
 */
#include "app/sound_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace vantiro::qt {
namespace {

constexpr std::string_view kClickNames[] = {"computer1", "computer2", "typewriter"};

// The audio back end reports a missing sound server on the console; without one the clicks
// are simply silent, so nothing is said about it.
void DropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

using HasOutputFunction = bool (*)();
using NewEffectFunction = QObject* (*)(const QString* url, QObject* parent);

/// The sound module's two entry points, both null when the module cannot be loaded.
struct SoundModule {
  HasOutputFunction has_output = nullptr;
  NewEffectFunction new_effect = nullptr;
};

/// Loads the sound module from the program's folder, or from the installed library folder.
SoundModule LoadSoundModule() {
  const QDir program_dir(QCoreApplication::applicationDirPath());
  for (const QString& path :
       {program_dir.filePath(QStringLiteral(VANTIRO_SOUND_MODULE_NAME)),
        program_dir.filePath(QStringLiteral(VANTIRO_SOUND_MODULE_INSTALLED))}) {
    // The QLibrary object ends with each pass, but its destructor does not unload the library, so
    // the returned entry points stay valid.
    QLibrary library(path);
    if (!library.load()) continue;
    SoundModule module;
    module.has_output =
        reinterpret_cast<HasOutputFunction>(library.resolve("vantiro_sound_has_output"));
    module.new_effect =
        reinterpret_cast<NewEffectFunction>(library.resolve("vantiro_sound_new_effect"));
    if (module.has_output != nullptr && module.new_effect != nullptr) return module;
  }
  return {};
}

bool HasAudioOutput(const SoundModule& module) {
  if (module.has_output == nullptr) return false;
  // The handler is process-wide, so the earlier one is put back right after the query.
  const QtMessageHandler previous = qInstallMessageHandler(DropMessage);
  const bool found = module.has_output();
  qInstallMessageHandler(previous);
  return found;
}

}  // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

QString SoundPlayer::ResourcePath(std::string_view name) {
  const QString wanted = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  for (std::string_view click : kClickNames) {
    const QString known = QString::fromLatin1(click.data(), static_cast<qsizetype>(click.size()));
    // The table's spelling goes into the path, so "COMPUTER1" and "computer1" both give
    // ":/sounds/computer1.wav" and share one effect.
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
  if (QObject* effect = Effect(path)) QMetaObject::invokeMethod(effect, "play");
}

QObject* SoundPlayer::Effect(const QString& path) {
  if (!checked_output_) {
    // Set before the attempt, so a missing module or output is looked for once and the answer
    // holds for this player's lifetime.
    checked_output_ = true;
    const SoundModule module = LoadSoundModule();
    has_output_ = HasAudioOutput(module);
    if (has_output_) new_effect_ = module.new_effect;
  }
  if (!has_output_) return nullptr;
  auto found = effects_.find(path);
  if (found != effects_.end()) return found->second;
  const QString url = QStringLiteral("qrc") + path;
  // The player is passed as the parent, which makes it the effect's owner; the map only keeps
  // pointers for reuse.
  QObject* effect = new_effect_(&url, this);
  effects_.emplace(path, effect);
  return effect;
}

}  // namespace vantiro::qt
