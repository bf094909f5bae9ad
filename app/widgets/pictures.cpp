#include "app/widgets/pictures.h"

#include <QResource>
#include <QSize>
#include <algorithm>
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
// Rows or columns that a picture may be extended by so that it scales to whole pixels.
constexpr int kMaxPadding = 64;

std::uint32_t Le16(const unsigned char* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8;
}

std::uint32_t Le32(const unsigned char* at) { return Le16(at) | Le16(at + 2) << 16; }

std::int32_t LeS32(const unsigned char* at) { return static_cast<std::int32_t>(Le32(at)); }

/// The number of pixels, `side` or a little more, that `factor` turns into whole pixels.
int WholeAfterScaling(int side, qreal factor) {
  for (int padded = side; padded < side + kMaxPadding; ++padded) {
    const qreal scaled = padded * factor;
    if (std::abs(scaled - std::round(scaled)) < 1e-6) return padded;
  }
  return side;
}

/// `image` (RGB32) scaled smoothly by exactly `factor`, so that every device pixel lies where
/// the ratio puts it (on the background, that is under the controls and the pressed keys). If
/// a side would not come out in whole pixels, the image is first extended there by copies of
/// its last row or column; the extension lies outside the picture's size in layout pixels.
QImage ScaleExactly(const QImage& image, qreal factor) {
  const int width = WholeAfterScaling(image.width(), factor);
  const int height = WholeAfterScaling(image.height(), factor);
  QImage source = image;
  if (width != image.width() || height != image.height()) {
    source = QImage(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
      const auto* in =
          reinterpret_cast<const QRgb*>(image.constScanLine(std::min(y, image.height() - 1)));
      auto* out = reinterpret_cast<QRgb*>(source.scanLine(y));
      for (int x = 0; x < width; ++x) out[x] = in[std::min(x, image.width() - 1)];
    }
  }
  return source.scaled(static_cast<int>(std::lround(width * factor)),
                       static_cast<int>(std::lround(height * factor)), Qt::IgnoreAspectRatio,
                       Qt::SmoothTransformation);
}

}  // namespace

QImage DecodePaletteBitmap(QByteArrayView data) {
  const auto* d = reinterpret_cast<const unsigned char*>(data.data());
  const auto size = static_cast<std::size_t>(data.size());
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
  if (colours > 256 || offset < kPaletteOffset + 4 * std::size_t{colours}) return {};
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
  if (offset > size || (size - offset) / stride < static_cast<std::size_t>(height)) return {};

  std::array<QRgb, 256> palette{};
  for (std::size_t i = 0; i < colours; ++i) {
    const unsigned char* entry = d + kPaletteOffset + 4 * i;  // blue, green, red, unused
    palette[i] = qRgb(entry[2], entry[1], entry[0]);
  }
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (std::int32_t y = 0; y < height; ++y) {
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
  return std::clamp(static_cast<int>(std::ceil(ratio - 0.01)), 1, kLargestScale);
}

QImage LoadPictureVariant(const QString& name, qreal ratio) {
  const int scale = PictureScale(ratio);
  const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
  const QResource resource(QStringLiteral(":/images/%1%2.bmp").arg(name, suffix));
  if (!resource.isValid()) return {};
  QImage image = DecodePaletteBitmap(resource.uncompressedData());
  image.setDevicePixelRatio(scale);
  return image;
}

QPixmap LoadPicture(const QString& name, qreal ratio) {
  QImage image = LoadPictureVariant(name, ratio);
  const qreal scale = image.devicePixelRatio();
  if (!image.isNull() && std::abs(ratio - scale) >= 0.01) {
    image = ScaleExactly(image, ratio / scale);
    image.setDevicePixelRatio(ratio);
  }
  return QPixmap::fromImage(std::move(image));
}

}  // namespace vantiro::qt
