#include "app/widgets/keypad_view.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPen>
#include <QTimer>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

#include "app/qt_text.h"

namespace vantiro::qt {
namespace {

constexpr int kStartKey = kKey7;  // the top left digit
constexpr QRgb kRingColour = qRgb(255, 176, 0);
constexpr QRgb kRingEdgeColour = qRgb(255, 255, 255);
constexpr QRgb kUnavailableRingColour = qRgb(150, 150, 150);
/// Laid over the keys while they do nothing: they show faded, as a control that is off.
constexpr QRgb kUnavailableVeil = qRgba(236, 236, 236, 170);

int IndexOf(int number) {
  for (std::size_t i = 0; i < kKeyTable.size(); ++i) {
    if (kKeyTable[i].number == number) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

QString SpokenKeyName(const Key& key) { return ToQString(key.spoken); }

QString KeyboardKeyName(const Key& key) {
  QStringList names;
  for (const char16_t c : key.typed) {
    // Letters are named once, by their capital.
    const QString name = QString(QChar(c)).toUpper();
    if (!names.contains(name)) names << name;
  }
  if (!key.chord.empty()) {
    names << QKeySequence(
                 QString::fromLatin1(key.chord.data(), static_cast<qsizetype>(key.chord.size())),
                 QKeySequence::PortableText)
                 .toString(QKeySequence::NativeText);
  }
  return names.join(QStringLiteral(" or "));
}

KeypadView::KeypadView(std::function<bool()> enabled, QWidget* parent)
    : QWidget(parent), enabled_(std::move(enabled)), current_(IndexOf(kStartKey)) {
  setGeometry(kArea);
  // Mouse presses reach the window beneath, which hit-tests them as taps; so a click never
  // gives the keypad the focus.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::TabFocus);
}

QRect KeypadView::KeyRect(const Key& key) {
  return QRect(key.rect.left, key.rect.top, key.rect.right - key.rect.left,
               key.rect.bottom - key.rect.top)
      .translated(-kArea.topLeft());
}

void KeypadView::SetCurrentIndex(int index) {
  if (index < 0 || index >= static_cast<int>(kKeyTable.size()) || index == current_) return;
  current_ = index;
  update();
  if (hasFocus()) NotifyFocusedKey();
}

void KeypadView::PressKey(int number) {
  emit keyDown(number);
  emit keyUp();
}

void KeypadView::AvailabilityChanged() {
  // The keypad draws its ring while it has the focus and a veil while its keys are off; an
  // update for neither would only repaint the window's picture beneath it, on every category
  // change.
  if (hasFocus() || KeysEnabled() != drawn_available_) update();
  // Told only when it changes: 27 events at every change of category would flood a reader,
  // which then drops what it was told with them.
  if (!QAccessible::isActive() || KeysEnabled() == told_available_) return;
  told_available_ = KeysEnabled();
  QAccessible::State changed;
  changed.disabled = true;
  for (int i = 0; i < static_cast<int>(kKeyTable.size()); ++i) {
    QAccessibleStateChangeEvent event(this, changed);
    event.setChild(i);
    QAccessible::updateAccessibility(&event);
  }
}

void KeypadView::SetDisplay(const QString& display) { display_ = display; }

void KeypadView::paintEvent(QPaintEvent* /*event*/) {
  drawn_available_ = KeysEnabled();
  if (!hasFocus() && drawn_available_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (!drawn_available_) painter.fillRect(rect(), QColor::fromRgba(kUnavailableVeil));
  if (!hasFocus()) return;
  const QRectF key = KeyRect(kKeyTable[static_cast<std::size_t>(current_)]);
  // Two pixels of colour in the gap around the key and a light line on its edge, so the ring
  // shows on the dark ground and on the light faces alike.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor::fromRgb(KeysEnabled() ? kRingColour : kUnavailableRingColour), 2));
  painter.drawRect(key.adjusted(-1, -1, 1, 1));
  painter.setPen(QPen(QColor::fromRgb(kRingEdgeColour), 1));
  painter.drawRect(key.adjusted(0.5, 0.5, -0.5, -0.5));
}

const Key* KeypadView::MappedKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  // The key table names a keyboard key as the menus name their shortcuts.
  const QByteArray chord =
      QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(event.key())))
          .toString(QKeySequence::PortableText)
          .toLatin1();
  if (const Key* key =
          KeyOfChord(std::string_view(chord.constData(), static_cast<std::size_t>(chord.size())))) {
    return key;
  }
  const QString text = event.text();
  if ((modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0 ||
      text.size() != 1) {
    return nullptr;
  }
  return KeyTyped(text.at(0).unicode());
}

int KeypadView::Neighbour(int dx, int dy) const {
  const QRect from = KeyRect(kKeyTable[static_cast<std::size_t>(current_)]);
  int best = -1;
  int best_distance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < kKeyTable.size(); ++i) {
    const QRect to = KeyRect(kKeyTable[i]);
    int along = 0;
    int across = 0;
    if (dx != 0) {
      // The same row, on the given side.
      if (to.top() != from.top()) continue;
      along = dx > 0 ? to.left() - from.right() : from.left() - to.right();
    } else {
      // The next row up or down, the nearest key across.
      const int rows = (to.top() - from.top()) / 28;
      if (rows != dy) continue;
      across = std::abs(to.center().x() - from.center().x());
    }
    if (along < 0) continue;
    const int distance = along + across;
    if (distance < best_distance) {
      best_distance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void KeypadView::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const Key* key = MappedKey(*event);
  if (key == nullptr && modifiers == Qt::NoModifier &&
      (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
       event->key() == Qt::Key_Enter)) {
    key = &kKeyTable[static_cast<std::size_t>(current_)];
  }
  if (key != nullptr) {
    ReleaseHeldKey();
    pressing_ = true;
    emit keyDown(key->number);
    pressing_ = false;
    held_qt_key_ = event->key();
    held_scan_code_ = event->nativeScanCode();
    event->accept();
    return;
  }
  if (modifiers == Qt::NoModifier) {
    int index = -1;
    switch (event->key()) {
      case Qt::Key_Left:
        index = Neighbour(-1, 0);
        break;
      case Qt::Key_Right:
        index = Neighbour(1, 0);
        break;
      case Qt::Key_Up:
        index = Neighbour(0, -1);
        break;
      case Qt::Key_Down:
        index = Neighbour(0, 1);
        break;
      default:
        QWidget::keyPressEvent(event);
        return;
    }
    SetCurrentIndex(index);
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool KeypadView::ReleasesHeldKey(const QKeyEvent& event) const {
  if (held_qt_key_ == 0) return false;
  // Without a code of the physical key (a synthesised event) the Qt key must match.
  if (held_scan_code_ != 0 && event.nativeScanCode() != 0) {
    return event.nativeScanCode() == held_scan_code_;
  }
  return event.key() == held_qt_key_;
}

void KeypadView::keyReleaseEvent(QKeyEvent* event) {
  if (ReleasesHeldKey(*event)) {
    pressing_ = true;
    ReleaseHeldKey();
    pressing_ = false;
    event->accept();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void KeypadView::ReleaseHeldKey() {
  if (held_qt_key_ == 0) return;
  held_qt_key_ = 0;
  held_scan_code_ = 0;
  emit keyUp();
}

void KeypadView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
  // The focus handed back as a menu closes never left the key for the user: what the menu's
  // command did is what readers hear.
  if (event->reason() == Qt::PopupFocusReason) return;
  // After Qt's own news of the keypad's focus, so that the ringed key is what readers hear.
  QTimer::singleShot(0, this, [this] {
    if (hasFocus()) NotifyFocusedKey();
  });
}

void KeypadView::focusOutEvent(QFocusEvent* event) {
  ReleaseHeldKey();
  QWidget::focusOutEvent(event);
  update();
}

void KeypadView::NotifyFocusedKey() {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent focused(this, QAccessible::Focus);
  focused.setChild(current_);
  QAccessible::updateAccessibility(&focused);
}

}  // namespace vantiro::qt
