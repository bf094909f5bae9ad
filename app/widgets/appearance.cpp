#include "app/widgets/appearance.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace vantiro::qt {
namespace {

// The selection of a list without the focus: light, so that the focused list stands out.
constexpr QRgb kUnfocusedSelection = qRgb(196, 212, 226);
// The edge around the category box's focus ring.
constexpr QRgb kFocusRingEdge = qRgb(255, 255, 255);

bool IsItemView(const QWidget* widget) {
  return qobject_cast<const QAbstractItemView*>(widget) != nullptr;
}

/// Fusion, except that the line-edit panel (antialiased rounded rectangles, costly to draw on
/// every keystroke) is drawn once per size, state and palette into a cached pixmap, and then
/// only copied; that a combo box drops its list down below or above itself, a limited
/// number of rows high, instead of laying a menu of all its rows over itself; and that the
/// focus shows plainly: a focused field, category box or button gets a ring two pixels wide
/// (the category box's with a light edge against the window's blue), a focused list a frame
/// in the selection colour, and a list without the focus a light selection.
class CachedPanelStyle : public QProxyStyle {
 public:
  explicit CachedPanelStyle(QStyle* fusion) : QProxyStyle(fusion) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ComboBox && (option->state & State_HasFocus) != 0) {
      painter->save();
      DrawFocusRing(*option, *painter, 2);
      // A light edge outside the ring, so that it stands out from the window's blue as well
      // as from the box's own face.
      painter->setRenderHint(QPainter::Antialiasing, false);
      painter->setPen(QPen(QColor::fromRgb(kFocusRingEdge), 1));
      painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
      painter->restore();
    }
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_ItemViewItem && IsItemView(widget) && !widget->hasFocus() &&
        (option->state & State_Selected) != 0) {
      if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
        QStyleOptionViewItem unfocused = *item;
        unfocused.palette.setColor(QPalette::Highlight, QColor::fromRgb(kUnfocusedSelection));
        unfocused.palette.setColor(QPalette::HighlightedText,
                                   option->palette.color(QPalette::Text));
        QProxyStyle::drawControl(element, &unfocused, painter, widget);
        return;
      }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && (option->state & State_HasFocus) != 0) {
      painter->save();
      DrawFocusRing(*option, *painter, 2);
      painter->restore();
    }
    if (element == CE_ShapedFrame && IsItemView(widget) && widget->hasFocus()) {
      painter->save();
      painter->setPen(QPen(option->palette.color(QPalette::Highlight), 1));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
      painter->restore();
    }
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element != PE_PanelLineEdit || frame == nullptr || option->rect.isEmpty()) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    const qreal ratio = painter->device()->devicePixelRatio();
    const QString key = QStringLiteral("vantiro-panel-%1x%2@%6-%3-%4-%5")
                            .arg(option->rect.width())
                            .arg(option->rect.height())
                            .arg(static_cast<uint>(option->state))
                            .arg(option->palette.cacheKey())
                            .arg(frame->lineWidth)
                            .arg(ratio);
    QPixmap panel;
    if (!QPixmapCache::find(key, &panel)) {
      panel = QPixmap(option->rect.size() * ratio);
      panel.setDevicePixelRatio(ratio);
      panel.fill(Qt::transparent);
      QPainter panel_painter(&panel);
      QStyleOptionFrame at_origin = *frame;
      at_origin.rect = QRect(QPoint(0, 0), option->rect.size());
      QProxyStyle::drawPrimitive(element, &at_origin, &panel_painter, widget);
      if ((option->state & State_HasFocus) != 0) DrawFocusRing(at_origin, panel_painter);
      panel_painter.end();
      QPixmapCache::insert(key, panel);
    }
    painter->drawPixmap(option->rect.topLeft(), panel);
  }

 private:
  /// A ring two pixels wide, its middle `inset` pixels inside the control's edge.
  static void DrawFocusRing(const QStyleOption& option, QPainter& painter, int inset = 1) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(option.palette.color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(option.rect).adjusted(inset, inset, -inset, -inset), 2, 2);
  }
};

}  // namespace

QPalette LightPalette() {
  const QColor window(236, 236, 236);
  const QColor button(232, 232, 232);
  const QColor text(0, 0, 0);
  const QColor disabled_text(128, 128, 128);
  QPalette palette;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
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
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kFontPixelSize);
  return font;
}

void IgnoreDesktopSettings() { QGuiApplication::setDesktopSettingsAware(false); }

void ForgetBoxPictures() { QPixmapCache::clear(); }

void ApplyAppearance(QApplication& /*app*/) {
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(new CachedPanelStyle(fusion));
  }
  QApplication::setPalette(LightPalette());
  QApplication::setFont(ProgramFont());
}

void ApplyProgramIcon() {
  // Read as PNG only: a file added by name, or read with format detection on, makes Qt load
  // every image-format plugin (and libjpeg) to ask it, and the program would keep them mapped.
  QIcon icon;
  const auto add = [&icon](const QString& path) {
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    icon.addPixmap(QPixmap::fromImage(reader.read()));
  };
  add(QStringLiteral(":/icon_128.png"));
  add(QStringLiteral(":/icon_128_48.png"));
  for (int size : {16, 22, 24, 32, 128}) add(QStringLiteral(":/icons/vantiro_%1.png").arg(size));
  QApplication::setWindowIcon(icon);
}

}  // namespace vantiro::qt
