// Whatever stands under the name of a state file (a link, a folder, a named pipe, a file the
// program may not use), the replay tool starts at once on the defaults, says which file it
// did not read, changes nothing outside its folder and leaves the entry as it is; the save
// at the close replaces a regular file or a link and skips anything else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/converter_state.h"
#include "file_bytes.h"
#include "persistence/state_files.h"
#include "tests/temp_folder.h"

namespace vantiro {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ReadAll;
using test::ToBytes;
using test::WriteAll;

// A start takes milliseconds; this only keeps a start that hangs from hanging the test.
constexpr auto kStartDeadline = std::chrono::seconds(1);

// Shows the start, then reaches the rates through a conversion.
constexpr const char* kScript = "show\ncategory 25\nfrom 2\nto 5\ntype \"100\"\nshow\n";

// Reads a file of the user's without changing its access time.
Bytes ReadWithoutAccessTime(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOATIME | O_CLOEXEC);
  Bytes bytes;
  if (fd < 0) return bytes;
  std::array<std::uint8_t, 4096> block{};
  ssize_t got = 0;
  while ((got = ::read(fd, block.data(), block.size())) > 0) {
    bytes.insert(bytes.end(), block.begin(), block.begin() + got);
  }
  ::close(fd);
  return bytes;
}

std::size_t SizeOf(std::string_view name) {
  return name == kStateFileName ? kStateFileSize : kRatesFileSize;
}

// Images that would show at once if they were read: the Weight entry, rates of 2.
Bytes StateImage() {
  ConverterState state;
  state.session.CurrentCategory = 6;
  return ToBytes(EncodeStateFile(state));
}

Bytes RatesImage() {
  ConverterState state;
  state.rates.fill(2.0);
  return ToBytes(EncodeRatesFile(state));
}

struct ToolRun {
  bool ended = false;  // within the deadline
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadText(const fs::path& path) {
  const Bytes bytes = ReadAll(path);
  return std::string(bytes.begin(), bytes.end());
}

// Runs the replay tool on `folder` with `script`, its output in files under `scratch`.
ToolRun RunTool(const fs::path& folder, const std::string& script, const fs::path& scratch) {
  const fs::path in = scratch / "in";
  const fs::path out = scratch / "out";
  const fs::path err = scratch / "err";
  WriteAll(in, Bytes(script.begin(), script.end()));
  const pid_t child = ::fork();
  if (child == 0) {
    const int in_fd = ::open(in.c_str(), O_RDONLY);
    const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in_fd < 0 || out_fd < 0 || err_fd < 0 || ::dup2(in_fd, 0) < 0 || ::dup2(out_fd, 1) < 0 ||
        ::dup2(err_fd, 2) < 0) {
      ::_exit(126);
    }
    ::execl(VANTIRO_SCRIPT, "vantiro-script", "--state-dir", folder.c_str(), nullptr);
    ::_exit(127);
  }
  ToolRun run;
  if (child < 0) return run;
  const auto give_up = std::chrono::steady_clock::now() + kStartDeadline;
  int status = 0;
  pid_t ended = 0;
  while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (ended == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return run;
  }
  run.ended = true;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

// What can be seen of an entry from outside: kind, permissions, owner, size, times (but the
// access time of a folder or link, which looking at its names or target changes), the place
// a link points to, the content of a file and the names in a folder.
struct Seen {
  bool exists = false;
  mode_t mode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  dev_t rdev = 0;
  off_t size = 0;
  timespec atime{}, mtime{}, ctime{};
  std::string link;
  Bytes content;
  std::vector<std::string> names;  // of a folder

  friend bool operator==(const Seen& a, const Seen& b) {
    const auto same = [](const timespec& x, const timespec& y) {
      return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
    };
    return a.exists == b.exists && a.mode == b.mode && a.uid == b.uid && a.gid == b.gid &&
           a.rdev == b.rdev && a.size == b.size && same(a.atime, b.atime) &&
           same(a.mtime, b.mtime) && same(a.ctime, b.ctime) && a.link == b.link &&
           a.content == b.content && a.names == b.names;
  }
};

Seen Look(const fs::path& path, bool with_times = true) {
  Seen seen;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return seen;
  seen.exists = true;
  seen.mode = info.st_mode;
  seen.uid = info.st_uid;
  seen.gid = info.st_gid;
  seen.rdev = info.st_rdev;
  if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode) || S_ISDIR(info.st_mode)) {
    seen.size = info.st_size;
  }
  if (with_times) {
    if (!S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode)) seen.atime = info.st_atim;
    seen.mtime = info.st_mtim;
    seen.ctime = info.st_ctim;
  }
  if (S_ISLNK(info.st_mode)) seen.link = fs::read_symlink(path).string();
  if (S_ISREG(info.st_mode) && (info.st_mode & S_IRUSR) != 0) {
    seen.content = ReadWithoutAccessTime(path);
  }
  if (S_ISDIR(info.st_mode)) {
    for (const auto& entry : fs::directory_iterator(path)) {
      seen.names.push_back(entry.path().filename().string());
    }
    std::sort(seen.names.begin(), seen.names.end());
  }
  return seen;
}

std::vector<std::string> Temporaries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".VT")) names.push_back(name);
  }
  return names;
}

// A fresh folder with the state folder and a folder "elsewhere" holding a file of the user's.
class OddStateFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkdir(State().c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(Elsewhere().c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(Scratch().c_str(), 0700), 0);
    // A device to link to. Root makes its own copy of /dev/null elsewhere, so that a program
    // that wrongly changed what the link points to would not change the system's /dev/null.
    const fs::path copy = Elsewhere() / "null";
    device_ = ::mknod(copy.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0 &&
                      ::chmod(copy.c_str(), 0666) == 0
                  ? copy
                  : fs::path("/dev/null");
    reference_ = RunTool(State(), kScript, Scratch());
    ASSERT_TRUE(reference_.ended && reference_.status == 0) << reference_.err;
    ASSERT_EQ(reference_.err, "");
    fs::remove(State() / kStateFileName);
    fs::remove(State() / kRatesFileName);
  }
  fs::path State() const { return root_ / "state"; }
  fs::path Elsewhere() const { return root_ / "elsewhere"; }
  fs::path Scratch() const { return root_ / "scratch"; }

  // The user's own file elsewhere, holding `image`, with times long past: a read of it
  // would show in its access time.
  fs::path Victim(const Bytes& image) const {
    fs::path victim = Elsewhere() / "victim";
    WriteAll(victim, image);
    ::chmod(victim.c_str(), 0644);
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, victim.c_str(), past, 0);
    return victim;
  }

  // Puts an entry under `name`, then starts twice: without a save, then with one.
  void Check(const char* name, const std::function<void(const fs::path&)>& make,
             bool replaced_by_the_save) {
    const fs::path entry = State() / name;
    const char* other = std::string_view(name) == kStateFileName ? kRatesFileName : kStateFileName;
    make(entry);
    const Seen entry_before = Look(entry);
    const Seen elsewhere_before = Look(Elsewhere());
    const Seen victim_before = Look(Elsewhere() / "victim");
    const Seen device_before = Look(device_, false);

    for (const bool close : {false, true}) {
      SCOPED_TRACE(close ? "start, then close" : "start only");
      // The other file is missing each time, so each start is a first start but for `name`.
      fs::remove(State() / other);
      const ToolRun run =
          RunTool(State(), std::string(kScript) + (close ? "close\n" : ""), Scratch());
      ASSERT_TRUE(run.ended) << "the start did not end within the deadline";
      // An entry the save cannot replace is one file not saved: said, and the status says so.
      const bool not_saved = close && !replaced_by_the_save;
      EXPECT_EQ(run.status, not_saved ? 1 : 0) << run.err;
      EXPECT_EQ(run.out, reference_.out) << "not started from the defaults";
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), not_saved ? 2 : 1) << run.err;
      EXPECT_NE(run.err.find(entry.string() + " not read ("), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find(entry.string() + " not saved (") != std::string::npos, not_saved)
          << run.err;

      EXPECT_TRUE(Look(Elsewhere()) == elsewhere_before) << "something changed elsewhere";
      EXPECT_TRUE(Look(Elsewhere() / "victim") == victim_before) << "the user's file changed";
      EXPECT_TRUE(Look(device_, false) == device_before) << "the device changed";
      EXPECT_EQ(Temporaries(State()), std::vector<std::string>{});
      EXPECT_EQ(ReadAll(State() / other).size(), SizeOf(other));
      if (!close || !replaced_by_the_save) {
        EXPECT_TRUE(Look(entry) == entry_before) << "the entry changed";
      } else {
        const Seen saved = Look(entry);
        EXPECT_TRUE(S_ISREG(saved.mode));
        EXPECT_EQ(saved.mode & 07777, 0600u);
        EXPECT_EQ(saved.content.size(), SizeOf(name));
      }
    }
  }

  // Every kind but the foreign owner's file, for the file `name` holding `image` when read.
  void CheckEveryKind(const char* name, const Bytes& image) {
    const fs::path victim = Victim(image);
    struct Kind {
      const char* what;
      std::function<void(const fs::path&)> make;
      bool replaced_by_the_save;
    };
    const Kind kinds[] = {
        {"link to a file of the user's",
         [&](const fs::path& entry) { fs::create_symlink(victim, entry); }, true},
        {"link to a device", [&](const fs::path& entry) { fs::create_symlink(device_, entry); },
         true},
        {"dangling link",
         [&](const fs::path& entry) { fs::create_symlink(Elsewhere() / "absent", entry); }, true},
        {"folder", [](const fs::path& entry) { ::mkdir(entry.c_str(), 0755); }, false},
        {"named pipe", [](const fs::path& entry) { ::mkfifo(entry.c_str(), 0644); }, false},
        // Root may read it all the same; the program does not, as for any other user.
        {"file its owner may not read",
         [&](const fs::path& entry) {
           WriteAll(entry, image);
           ::chmod(entry.c_str(), 0);
         },
         true},
    };
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(kind.what);
      std::error_code ignored;
      fs::remove_all(State() / name, ignored);
      Check(name, kind.make, kind.replaced_by_the_save);
    }
  }

  const test::TempFolder temp_;
  const fs::path root_ = temp_.path();
  fs::path device_;
  ToolRun reference_;
};

TEST_F(OddStateFilesTest, StateFileOfEveryKind) { CheckEveryKind(kStateFileName, StateImage()); }

TEST_F(OddStateFilesTest, RatesFileOfEveryKind) { CheckEveryKind(kRatesFileName, RatesImage()); }

TEST_F(OddStateFilesTest, FileOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  Victim(StateImage());
  for (const char* name : {kStateFileName, kRatesFileName}) {
    SCOPED_TRACE(name);
    const Bytes image = std::string_view(name) == kStateFileName ? StateImage() : RatesImage();
    Check(
        name,
        [&](const fs::path& entry) {
          WriteAll(entry, image);
          ::chmod(entry.c_str(), 0644);
          ASSERT_EQ(::chown(entry.c_str(), 4242, 4242), 0) << std::strerror(errno);
        },
        true);
  }
}

}  // namespace
}  // namespace vantiro
