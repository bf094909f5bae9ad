// Checks the bitmaps and sounds in the resources folder (written by
// tools/resgen/make_resources.py): file formats, sizes, the keypad layout painted on the
// background and the match between each pressed key image and its key on the background, for
// the pictures at 1x, 2x and 3x.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "calculator/keys.h"

#ifndef VANTIRO_RESOURCE_DIR
#error "VANTIRO_RESOURCE_DIR must name the resources folder"
#endif

namespace {

// Index of pixel (x, y) in a row-major mask `w` pixels wide.
std::size_t MaskIndex(int x, int y, int w) {
  // Both factors are widened before the multiplication, so the product is formed in size_t. x must
  // stay within 0 to w - 1, or the index lands in a neighbouring row. Example: (3, 2) in a mask 10
  // wide gives 2 * 10 + 3 = 23.
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
}

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<int, 3>;

// Red, green, blue, the order in which ParseBmp stores palette entries, so it compares directly
// with Bmp::At.
constexpr Rgb kKeypadGround = {17, 68, 102};

std::string ResourcePath(const std::string& relative) {
  return std::string(VANTIRO_RESOURCE_DIR) + "/" + relative;
}

// A file that cannot be opened gives an empty vector, not an error. The length checks at the start
// of ParseBmp and of the WAV test turn that into a failure.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Low byte first: 0x22 0x56 gives 0x5622, which is 22050. There is no bounds check, so callers
// compare the file size before reading.
std::uint32_t Le16(const Bytes& d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8;
}

std::uint32_t Le32(const Bytes& d, std::size_t at) { return Le16(d, at) | Le16(d, at + 2) << 16; }

// Width and height are signed in the header; read this way, a negative height stays negative
// instead of becoming a huge positive number.
std::int32_t LeS32(const Bytes& d, std::size_t at) {
  return static_cast<std::int32_t>(Le32(d, at));
}

// An uncompressed 8 bits per pixel Windows bitmap, rows stored bottom-up.
struct Bmp {
  int width = 0;
  int height = 0;
  std::vector<Rgb> palette;
  Bytes indices;  // top-down, width * height

  // Unchecked on purpose of speed or not, x and y must lie inside the picture; the tests assert
  // the picture's size before they sample it.
  Rgb At(int x, int y) const {
    return palette[indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)]];
  }
};

// The weights add up to 1000, so the result stays within 0 to 255. The keypad ground gives (5083 +
// 39916 + 11628) / 1000 = 56.
int Luma(const Rgb& c) { return (c[0] * 299 + c[1] * 587 + c[2] * 114) / 1000; }

::testing::AssertionResult ParseBmp(const Bytes& d, Bmp* out) {
  // 14 bytes of file header plus 40 of info header. Once this holds, the fixed offsets read below
  // are all inside the file.
  if (d.size() < 54) return ::testing::AssertionFailure() << "file too short: " << d.size();
  if (d[0] != 'B' || d[1] != 'M') return ::testing::AssertionFailure() << "no BM signature";
  if (Le32(d, 2) != d.size()) {
    return ::testing::AssertionFailure()
           << "header file size " << Le32(d, 2) << " but file has " << d.size() << " bytes";
  }
  if (Le32(d, 14) != 40) {
    return ::testing::AssertionFailure() << "info header size " << Le32(d, 14) << ", not 40";
  }
  const std::int32_t width = LeS32(d, 18);
  const std::int32_t height = LeS32(d, 22);
  // A negative height would mean top-down rows, which the row flip below does not handle.
  // Rejecting zero and negative sizes here also makes the later casts to size_t harmless.
  if (width <= 0 || height <= 0) {
    return ::testing::AssertionFailure()
           << "expected bottom-up rows and a positive size, got " << width << " x " << height;
  }
  if (Le16(d, 26) != 1) return ::testing::AssertionFailure() << "planes " << Le16(d, 26);
  if (Le16(d, 28) != 8) {
    return ::testing::AssertionFailure() << "bits per pixel " << Le16(d, 28) << ", not 8";
  }
  if (Le32(d, 30) != 0) {
    return ::testing::AssertionFailure() << "compression " << Le32(d, 30) << ", not BI_RGB";
  }
  // A count of 0 stands for the full palette of an 8-bit image, 256 colours.
  const std::uint32_t used = Le32(d, 46);
  const std::uint32_t colours = used == 0 ? 256 : used;
  if (colours > 256) return ::testing::AssertionFailure() << "palette of " << colours;
  const std::uint32_t offset = Le32(d, 10);
  // The palette must be followed directly by the pixels: with 256 colours that is 54 + 4 * 256 =
  // 1078. This ties the palette's end to the pixel offset, whose range is checked next.
  if (offset != 54 + 4 * colours) {
    return ::testing::AssertionFailure() << "pixel data at " << offset << " but the palette of "
                                         << colours << " ends at " << 54 + 4 * colours;
  }
  // Each row is padded to a multiple of 4 bytes: a width of 50 takes (50 + 3) / 4 * 4 = 52 bytes,
  // while 240 needs no padding.
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
  const std::size_t image = stride * static_cast<std::size_t>(height);
  // An exact match, not just a lower limit: it rules out trailing bytes and keeps every palette
  // and pixel read below within the file.
  if (offset + image != d.size()) {
    return ::testing::AssertionFailure() << "pixel data of " << image << " bytes at " << offset
                                         << " does not end the file of " << d.size() << " bytes";
  }
  // Uncompressed bitmaps may leave this field at 0, so only a non-zero value has to agree with the
  // computed size.
  const std::uint32_t size_image = Le32(d, 34);
  if (size_image != 0 && size_image != image) {
    return ::testing::AssertionFailure() << "image size field " << size_image << " not " << image;
  }
  // Nothing is written to *out before this point, so a header failure leaves the caller's Bmp at 0
  // x 0 with an empty palette.
  out->width = width;
  out->height = height;
  out->palette.clear();
  for (std::uint32_t i = 0; i < colours; ++i) {
    const std::size_t at = 54 + 4 * static_cast<std::size_t>(i);
    // Palette entries are stored as blue, green, red and a reserved byte; they are turned round
    // here to match Rgb.
    out->palette.push_back({d[at + 2], d[at + 1], d[at]});
  }
  out->indices.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    // Flips the rows: y = 0 reads the last row in the file and y = height - 1 the first. The step
    // is the padded stride, while the inner loop stops at width, so padding never reaches indices.
    const std::size_t row = offset + stride * static_cast<std::size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t index = d[row + static_cast<std::size_t>(x)];
      // Bmp::At looks up the palette without a check, so each index has to be proved valid here.
      if (index >= colours) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") uses colour "
                                             << int{index} << " of " << colours;
      }
      out->indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] = index;
    }
  }
  return ::testing::AssertionSuccess();
}

Bmp LoadBmp(const std::string& relative) {
  Bmp bmp;
  const Bytes data = ReadFile(ResourcePath(relative));
  // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns a
  // value. The test goes on with whatever was parsed, after a header failure a 0 x 0 picture, so
  // callers that read pixels check the size first.
  EXPECT_TRUE(ParseBmp(data, &bmp)) << relative;
  return bmp;
}

// ---------------------------------------------------------------------------------------------
// Keys: pressed image number and rectangle on the background (left/top inside, right/bottom
// outside).

struct KeyCase {
  // Becomes part of the test name, where GoogleTest accepts only letters, digits and underscores.
  std::string name;
  int bitmap;
  int left;
  int top;
  int right;
  int bottom;
};

// Every key of the key table, named after what a reader calls it ("square root": SquareRoot).
std::vector<KeyCase> KeyCases() {
  std::vector<KeyCase> cases;
  for (const vantiro::Key& key : vantiro::kKeyTable) {
    std::string name;
    // Starts true so that the first word gets a capital too; each space sets it again and is
    // itself dropped.
    bool word_start = true;
    for (const char16_t c : key.spoken) {
      if (c == u' ') {
        word_start = true;
        continue;
      }
      // Narrowing to char keeps the character only if it is ASCII, which the spoken names
      // therefore have to be.
      const char letter = static_cast<char>(c);
      name +=
          word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(letter))) : letter;
      word_start = false;
    }
    cases.push_back(KeyCase{name, key.pressed_image, key.rect.left, key.rect.top, key.rect.right,
                            key.rect.bottom});
  }
  return cases;
}

// Filled before main runs; the Keys instantiation below makes one test per entry and scale from
// it.
const std::vector<KeyCase> kKeys = KeyCases();

// The resource generator draws the keys where the key table puts them: it reads that table.
TEST(KeyTableTest, TheResourceGeneratorsKeysAreTheKeyTables) {
  // The adjacent literals join into one string, so the macro must expand to a string literal. The
  // single quotes keep a path with spaces together as one shell argument.
  const std::string command = "python3 '" VANTIRO_RESOURCE_GENERATOR "' --keys";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string printed;
  std::array<char, 256> chunk{};
  // fgets returns at most 255 characters at a time, so a long line may arrive in pieces; appending
  // them puts it back together.
  while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr) {
    printed += chunk.data();
  }
  // pclose waits for the generator to finish and returns its status. A failed run stops here
  // instead of showing up as a confusing text difference.
  ASSERT_EQ(::pclose(pipe), 0);
  std::string expected;
  for (const vantiro::Key& key : vantiro::kKeyTable) {
    // One line per key in table order: number, pressed image, left, top, right, bottom. The texts
    // are compared whole, so the order of keys, the single spaces and the final newline all count.
    expected += std::to_string(key.number) + " " + std::to_string(key.pressed_image) + " " +
                std::to_string(key.rect.left) + " " + std::to_string(key.rect.top) + " " +
                std::to_string(key.rect.right) + " " + std::to_string(key.rect.bottom) + "\n";
  }
  EXPECT_EQ(printed, expected);
}

// GoogleTest finds PrintTo through the namespace of its argument, so it must stay in the same
// namespace as KeyCase. Failure messages then show the name and image number rather than raw
// bytes.
void PrintTo(const KeyCase& key, std::ostream* os) { *os << key.name << " (" << key.bitmap << ")"; }

// The pictures are drawn at 1x (the plain names) and at 2x and 3x (names ending in @2x and @3x):
// every layout pixel of the 1x picture is a cell of scale x scale pixels there.
constexpr int kScales[] = {1, 2, 3};

std::string ScaledName(const std::string& stem, int scale) {
  // Appended piece by piece: GCC 12 at -O3 takes a chain of temporaries built with + for an
  // overflowing copy (a false stringop-overflow).
  std::string name = "images/";
  name += stem;
  if (scale != 1) {
    name += '@';
    name += std::to_string(scale);
    name += 'x';
  }
  name += ".bmp";
  return name;
}

std::string KeyImage(const KeyCase& key, int scale) {
  return ScaledName("key_" + std::to_string(key.bitmap), scale);
}

// The background at a scale, read once.
const Bmp& Background(int scale) {
  // Inserting into a std::map does not move its other elements, so a reference returned for one
  // scale stays valid when another is loaded. A failed load is kept as well: only the first test
  // to ask reports the parse error, and later ones see the wrong size.
  static std::map<int, Bmp> loaded;
  auto found = loaded.find(scale);
  if (found == loaded.end()) {
    found = loaded.emplace(scale, LoadBmp(ScaledName("background_144", scale))).first;
  }
  return found->second;
}

using ScaledKey = std::tuple<KeyCase, int>;

class PressedKeyTest : public ::testing::TestWithParam<ScaledKey> {
 protected:
  const KeyCase& key() const { return std::get<0>(GetParam()); }
  int scale() const { return std::get<1>(GetParam()); }
};

TEST_P(PressedKeyTest, HeaderMatchesKeyRectangle) {
  const Bmp bmp = LoadBmp(KeyImage(key(), scale()));
  EXPECT_EQ(bmp.width, (key().right - key().left) * scale());
  EXPECT_EQ(bmp.height, (key().bottom - key().top) * scale());
}

TEST_P(PressedKeyTest, BackgroundShowsAFaceOnTheKey) {
  const int s = scale();
  const Bmp& bg = Background(s);
  // Fatal checks, because the pixel reads that follow would leave a smaller picture.
  ASSERT_EQ(bg.width, 240 * s);
  ASSERT_EQ(bg.height, 270 * s);
  // Inside the rectangle, away from the glyph, the face is drawn, not the ground.
  EXPECT_NE(bg.At((key().left + 3) * s, (key().top + 3) * s), kKeypadGround);
  // right and bottom lie outside the key, so its last column is right - 1 and right - 4 is three
  // pixels in from there, mirroring left + 3.
  EXPECT_NE(bg.At((key().right - 4) * s, (key().bottom - 4) * s), kKeypadGround);
  // The halving is done in layout pixels before scaling, so the sample is the first pixel of a
  // layout cell at every scale.
  EXPECT_NE(bg.At((key().left + 3) * s, (key().top + key().bottom) / 2 * s), kKeypadGround);
}

// The glyph pixels of a face drawn at `scale`: those whose brightness differs clearly from the
// plain face in the same row (the face has a vertical gradient). The cells of column w - 4 are
// plain face both raised and pressed. x0, y0, w and h are in layout pixels.
std::vector<bool> GlyphMask(const Bmp& img, int x0, int y0, int w, int h, int scale) {
  // The mask covers the whole face in device pixels, so masks of the same key taken from different
  // pictures can be compared index by index.
  const int sw = w * scale;
  std::vector<bool> mask(static_cast<std::size_t>(sw * h * scale), false);
  // A border of 3 layout pixels stays false, which keeps the shaded edges of the key from counting
  // as glyph.
  for (int y = 3 * scale; y < (h - 3) * scale; ++y) {
    // Taking the reference anew for each row cancels the vertical gradient; one value for the
    // whole face would mark plain rows far from it as glyph.
    const int reference = Luma(img.At((x0 + w - 4) * scale, y0 * scale + y));
    for (int x = 3 * scale; x < (w - 4) * scale; ++x) {
      // The absolute difference catches glyphs lighter or darker than the face. With a reference
      // of 180, values from 140 to 220 are plain, while 139 and 221 are glyph.
      mask[MaskIndex(x, y, sw)] =
          std::abs(Luma(img.At(x0 * scale + x, y0 * scale + y)) - reference) > 40;
    }
  }
  return mask;
}

TEST_P(PressedKeyTest, ShowsTheSameGlyphAsTheKeyOnTheBackground) {
  const int s = scale();
  const Bmp& bg = Background(s);
  const Bmp pressed = LoadBmp(KeyImage(key(), s));
  const int w = key().right - key().left;
  const int h = key().bottom - key().top;
  ASSERT_EQ(pressed.width, w * s);
  ASSERT_EQ(pressed.height, h * s);
  const std::vector<bool> raised_mask = GlyphMask(bg, key().left, key().top, w, h, s);
  const std::vector<bool> pressed_mask = GlyphMask(pressed, 0, 0, w, h, s);
  int raised_count = 0;
  for (bool b : raised_mask) raised_count += b ? 1 : 0;
  // Eight layout pixels' worth at any scale, 72 device pixels at 3x. A blank key is reported as
  // such here instead of as a mismatch further down.
  ASSERT_GE(raised_count, 8 * s * s) << "no glyph on the background's key";
  // A pressed glyph may be moved by up to one layout pixel right and down.
  const int sw = w * s;
  const int sh = h * s;
  // The best overlap over all shifts: pixels set in both masks divided by pixels set in either.
  // 180 shared out of 190 gives about 0.947 and passes the 0.9 limit; extra and missing pixels
  // both lower the score.
  double best = 0.0;
  // Shifts run in device pixels from 0 to s in each direction, so 3x tries 16 of them, including
  // fractions of a layout pixel.
  for (int sy = 0; sy <= s; ++sy) {
    for (int sx = 0; sx <= s; ++sx) {
      int both = 0;
      int either = 0;
      // The bounds keep the shifted index inside the mask. The strips left out hold no glyph
      // pixels, since GlyphMask leaves a border wider than the largest shift.
      for (int y = 0; y + sy < sh; ++y) {
        for (int x = 0; x + sx < sw; ++x) {
          const bool a = raised_mask[MaskIndex(x, y, sw)];
          const bool b = pressed_mask[MaskIndex(x + sx, y + sy, sw)];
          both += (a && b) ? 1 : 0;
          either += (a || b) ? 1 : 0;
        }
      }
      // Skips the division when both masks are empty; the cast keeps it from being an integer
      // division.
      if (either > 0) best = std::max(best, static_cast<double>(both) / either);
    }
  }
  EXPECT_GE(best, 0.9) << "pressed image " << key().bitmap << " does not show this key's glyph";
}

TEST_P(PressedKeyTest, PressedFaceIsDarkerWithReversedShading) {
  const int s = scale();
  const Bmp& bg = Background(s);
  const Bmp pressed = LoadBmp(KeyImage(key(), s));
  const int w = key().right - key().left;
  const int h = key().bottom - key().top;
  ASSERT_EQ(pressed.width, w * s);
  ASSERT_EQ(pressed.height, h * s);
  // Pixel of the layout cell (x, y) of the pressed image and of the key on the background.
  auto pressed_at = [&](int x, int y) { return pressed.At(x * s, y * s); };
  auto raised_at = [&](int x, int y) { return bg.At((key().left + x) * s, (key().top + y) * s); };
  const int mid = h / 2;
  // Rows near the top, in the middle and near the bottom, h - 5 being the mirror of row 4. Column
  // w - 4 is plain face in both states, so the glyph can't disturb the comparison.
  for (int y : {4, mid, h - 5}) {
    SCOPED_TRACE("row " + std::to_string(y));
    // The pressed face must be more than 15 levels darker: against a raised 200, 184 passes and
    // 185 fails.
    EXPECT_LT(Luma(pressed_at(w - 4, y)) + 15, Luma(raised_at(w - 4, y)));
  }
  // Raised: the left edge is lighter than the right edge; pressed: the other way round.
  EXPECT_GT(Luma(raised_at(1, mid)), Luma(raised_at(w - 2, mid)));
  // Columns 1 and w - 2 lie one pixel inside the key's edges, so these checks sample the shaded
  // rim. The next two do the same for rows 1 and h - 2.
  EXPECT_LT(Luma(pressed_at(1, mid)), Luma(pressed_at(w - 2, mid)));
  EXPECT_GT(Luma(raised_at(w / 2, 1)), Luma(raised_at(w / 2, h - 2)));
  EXPECT_LT(Luma(pressed_at(w / 2, 1)), Luma(pressed_at(w / 2, h - 2)));
}

INSTANTIATE_TEST_SUITE_P(Keys, PressedKeyTest,
                         ::testing::Combine(::testing::ValuesIn(kKeys),
                                            ::testing::ValuesIn(kScales)),
                         [](const ::testing::TestParamInfo<ScaledKey>& case_info) {
                           // Test names must be unique within the suite; image number, name and
                           // scale together tell the cases apart. Image 12 of a key named
                           // SquareRoot at 2x would give Key12_SquareRoot_2x.
                           const KeyCase& key = std::get<0>(case_info.param);
                           return "Key" + std::to_string(key.bitmap) + "_" + key.name + "_" +
                                  std::to_string(std::get<1>(case_info.param)) + "x";
                         });

// ---------------------------------------------------------------------------------------------
// Background and logo headers.

struct BitmapCase {
  // name goes into the test name and stem into the file name; width and height are those of the 1x
  // picture.
  const char* name;
  const char* stem;
  int width;
  int height;
};

void PrintTo(const BitmapCase& c, std::ostream* os) { *os << c.stem; }

using ScaledBitmap = std::tuple<BitmapCase, int>;

class BitmapHeaderTest : public ::testing::TestWithParam<ScaledBitmap> {};

TEST_P(BitmapHeaderTest, IsAnUncompressedPaletteBitmapOfTheRightSize) {
  const auto& [c, scale] = GetParam();
  const Bmp bmp = LoadBmp(ScaledName(c.stem, scale));
  EXPECT_EQ(bmp.width, c.width * scale);
  EXPECT_EQ(bmp.height, c.height * scale);
  EXPECT_FALSE(bmp.palette.empty());
}

// The logo also exercises row padding: its rows are 50, 100 and 150 pixels wide at the three
// scales, stored in 52, 100 and 152 bytes.
INSTANTIATE_TEST_SUITE_P(
    Images, BitmapHeaderTest,
    ::testing::Combine(::testing::Values(BitmapCase{"Background144", "background_144", 240, 270},
                                         BitmapCase{"Logo180", "logo_180", 50, 54}),
                       ::testing::ValuesIn(kScales)),
    [](const ::testing::TestParamInfo<ScaledBitmap>& case_info) {
      return std::string(std::get<0>(case_info.param).name) + "_" +
             std::to_string(std::get<1>(case_info.param)) + "x";
    });

// ---------------------------------------------------------------------------------------------
// Keypad ground around and between the keys: at every scale the whole cell of a ground pixel is
// ground, so the gaps between the keys are as sharp and, in device pixels, scale times as wide.

struct GroundPoint {
  // A point in layout pixels, with a name for the test that must be unique in the list below.
  const char* name;
  int x;
  int y;
};

void PrintTo(const GroundPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

using ScaledPoint = std::tuple<GroundPoint, int>;

class KeypadGroundTest : public ::testing::TestWithParam<ScaledPoint> {};

TEST_P(KeypadGroundTest, IsDarkBlue) {
  const auto& [p, scale] = GetParam();
  const Bmp& bg = Background(scale);
  ASSERT_EQ(bg.width, 240 * scale);
  ASSERT_EQ(bg.height, 270 * scale);
  // Visits every device pixel of the layout cell. Point (34, 170) at 3x covers x from 102 to 104
  // and y from 510 to 512, so a gap edge that is blurred or off by one device pixel fails.
  for (int y = p.y * scale; y < (p.y + 1) * scale; ++y) {
    for (int x = p.x * scale; x < (p.x + 1) * scale; ++x) {
      EXPECT_EQ(bg.At(x, y), kKeypadGround) << "at (" << x << ", " << y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Background, KeypadGroundTest,
    ::testing::Combine(
        ::testing::Values(GroundPoint{"FirstKeypadRow", 2, 156}, GroundPoint{"LeftMargin", 1, 200},
                          GroundPoint{"GapBackspaceTo7", 34, 170},
                          GroundPoint{"GapRow1To2", 100, 183}, GroundPoint{"GapRow3To4", 120, 240},
                          GroundPoint{"GapDivideToSwap", 170, 160},
                          GroundPoint{"GapSwapToRightEdge", 238, 170},
                          GroundPoint{"RightMargin", 237, 200}, GroundPoint{"BottomLeft", 0, 269},
                          GroundPoint{"BelowLastRow", 50, 266},
                          GroundPoint{"BottomRight", 239, 269}),
        ::testing::ValuesIn(kScales)),
    [](const ::testing::TestParamInfo<ScaledPoint>& case_info) {
      return std::string(std::get<0>(case_info.param).name) + "_" +
             std::to_string(std::get<1>(case_info.param)) + "x";
    });

// ---------------------------------------------------------------------------------------------
// Key click sounds.

struct WavCase {
  const char* name;
  const char* file;
  // Expected count of 16-bit samples, not bytes; at 22050 per second, 5760 last about 0.26
  // seconds.
  std::size_t samples;
};

void PrintTo(const WavCase& c, std::ostream* os) { *os << c.file; }

class WavTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavTest, IsMonoPcm22050With16BitsAndAudibleClick) {
  const WavCase& c = GetParam();
  const Bytes d = ReadFile(ResourcePath(c.file));
  // The smallest plain PCM file: 12 bytes of RIFF header, 24 of fmt chunk and 8 of data chunk
  // header.
  ASSERT_GE(d.size(), 44u);
  ASSERT_EQ(std::string(d.begin(), d.begin() + 4), "RIFF");
  // The RIFF size does not count the 8 bytes of its own tag and size field.
  EXPECT_EQ(Le32(d, 4), d.size() - 8);
  ASSERT_EQ(std::string(d.begin() + 8, d.begin() + 12), "WAVE");
  bool have_fmt = false;
  bool have_data = false;
  std::size_t at = 12;
  // Walks the chunks one by one, as others may stand between fmt and data; unknown ones are
  // skipped. A chunk header needs 8 bytes, so a shorter remainder ends the walk.
  while (at + 8 <= d.size()) {
    const std::string id(d.begin() + static_cast<std::ptrdiff_t>(at),
                         d.begin() + static_cast<std::ptrdiff_t>(at + 4));
    const std::size_t size = Le32(d, at + 4);
    const std::size_t body = at + 8;
    // Must come before any read from the body, as Le16 and Le32 do not check their range.
    ASSERT_LE(body + size, d.size()) << "chunk " << id << " runs past the end";
    if (id == "fmt ") {
      ASSERT_GE(size, 16u);
      EXPECT_EQ(Le16(d, body), 1u) << "format";
      EXPECT_EQ(Le16(d, body + 2), 1u) << "channels";
      EXPECT_EQ(Le32(d, body + 4), 22050u) << "sample rate";
      // Follows from the other fields: 22050 samples * 1 channel * 2 bytes = 44100, with 2 bytes
      // per block.
      EXPECT_EQ(Le32(d, body + 8), 44100u) << "byte rate";
      EXPECT_EQ(Le16(d, body + 12), 2u) << "block align";
      EXPECT_EQ(Le16(d, body + 14), 16u) << "bits per sample";
      have_fmt = true;
    } else if (id == "data") {
      EXPECT_TRUE(have_fmt) << "data chunk before fmt chunk";
      ASSERT_EQ(size % 2, 0u);
      const std::size_t n = size / 2;
      EXPECT_EQ(n, c.samples);
      int peak = 0;
      int tail_peak = 0;
      // 220 samples at 22050 per second are just under 10 ms. The test on n avoids unsigned
      // wrap-around: a sound of 220 samples or fewer counts as tail from its start.
      const std::size_t tail_start = n > 220 ? n - 220 : 0;  // last 10 ms
      for (std::size_t i = 0; i < n; ++i) {
        // The cast to a signed 16-bit value restores the sign: 0xFFFF becomes -1, not 65535. Held
        // in an int, even -32768 has a valid absolute value.
        const int v = static_cast<std::int16_t>(Le16(d, body + 2 * i));
        peak = std::max(peak, std::abs(v));
        if (i >= tail_start) tail_peak = std::max(tail_peak, std::abs(v));
      }
      EXPECT_GT(peak, 16000) << "click too quiet";
      EXPECT_LT(peak, 32000) << "click clips";
      EXPECT_LT(tail_peak, 100) << "sound does not die away before its end";
      have_data = true;
    }
    // Chunks start at even offsets, so an odd size is followed by one padding byte: a body of 5
    // bytes advances by 6.
    at = body + size + (size & 1);
  }
  // The checks inside the loop run only for chunks that exist; without these two, a file lacking
  // either chunk could pass.
  EXPECT_TRUE(have_fmt);
  EXPECT_TRUE(have_data);
}

INSTANTIATE_TEST_SUITE_P(Sounds, WavTest,
                         ::testing::Values(WavCase{"Computer1", "sounds/computer1.wav", 5760},
                                           WavCase{"Computer2", "sounds/computer2.wav", 5760},
                                           WavCase{"Typewriter", "sounds/typewriter.wav", 4578}),
                         [](const ::testing::TestParamInfo<WavCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

}  // namespace
