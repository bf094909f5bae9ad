// The program's fixed look: the Fusion style, a light palette and Liberation Sans (metric
// compatible with Arial), the same on every desktop whatever its theme.
#pragma once

#include <QFont>
#include <QPalette>

class QApplication;

namespace vantiro::qt {

/// Pixel size of the program's font; it fits the 21-pixel boxes of the window.
inline constexpr int kFontPixelSize = 12;

QPalette LightPalette();
QFont ProgramFont();
/// Call before the QApplication exists: the desktop's fonts and colours are not taken over.
void IgnoreDesktopSettings();
/// Applies the style, palette and font to the whole application (which must exist).
void ApplyAppearance(QApplication& app);

/// Call when a box has closed: forgets the pictures the style drew for it. Qt gives each new
/// control under the application's palette a palette copy with a cache key of its own, so the
/// pictures the style caches for one box (keyed by that palette) never serve another box and
/// would only fill the pixmap cache, box after box. The pictures of the windows still open
/// are drawn again, once, at their next paint.
void ForgetBoxPictures();

/// Gives the application (and so every window without an icon of its own) the program's icon.
/// The window calls it once its first frame is on screen, so decoding the pictures does not
/// delay the start.
void ApplyProgramIcon();

}  // namespace vantiro::qt
