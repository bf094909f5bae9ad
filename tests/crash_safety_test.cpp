// The state files survive a program killed in the middle of a save, a folder that cannot be
// written and a full disk: each file on disk is always one whole image, a save that cannot
// be written keeps the values in memory, and the next start removes the temporary files a
// killed save left, but never those of a save still running.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "file_bytes.h"
#include "logic/converter_driver.h"
#include "persistence/state_files.h"
#include "tests/temp_folder.h"

namespace vantiro {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ReadAll;
using test::TempFolder;
using test::ToBytes;

// Two states that differ in every field of both files.
ConverterState StateA() {
  ConverterState s;
  s.session.CurrentCategory = 6;
  for (int i = 0; i < kCategoryCount; ++i) {
    s.session.FromRow[i] = i % 3;
    s.session.ToRow[i] = (i + 1) % 4;
    s.session.EnteredValue[i] = 1.25 * i + 0.5;
  }
  s.reserved.fill(0x5a);
  s.KeySound = 2;
  s.MemoryRegister = 12.5;
  s.stamp = {2023, 4, 2, 11, 9, 30, 15, 125};
  for (std::size_t i = 0; i < s.rates.size(); ++i) s.rates[i] = 1.0 + 0.25 * static_cast<double>(i);
  return s;
}

ConverterState StateB() {
  ConverterState s;
  s.session.CurrentCategory = 25;
  for (int i = 0; i < kCategoryCount; ++i) {
    s.session.FromRow[i] = (i + 2) % 5;
    s.session.ToRow[i] = i % 2;
    s.session.EnteredValue[i] = -3.0 * i - 7.0;
  }
  s.reserved.fill(0xa5);
  s.KeySound = 3;
  s.MemoryRegister = -99.0;
  s.stamp = {2024, 11, 5, 22, 23, 1, 2, 999};
  for (std::size_t i = 0; i < s.rates.size(); ++i) s.rates[i] = 100.0 - static_cast<double>(i);
  return s;
}

bool SameStateFileFields(const ConverterState& a, const ConverterState& b) {
  return a.session == b.session && a.reserved == b.reserved && a.KeySound == b.KeySound &&
         a.MemoryRegister == b.MemoryRegister;
}

bool SameRatesFileFields(const ConverterState& a, const ConverterState& b) {
  return a.stamp == b.stamp && a.rates == b.rates;
}

// A small tmpfs mounted over a folder, for the cases that need the file system's own
// refusal (root ignores the permission bits). Unmounted when it goes.
class SmallTmpfs {
 public:
  SmallTmpfs(const fs::path& where, const char* size) : where_(where), size_(size) {
    const std::string options = std::string("size=") + size_ + ",mode=0700";
    mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_) error_ = std::strerror(errno);
  }
  ~SmallTmpfs() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }
  bool SetReadOnly(bool read_only) {
    const std::string options = std::string("size=") + size_;
    unsigned long flags = MS_REMOUNT;
    if (read_only) flags |= MS_RDONLY;
    return ::mount("tmpfs", where_.c_str(), "tmpfs", flags, options.c_str()) == 0;
  }

 private:
  fs::path where_;
  const char* size_;
  bool mounted_ = false;
  std::string error_;
};

// The program's own temporary files (".VTdat.XXXXXX", ".VTcur.XXXXXX") in the folder.
bool IsOwnTemporary(const std::string& name) {
  const bool prefix = name.starts_with(".VTdat.") || name.starts_with(".VTcur.");
  return prefix && name.size() == 13 &&
         std::all_of(name.begin() + 7, name.end(), [](char c) { return std::isalnum(c) != 0; });
}

std::vector<std::string> Names(const fs::path& folder, bool temporaries) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == kStateFileName || name == kRatesFileName) continue;
    if (IsOwnTemporary(name) == temporaries) names.push_back(name);
  }
  return names;
}

/// Names other than the two files and the program's temporary files.
std::vector<std::string> StrayNames(const fs::path& folder) { return Names(folder, false); }
std::vector<std::string> TemporaryNames(const fs::path& folder) { return Names(folder, true); }

// Saves A and B in turn, starting with `first`, until killed. The time limit only guards
// against a parent that never kills.
[[noreturn]] void SaveForever(const fs::path& folder, bool start_with_b) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  StateFiles files(folder);
  const ConverterState a = StateA();
  const ConverterState b = StateB();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool b_next = start_with_b;
  while (std::chrono::steady_clock::now() < give_up) {
    files.SaveStateFiles(b_next ? b : a);
    b_next = !b_next;
  }
  ::_exit(3);
}

TEST(CrashSafetyTest, KilledWhileSavingLeavesWholeFiles) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty()) << "cannot create a temporary folder";
  const ConverterState a = StateA();
  const ConverterState b = StateB();
  const Bytes state_a = ToBytes(EncodeStateFile(a));
  const Bytes state_b = ToBytes(EncodeStateFile(b));
  const Bytes rates_a = ToBytes(EncodeRatesFile(a));
  const Bytes rates_b = ToBytes(EncodeRatesFile(b));
  StateFiles files(folder.path());
  files.SaveStateFiles(a);

  std::random_device seed_source;
  const unsigned seed = seed_source();
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay_us(0, 3000);

  bool on_disk_is_b = false;
  bool saw_a_save_complete = false;
  std::size_t left_by_kills = 0;
  for (int kill_number = 0; kill_number < 500; ++kill_number) {
    SCOPED_TRACE("kill " + std::to_string(kill_number));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) SaveForever(folder.path(), !on_disk_is_b);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0) << std::strerror(errno);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saving process ended by itself, status " << status;

    const Bytes state = ReadAll(folder.path() / kStateFileName);
    const Bytes rates = ReadAll(folder.path() / kRatesFileName);
    ASSERT_EQ(state.size(), kStateFileSize);
    ASSERT_EQ(rates.size(), kRatesFileSize);
    ASSERT_TRUE(state == state_a || state == state_b) << "the state file is torn or mixed";
    ASSERT_TRUE(rates == rates_a || rates == rates_b) << "the rates file is torn or mixed";
    ASSERT_EQ(StrayNames(folder.path()), std::vector<std::string>{});

    // Whatever temporary files the kill left behind, the files load as one of the saves,
    // and the start removes those files.
    left_by_kills += TemporaryNames(folder.path()).size();
    ConverterState loaded;
    files.LoadStateFiles(loaded);
    ASSERT_TRUE(SameStateFileFields(loaded, a) || SameStateFileFields(loaded, b));
    ASSERT_TRUE(SameRatesFileFields(loaded, a) || SameRatesFileFields(loaded, b));
    ASSERT_EQ(TemporaryNames(folder.path()), std::vector<std::string>{});

    const bool now_b = state == state_b;
    if (now_b != on_disk_is_b) saw_a_save_complete = true;
    on_disk_is_b = now_b;
  }
  EXPECT_TRUE(saw_a_save_complete) << "no save ever completed, so nothing was exercised";
  EXPECT_GT(left_by_kills, 0u) << "no kill left a temporary file, so none was removed";

  // Leftover temporary files get in the way of neither a later save nor a later load.
  files.SaveStateFiles(b);
  EXPECT_EQ(ReadAll(folder.path() / kStateFileName), state_b);
  EXPECT_EQ(ReadAll(folder.path() / kRatesFileName), rates_b);
  ConverterState loaded;
  files.LoadStateFiles(loaded);
  EXPECT_TRUE(SameStateFileFields(loaded, b));
  EXPECT_TRUE(SameRatesFileFields(loaded, b));
}

// Another copy saves over and over while this one starts again and again: every start
// removes left temporary files, and none of the running saves loses its own.
TEST(CrashSafetyTest, StartsDuringAnotherCopysSavesLeaveThemWhole) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty()) << "cannot create a temporary folder";
  StateFiles files(folder.path());
  files.SaveStateFiles(StateA());
  const Bytes state_a = ToBytes(EncodeStateFile(StateA()));
  const Bytes state_b = ToBytes(EncodeStateFile(StateB()));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0) << std::strerror(errno);
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    int failed = 0;
    for (int i = 0; i < 500; ++i) {
      if (WriteFileAtomically(folder.path() / kStateFileName, i % 2 == 0 ? state_b : state_a)
              .has_value()) {
        ++failed;
      }
    }
    ::_exit(failed == 0 ? 0 : 1);
  }
  int starts = 0;
  int status = 0;
  pid_t ended = 0;
  while ((ended = ::waitpid(child, &status, WNOHANG)) == 0) {
    ConverterState loaded;
    files.LoadStateFiles(loaded);
    ++starts;
  }
  ASSERT_EQ(ended, child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "a save failed while another copy started, status " << status;
  EXPECT_GT(starts, 1);
  EXPECT_EQ(ReadAll(folder.path() / kStateFileName), state_a);
  EXPECT_EQ(TemporaryNames(folder.path()), std::vector<std::string>{});
}

// Runs the window on the folder, types into the Weight entry that A remembers and closes
// with OK; returns the state the window ended with.
ConverterState TypeAndClose(const fs::path& folder, std::u16string_view text) {
  ConverterDriver converter(folder);
  converter.Edit(text);
  converter.logic().End(kResultOk);
  return converter.logic().state();
}

// The window's own close with an unwritable folder, then once more after the folder is
// writable again: `make_writable` undoes the refusal.
template <typename MakeWritable>
void ExpectRefusedSaveKeepsFiles(const fs::path& folder, MakeWritable make_writable) {
  const ConverterState a = StateA();
  ConverterDriver converter(folder);
  ConverterLogic& logic = converter.logic();
  ASSERT_EQ(converter.screen().Selection(ListControl::kCategory), a.session.CurrentCategory);
  converter.Edit(u"42");
  logic.End(kResultOk);

  EXPECT_EQ(ReadAll(folder / kStateFileName), ToBytes(EncodeStateFile(a)));
  EXPECT_EQ(ReadAll(folder / kRatesFileName), ToBytes(EncodeRatesFile(a)));
  EXPECT_EQ(TemporaryNames(folder), std::vector<std::string>{});
  EXPECT_EQ(logic.state().session.EnteredValue[6], 42.0);
  EXPECT_EQ(logic.state().session.EnteredValue[52], 42.0);

  // The values kept in memory reach the files at the next save that can be written.
  ASSERT_TRUE(make_writable());
  logic.End(kResultOk);
  EXPECT_EQ(ReadAll(folder / kStateFileName), ToBytes(EncodeStateFile(logic.state())));
  EXPECT_EQ(ReadAll(folder / kRatesFileName), ToBytes(EncodeRatesFile(logic.state())));
}

TEST(CrashSafetyTest, ReadOnlyFolderKeepsFilesAndValues) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  if (::geteuid() != 0) {
    StateFiles(folder.path()).SaveStateFiles(StateA());
    ASSERT_EQ(::chmod(folder.path().c_str(), 0500), 0);
    ExpectRefusedSaveKeepsFiles(folder.path(),
                                [&] { return ::chmod(folder.path().c_str(), 0700) == 0; });
    return;
  }

  // Root writes whatever the permission bits say: make the file system itself read-only.
  SmallTmpfs tmpfs(folder.path(), "64k");
  if (tmpfs.mounted()) {
    StateFiles(folder.path()).SaveStateFiles(StateA());
    ASSERT_TRUE(tmpfs.SetReadOnly(true)) << std::strerror(errno);
    ExpectRefusedSaveKeepsFiles(folder.path(), [&] { return tmpfs.SetReadOnly(false); });
    return;
  }

  // Without mounting: a folder that cannot exist, because its parent is a regular file.
  const fs::path blocker = folder.path() / "regular-file";
  std::ofstream(blocker) << "not a folder";
  const Bytes blocker_bytes = ReadAll(blocker);
  const ConverterState ended = TypeAndClose(blocker / "state", u"42");
  EXPECT_EQ(ended.session.CurrentCategory, 5);
  EXPECT_EQ(ended.session.EnteredValue[5], 42.0);
  EXPECT_EQ(ReadAll(blocker), blocker_bytes);
  EXPECT_FALSE(fs::exists(blocker / "state"));
}

TEST(CrashSafetyTest, FullDiskKeepsFilesAndValues) {
  if (::geteuid() != 0) GTEST_SKIP() << "filling a disk needs a small tmpfs, mounted by root";
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  SmallTmpfs tmpfs(folder.path(), "16k");
  if (!tmpfs.mounted()) GTEST_SKIP() << "cannot mount a tmpfs: " << tmpfs.error();

  StateFiles(folder.path()).SaveStateFiles(StateA());
  const fs::path filler = folder.path() / "filler";
  {
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::array<char, 512> block{};
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    EXPECT_EQ(errno, ENOSPC);
    ::close(fd);
  }
  ExpectRefusedSaveKeepsFiles(folder.path(), [&] { return fs::remove(filler); });
}

}  // namespace
}  // namespace vantiro
