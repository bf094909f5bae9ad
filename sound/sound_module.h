// The sound module's entry points, as the module defines them and the program resolves them by
// name after loading it: both include this header, so a changed signature fails to compile on
// the side that was not changed instead of crashing at run time.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
/// Decodes the `count` WAVE files and starts the writer, which leaves the device closed until it
/// is wanted; returns the player.
__attribute__((visibility("default"))) void* vantiro_sound_open(const unsigned char* const* files,
                                                                const std::size_t* sizes,
                                                                int count);
/// Opens the device in the background and keeps it open, unless that was done; returns at once.
__attribute__((visibility("default"))) void vantiro_sound_open_device(void* player);
/// Starts click number `clip` (in the order given to vantiro_sound_open) and returns.
__attribute__((visibility("default"))) void vantiro_sound_play(void* player, int clip);
/// When the latest click's first samples were handed to the device (steady clock, ns), 0 before.
__attribute__((visibility("default"))) std::int64_t vantiro_sound_last_start_ns(const void* player);
/// Stops the writer and closes the device.
__attribute__((visibility("default"))) void vantiro_sound_close(void* player);
}
