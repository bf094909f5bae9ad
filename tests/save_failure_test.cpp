// What the program does when its folder or its files fail it: the data folder found from the
// environment's bytes, a folder that cannot be used, a save that cannot replace a file, and
// another program holding the folder's lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "converter_fixture.h"
#include "core/standard_streams.h"
#include "core/utf.h"
#include "file_bytes.h"
#include "logic/auto_update.h"
#include "logic/menu.h"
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
    std::optional<fs::path> folder = ValueOrSaid(UserStateFolder());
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
  // The cases share one root_, so folders made by earlier cases are still there for later ones,
  // and the listing after the loop covers all four.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<fs::path> folder =
        FolderFrom(c.xdg_data_home.empty() ? nullptr : c.xdg_data_home.c_str());
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->string(), (root_ / c.expected).string());
    struct stat made {};
    ASSERT_EQ(::stat(folder->c_str(), &made), 0);
    // The mask drops the file type bits that st_mode also carries. The folder must be open to its
    // owner alone.
    EXPECT_EQ(made.st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(root_ / "reldata"));
  }
  // Only the folders named above were made, and no look-alike of the odd bytes.
  std::vector<std::string> made;
  for (const fs::directory_entry& entry : fs::directory_iterator(root_)) {
    made.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, so the names are sorted. std::string compares chars as
  // unsigned, which puts "data" (second byte 0x61) before the name whose second byte is 0xff.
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
    Converter converter(c.folder);
    const std::vector<std::string> at_start = converter.messages().Take();
    EXPECT_EQ(converter.CurrentCategory(), 5);
    ASSERT_EQ(at_start.size(), 2u);
    EXPECT_TRUE(
        at_start[0].starts_with((c.folder / kStateFileName).string() + " not read (state folder: "))
        << at_start[0];
    EXPECT_TRUE(
        at_start[1].starts_with((c.folder / kRatesFileName).string() + " not read (state folder: "))
        << at_start[1];
    EXPECT_FALSE(converter.logic().End(kResultOk));
    const std::vector<std::string> at_close = converter.messages().Take();
    ASSERT_FALSE(at_close.empty());
    EXPECT_TRUE(at_close[0].starts_with((c.folder / kStateFileName).string() + " not saved ("))
        << at_close[0];
    EXPECT_EQ(converter.screen().TakeDialogs().size(), 1u);
  }
}

// The lines the user reads on standard error, word for word: at the start, at the close and
// when the automatic update's choice is written.
TEST(StateFileLinesTest, EachLineNamesTheFileWhyAndWhatTheProgramDoesInstead) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;  // done to a folder a first run made
    std::vector<std::string> at_start;           // each after the folder and a slash
    std::vector<std::string> choice;
    std::vector<std::string> at_close;
  };
  const Case cases[] = {
      {"state file a folder",
       [](const fs::path& dir) {
         fs::remove(dir / kStateFileName);
         fs::create_directory(dir / kStateFileName);
       },
       {"VTdat not read (a folder): starting from the defaults"},
       {},
       {"VTdat not saved (a folder)"}},
      {"rates file a named pipe",
       [](const fs::path& dir) {
         fs::remove(dir / kRatesFileName);
         ASSERT_EQ(::mkfifo((dir / kRatesFileName).c_str(), 0600), 0);
       },
       {"VTcur not read (a named pipe): using the built-in rates"},
       {},
       {"VTcur not saved (a named pipe)"}},
      {"state folder a file",
       [](const fs::path& dir) {
         fs::remove_all(dir);
         test::WriteAll(dir, {1});
       },
       {"VTdat not read (state folder: not a folder): starting from the defaults",
        "VTcur not read (state folder: not a folder): using the built-in rates"},
       {"VTauto: create: Not a directory"},
       {"VTdat not saved (create: Not a directory)", "VTcur not saved (create: Not a directory)"}},
      {"choice a folder",
       [](const fs::path& dir) { fs::create_directory(dir / kAutoUpdateFileName); },
       {},
       {"VTauto: a folder"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::TempFolder temp;
    const fs::path& dir = temp.path();
    {
      Converter first(dir);
      ASSERT_TRUE(first.logic().End(kResultOk));
    }
    c.spoil(dir);
    const auto in_dir = [&dir](const std::vector<std::string>& lines) {
      std::vector<std::string> whole;
      whole.reserve(lines.size());
      for (const std::string& line : lines) whole.push_back((dir / line).string());
      return whole;
    };
    Converter converter(dir);
    EXPECT_EQ(converter.messages().Take(), in_dir(c.at_start));
    converter.logic().OnCommand(kCommandAutoUpdateRates);
    EXPECT_EQ(converter.messages().Take(), in_dir(c.choice));
    converter.logic().End(kResultOk);
    EXPECT_EQ(converter.messages().Take(), in_dir(c.at_close));
  }
  // A file that could not be read whole is kept, and the line says so.
  EXPECT_EQ(NotReadLine({"/d/VTcur", {"Input/output error", Failure::Code::kBroken, EIO}}),
            "/d/VTcur not read (Input/output error): using the built-in rates; the file is kept "
            "as it is");
}

TEST_F(SaveFailureTest, FailedSaveAsksAgainUntilTheUserClosesWithoutIt) {
  Converter converter(root_);
  converter.Category(6);
  fs::remove(root_ / kStateFileName);
  fs::create_directory(root_ / kStateFileName);
  converter.screen().SetRetriesAfterFailedSave(2);
  EXPECT_FALSE(converter.logic().End(kResultOk));
  // Three tries, each said in one line for the file that failed; the rates file was saved.
  const std::string said = (root_ / kStateFileName).string() + " not saved (a folder)";
  EXPECT_EQ(converter.messages().Take(), (std::vector<std::string>{said, said, said}));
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
  EXPECT_FALSE(converter.logic().End(kResultOk));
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
  EXPECT_FALSE(again.logic().End(kResultOk));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(12));
  EXPECT_EQ(again.messages().Take(),
            std::vector<std::string>{root_.string() +
                                     ": settings not saved (the folder is in use by another "
                                     "program)"});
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
  converter.messages().Take();
  EXPECT_FALSE(converter.logic().End(kResultOk));
  std::setlocale(LC_ALL, before.c_str());
  const std::vector<std::string> said = converter.messages().Take();
  ASSERT_FALSE(said.empty());
  EXPECT_TRUE(said[0].ends_with("VTdat not saved (create: Not a directory)")) << said[0];
  const std::vector<std::u16string> boxes = converter.screen().TakeDialogs();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(
      boxes[0].ends_with(u"\nVTdat: create: Not a directory\nVTcur: create: Not a directory"))
      << Utf16ToUtf8(boxes[0]);
}

}  // namespace
}  // namespace vantiro
