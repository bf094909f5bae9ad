// The two state files: "VTdat" (the per-entry memory, key sound and calculator memory,
// 884 bytes) and "VTcur" (the creation stamp and the 48 currency rates, 400 bytes), both
// raw little-endian images, private to their owner.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/converter_state.h"
#include "core/failure.h"

namespace vantiro {

inline constexpr std::size_t kStateFileSize = 884;
inline constexpr std::size_t kRatesFileSize = 400;
inline constexpr const char* kStateFileName = "VTdat";
inline constexpr const char* kRatesFileName = "VTcur";
/// The record of the last rates update, which the rates helper writes beside the two.
inline constexpr const char* kRatesRecordFileName = "VTecb";

std::array<std::uint8_t, kStateFileSize> EncodeStateFile(const ConverterState& state);
std::array<std::uint8_t, kRatesFileSize> EncodeRatesFile(const ConverterState& state);
/// Takes every field that lies completely inside `bytes`; the others keep their values.
void DecodeStateFile(std::span<const std::uint8_t> bytes, ConverterState& state);
void DecodeRatesFile(std::span<const std::uint8_t> bytes, ConverterState& state);

/// The local date and time now, in the rates file's stamp layout.
RatesStamp LocalTimeStamp();

/// How long a save waits for the state folder's shared lock, in milliseconds.
inline constexpr int kSaveWaitMs = 1000;
/// How long the close waits for the lock in all, in milliseconds: longer than a rates update
/// holds it on a slow disk (three atomic writes, each flushed twice), short enough not to hold
/// up a logout.
inline constexpr int kCloseWaitMs = 10000;

/// Replaces `path` by a file holding `bytes` (mode 0600) so that the old file or the new
/// one is always whole: written to a temporary file in the same folder, flushed to disk,
/// then renamed over the old one, under the folder's shared lock (waited for kSaveWaitMs at
/// most; without it the save goes on all the same). Only a regular file or a link (the link
/// itself) is replaced. Returns why, leaving the old entry as it was, when the folder cannot
/// be written, a step of the write fails or the entry is a folder, named pipe, device or
/// socket: in a few English words, whatever the locale ("write: No space left on device"),
/// with the system's error number where it gave one; nothing when the file was replaced.
std::optional<Failure> WriteFileAtomically(const std::filesystem::path& path,
                                           std::span<const std::uint8_t> bytes);

/// The state folder's lock, held while this object lives: LOCK_SH (sys/file.h) by a save,
/// so that saves run side by side, LOCK_EX by the clean-up at start and by a rates update,
/// which then run alone. Waited for `wait_ms` milliseconds at most; when it is not taken,
/// the caller decides whether to go on without it.
class StateFolderLock {
 public:
  StateFolderLock(const std::filesystem::path& folder, int operation, int wait_ms);
  ~StateFolderLock();
  StateFolderLock(const StateFolderLock&) = delete;
  StateFolderLock& operator=(const StateFolderLock&) = delete;

  int fd() const { return fd_; }
  bool locked() const { return locked_; }
  /// Not taken because another process held the lock all the time (not because the file
  /// system has no such locks).
  bool busy() const { return busy_; }

 private:
  int fd_;
  bool locked_ = false;
  bool busy_ = false;
};

/// WriteFileAtomically for a caller that holds the folder's lock (or could not take it in
/// time).
std::optional<Failure> WriteFileHoldingLock(const std::filesystem::path& path,
                                            std::span<const std::uint8_t> bytes);

/// The folder of the state files on this desktop: "vantiro" in the user's data folder, which
/// is XDG_DATA_HOME when that is an absolute path and "$HOME/.local/share" otherwise (the
/// home folder from the user database when HOME is not set either). The environment's bytes
/// are used as they are. The folder and any missing parent are created private to the user
/// (mode 0700). A folder that exists but cannot be used is returned all the same, so that
/// loading and saving say what is wrong with it. Without a home folder, a Failure whose
/// words are the line that tells the user ("no home folder (HOME is not set): nothing is
/// read or saved").
std::variant<std::filesystem::path, Failure> UserStateFolder();
/// The same folder, found without creating anything (for a reader that writes nothing).
std::variant<std::filesystem::path, Failure> FindUserStateFolder();

/// Reads up to `limit` bytes of `path` as the state files are read: only a regular file of
/// this user, no link followed, nothing changed in it. A file not read gives a Failure whose
/// code is kMissing when there is no entry of that name, kBroken when a regular file could
/// not be read whole, and kFailed for any other entry (its words say why: "a folder").
std::variant<std::vector<std::uint8_t>, Failure> ReadFolderFile(const std::filesystem::path& path,
                                                                std::size_t limit);

/// Loads and saves the two files in one folder. Without a folder nothing is read or
/// written, as on a first start whose files cannot be created.
class StateFiles {
 public:
  explicit StateFiles(std::optional<std::filesystem::path> folder);

  /// A file that was not read, and why ("a folder"; kBroken for a file kept as it is).
  struct NotRead {
    std::filesystem::path path;
    Failure failure;
  };
  /// Removes the temporary files of saves that were killed, then reads both files into
  /// `state`, creating a missing one from the values in memory. Only a regular file of this
  /// user is read, and nothing is changed in it; any other entry of that name, a file that
  /// cannot be read whole and a folder that cannot be used keep the defaults in memory, and
  /// are returned (NotReadLine tells the user). A state file that is missing or not read
  /// leaves the program on "Temperature", Celsius to Fahrenheit.
  std::vector<NotRead> LoadStateFiles(ConverterState& state);
  /// A file that was not saved, and why ("write: No space left on device", with ENOSPC).
  struct NotSaved {
    std::filesystem::path path;
    Failure failure;
  };

  /// Writes both files while `saving`, a lock HoldForSaving took, is held. A file that could
  /// not be read whole at the load is kept as it is (what it held may still be recovered).
  /// Each file not saved is returned with the reason (NotSavedLines tells the user); the
  /// result is empty when both were saved. When another process held the lock all the wait
  /// nothing is written: both files are returned, with EWOULDBLOCK.
  std::vector<NotSaved> SaveStateFiles(const ConverterState& state,
                                       const StateFolderLock* saving) const;
  /// SaveStateFiles under a lock of its own, waited for kSaveWaitMs at most.
  std::vector<NotSaved> SaveStateFiles(const ConverterState& state) const;
  /// The folder's lock as the saves take it (none without a folder), waited for `wait_ms`
  /// at most and held while the result lives: while a save holds it, no rates update stores
  /// its files.
  std::unique_ptr<StateFolderLock> HoldForSaving(int wait_ms = kSaveWaitMs) const;

  const std::optional<std::filesystem::path>& folder() const { return folder_; }

 private:
  std::optional<NotSaved> Save(const char* name, std::span<const std::uint8_t> bytes,
                               bool kept) const;
  /// The files not saved because another process held the folder's lock all the wait.
  std::vector<NotSaved> FolderInUse(bool rates_file_alone) const;

  std::optional<std::filesystem::path> folder_;
  /// Files that could not be read whole: the saves leave them alone.
  bool state_file_kept_ = false;
  bool rates_file_kept_ = false;
};

/// The line that tells the user a file was not read, and what the program uses instead:
/// "/home/a/.local/share/vantiro/VTdat not read (a folder): starting from the defaults".
std::string NotReadLine(const StateFiles::NotRead& file);
/// The lines that tell the user what a save did not write: one for each file, with its
/// reason ("... VTdat not saved (a folder)"), or one for the folder when another process held
/// it all the wait ("...: settings not saved (the folder is in use by another program)").
std::vector<std::string> NotSavedLines(const std::vector<StateFiles::NotSaved>& files);

}  // namespace vantiro
