// The least a program needs to play one key click through ALSA's default device, for the
// window's first click to be measured beside: it opens the device as the sound module does,
// plays 0.1 s of a 16-bit mono 22050 Hz click, frees ALSA's parsed configuration and prints
// the resident memory before and after.
//
//   rss_before_kb=... rss_after_kb=... anon_before_kb=... anon_after_kb=...
#include <alsa/asoundlib.h>
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/proc_status.h"

namespace {

using vantiro::bench::StatusKb;

void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

int main() {
  const long rss_before = StatusKb("VmRSS");
  const long anon_before = StatusKb("RssAnon");
  snd_lib_error_set_handler(DropAlsaMessage);
  snd_pcm_t* pcm = nullptr;
  const int opened = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0);
  snd_config_update_free_global();
  malloc_trim(0);
  if (opened < 0) return 1;
  constexpr unsigned kRate = 22050;
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                         100000) < 0) {
    return 1;
  }
  std::vector<short> click(kRate / 10);
  for (std::size_t i = 0; i < click.size(); ++i) {
    click[i] = static_cast<short>(8000.0 * std::sin(static_cast<double>(i) * 0.3) *
                                  std::exp(-static_cast<double>(i) / 300.0));
  }
  snd_pcm_writei(pcm, click.data(), click.size());
  snd_pcm_drain(pcm);
  const long rss_after = StatusKb("VmRSS");
  const long anon_after = StatusKb("RssAnon");
  snd_pcm_close(pcm);
  std::printf("rss_before_kb=%ld rss_after_kb=%ld anon_before_kb=%ld anon_after_kb=%ld\n",
              rss_before, rss_after, anon_before, anon_after);
  return 0;
}
