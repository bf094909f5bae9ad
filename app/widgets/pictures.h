// The program's pictures (keypad background, pressed keys, logo): 8-bit palette bitmaps built
// into the program at 1x, 2x and 3x, decoded straight into a QImage. No image-format plugin is
// looked for or loaded, so showing them costs no plugin scan before the first frame.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace vantiro::qt {

/// Decodes an uncompressed Windows bitmap of 8 bits per pixel with a palette and bottom-up rows
/// into an RGB32 image; a null image when `data` is not such a bitmap.
QImage DecodePaletteBitmap(QByteArrayView data);

/// The scale of the drawn variant that serves `ratio` device pixels per pixel: the ratio itself
/// when a variant is drawn for it (1, 2, 3), else the next larger one (3 above 3).
int PictureScale(qreal ratio);

/// The built-in picture `name` (e.g. "key_151") drawn for PictureScale(ratio): the variant
/// ":/images/NAME@Nx.bmp" (Qt's @Nx naming; plain NAME.bmp at 1x), with that scale as its device
/// pixel ratio. A null image if the picture is missing.
QImage LoadPictureVariant(const QString& name, qreal ratio);

/// The built-in picture `name` for a screen of `ratio` device pixels per pixel: the variant
/// drawn for the ratio, and at ratios without a variant of their own that one scaled down
/// smoothly to the ratio (the size rounded to whole device pixels). It covers the 1x picture's
/// size in layout pixels. Null if the picture is missing.
QPixmap LoadPicture(const QString& name, qreal ratio);

}  // namespace vantiro::qt
