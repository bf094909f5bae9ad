/*
 * Turns bitmaps from the program's resources into pixmaps that fit a device pixel ratio.
 * LoadPicture chooses a drawn scale with PictureScale, decodes that resource with
 * DecodePaletteBitmap and resamples it only when the ratio lies off the scale. A missing resource
 * or refused bitmap gives a null pixmap rather than an error.
 */
#include "app/pictures.h"

#include <QResource>
#include <QSize>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace vantiro::qt {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kPaletteOffset = kFileHeaderSize + kInfoHeaderSize;
// Far above any picture of the program; keeps the size arithmetic small.
constexpr std::int32_t kMaxSide = 8192;
constexpr int kLargestScale = 3;

// Builds the number byte by byte, so neither the machine's byte order nor the alignment of `at`
// matters; the caller makes sure the bytes exist.
std::uint32_t Le16(const unsigned char* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8;
}

std::uint32_t Le32(const unsigned char* at) { return Le16(at) | Le16(at + 2) << 16; }

std::int32_t LeS32(const unsigned char* at) { return static_cast<std::int32_t>(Le32(at)); }

}  // namespace

QImage DecodePaletteBitmap(QByteArrayView data) {
  const auto* d = reinterpret_cast<const unsigned char*>(data.data());
  const auto size = static_cast<std::size_t>(data.size());
  // The size is tested first: the header fields read below all lie within these 54 bytes.
  if (size < kPaletteOffset || d[0] != 'B' || d[1] != 'M') return {};
  const std::uint32_t offset = Le32(d + 10);
  const std::int32_t width = LeS32(d + 18);
  const std::int32_t height = LeS32(d + 22);
  // Only bottom-up rows (a positive height), one plane, 8 bits, no compression.
  if (Le32(d + 14) != kInfoHeaderSize || width <= 0 || height <= 0 || width > kMaxSide ||
      height > kMaxSide || Le16(d + 26) != 1 || Le16(d + 28) != 8 || Le32(d + 30) != 0) {
    return {};
  }
  const std::uint32_t used = Le32(d + 46);
  const std::uint32_t colours = used == 0 ? 256 : used;
  // The pixels must start behind the palette, at 54 + 4 * 256 = 1078 or later for 256 colours.
  // With the check of `offset` against `size` below, this also keeps the palette inside the data.
  if (colours > 256 || offset < kPaletteOffset + 4 * std::size_t{colours}) return {};
  // Rows are padded to a multiple of four bytes: a width of 5 takes 8.
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
  // `offset > size` comes first because the unsigned subtraction would wrap otherwise.
  if (offset > size || (size - offset) / stride < static_cast<std::size_t>(height)) return {};

  std::array<QRgb, 256> palette{};
  for (std::size_t i = 0; i < colours; ++i) {
    const unsigned char* entry = d + kPaletteOffset + 4 * i;  // blue, green, red, unused
    palette[i] = qRgb(entry[2], entry[1], entry[0]);
  }
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (std::int32_t y = 0; y < height; ++y) {
    // The file's last row is the top one, so y = 0 reads row height - 1.
    const unsigned char* row = d + offset + stride * static_cast<std::size_t>(height - 1 - y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (std::int32_t x = 0; x < width; ++x) {
      const unsigned char index = row[x];
      if (index >= colours) return {};
      out[x] = palette[index];
    }
  }
  return image;
}

int PictureScale(qreal ratio) {
  // The 0.01 lets a ratio barely above a whole number keep that scale: 2.005 gives 2, while 1.25
  // gives 2 and 4.0 is capped at 3.
  const int scale = static_cast<int>(std::ceil(ratio - 0.01));
  return scale < 1 ? 1 : scale > kLargestScale ? kLargestScale : scale;
}

QPixmap LoadPicture(const QString& name, qreal ratio) {
  const int scale = PictureScale(ratio);
  const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
  const QResource resource(QStringLiteral(":/images/%1%2.bmp").arg(name, suffix));
  if (!resource.isValid()) return {};
  QImage image = DecodePaletteBitmap(resource.uncompressedData());
  if (image.isNull()) return {};
  // A ratio of 1.5 takes the @2x picture: 200 pixels become 150, which at ratio 1.5 still cover
  // 100 logical pixels.
  if (std::abs(ratio - scale) >= 0.01) {
    const QSize device_size(static_cast<int>(std::lround(image.width() * ratio / scale)),
                            static_cast<int>(std::lround(image.height() * ratio / scale)));
    image = image.scaled(device_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
  } else {
    image.setDevicePixelRatio(scale);
  }
  return QPixmap::fromImage(std::move(image));
}

}  // namespace vantiro::qt
