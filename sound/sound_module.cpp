// The part of the key clicks that talks to the sound system, built as a module of its own over
// ALSA's libasound. The program loads it after its first frame, so that the start maps no
// audio library. The module decodes the clicks' WAVE data once and plays them on the "default"
// device from a writer thread of its own, so the window's thread never waits on the device: it
// only hands over the number of the click to play. The device is opened only when it is first
// wanted (the keypad is about to be used, or a click is to play) and then kept: on a desktop
// whose "default" is a sound server, opening it maps the server's client libraries. A new click
// cuts the one still playing. Without a device, or when the device fails, the clicks are silent
// and nothing is printed.
#include "sound/sound_module.h"

#include <alsa/asoundlib.h>
#include <malloc.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace {

/// One click as the device takes it: interleaved signed 16-bit samples.
struct Clip {
  unsigned rate = 0;
  unsigned channels = 0;
  std::vector<std::int16_t> samples;
};

std::uint32_t Read32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8U |
         static_cast<std::uint32_t>(bytes[2]) << 16U | static_cast<std::uint32_t>(bytes[3]) << 24U;
}

std::uint16_t Read16(const unsigned char* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8U);
}

/// Decodes an uncompressed PCM WAVE file of 8 or 16 bits per sample, one or two channels.
std::optional<Clip> DecodeWave(std::span<const unsigned char> file) {
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
      std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  Clip clip;
  unsigned bits = 0;
  std::size_t at = 12;
  while (file.size() - at >= 8) {
    const unsigned char* chunk = file.data() + at;
    const std::size_t size = Read32(chunk + 4);
    const std::size_t body = at + 8;
    if (size > file.size() - body) return std::nullopt;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      if (Read16(chunk + 8) != 1) return std::nullopt;  // PCM only
      clip.channels = Read16(chunk + 10);
      clip.rate = Read32(chunk + 12);
      bits = Read16(chunk + 22);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if ((bits != 8 && bits != 16) || clip.channels < 1 || clip.channels > 2 || clip.rate == 0) {
        return std::nullopt;  // no usable format before the data
      }
      const unsigned char* data = file.data() + body;
      const std::size_t frame_bytes = std::size_t{bits} / 8 * clip.channels;
      const std::size_t count = size / frame_bytes * clip.channels;
      clip.samples.resize(count);
      for (std::size_t i = 0; i < count; ++i) {
        clip.samples[i] = bits == 16 ? static_cast<std::int16_t>(Read16(data + 2 * i))
                                     : static_cast<std::int16_t>((data[i] - 128) * 256);
      }
      return clip;
    }
    at = body + size + (size & 1U);  // chunks are padded to an even length
  }
  return std::nullopt;
}

/// ALSA reports its errors on the console unless told otherwise; a missing or failing
/// device only means that the clicks are silent.
void DropAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                     const char* /*format*/, ...) {}

std::int64_t SteadyNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class Player {
 public:
  explicit Player(std::vector<std::optional<Clip>> clips)
      : clips_(std::move(clips)), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (wake_ >= 0) writer_ = std::thread([this] { Run(); });
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;
  ~Player() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    Wake();
    if (writer_.joinable()) writer_.join();
    if (wake_ >= 0) close(wake_);
  }

  /// Asks the writer to open the device and set it up for the clicks, unless it has; returns at
  /// once.
  void OpenDevice() {
    {
      const std::lock_guard lock(mutex_);
      device_wanted_ = true;
    }
    Wake();
  }

  /// Asks the writer to start `clip` (opening the device first if need be); returns at once.
  void Play(int clip) {
    if (clip < 0 || static_cast<std::size_t>(clip) >= clips_.size() || !clips_[clip]) return;
    {
      const std::lock_guard lock(mutex_);
      requested_ = clip;
    }
    Wake();
  }

  std::int64_t LastStartNs() const { return last_start_ns_.load(std::memory_order_acquire); }

 private:
  void Wake() const {
    const std::uint64_t one = 1;
    if (wake_ >= 0) {
      [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
    }
  }

  /// Waits until the device is wanted or a click is asked for; false when the player stops first.
  bool AwaitDeviceWanted() {
    pollfd wake{wake_, POLLIN, 0};
    while (true) {
      {
        const std::lock_guard lock(mutex_);
        if (stop_) return false;
        if (device_wanted_ || requested_ >= 0) return true;
      }
      if (poll(&wake, 1, -1) < 0 && errno != EINTR) return false;
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t read_bytes = read(wake_, &count, sizeof count);
    }
  }

  void Run() {
    if (!AwaitDeviceWanted()) return;
    snd_lib_error_set_handler(DropAlsaMessage);
    const int opened = snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    // The parsed configuration is needed only to open the device; the memory it took goes
    // back to the system.
    snd_config_update_free_global();
    malloc_trim(0);
    if (opened < 0) {
      pcm_ = nullptr;
      return;
    }
    fds_.assign(1, {wake_, POLLIN, 0});
    // Set up for the clicks' format now, so that the first click starts as fast as the next.
    for (const std::optional<Clip>& clip : clips_) {
      if (!clip) continue;
      if (!SetFormat(*clip)) return Close();
      break;
    }
    bool announce = false;  // the next samples written are the first of a new click
    while (true) {
      int clip = -1;
      {
        const std::lock_guard lock(mutex_);
        if (stop_) break;
        std::swap(clip, requested_);
      }
      if (clip >= 0) {
        if (!Start(*clips_[clip])) return Close();
        announce = true;
      }
      if (playing_ != nullptr) {
        if (!WriteSome()) return Close();
        if (announce && written_ > 0) {
          started_ns_ = SteadyNowNs();
          last_start_ns_.store(started_ns_, std::memory_order_release);
          announce = false;
        }
        const std::size_t frames = playing_->samples.size() / playing_->channels;
        if (written_ == frames) {
          // Once the click has played out (and the device's latency passed), the device is made
          // ready for the next one, so that the next click need not wait for that.
          ready_again_ns_ = started_ns_ +
                            static_cast<std::int64_t>(frames * 1'000'000'000ULL / playing_->rate) +
                            std::int64_t{kLatencyUs} * 2000;
          playing_ = nullptr;
          // What the device holds plays out; it is dropped when it is made ready again.
        }
      }
      // While a click is being written, wait for room in the device as well as for a new click;
      // after a click, no longer than until the device is to be made ready again.
      const nfds_t watched = playing_ != nullptr ? fds_.size() : 1;
      int timeout_ms = -1;
      if (playing_ == nullptr && ready_again_ns_ != 0) {
        timeout_ms = static_cast<int>(
            std::max<std::int64_t>(0, (ready_again_ns_ - SteadyNowNs()) / 1'000'000 + 1));
      }
      if (poll(fds_.data(), watched, timeout_ms) < 0 && errno != EINTR) return Close();
      if ((fds_[0].revents & POLLIN) != 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t read_bytes = read(wake_, &count, sizeof count);
      }
      if (watched > 1) {
        // Some plugins (the sound servers') reset their descriptors only when asked about them.
        unsigned short events = 0;
        snd_pcm_poll_descriptors_revents(pcm_, fds_.data() + 1, static_cast<unsigned>(watched - 1),
                                         &events);
      }
      if (playing_ == nullptr && ready_again_ns_ != 0 && SteadyNowNs() >= ready_again_ns_) {
        ready_again_ns_ = 0;
        snd_pcm_drop(pcm_);
        if (snd_pcm_prepare(pcm_) < 0) return Close();
      }
    }
    Close();
  }

  /// Sets the device up for the sample format of `clip`, unless it is set up for it already.
  bool SetFormat(const Clip& clip) {
    if (rate_ == clip.rate && channels_ == clip.channels) return true;
    if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, clip.channels,
                           clip.rate, 1, kLatencyUs) < 0) {
      return false;
    }
    // Start on the first samples, not once the whole buffer is full: a click is shorter.
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    if (snd_pcm_sw_params_current(pcm_, sw) < 0 ||
        snd_pcm_sw_params_set_start_threshold(pcm_, sw, 1) < 0 || snd_pcm_sw_params(pcm_, sw) < 0) {
      return false;
    }
    rate_ = clip.rate;
    channels_ = clip.channels;
    return true;
  }

  /// Cuts whatever plays and gets the device ready for `clip`; a device that is ready for it
  /// (just set up, or made ready again after the last click) is used as it is.
  bool Start(const Clip& clip) {
    ready_again_ns_ = 0;
    const bool ready = snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED && rate_ == clip.rate &&
                       channels_ == clip.channels;
    if (!ready) {
      snd_pcm_drop(pcm_);
      if (!SetFormat(clip)) return false;
      if (snd_pcm_prepare(pcm_) < 0) return false;
    }
    // A plugin may change its descriptors when it is set up; the wake-up stays first.
    const int count = snd_pcm_poll_descriptors_count(pcm_);
    if (count < 0) return false;
    fds_.resize(static_cast<std::size_t>(count) + 1);
    if (snd_pcm_poll_descriptors(pcm_, fds_.data() + 1, static_cast<unsigned>(count)) < 0) {
      return false;
    }
    playing_ = &clip;
    written_ = 0;
    return true;
  }

  /// Writes as much of the playing click as the device takes now; false when the device failed.
  bool WriteSome() {
    const std::size_t frames = playing_->samples.size() / playing_->channels;
    while (written_ < frames) {
      const snd_pcm_sframes_t done = snd_pcm_writei(
          pcm_, playing_->samples.data() + written_ * playing_->channels, frames - written_);
      if (done == -EAGAIN) return true;
      if (done < 0) {
        // An underrun or a suspend: the device recovers, and the click goes on.
        if (snd_pcm_recover(pcm_, static_cast<int>(done), 1) < 0) return false;
        continue;
      }
      written_ += static_cast<std::size_t>(done);
    }
    return true;
  }

  void Close() {
    // Dropped first: a click still playing out would hold the close until its end.
    if (pcm_ != nullptr) snd_pcm_drop(pcm_);
    if (pcm_ != nullptr) snd_pcm_close(pcm_);
    pcm_ = nullptr;
  }

  static constexpr unsigned kLatencyUs = 50000;

  const std::vector<std::optional<Clip>> clips_;
  const int wake_;
  std::mutex mutex_;
  bool stop_ = false;
  bool device_wanted_ = false;
  int requested_ = -1;
  std::atomic<std::int64_t> last_start_ns_{0};
  // Used by the writer thread only.
  snd_pcm_t* pcm_ = nullptr;
  unsigned rate_ = 0;
  unsigned channels_ = 0;
  std::vector<pollfd> fds_;
  const Clip* playing_ = nullptr;
  std::size_t written_ = 0;
  std::int64_t started_ns_ = 0;      // when the playing (or last) click's first samples went out
  std::int64_t ready_again_ns_ = 0;  // when to make the device ready again; 0: not to

  std::thread writer_;
};

}  // namespace

void* vantiro_sound_open(const unsigned char* const* files, const std::size_t* sizes, int count) {
  std::vector<std::optional<Clip>> clips;
  clips.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) clips.push_back(DecodeWave({files[i], sizes[i]}));
  return new Player(std::move(clips));
}

void vantiro_sound_open_device(void* player) { static_cast<Player*>(player)->OpenDevice(); }

void vantiro_sound_play(void* player, int clip) { static_cast<Player*>(player)->Play(clip); }

std::int64_t vantiro_sound_last_start_ns(const void* player) {
  return static_cast<const Player*>(player)->LastStartNs();
}

void vantiro_sound_close(void* player) { delete static_cast<Player*>(player); }
