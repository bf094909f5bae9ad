// The two state files: their byte layouts, creation, partial and damaged files, and the
// round trip from one run to the next.
#include "persistence/state_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "converter_fixture.h"
#include "data/currency.h"
#include "tests/temp_folder.h"

namespace vantiro {
namespace {

using testing::Converter;
namespace fs = std::filesystem;

// Each test runs in a temporary folder of its own, so a Converter started on dir_ sees only the
// files that test wrote or an earlier Converter left there.
class StateFilesTest : public ::testing::Test {
 protected:
  // A file that cannot be opened reads as an empty vector, because the iterator of a closed stream
  // is at its end at once. Size checks therefore also tell a missing file from an empty
  // expectation.
  std::vector<std::uint8_t> Read(const char* name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Opening for output truncates, so a shorter content leaves no tail of a longer one. The stream
  // closes on return, which puts the bytes in the file before a test starts its Converter.
  void Write(const char* name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
  // Copies the bytes instead of casting the pointer, since a vector of bytes promises no alignment
  // for T. The caller must make sure that offset + sizeof(T) lies within the bytes.
  template <typename T>
  static T At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
  }
  mode_t Mode(const char* name) const {
    struct stat st {};
    ::stat((dir_ / name).c_str(), &st);
    return st.st_mode & 07777;
  }

  // Must stay declared before dir_: members are initialised in declaration order and dir_ is
  // copied from temp_.path().
  const test::TempFolder temp_;
  const fs::path dir_ = temp_.path();
};

TEST_F(StateFilesTest, FirstStartCreatesBothFilesAndShowsTemperature) {
  Converter converter(dir_);
  EXPECT_EQ(converter.CurrentCategory(), 5);
  EXPECT_EQ(converter.FromCaption(), u"Celsius");
  EXPECT_EQ(converter.ToCaption(), u"Fahrenheit");

  const auto state = Read("VTdat");
  ASSERT_EQ(state.size(), 884u);
  // Byte 872 is the low byte of a little-endian 32-bit KeySound, so setting it to 1 and leaving
  // the rest 0 describes the whole file. The screen shows category 5 at this moment while the file
  // says 0.
  std::vector<std::uint8_t> expected(884, 0);
  expected[872] = 1;  // KeySound; the new file still holds category 0
  EXPECT_EQ(state, expected);

  const auto rates = Read("VTcur");
  ASSERT_EQ(rates.size(), 400u);
  // The clock is read after the file was made, so only the slow fields, year and month, are
  // compared for equality. The others may have moved on between the two readings.
  const RatesStamp now = LocalTimeStamp();
  EXPECT_EQ(At<std::uint16_t>(rates, 0), now[0]);  // year
  EXPECT_EQ(At<std::uint16_t>(rates, 2), now[1]);  // month
  EXPECT_GE(At<std::uint16_t>(rates, 2), 1);
  EXPECT_LE(At<std::uint16_t>(rates, 4), 6);  // day of the week
  // The 48 doubles follow the 16-byte stamp: slot 0 is at 16, slot 47 at 392, and 392 + 8 gives
  // the file size of 400.
  for (std::size_t slot = 0; slot < 48; ++slot) {
    EXPECT_EQ(At<double>(rates, 16 + 8 * slot), data::kFactoryRateTable[slot]) << slot;
  }
  EXPECT_EQ(Mode("VTdat"), 0600u);
  EXPECT_EQ(Mode("VTcur"), 0600u);
}

// The first run is destroyed without End, so the file keeps the category 0 it was created with.
// The second run finds that file, is no longer a first start, and moves from 0 to category 1
// instead of showing temperature.
TEST_F(StateFilesTest, UnsavedFirstRunStartsNextTimeOnTheFirstChart) {
  { Converter first(dir_); }
  Converter second(dir_);
  EXPECT_EQ(second.CurrentCategory(), 1);
  EXPECT_EQ(second.FromCaption(), u" -->\"For Computers :");
}

// The four bytes are the little-endian category 25 and nothing else. All later fields keep their
// defaults, which is why KeySound is 1 and not 0.
TEST_F(StateFilesTest, FourByteFileOpensTheCurrencyConverter) {
  Write("VTdat", {25, 0, 0, 0});
  Converter converter(dir_);
  EXPECT_EQ(converter.CurrentCategory(), 25);
  EXPECT_EQ(converter.FromCaption(), u"·US Dollar");
  EXPECT_EQ(converter.ToCaption(), u"·US Dollar");
  EXPECT_EQ(converter.state().KeySound, 1);
  EXPECT_EQ(Read("VTdat").size(), 4u);  // loading never rewrites a file
}

// A field is taken only if its last byte is present. The fields end at these offsets: category 4,
// FromRow 216 (53 x 4 bytes), ToRow 428, EnteredValue 852 (53 x 8 bytes), the reserved block 872,
// KeySound 876 and MemoryRegister 884. Most cuts sit on such an end or one byte before it.
TEST_F(StateFilesTest, ShortFilesTakeOnlyTheFieldsTheyCover) {
  ConverterState saved;
  saved.session.CurrentCategory = 8;
  saved.session.FromRow.fill(2);
  saved.session.ToRow.fill(3);
  saved.session.EnteredValue.fill(4.5);
  saved.KeySound = 3;
  saved.MemoryRegister = 9.25;
  const auto full = EncodeStateFile(saved);
  struct Cut {
    std::size_t size;
    bool from_rows, to_rows, values, key_sound, memory;
  };
  const Cut cuts[] = {
      {0, false, false, false, false, false},  {215, false, false, false, false, false},
      {216, true, false, false, false, false}, {427, true, false, false, false, false},
      {852, true, true, true, false, false},   {875, true, true, true, false, false},
      {876, true, true, true, true, false},    {883, true, true, true, true, false},
      {884, true, true, true, true, true}};
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.size);
    ConverterState loaded;
    DecodeStateFile(std::span(full).first(cut.size), loaded);
    EXPECT_EQ(loaded.session.CurrentCategory, cut.size >= 4 ? 8 : 0);
    EXPECT_EQ(loaded.session.FromRow[52], cut.from_rows ? 2 : 0);
    // At a cut of 427 the bytes of ToRow[0] (216 to 219) are all there, yet it must stay 0: an
    // array is taken whole or not at all.
    EXPECT_EQ(loaded.session.ToRow[0], cut.to_rows ? 3 : 0);
    EXPECT_EQ(loaded.session.EnteredValue[7], cut.values ? 4.5 : 0.0);
    EXPECT_EQ(loaded.KeySound, cut.key_sound ? 3 : 1);
    EXPECT_EQ(loaded.MemoryRegister, cut.memory ? 9.25 : 0.0);
  }
}

// The 40 bytes hold a complete rate of 0.5 in slot 2, which a slot-by-slot reader would accept.
TEST_F(StateFilesTest, ShortRatesFileKeepsTheFactoryRates) {
  std::vector<std::uint8_t> bytes(std::size_t{16 + 8 * 3}, 0);
  const double rate = 0.5;
  std::memcpy(&bytes[16 + 8 * 2], &rate, sizeof rate);
  ConverterState loaded;
  DecodeRatesFile(bytes, loaded);
  EXPECT_EQ(loaded.rates, data::kFactoryRateTable);  // the table is one field
}

TEST_F(StateFilesTest, LoadAndSaveCarryTheReservedBlockAndTheStamp) {
  ConverterState original;
  original.session.CurrentCategory = 7;
  // Gives the 20 reserved bytes different values, 0xA0 to 0xB3, so that a shifted or reordered
  // block fails the comparison as well as a cleared one.
  for (std::size_t i = 0; i < original.reserved.size(); ++i) {
    original.reserved[i] = static_cast<std::uint8_t>(0xA0 + i);
  }
  // A date long past shows that saving writes back the loaded stamp and does not put the current
  // time in its place.
  original.stamp = {1999, 12, 5, 31, 23, 59, 58, 999};
  original.rates[46] = 123.5;
  original.rates[1] = -7.0;  // an odd slot is carried as it is
  const auto state_bytes = EncodeStateFile(original);
  const auto rates_bytes = EncodeRatesFile(original);
  Write("VTdat", {state_bytes.begin(), state_bytes.end()});
  Write("VTcur", {rates_bytes.begin(), rates_bytes.end()});

  Converter converter(dir_);
  EXPECT_EQ(converter.CurrentCategory(), 7);
  converter.logic().End(kResultOk);
  const auto saved_state = Read("VTdat");
  const auto saved_rates = Read("VTcur");
  ASSERT_EQ(saved_state.size(), 884u);
  EXPECT_TRUE(
      std::equal(saved_state.begin() + 852, saved_state.begin() + 872, state_bytes.begin() + 852));
  EXPECT_TRUE(std::equal(saved_rates.begin(), saved_rates.begin() + 16, rates_bytes.begin()));
  EXPECT_EQ(At<double>(saved_rates, 16 + 8 * 46), 123.5);
  EXPECT_EQ(At<double>(saved_rates, 16 + 8 * 1), -7.0);
  EXPECT_EQ(Mode("VTdat"), 0600u);
}

// The least 32-bit value is written as a subtraction because 2147483648 does not fit an int
// literal.
TEST_F(StateFilesTest, OutOfRangeCategoryStartsOnTemperature) {
  for (const std::int32_t stored : {53, -1, 1000000, -2147483647 - 1}) {
    SCOPED_TRACE(stored);
    ConverterState damaged;
    damaged.session.CurrentCategory = stored;
    // Row 3 is valid data for the very category the start falls back to. The rows 0 and 1 expected
    // below show that a bad category discards the stored rows too, not just the category number.
    damaged.session.FromRow[5] = 3;
    const auto bytes = EncodeStateFile(damaged);
    Write("VTdat", {bytes.begin(), bytes.end()});
    Converter converter(dir_);
    EXPECT_EQ(converter.CurrentCategory(), 5);
    EXPECT_EQ(converter.FromRow(), 0);
    EXPECT_EQ(converter.ToRow(), 1);
  }
}

// Categories 0 and 27 are headings without a converter of their own, so a start moves on to the
// category after them.
TEST_F(StateFilesTest, StoredHeadingsAreRedirected) {
  for (const auto& [stored, shown] : {std::pair{0, 1}, {27, 28}}) {
    ConverterState state;
    state.session.CurrentCategory = stored;
    const auto bytes = EncodeStateFile(state);
    Write("VTdat", {bytes.begin(), bytes.end()});
    EXPECT_EQ(Converter(dir_).CurrentCategory(), shown);
  }
}

// Covers rows that are too high and one below zero. Category 26 is checked at the start and
// category 10 only when it is picked, so the rows of a category not yet shown need the same check
// later.
TEST_F(StateFilesTest, StoredRowsOutsideTheirListsShowRowZero) {
  ConverterState damaged;
  damaged.session.CurrentCategory = 26;
  damaged.session.FromRow[26] = 46;
  damaged.session.ToRow[26] = 1;
  damaged.session.FromRow[10] = -5;
  damaged.session.ToRow[10] = 48;
  damaged.KeySound = 7;
  const auto bytes = EncodeStateFile(damaged);
  Write("VTdat", {bytes.begin(), bytes.end()});
  Converter converter(dir_);
  EXPECT_EQ(converter.FromRow(), 0);
  EXPECT_EQ(converter.ToRow(), 0);
  EXPECT_EQ(converter.Input(), u"0.808");
  converter.Category(10);
  EXPECT_EQ(converter.FromRow(), 0);
  EXPECT_EQ(converter.ToRow(), 0);
  converter.Category(6);
  converter.Key(kKey4);
  EXPECT_TRUE(converter.clicks().TakeNames().empty());  // KeySound 7 is silent...
  converter.logic().End(kResultCancel);
  EXPECT_EQ(At<std::int32_t>(Read("VTdat"), 872), 7);  // ...and stays as stored
}

TEST_F(StateFilesTest, TwoRunsRestoreEverything) {
  {
    Converter first(dir_);
    first.Category(44);
    first.From(3);
    first.To(12);
    first.Type(u"88");
    first.Keys({kKeyMemoryAdd});
    first.logic().OnCommand(32782);
    // The value edited in category 26 ends up in rates[6], so this run changes both files. Going
    // back to 44 afterwards shows that each category keeps its own rows and input.
    first.Category(26);
    first.From(4);
    first.Edit(u"3.5");
    first.Category(44);
    first.logic().End(kResultOk);
  }
  Converter second(dir_);
  EXPECT_EQ(second.CurrentCategory(), 44);
  EXPECT_EQ(second.FromRow(), 3);
  EXPECT_EQ(second.ToRow(), 12);
  EXPECT_EQ(second.Input(), u"88");
  EXPECT_EQ(second.state().KeySound, 3);
  EXPECT_EQ(second.state().MemoryRegister, 88.0);
  EXPECT_EQ(second.state().rates[6], 3.5);
}

// The bytes to compare with are read after construction, since the start itself creates the file.
TEST_F(StateFilesTest, EndingOtherwiseSavesNothing) {
  Converter converter(dir_);
  const auto before = Read("VTdat");
  converter.Category(8);
  converter.logic().End(-1);
  EXPECT_EQ(Read("VTdat"), before);
}

// Neither the start nor the save at End may create the folder or one of its parents; the converter
// still works on its defaults.
TEST_F(StateFilesTest, FolderThatDoesNotExistIsNotMade) {
  const fs::path missing = dir_ / "no" / "such" / "folder";
  Converter converter(missing);
  EXPECT_EQ(converter.CurrentCategory(), 5);
  converter.Category(6);
  converter.logic().End(kResultOk);
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_TRUE(fs::is_empty(dir_));
}

/// The category a start finds in `folder`, started by a user who is not root (root reads
/// every file): as root, in a child process that becomes the user "nobody" and owns the folder.
int CategoryAtStartAsUser(const fs::path& folder) {
  if (::geteuid() != 0) return Converter(folder).CurrentCategory();
  constexpr uid_t kNobody = 65534;
  // The walk does not list the folder itself, hence the separate chown after it. lchown changes a
  // symbolic link and not the file it points to.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) return -1;
  }
  if (::chown(folder.c_str(), kNobody, kNobody) != 0) return -1;
  // The change of user cannot be undone, so it happens in a child. The child leaves with _exit,
  // which skips the exit handlers and stream buffers it inherited from the test process.
  const pid_t child = ::fork();
  if (child == 0) {
    // The group must go first: once the user has changed, the process may no longer change its
    // group.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(255);
    ::_exit(Converter(folder).CurrentCategory());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  // An exit status carries 8 bits, enough for the categories 0 to 52; 255 stands apart from them
  // as the failed change of user.
  return WEXITSTATUS(status);
}

// The file holds category 6, so a start that shows 5 did not read it. The rights are given back
// before the last check because Read needs them when the tests do not run as root.
TEST_F(StateFilesTest, UnreadableFileIsNotReplaced) {
  Write("VTdat", {6, 0, 0, 0});
  ::chmod((dir_ / "VTdat").c_str(), 0);
  EXPECT_EQ(CategoryAtStartAsUser(dir_), 5);
  ::chmod((dir_ / "VTdat").c_str(), 0600);
  EXPECT_EQ(Read("VTdat"), (std::vector<std::uint8_t>{6, 0, 0, 0}));
}

// The first write creates the file and the second replaces an existing one; after both the folder
// holds a single entry.
TEST_F(StateFilesTest, AtomicWriteLeavesNoTemporaryFiles) {
  const std::vector<std::uint8_t> bytes(884, 0x5A);
  ASSERT_FALSE(WriteFileAtomically(dir_ / "VTdat", bytes).has_value());
  ASSERT_FALSE(WriteFileAtomically(dir_ / "VTdat", bytes).has_value());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  EXPECT_EQ(Read("VTdat"), bytes);
}

}  // namespace
}  // namespace vantiro
