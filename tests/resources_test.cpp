// Checks the bitmaps and sounds in the resources folder (written by
// tools/resgen/make_resources.py): file formats, sizes, the keypad layout painted on the
// background and the match between each pressed key image and its key on the background.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#ifndef VANTIRO_RESOURCE_DIR
#error "VANTIRO_RESOURCE_DIR must name the resources folder"
#endif

namespace {

// Index of pixel (x, y) in a row-major mask `w` pixels wide.
std::size_t MaskIndex(int x, int y, int w) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
}

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<int, 3>;

constexpr Rgb kKeypadGround = {17, 68, 102};

std::string ResourcePath(const std::string& relative) {
  return std::string(VANTIRO_RESOURCE_DIR) + "/" + relative;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t Le16(const Bytes& d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8;
}

std::uint32_t Le32(const Bytes& d, std::size_t at) { return Le16(d, at) | Le16(d, at + 2) << 16; }

std::int32_t LeS32(const Bytes& d, std::size_t at) {
  return static_cast<std::int32_t>(Le32(d, at));
}

// An uncompressed 8 bits per pixel Windows bitmap, rows stored bottom-up.
struct Bmp {
  int width = 0;
  int height = 0;
  std::vector<Rgb> palette;
  Bytes indices;  // top-down, width * height

  Rgb At(int x, int y) const {
    return palette[indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)]];
  }
};

int Luma(const Rgb& c) { return (c[0] * 299 + c[1] * 587 + c[2] * 114) / 1000; }

::testing::AssertionResult ParseBmp(const Bytes& d, Bmp* out) {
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
  const std::uint32_t used = Le32(d, 46);
  const std::uint32_t colours = used == 0 ? 256 : used;
  if (colours > 256) return ::testing::AssertionFailure() << "palette of " << colours;
  const std::uint32_t offset = Le32(d, 10);
  if (offset != 54 + 4 * colours) {
    return ::testing::AssertionFailure() << "pixel data at " << offset << " but the palette of "
                                         << colours << " ends at " << 54 + 4 * colours;
  }
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
  const std::size_t image = stride * static_cast<std::size_t>(height);
  if (offset + image != d.size()) {
    return ::testing::AssertionFailure() << "pixel data of " << image << " bytes at " << offset
                                         << " does not end the file of " << d.size() << " bytes";
  }
  const std::uint32_t size_image = Le32(d, 34);
  if (size_image != 0 && size_image != image) {
    return ::testing::AssertionFailure() << "image size field " << size_image << " not " << image;
  }
  out->width = width;
  out->height = height;
  out->palette.clear();
  for (std::uint32_t i = 0; i < colours; ++i) {
    const std::size_t at = 54 + 4 * static_cast<std::size_t>(i);
    out->palette.push_back({d[at + 2], d[at + 1], d[at]});
  }
  out->indices.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    const std::size_t row = offset + stride * static_cast<std::size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t index = d[row + static_cast<std::size_t>(x)];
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
  EXPECT_TRUE(ParseBmp(data, &bmp)) << relative;
  return bmp;
}

// ---------------------------------------------------------------------------------------------
// Keys: pressed image number and rectangle on the background (left/top inside, right/bottom
// outside).

struct KeyCase {
  const char* name;
  int bitmap;
  int left;
  int top;
  int right;
  int bottom;
};

const KeyCase kKeys[] = {
    {"Digit0", 146, 36, 241, 67, 266},         {"Digit1", 147, 36, 213, 67, 238},
    {"Digit2", 148, 70, 213, 101, 238},        {"Digit3", 149, 104, 213, 135, 238},
    {"Digit4", 150, 36, 185, 67, 210},         {"Digit5", 151, 70, 185, 101, 210},
    {"Digit6", 152, 104, 185, 135, 210},       {"Digit7", 153, 36, 157, 67, 182},
    {"Digit8", 154, 70, 157, 101, 182},        {"Digit9", 155, 104, 157, 135, 182},
    {"Point", 145, 70, 241, 101, 266},         {"Plus", 156, 138, 241, 169, 266},
    {"Minus", 158, 138, 213, 169, 238},        {"Times", 159, 138, 185, 169, 210},
    {"Divide", 160, 138, 157, 169, 182},       {"Equals", 157, 104, 241, 135, 266},
    {"Negate", 162, 2, 241, 33, 266},          {"SquareRoot", 161, 172, 241, 203, 266},
    {"Reciprocal", 163, 172, 213, 203, 238},   {"Percent", 164, 172, 185, 203, 210},
    {"Backspace", 165, 2, 157, 33, 182},       {"ClearEntry", 168, 2, 185, 33, 210},
    {"Clear", 167, 2, 213, 33, 238},           {"MemoryClear", 170, 206, 185, 237, 210},
    {"MemoryRecall", 166, 206, 213, 237, 238}, {"MemoryAdd", 169, 206, 241, 237, 266},
    {"SwapUnits", 171, 173, 157, 238, 182},
};

void PrintTo(const KeyCase& key, std::ostream* os) { *os << key.name << " (" << key.bitmap << ")"; }

std::string KeyImage(const KeyCase& key) {
  return "images/key_" + std::to_string(key.bitmap) + ".bmp";
}

class PressedKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PressedKeyTest, HeaderMatchesKeyRectangle) {
  const KeyCase& key = GetParam();
  const Bmp bmp = LoadBmp(KeyImage(key));
  EXPECT_EQ(bmp.width, key.right - key.left);
  EXPECT_EQ(bmp.height, key.bottom - key.top);
}

TEST_P(PressedKeyTest, BackgroundShowsAFaceOnTheKey) {
  const KeyCase& key = GetParam();
  const Bmp bg = LoadBmp("images/background_144.bmp");
  ASSERT_EQ(bg.width, 240);
  ASSERT_EQ(bg.height, 270);
  // Inside the rectangle, away from the glyph, the face is drawn, not the ground.
  EXPECT_NE(bg.At(key.left + 3, key.top + 3), kKeypadGround);
  EXPECT_NE(bg.At(key.right - 4, key.bottom - 4), kKeypadGround);
  EXPECT_NE(bg.At(key.left + 3, (key.top + key.bottom) / 2), kKeypadGround);
}

// The glyph pixels of a face: those whose brightness differs clearly from the plain face in the
// same row (the face has a vertical gradient). The column w - 4 is plain face both raised and
// pressed.
std::vector<bool> GlyphMask(const Bmp& img, int x0, int y0, int w, int h) {
  std::vector<bool> mask(static_cast<std::size_t>(w * h), false);
  for (int y = 3; y < h - 3; ++y) {
    const int reference = Luma(img.At(x0 + w - 4, y0 + y));
    for (int x = 3; x < w - 4; ++x) {
      mask[MaskIndex(x, y, w)] = std::abs(Luma(img.At(x0 + x, y0 + y)) - reference) > 40;
    }
  }
  return mask;
}

TEST_P(PressedKeyTest, ShowsTheSameGlyphAsTheKeyOnTheBackground) {
  const KeyCase& key = GetParam();
  const Bmp bg = LoadBmp("images/background_144.bmp");
  const Bmp pressed = LoadBmp(KeyImage(key));
  const int w = key.right - key.left;
  const int h = key.bottom - key.top;
  ASSERT_EQ(pressed.width, w);
  ASSERT_EQ(pressed.height, h);
  const std::vector<bool> raised_mask = GlyphMask(bg, key.left, key.top, w, h);
  const std::vector<bool> pressed_mask = GlyphMask(pressed, 0, 0, w, h);
  int raised_count = 0;
  for (bool b : raised_mask) raised_count += b ? 1 : 0;
  ASSERT_GE(raised_count, 8) << "no glyph on the background's key";
  // A pressed glyph may be moved by up to one pixel right and down.
  double best = 0.0;
  for (int sy = 0; sy <= 1; ++sy) {
    for (int sx = 0; sx <= 1; ++sx) {
      int both = 0;
      int either = 0;
      for (int y = 0; y + sy < h; ++y) {
        for (int x = 0; x + sx < w; ++x) {
          const bool a = raised_mask[MaskIndex(x, y, w)];
          const bool b = pressed_mask[MaskIndex(x + sx, y + sy, w)];
          both += (a && b) ? 1 : 0;
          either += (a || b) ? 1 : 0;
        }
      }
      if (either > 0) best = std::max(best, static_cast<double>(both) / either);
    }
  }
  EXPECT_GE(best, 0.9) << "pressed image " << key.bitmap << " does not show this key's glyph";
}

TEST_P(PressedKeyTest, PressedFaceIsDarkerWithReversedShading) {
  const KeyCase& key = GetParam();
  const Bmp bg = LoadBmp("images/background_144.bmp");
  const Bmp pressed = LoadBmp(KeyImage(key));
  const int w = key.right - key.left;
  const int h = key.bottom - key.top;
  ASSERT_EQ(pressed.width, w);
  ASSERT_EQ(pressed.height, h);
  const int mid = h / 2;
  for (int y : {4, mid, h - 5}) {
    SCOPED_TRACE("row " + std::to_string(y));
    EXPECT_LT(Luma(pressed.At(w - 4, y)) + 15, Luma(bg.At(key.left + w - 4, key.top + y)));
  }
  // Raised: the left edge is lighter than the right edge; pressed: the other way round.
  EXPECT_GT(Luma(bg.At(key.left + 1, key.top + mid)), Luma(bg.At(key.left + w - 2, key.top + mid)));
  EXPECT_LT(Luma(pressed.At(1, mid)), Luma(pressed.At(w - 2, mid)));
  EXPECT_GT(Luma(bg.At(key.left + w / 2, key.top + 1)),
            Luma(bg.At(key.left + w / 2, key.top + h - 2)));
  EXPECT_LT(Luma(pressed.At(w / 2, 1)), Luma(pressed.At(w / 2, h - 2)));
}

INSTANTIATE_TEST_SUITE_P(Keys, PressedKeyTest, ::testing::ValuesIn(kKeys),
                         [](const ::testing::TestParamInfo<KeyCase>& case_info) {
                           return "Key" + std::to_string(case_info.param.bitmap) + "_" +
                                  case_info.param.name;
                         });

// ---------------------------------------------------------------------------------------------
// Background and logo headers.

struct BitmapCase {
  const char* name;
  const char* file;
  int width;
  int height;
};

void PrintTo(const BitmapCase& c, std::ostream* os) { *os << c.file; }

class BitmapHeaderTest : public ::testing::TestWithParam<BitmapCase> {};

TEST_P(BitmapHeaderTest, IsAnUncompressedPaletteBitmapOfTheRightSize) {
  const BitmapCase& c = GetParam();
  const Bmp bmp = LoadBmp(c.file);
  EXPECT_EQ(bmp.width, c.width);
  EXPECT_EQ(bmp.height, c.height);
  EXPECT_FALSE(bmp.palette.empty());
}

INSTANTIATE_TEST_SUITE_P(Images, BitmapHeaderTest,
                         ::testing::Values(BitmapCase{"Background144", "images/background_144.bmp",
                                                      240, 270},
                                           BitmapCase{"Logo180", "images/logo_180.bmp", 50, 54}),
                         [](const ::testing::TestParamInfo<BitmapCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// Keypad ground around and between the keys.

struct GroundPoint {
  const char* name;
  int x;
  int y;
};

void PrintTo(const GroundPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

class KeypadGroundTest : public ::testing::TestWithParam<GroundPoint> {};

TEST_P(KeypadGroundTest, IsDarkBlue) {
  const GroundPoint& p = GetParam();
  const Bmp bg = LoadBmp("images/background_144.bmp");
  ASSERT_EQ(bg.width, 240);
  ASSERT_EQ(bg.height, 270);
  EXPECT_EQ(bg.At(p.x, p.y), kKeypadGround);
}

INSTANTIATE_TEST_SUITE_P(
    Background, KeypadGroundTest,
    ::testing::Values(GroundPoint{"FirstKeypadRow", 2, 156}, GroundPoint{"LeftMargin", 1, 200},
                      GroundPoint{"GapBackspaceTo7", 34, 170}, GroundPoint{"GapRow1To2", 100, 183},
                      GroundPoint{"GapRow3To4", 120, 240}, GroundPoint{"GapDivideToSwap", 170, 160},
                      GroundPoint{"GapSwapToRightEdge", 238, 170},
                      GroundPoint{"RightMargin", 237, 200}, GroundPoint{"BottomLeft", 0, 269},
                      GroundPoint{"BelowLastRow", 50, 266}, GroundPoint{"BottomRight", 239, 269}),
    [](const ::testing::TestParamInfo<GroundPoint>& case_info) {
      return std::string(case_info.param.name);
    });

// ---------------------------------------------------------------------------------------------
// Key click sounds.

struct WavCase {
  const char* name;
  const char* file;
  std::size_t samples;
};

void PrintTo(const WavCase& c, std::ostream* os) { *os << c.file; }

class WavTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavTest, IsMonoPcm22050With16BitsAndAudibleClick) {
  const WavCase& c = GetParam();
  const Bytes d = ReadFile(ResourcePath(c.file));
  ASSERT_GE(d.size(), 44u);
  ASSERT_EQ(std::string(d.begin(), d.begin() + 4), "RIFF");
  EXPECT_EQ(Le32(d, 4), d.size() - 8);
  ASSERT_EQ(std::string(d.begin() + 8, d.begin() + 12), "WAVE");
  bool have_fmt = false;
  bool have_data = false;
  std::size_t at = 12;
  while (at + 8 <= d.size()) {
    const std::string id(d.begin() + static_cast<std::ptrdiff_t>(at),
                         d.begin() + static_cast<std::ptrdiff_t>(at + 4));
    const std::size_t size = Le32(d, at + 4);
    const std::size_t body = at + 8;
    ASSERT_LE(body + size, d.size()) << "chunk " << id << " runs past the end";
    if (id == "fmt ") {
      ASSERT_GE(size, 16u);
      EXPECT_EQ(Le16(d, body), 1u) << "format";
      EXPECT_EQ(Le16(d, body + 2), 1u) << "channels";
      EXPECT_EQ(Le32(d, body + 4), 22050u) << "sample rate";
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
      const std::size_t tail_start = n > 220 ? n - 220 : 0;  // last 10 ms
      for (std::size_t i = 0; i < n; ++i) {
        const int v = static_cast<std::int16_t>(Le16(d, body + 2 * i));
        peak = std::max(peak, std::abs(v));
        if (i >= tail_start) tail_peak = std::max(tail_peak, std::abs(v));
      }
      EXPECT_GT(peak, 16000) << "click too quiet";
      EXPECT_LT(peak, 32000) << "click clips";
      EXPECT_LT(tail_peak, 100) << "sound does not die away before its end";
      have_data = true;
    }
    at = body + size + (size & 1);
  }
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
