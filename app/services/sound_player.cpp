#include "app/services/sound_player.h"

#include <QByteArray>
#include <QFile>
#include <QLibrary>
#include <array>
#include <cstddef>

#include "app/services/program_files.h"
#include "sound/sound_module.h"

namespace vantiro::qt {
namespace {

constexpr int kClickCount = static_cast<int>(kClicks.size());
// A click is handed to the module as its place in kClicks.
static_assert(kClicks[0] == Click{0} && kClicks[1] == Click{1} && kClicks[2] == Click{2});

// The entry points' types come from the module's own declarations.
using OpenFunction = decltype(&vantiro_sound_open);
using OpenDeviceFunction = decltype(&vantiro_sound_open_device);
using PlayFunction = decltype(&vantiro_sound_play);
using LastStartFunction = decltype(&vantiro_sound_last_start_ns);
using CloseFunction = decltype(&vantiro_sound_close);

/// The sound module's entry points, all null when the module cannot be loaded.
struct SoundModule {
  OpenFunction open = nullptr;
  OpenDeviceFunction open_device = nullptr;
  PlayFunction play = nullptr;
  LastStartFunction last_start = nullptr;
  CloseFunction close = nullptr;
};

/// Loads the sound module from the program's folder, or from the installed library folder.
/// The library stays loaded for the rest of the run.
SoundModule LoadSoundModule() {
  for (const QString& path : ProgramFilePaths(ProgramFile::kSoundModule)) {
    QLibrary library(path);
    if (!library.load()) continue;
    SoundModule module;
    module.open = reinterpret_cast<OpenFunction>(library.resolve("vantiro_sound_open"));
    module.open_device =
        reinterpret_cast<OpenDeviceFunction>(library.resolve("vantiro_sound_open_device"));
    module.play = reinterpret_cast<PlayFunction>(library.resolve("vantiro_sound_play"));
    module.last_start =
        reinterpret_cast<LastStartFunction>(library.resolve("vantiro_sound_last_start_ns"));
    module.close = reinterpret_cast<CloseFunction>(library.resolve("vantiro_sound_close"));
    if (module.open != nullptr && module.open_device != nullptr && module.play != nullptr &&
        module.last_start != nullptr && module.close != nullptr) {
      return module;
    }
  }
  return {};
}

}  // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() {
  if (player_ != nullptr) close_(player_);
}

QString SoundPlayer::ResourcePath(Click click) {
  const std::string_view name = ClickName(click);
  return QStringLiteral(":/sounds/") +
         QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
         QStringLiteral(".wav");
}

void SoundPlayer::Preload() {
  if (loaded_) return;
  loaded_ = true;
  const SoundModule module = LoadSoundModule();
  if (module.open == nullptr) return;
  open_device_ = module.open_device;
  play_ = module.play;
  last_start_ = module.last_start;
  close_ = module.close;
  // The module decodes the files before it returns, so they need not outlive the call.
  std::array<QByteArray, kClickCount> files;
  std::array<const unsigned char*, kClickCount> data{};
  std::array<std::size_t, kClickCount> sizes{};
  for (int i = 0; i < kClickCount; ++i) {
    QFile file(ResourcePath(kClicks[i]));
    if (file.open(QIODevice::ReadOnly)) files[i] = file.readAll();
    data[i] = reinterpret_cast<const unsigned char*>(files[i].constData());
    sizes[i] = static_cast<std::size_t>(files[i].size());
  }
  player_ = module.open(data.data(), sizes.data(), kClickCount);
}

void SoundPlayer::OpenDevice() {
  Preload();
  if (player_ != nullptr) open_device_(player_);
}

void SoundPlayer::Play(Click click) {
  ++played_count_;
  last_played_ = click;
  Preload();
  // The module knows the clicks by their place in kClicks, the order it was given them.
  if (player_ != nullptr) play_(player_, static_cast<int>(click));
}

QString SoundPlayer::LastPlayed() const {
  return last_played_ ? ResourcePath(*last_played_) : QString();
}

std::int64_t SoundPlayer::LastStartNs() const {
  return player_ != nullptr ? last_start_(player_) : 0;
}

}  // namespace vantiro::qt
