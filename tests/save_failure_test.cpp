// What the program does when its folder or its files fail it: the data folder found from the
// environment's bytes, a folder that cannot be used, a save that cannot replace a file, and
// another program holding the folder's lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "converter_fixture.h"
#include "core/utf.h"
#include "file_bytes.h"
#include "persistence/state_files.h"
#include "tests/temp_folder.h"

namespace vantiro {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using testing::Converter;

constexpr std::u16string_view kRetryAndClose =
    u"Retry tries again, for example once you have made room on the disk or allowed writing to "
    u"the folder. Close without saving closes Vantiro without them: the settings saved last "
    u"time stay as they were.\n";

class SaveFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
      if (const char* value = std::getenv(name)) saved_env_.emplace_back(name, value);
    }
  }
  void TearDown() override {
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    for (const auto& [name, value] : saved_env_) ::setenv(name.c_str(), value.c_str(), 1);
  }

  /// The folder UserStateFolder finds, run in `root_` as the current folder.
  std::optional<fs::path> FolderFrom(const char* xdg_data_home) {
    ::setenv("HOME", (root_ / "home").c_str(), 1);
    if (xdg_data_home != nullptr) {
      ::setenv("XDG_DATA_HOME", xdg_data_home, 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
    const fs::path before = fs::current_path();
    fs::current_path(root_);
    std::optional<fs::path> folder = UserStateFolder();
    fs::current_path(before);
    return folder;
  }

  const test::TempFolder temp_;
  const fs::path root_ = temp_.path();
  std::vector<std::pair<std::string, std::string>> saved_env_;
};

TEST_F(SaveFailureTest, DataFolderComesFromTheEnvironmentsBytes) {
  struct Case {
    const char* name;
    std::string xdg_data_home;  // empty: unset
    std::string expected;       // under root_
  };
  const Case cases[] = {
      {"unset: the home folder's", "", "home/.local/share/vantiro"},
      {"relative: ignored, as the desktop's rules say", "reldata", "home/.local/share/vantiro"},
      {"absolute", (root_ / "data").string(), "data/vantiro"},
      {"not UTF-8: the same bytes", (root_ / "d\xff\xfe").string(), "d\xff\xfe/vantiro"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<fs::path> folder =
        FolderFrom(c.xdg_data_home.empty() ? nullptr : c.xdg_data_home.c_str());
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->string(), (root_ / c.expected).string());
    struct stat made {};
    ASSERT_EQ(::stat(folder->c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(root_ / "reldata"));
  }
  // Only the folders named above were made, and no look-alike of the odd bytes.
  std::vector<std::string> made;
  for (const fs::directory_entry& entry : fs::directory_iterator(root_)) {
    made.push_back(entry.path().filename().string());
  }
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"data", "d\xff\xfe", "home"}));
}

TEST_F(SaveFailureTest, UnusableFolderIsSaidAtTheStartAndAtTheClose) {
  struct Case {
    const char* name;
    fs::path folder;
  };
  fs::create_directories(root_ / "a");
  test::WriteAll(root_ / "a" / "file", {1});
  fs::create_symlink(root_ / "absent", root_ / "a" / "dangling");
  const Case cases[] = {
      {"a file", root_ / "a" / "file"},
      {"a dangling link", root_ / "a" / "dangling"},
      {"a path too long", root_ / std::string(300, 'x') / std::string(300, 'y') / "vantiro"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::testing::internal::CaptureStderr();
    Converter converter(c.folder);
    const std::string at_start = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(converter.CurrentCategory(), 5);
    for (const char* name : {kStateFileName, kRatesFileName}) {
      EXPECT_NE(at_start.find((c.folder / name).string() + " not read (state folder: "),
                std::string::npos)
          << at_start;
    }
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(converter.logic().End(kResultOk));
    const std::string at_close = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(at_close.find((c.folder / kStateFileName).string() + " not saved ("),
              std::string::npos)
        << at_close;
    EXPECT_EQ(converter.screen().TakeDialogs().size(), 1u);
  }
}

TEST_F(SaveFailureTest, FailedSaveAsksAgainUntilTheUserClosesWithoutIt) {
  Converter converter(root_);
  converter.Category(6);
  fs::remove(root_ / kStateFileName);
  fs::create_directory(root_ / kStateFileName);
  converter.screen().SetRetriesAfterFailedSave(2);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(converter.logic().End(kResultOk));
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Three tries, each said in one line for the file that failed; the rates file was saved.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
  EXPECT_NE(err.find((root_ / kStateFileName).string() + " not saved (a folder)"),
            std::string::npos)
      << err;
  const std::vector<std::u16string> boxes = converter.screen().TakeDialogs();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], u"Your settings could not be saved: Vantiro could not write to the folder " +
                          Utf8ToUtf16(root_.string()) +
                          u" because a folder stands where a settings file belongs.\n\n" +
                          std::u16string(kRetryAndClose) + u"\nVTdat: a folder");
  EXPECT_EQ(ReadAll(root_ / kRatesFileName).size(), kRatesFileSize);
}

TEST_F(SaveFailureTest, RetryThatWorksSavesTheStateKeptInMemory) {
  Converter converter(root_);
  converter.Category(6);
  fs::remove(root_ / kStateFileName);
  fs::create_directory(root_ / kStateFileName);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(converter.logic().End(kResultOk));
  ::testing::internal::GetCapturedStderr();
  fs::remove(root_ / kStateFileName);
  EXPECT_TRUE(converter.logic().End(kResultOk));
  EXPECT_EQ(Converter(root_).CurrentCategory(), 6);
}

/// Holds the folder's lock as a rates update does (`flock -x`), until released.
class FolderHolder {
 public:
  explicit FolderHolder(const fs::path& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  ~FolderHolder() { Release(); }
  FolderHolder(const FolderHolder&) = delete;
  FolderHolder& operator=(const FolderHolder&) = delete;
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

TEST_F(SaveFailureTest, CloseWaitsForTheFolderAndWritesNothingWithoutIt) {
  Converter converter(root_);
  converter.Category(6);
  const test::Bytes state_file = ReadAll(root_ / kStateFileName);
  const test::Bytes rates_file = ReadAll(root_ / kRatesFileName);
  {
    // Held for longer than a save waits by itself, as an update on a slow disk does; until
    // it is released, nothing is written.
    FolderHolder update(root_);
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      EXPECT_EQ(ReadAll(root_ / kStateFileName), state_file);
      EXPECT_EQ(ReadAll(root_ / kRatesFileName), rates_file);
      update.Release();
    });
    EXPECT_TRUE(converter.logic().End(kResultOk));
    release.join();
  }
  EXPECT_EQ(Converter(root_).CurrentCategory(), 6);
  EXPECT_TRUE(converter.screen().TakeDialogs().empty());

  // Held for good by another program: the close gives up within its bound and says why.
  Converter again(root_);
  again.Category(7);
  const test::Bytes saved = ReadAll(root_ / kStateFileName);
  const FolderHolder other(root_);
  const auto start = std::chrono::steady_clock::now();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(again.logic().End(kResultOk));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(12));
  EXPECT_EQ(err, std::string(program_invocation_short_name) + ": " + root_.string() +
                     ": settings not saved (the folder is in use by another program)\n");
  EXPECT_EQ(ReadAll(root_ / kStateFileName), saved);
  EXPECT_EQ(ReadAll(root_ / kRatesFileName).size(), kRatesFileSize);
  const std::vector<std::u16string> boxes = again.screen().TakeDialogs();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], u"Your settings could not be saved: Vantiro could not write to the folder " +
                          Utf8ToUtf16(root_.string()) +
                          u" because another program kept the folder in use.\n\n" +
                          std::u16string(kRetryAndClose) +
                          u"\nVTdat: the folder is in use by another program"
                          u"\nVTcur: the folder is in use by another program");
}

TEST_F(SaveFailureTest, BoxGivesTheSystemsReasonInEnglishUnderAnyLocale) {
  // The system's own text is in the language of the locale the window takes from the
  // environment; the box words its reasons from the error numbers.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  test::WriteAll(root_ / "file", {1});
  Converter converter(root_ / "file" / "vantiro");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(converter.logic().End(kResultOk));
  const std::string err = ::testing::internal::GetCapturedStderr();
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_NE(err.find("VTdat not saved (create: Not a directory)"), std::string::npos) << err;
  const std::vector<std::u16string> boxes = converter.screen().TakeDialogs();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(
      boxes[0].ends_with(u"\nVTdat: create: Not a directory\nVTcur: create: Not a directory"))
      << Utf16ToUtf8(boxes[0]);
}

TEST_F(SaveFailureTest, RatesFileSavedAlone) {
  StateFiles files(root_);
  ConverterState state;
  files.LoadStateFiles(state);
  const test::Bytes state_file = ReadAll(root_ / kStateFileName);
  state.rates[3] = 7.5;
  EXPECT_TRUE(files.SaveRatesFile(state));
  ConverterState loaded;
  StateFiles(root_).LoadStateFiles(loaded);
  EXPECT_EQ(loaded.rates[3], 7.5);
  EXPECT_EQ(ReadAll(root_ / kStateFileName), state_file);
}

}  // namespace
}  // namespace vantiro
