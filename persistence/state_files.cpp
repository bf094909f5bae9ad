#include "persistence/state_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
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

enum class ReadOutcome { kRead, kMissing, kUnreadable };

// Reads up to `limit` bytes of the file; a longer file is read only as far as the layout.
ReadOutcome ReadFilePrefix(const std::filesystem::path& path, std::size_t limit,
                           std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadOutcome::kMissing : ReadOutcome::kUnreadable;
  bytes.assign(limit, 0);
  std::size_t got = 0;
  while (got < limit) {
    const ssize_t n = ::read(fd, bytes.data() + got, limit - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  ::fchmod(fd, kPrivateMode);
  ::close(fd);
  return ReadOutcome::kRead;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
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

}  // namespace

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

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::string name = ".";
  name += path.filename().string();
  name += ".XXXXXX";
  std::string temp = (path.parent_path() / name).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // created with mode 0600
  if (fd < 0) return false;
  const bool written = ::fchmod(fd, kPrivateMode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(path.parent_path());
  return true;
}

StateFiles::StateFiles(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}

void StateFiles::LoadStateFiles(ConverterState& state) const {
  std::vector<std::uint8_t> bytes;
  const ReadOutcome state_file =
      folder_ ? ReadFilePrefix(*folder_ / kStateFileName, kStateFileSize, bytes)
              : ReadOutcome::kUnreadable;
  if (state_file == ReadOutcome::kRead) {
    DecodeStateFile(bytes, state);
    const std::int32_t category = state.session.CurrentCategory;
    if (category < 0 || category >= kCategoryCount) StartAtFirstStartEntry(state.session);
  } else {
    // A file that exists but cannot be read is not replaced: it may still be the user's.
    if (state_file == ReadOutcome::kMissing) {
      WriteFileAtomically(*folder_ / kStateFileName, EncodeStateFile(state));
    }
    StartAtFirstStartEntry(state.session);
  }

  const ReadOutcome rates_file =
      folder_ ? ReadFilePrefix(*folder_ / kRatesFileName, kRatesFileSize, bytes)
              : ReadOutcome::kUnreadable;
  if (rates_file == ReadOutcome::kRead) {
    DecodeRatesFile(bytes, state);
  } else if (rates_file == ReadOutcome::kMissing) {
    state.stamp = LocalTimeStamp();
    WriteFileAtomically(*folder_ / kRatesFileName, EncodeRatesFile(state));
  }
}

void StateFiles::SaveStateFiles(const ConverterState& state) const {
  if (!folder_) return;
  WriteFileAtomically(*folder_ / kStateFileName, EncodeStateFile(state));
  WriteFileAtomically(*folder_ / kRatesFileName, EncodeRatesFile(state));
}

}  // namespace vantiro
