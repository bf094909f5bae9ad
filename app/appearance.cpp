/*
 * Gives the application one fixed light look instead of the desktop's own. ApplyAppearance puts
 * the style, palette, font and window icon in place, taking the palette and font from the two
 * builders here. IgnoreDesktopSettings is separate because Qt reads that setting while the
 * QApplication is being constructed: it has to be called before that, and ApplyAppearance after
 * it.
 */
#include "app/appearance.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace vantiro::qt {

QPalette LightPalette() {
  const QColor window(236, 236, 236);
  const QColor button(232, 232, 232);
  const QColor text(0, 0, 0);
  const QColor disabled_text(128, 128, 128);
  QPalette palette;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    // Active and Inactive get equal colours, so nothing changes when the window loses the focus.
    // Disabled differs in its grey texts, a Base that merges with the window colour and a paler
    // highlight.
    const bool off = group == QPalette::Disabled;
    palette.setColor(group, QPalette::Window, window);
    palette.setColor(group, QPalette::WindowText, off ? disabled_text : text);
    palette.setColor(group, QPalette::Base, off ? window : QColor(Qt::white));
    palette.setColor(group, QPalette::AlternateBase, QColor(246, 246, 246));
    palette.setColor(group, QPalette::Text, off ? disabled_text : text);
    palette.setColor(group, QPalette::PlaceholderText, disabled_text);
    palette.setColor(group, QPalette::Button, button);
    palette.setColor(group, QPalette::ButtonText, off ? disabled_text : text);
    palette.setColor(group, QPalette::BrightText, Qt::white);
    palette.setColor(group, QPalette::Light, Qt::white);
    palette.setColor(group, QPalette::Midlight, QColor(245, 245, 245));
    palette.setColor(group, QPalette::Mid, QColor(184, 184, 184));
    palette.setColor(group, QPalette::Dark, QColor(160, 160, 160));
    palette.setColor(group, QPalette::Shadow, QColor(105, 105, 105));
    palette.setColor(group, QPalette::Highlight, off ? QColor(145, 145, 145) : QColor(17, 68, 102));
    palette.setColor(group, QPalette::HighlightedText, Qt::white);
    palette.setColor(group, QPalette::Link, QColor(0, 0, 238));
    palette.setColor(group, QPalette::LinkVisited, QColor(82, 24, 139));
    palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 220));
    palette.setColor(group, QPalette::ToolTipText, text);
  }
  return palette;
}

QFont ProgramFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  // The families are tried in order; the style hint matters only where neither is installed.
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kFontPixelSize);
  return font;
}

void IgnoreDesktopSettings() { QGuiApplication::setDesktopSettingsAware(false); }

void ApplyAppearance(QApplication& app) {
  // The factory returns null for a style it does not have; Qt's default style then stays, and the
  // palette and font still apply. QApplication takes ownership of the style.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
  }
  QApplication::setPalette(LightPalette());
  QApplication::setFont(ProgramFont());
  app.setWindowIcon(QIcon(QStringLiteral(":/icon_128.png")));
}

}  // namespace vantiro::qt
