// The key clicks: the program's three embedded WAVE files, played through the sound module
// (ALSA's libasound), which the player loads on its first use and keeps. The sound device is
// opened only when the keypad is about to be used, and then kept. Playing only hands the click
// to the module's writer thread; without an audio device nothing is heard and nothing is
// reported.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/key_click.h"
#include "sound/sound_module.h"

namespace vantiro::qt {

class SoundPlayer : public QObject, public ClickPlayer {
  Q_OBJECT

 public:
  explicit SoundPlayer(QObject* parent = nullptr);
  ~SoundPlayer() override;
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  /// Loads the sound module and decodes the three clicks; the device stays closed.
  void Preload();
  /// Opens the device in the background and keeps it open, so that the next key already clicks
  /// without delay: for when the keypad is about to be used. Loads the module first if need be.
  void OpenDevice();
  /// Starts `click`, cutting the one still playing, and returns at once.
  void Play(Click click) override;

  /// The resource path of the click's sound file.
  static QString ResourcePath(Click click);
  /// Whether the module has been loaded (or found missing).
  bool loaded() const { return loaded_; }
  /// How many clicks have been started, and the resource path of the latest (a test reads
  /// them; a list of every click would grow for as long as the window runs).
  int PlayedCount() const { return played_count_; }
  QString LastPlayed() const;
  /// When the latest click's first samples were handed to the device, in nanoseconds of
  /// std::chrono::steady_clock; 0 while no click has reached a device.
  std::int64_t LastStartNs() const;

 private:
  bool loaded_ = false;
  /// The module's player and the entry points that serve it, all null without the module.
  void* player_ = nullptr;
  decltype(&vantiro_sound_open_device) open_device_ = nullptr;
  decltype(&vantiro_sound_play) play_ = nullptr;
  decltype(&vantiro_sound_last_start_ns) last_start_ = nullptr;
  decltype(&vantiro_sound_close) close_ = nullptr;
  int played_count_ = 0;
  /// The click started last, none before the first.
  std::optional<Click> last_played_;
};

}  // namespace vantiro::qt
