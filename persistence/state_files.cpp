#include "persistence/state_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantiro {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the state files are little-endian images of memory");

constexpr mode_t kPrivateMode = S_IRUSR | S_IWUSR;

// Copies fields to and from a file image in file order. A field is taken from a short
// image only when it lies completely inside it.
class FileImage {
 public:
  explicit FileImage(std::span<std::uint8_t> bytes) : bytes_(bytes) {}

  template <typename T>
  void Put(const T& field) {
    std::memcpy(bytes_.data() + offset_, &field, sizeof field);
    offset_ += sizeof field;
  }

  template <typename T>
  void Take(T& field) {
    if (offset_ + sizeof field <= bytes_.size())
      std::memcpy(&field, bytes_.data() + offset_, sizeof field);
    offset_ += sizeof field;
  }

 private:
  std::span<std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

template <typename State, typename Image>
void StateFields(State& state, Image&& visit) {
  visit(state.session.CurrentCategory);
  visit(state.session.FromRow);
  visit(state.session.ToRow);
  visit(state.session.EnteredValue);
  visit(state.reserved);
  visit(state.KeySound);
  visit(state.MemoryRegister);
}

template <typename State, typename Image>
void RatesFields(State& state, Image&& visit) {
  visit(state.stamp);
  visit(state.rates);
}

// What an entry that is not a regular file is, for the line that says it is not read.
const char* KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Why `folder` cannot hold the state files, or nothing when it is a folder (or a link to one).
std::string FolderProblem(const std::filesystem::path& folder) {
  struct stat entry {};
  if (::stat(folder.c_str(), &entry) != 0)
    return std::string("state folder: ") + std::strerror(errno);
  if (!S_ISDIR(entry.st_mode)) return "state folder: not a folder";
  return {};
}

// Why a write failed, in English whatever the locale, with the system's error number where
// it gave one.
// The system's description of `error`, in English whatever the locale the window took from
// the environment.
std::string ErrorText(int error) {
  const char* text = ::strerrordesc_np(error);
  return text != nullptr ? std::string(text) : "error " + std::to_string(error);
}

// Keeps the first failure's reason.
bool Failed(Failure& failure, const char* step, int error) {
  if (failure.words.empty()) {
    failure.words = std::string(step) + ": " + ErrorText(error);
    failure.error = error;
  }
  return false;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void StartAtFirstStartEntry(ConversionSession& session) {
  session.CurrentCategory = kFirstStartCategory;
  session.FromRow[kFirstStartCategory] = kFirstStartFromRow;
  session.ToRow[kFirstStartCategory] = kFirstStartToRow;
}

// A save writes ".NAME.XXXXXX" (six letters or digits) beside NAME and renames it over NAME.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";

bool IsTemporaryName(std::string_view name) {
  for (const std::string_view file :
       {std::string_view(kStateFileName), std::string_view(kRatesFileName),
        std::string_view(kRatesRecordFileName)}) {
    if (name.size() != 1 + file.size() + kTemporarySuffix.size() || name[0] != '.' ||
        name.substr(1, file.size()) != file || name[1 + file.size()] != '.') {
      continue;
    }
    const std::string_view random = name.substr(2 + file.size());
    return std::all_of(random.begin(), random.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
  }
  return false;
}

void RemoveLeftTemporaries(const std::filesystem::path& folder) {
  constexpr int kCleanUpTries = 200;
  const StateFolderLock lock(folder, LOCK_EX, kCleanUpTries);
  if (!lock.locked()) return;
  // A listing of its own, so that closing it leaves the lock's descriptor alone.
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    struct stat named {};
    // A save makes only regular files; nothing else of such a name is removed.
    if (IsTemporaryName(entry->d_name) &&
        ::fstatat(lock.fd(), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(named.st_mode)) {
      ::unlinkat(lock.fd(), entry->d_name, 0);
    }
  }
  ::closedir(listing);
}

}  // namespace

// A save holds a shared lock on its folder from the creation of its temporary file to the
// rename; the clean-up at start holds it exclusively, and so does a rates update while it
// stores its two files. While the clean-up holds it no save runs, in this copy or any other,
// so every temporary file then in the folder is one that a killed save left: older than any
// save still running. Saves take milliseconds, so the clean-up waits a little for a moment
// without one, and otherwise leaves the files to the next start rather than hold up this
// one. Where the file system has no such locks (some network file systems), nothing is
// cleaned up and saves go on as before. No wait is longer than `tries` milliseconds: another
// program may hold the lock as long as it likes.
StateFolderLock::StateFolderLock(const std::filesystem::path& folder, int operation, int wait_ms)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0) return;
  // Timed by the clock, not by counting tries: a try and its pause take longer than a
  // millisecond on a busy machine.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    if (::flock(fd_, operation | LOCK_NB) == 0) {
      locked_ = true;
      return;
    }
    const int error = errno;
    if (error != EWOULDBLOCK && error != EINTR) return;
    if (std::chrono::steady_clock::now() >= deadline) {
      busy_ = error == EWOULDBLOCK;
      return;
    }
    if (error == EWOULDBLOCK) ::usleep(1000);
  }
}

StateFolderLock::~StateFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // which also ends the lock
}

std::array<std::uint8_t, kStateFileSize> EncodeStateFile(const ConverterState& state) {
  std::array<std::uint8_t, kStateFileSize> bytes{};
  FileImage image(bytes);
  StateFields(state, [&](const auto& field) { image.Put(field); });
  return bytes;
}

std::array<std::uint8_t, kRatesFileSize> EncodeRatesFile(const ConverterState& state) {
  std::array<std::uint8_t, kRatesFileSize> bytes{};
  FileImage image(bytes);
  RatesFields(state, [&](const auto& field) { image.Put(field); });
  return bytes;
}

void DecodeStateFile(std::span<const std::uint8_t> bytes, ConverterState& state) {
  std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  FileImage image(copy);
  StateFields(state, [&](auto& field) { image.Take(field); });
}

void DecodeRatesFile(std::span<const std::uint8_t> bytes, ConverterState& state) {
  std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  FileImage image(copy);
  RatesFields(state, [&](auto& field) { image.Take(field); });
}

RatesStamp LocalTimeStamp() {
  timeval now{};
  ::gettimeofday(&now, nullptr);
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  return {static_cast<std::uint16_t>(local.tm_year + 1900),
          static_cast<std::uint16_t>(local.tm_mon + 1),
          static_cast<std::uint16_t>(local.tm_wday),
          static_cast<std::uint16_t>(local.tm_mday),
          static_cast<std::uint16_t>(local.tm_hour),
          static_cast<std::uint16_t>(local.tm_min),
          static_cast<std::uint16_t>(local.tm_sec),
          static_cast<std::uint16_t>(now.tv_usec / 1000)};
}

namespace {

enum class Written { kDone, kFailed, kTemporaryRemoved };

// One try of the atomic write: create, fill and flush the temporary file, then rename it.
Written WriteThroughTemporary(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes, Failure& why) {
  std::string name = ".";
  name += path.filename().string();
  name += kTemporarySuffix;
  std::string temp = (path.parent_path() / name).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // created with mode 0600
  if (fd < 0) {
    Failed(why, "create", errno);
    return Written::kFailed;
  }
  bool written = ::fchmod(fd, kPrivateMode) == 0 || Failed(why, "fchmod", errno);
  written = written && (WriteAll(fd, bytes) || Failed(why, "write", errno));
  written = written && (::fsync(fd) == 0 || Failed(why, "fsync", errno));
  const bool closed = ::close(fd) == 0 || Failed(why, "close", errno);
  if (!written || !closed) {
    ::unlink(temp.c_str());
    return Written::kFailed;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    // Without the lock a start's clean-up may have taken the file for one a killed save left.
    if (error == ENOENT && ::access(path.parent_path().c_str(), F_OK) == 0) {
      return Written::kTemporaryRemoved;
    }
    Failed(why, "rename", error);
    return Written::kFailed;
  }
  return Written::kDone;
}

}  // namespace

std::optional<Failure> WriteFileAtomically(const std::filesystem::path& path,
                                           std::span<const std::uint8_t> bytes) {
  const StateFolderLock saving(path.parent_path(), LOCK_SH, kSaveWaitMs);
  return WriteFileHoldingLock(path, bytes);
}

std::optional<Failure> WriteFileHoldingLock(const std::filesystem::path& path,
                                            std::span<const std::uint8_t> bytes) {
  // The new file replaces a regular file or a link (the link itself, never what it points
  // to); a folder, named pipe, device or socket of that name stays, and nothing is saved.
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode)) {
    return Failure{KindOf(entry.st_mode), Failure::Code::kFailed,
                   S_ISDIR(entry.st_mode) ? EISDIR : 0};
  }
  // The first step that fails names the reason.
  Failure why;
  constexpr int kWrites = 3;
  for (int attempt = 1;; ++attempt) {
    switch (WriteThroughTemporary(path, bytes, why)) {
      case Written::kDone:
        SyncFolder(path.parent_path());
        return std::nullopt;
      case Written::kFailed:
        return why;
      case Written::kTemporaryRemoved:
        if (attempt == kWrites) {
          Failed(why, "rename", ENOENT);
          return why;
        }
        break;
    }
  }
}

std::variant<std::filesystem::path, Failure> FindUserStateFolder() {
  std::string data_home;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    data_home = xdg;
  } else {
    // A relative XDG_DATA_HOME is no data folder at all, by the desktop's rules.
    const char* home = std::getenv("HOME");
    std::string from_database;
    if (home == nullptr || home[0] != '/') {
      passwd entry{};
      passwd* found = nullptr;
      std::vector<char> buffer(16384);
      if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
          found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        from_database = found->pw_dir;
      }
      if (from_database.empty()) {
        return Failure{"no home folder (HOME is not set): nothing is read or saved"};
      }
      home = from_database.c_str();
    }
    data_home = std::string(home) + "/.local/share";
  }
  return (std::filesystem::path(data_home) / "vantiro").lexically_normal();
}

std::variant<std::filesystem::path, Failure> UserStateFolder() {
  std::variant<std::filesystem::path, Failure> folder = FindUserStateFolder();
  if (std::holds_alternative<Failure>(folder)) return folder;
  // Each missing folder on the way, private; one that cannot be made is reported by the load.
  std::filesystem::path made;
  for (const std::filesystem::path& part : std::get<std::filesystem::path>(folder)) {
    made /= part;
    if (::mkdir(made.c_str(), S_IRWXU) != 0 && errno != EEXIST) break;
  }
  return folder;
}

StateFiles::StateFiles(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}

std::vector<StateFiles::NotRead> StateFiles::LoadStateFiles(ConverterState& state) {
  if (!folder_) {
    StartAtFirstStartEntry(state.session);
    return {};
  }
  std::vector<NotRead> not_read;
  const std::string folder_problem = FolderProblem(*folder_);
  if (folder_problem.empty()) RemoveLeftTemporaries(*folder_);
  const auto read = [&](const char* name,
                        std::size_t size) -> std::variant<std::vector<std::uint8_t>, Failure> {
    if (!folder_problem.empty()) return Failure{folder_problem};
    return ReadFolderFile(*folder_ / name, size);
  };
  const auto state_file = read(kStateFileName, kStateFileSize);
  const Failure* state_failure = std::get_if<Failure>(&state_file);
  state_file_kept_ = state_failure != nullptr && state_failure->code == Failure::Code::kBroken;
  if (state_failure == nullptr) {
    DecodeStateFile(std::get<std::vector<std::uint8_t>>(state_file), state);
    const std::int32_t category = state.session.CurrentCategory;
    if (!IsCatalogueIndex(category)) StartAtFirstStartEntry(state.session);
  } else {
    if (state_failure->code == Failure::Code::kMissing) {
      WriteFileAtomically(*folder_ / kStateFileName, EncodeStateFile(state));
    } else {
      // An entry that is there but not read is left as it is until the save at the close,
      // which replaces it when it is a regular file or a link and otherwise skips it. The
      // program starts from the defaults in memory.
      not_read.push_back({*folder_ / kStateFileName, *state_failure});
    }
    StartAtFirstStartEntry(state.session);
  }

  const auto rates_file = read(kRatesFileName, kRatesFileSize);
  const Failure* rates_failure = std::get_if<Failure>(&rates_file);
  rates_file_kept_ = rates_failure != nullptr && rates_failure->code == Failure::Code::kBroken;
  if (rates_failure == nullptr) {
    DecodeRatesFile(std::get<std::vector<std::uint8_t>>(rates_file), state);
  } else if (rates_failure->code == Failure::Code::kMissing) {
    state.stamp = LocalTimeStamp();
    WriteFileAtomically(*folder_ / kRatesFileName, EncodeRatesFile(state));
  } else {
    // As for the state file: left as it is, the factory rates in memory.
    not_read.push_back({*folder_ / kRatesFileName, *rates_failure});
  }
  return not_read;
}

std::string NotReadLine(const StateFiles::NotRead& file) {
  std::string line = file.path.string() + " not read (" + file.failure.words + "): ";
  line += file.path.filename() == kStateFileName ? "starting from the defaults"
                                                 : "using the built-in rates";
  if (file.failure.code == Failure::Code::kBroken) line += "; the file is kept as it is";
  return line;
}

std::vector<std::string> NotSavedLines(const std::vector<StateFiles::NotSaved>& files) {
  // One line for the save, however many files it had to write.
  if (!files.empty() && files.front().failure.error == EWOULDBLOCK) {
    return {files.front().path.parent_path().string() + ": settings not saved (" +
            files.front().failure.words + ")"};
  }
  std::vector<std::string> lines;
  lines.reserve(files.size());
  for (const StateFiles::NotSaved& file : files) {
    lines.push_back(file.path.string() + " not saved (" + file.failure.words + ")");
  }
  return lines;
}

std::optional<StateFiles::NotSaved> StateFiles::Save(const char* name,
                                                     std::span<const std::uint8_t> bytes,
                                                     bool kept) const {
  if (!folder_) return std::nullopt;
  std::optional<Failure> why =
      kept ? Failure{"it could not be read at the start and is kept as it is"}
           : WriteFileHoldingLock(*folder_ / name, bytes);
  if (!why) return std::nullopt;
  return NotSaved{*folder_ / name, std::move(*why)};
}

std::vector<StateFiles::NotSaved> StateFiles::FolderInUse(bool rates_file_alone) const {
  std::vector<NotSaved> failures;
  const Failure in_use{"the folder is in use by another program", Failure::Code::kFailed,
                       EWOULDBLOCK};
  if (!rates_file_alone) failures.push_back({*folder_ / kStateFileName, in_use});
  failures.push_back({*folder_ / kRatesFileName, in_use});
  return failures;
}

std::vector<StateFiles::NotSaved> StateFiles::SaveStateFiles(const ConverterState& state) const {
  // One wait for the lock for both files.
  const std::unique_ptr<StateFolderLock> saving = HoldForSaving();
  return SaveStateFiles(state, saving.get());
}

std::vector<StateFiles::NotSaved> StateFiles::SaveStateFiles(const ConverterState& state,
                                                             const StateFolderLock* saving) const {
  // Written without the lock, a save could come between an update's record and its rates
  // file, and what the update stored would be lost.
  if (saving != nullptr && saving->busy()) return FolderInUse(false);
  std::vector<NotSaved> failures;
  if (auto failure = Save(kStateFileName, EncodeStateFile(state), state_file_kept_)) {
    failures.push_back(std::move(*failure));
  }
  if (auto failure = Save(kRatesFileName, EncodeRatesFile(state), rates_file_kept_)) {
    failures.push_back(std::move(*failure));
  }
  return failures;
}

std::unique_ptr<StateFolderLock> StateFiles::HoldForSaving(int wait_ms) const {
  if (!folder_) return nullptr;
  return std::make_unique<StateFolderLock>(*folder_, LOCK_SH, wait_ms);
}

// A longer file is read only as far as the layout. Nothing is opened that could block (a
// named pipe, a device), no link is followed (reading through it would make the state depend
// on a file elsewhere and change that file's access time) and nothing about the file is
// changed.
std::variant<std::vector<std::uint8_t>, Failure> ReadFolderFile(const std::filesystem::path& path,
                                                                std::size_t limit) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) {
    if (errno == ENOENT) return Failure{{}, Failure::Code::kMissing, ENOENT};
    return Failure{std::strerror(errno), Failure::Code::kFailed, errno};
  }
  if (!S_ISREG(entry.st_mode)) return Failure{KindOf(entry.st_mode)};
  // O_NONBLOCK and O_NOFOLLOW: should the entry be replaced after the check above, opening
  // whatever took its place still cannot wait or follow a link.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    return Failure{error == ELOOP ? "a symbolic link" : std::strerror(error),
                   Failure::Code::kFailed, error};
  }
  struct stat file {};
  const char* refused = nullptr;
  if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) || file.st_ino != entry.st_ino ||
      file.st_dev != entry.st_dev) {
    refused = "changed while it was opened";
  } else if (file.st_uid != ::geteuid()) {
    refused = "owned by another user";
  } else if ((file.st_mode & S_IRUSR) == 0) {
    // Root could read it all the same; the file says that not even its owner may.
    refused = "not readable by its owner";
  }
  if (refused != nullptr) {
    ::close(fd);
    return Failure{refused};
  }
  std::vector<std::uint8_t> bytes(limit, 0);
  std::size_t got = 0;
  while (got < limit) {
    const ssize_t n = ::read(fd, bytes.data() + got, limit - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return Failure{std::strerror(error), Failure::Code::kBroken, error};
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  ::close(fd);
  return bytes;
}

}  // namespace vantiro
