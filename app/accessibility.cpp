/*
 * Tells Qt's accessibility layer how to present the converter window's custom controls.
 * CreateInterface picks an adapter by the class name Qt hands it, and each adapter answers from
 * the live widget's state instead of keeping a copy. The keypad is one widget that paints its
 * keys, so its adapter registers an extra interface per key and reaches them through stored ids.
 * Actions asked for by a reader go back to the widgets, as a key tap, a focus move or an opened
 * popup. InstallAccessibility has to run before the widgets are first queried, because Qt keeps
 * the interface it has made for an object.
 */
#include "app/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <vector>

#include "app/keypad_view.h"
#include "app/menu_strip.h"
#include "app/qt_screen.h"
#include "app/widgets.h"

namespace vantiro::qt {
namespace {

class KeypadAccessible;

/// The state of a control that pops up a menu or a list: whether it is open now.
QAccessible::State WithPopup(QAccessible::State state, bool open) {
  // The state comes in by value, so the caller's flags are kept and just these three change;
  // expanded and collapsed are always opposites.
  state.hasPopup = true;
  state.expanded = open;
  state.collapsed = !open;
  return state;
}

/// One key of the keypad: a push button with a Press action that taps it.
class KeyAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  // The index must lie within kKeyTable, as key() looks it up without a check.
  KeyAccessible(KeypadView* keypad, int index) : keypad_(keypad), index_(index) {}

  // An interface can outlive the keypad; the QPointer then reads null and the key reports itself
  // invalid.
  bool isValid() const override { return !keypad_.isNull(); }
  // A key has no QObject of its own, so Qt can't find its interface by object; this is why
  // KeypadAccessible registers each key and keeps the id.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return keypad_ ? keypad_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(keypad_.data());
  }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return SpokenKeyName(key());
      case QAccessible::Description: {
        // The face, where it says more than the name ("√", "1/x", "CE"), and for the focused
        // key what the input and the result show.
        const QString face = ToQString(key().face);
        QStringList parts;
        if (face != SpokenKeyName(key())) parts << face;
        // state() leaves focused unset once the keypad is gone, so testing it first also guards
        // the keypad_ access after it. With the face "√" and a display of "212", the focused key's
        // description is "√. 212".
        if (state().focused && !keypad_->display().isEmpty()) parts << keypad_->display();
        return parts.join(QStringLiteral(". "));
      }
      case QAccessible::Accelerator:
        return KeyboardKeyName(key());
      default:
        return {};
    }
  }
  void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}

  QRect rect() const override {
    if (keypad_.isNull()) return {};
    // KeyRect is relative to the keypad, while readers expect screen coordinates: a key at (10,
    // 20) in a keypad whose corner is at (300, 400) on screen is reported at (310, 420), its size
    // unchanged.
    const QRect local = KeypadView::KeyRect(key());
    return QRect(keypad_->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override { return QAccessible::Button; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (keypad_.isNull()) return state;
    state.focusable = true;
    // Both conditions are needed: the current index stays set while another control has the focus,
    // and no key may then claim it.
    state.focused = keypad_->hasFocus() && keypad_->currentIndex() == index_;
    state.disabled = !keypad_->keysEnabled();
    state.invisible = !keypad_->isVisible();
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast is not decoration: with two base classes the action part lies at its own address,
    // and the caller reads the returned void* as exactly that type.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
  QStringList keyBindingsForAction(const QString& action) const override {
    if (action == pressAction()) return {KeyboardKeyName(key())};
    return {};
  }
  void doAction(const QString& action) override {
    if (keypad_.isNull()) return;
    if (action == pressAction()) {
      // The keypad takes the key's number from the table here, not its index; setCurrentIndex
      // below takes the index.
      keypad_->pressKey(key().number);
    } else if (action == setFocusAction()) {
      // The current key is set before the focus moves, so that the keypad gains the focus with
      // this key already current.
      keypad_->setCurrentIndex(index_);
      keypad_->setFocus(Qt::OtherFocusReason);
    }
  }

 private:
  const Key& key() const { return kKeyTable[static_cast<std::size_t>(index_)]; }

  QPointer<KeypadView> keypad_;
  int index_;
};

/// The keypad: a group of 27 keys in the order of the key table.
class KeypadAccessible : public QAccessibleWidget {
 public:
  explicit KeypadAccessible(KeypadView* keypad) : QAccessibleWidget(keypad, QAccessible::Grouping) {
    for (int i = 0; i < static_cast<int>(kKeyTable.size()); ++i) {
      auto* key = new KeyAccessible(keypad, i);
      // Registering hands the key to Qt's cache, which owns it from here on.
      keys_.push_back(QAccessible::registerAccessibleInterface(key));
    }
  }
  ~KeypadAccessible() override {
    // The keys belong to no QObject whose end would remove them, so they are deleted here by id.
    // Copying is disabled below because a second copy would delete the same ids again.
    for (const QAccessible::Id id : keys_) QAccessible::deleteAccessibleInterface(id);
  }
  KeypadAccessible(const KeypadAccessible&) = delete;
  KeypadAccessible& operator=(const KeypadAccessible&) = delete;

  int childCount() const override { return static_cast<int>(keys_.size()); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    return QAccessible::accessibleInterface(keys_[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < childCount(); ++i) {
      // Comparing pointers works because the cache returns the same interface for an id each time.
      if (this->child(i) == child) return i;
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      // Both the point and rect() are in screen coordinates; a point in a gap between keys falls
      // through to nullptr.
      if (child(i)->rect().contains(x, y)) return child(i);
    }
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    // child() checks the range, so a current index outside the table gives nullptr.
    return widget()->hasFocus() ? child(keypad()->currentIndex()) : nullptr;
  }

 private:
  const KeypadView* keypad() const { return static_cast<const KeypadView*>(widget()); }

  std::vector<QAccessible::Id> keys_;
};

/// A caption above the input or the result: a read-only label that reads the unit's name.
class CaptionAccessible : public QAccessibleWidget {
 public:
  explicit CaptionAccessible(FieldEdit* caption)
      : QAccessibleWidget(caption, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    // The name is read from the field on each request, so it follows a change of unit without
    // further work.
    if (t == QAccessible::Name) return static_cast<const FieldEdit*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    return state;
  }
};

/// A button of the menu strip: it opens its menu, which is its child while it is open.
class MenuButtonAccessible : public QAccessibleWidget {
 public:
  explicit MenuButtonAccessible(QToolButton* button)
      : QAccessibleWidget(button, QAccessible::ButtonMenu) {}

  // The button must already have its menu when it is queried, since menu() is used without a null
  // check here and in state().
  int childCount() const override { return menu()->isVisible() ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && childCount() == 1 ? QAccessible::queryAccessibleInterface(menu())
                                           : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Compares the underlying widgets, not the interfaces, and agrees with child(): a closed menu
    // is no child, so it gives -1.
    return child != nullptr && child->object() == menu() && childCount() == 1 ? 0 : -1;
  }
  QAccessible::State state() const override {
    return WithPopup(QAccessibleWidget::state(), menu()->isVisible());
  }

  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction()) return;
    // The strip is found as the button's direct parent, and openMenu takes the button's position
    // in strip->buttons(); placing the buttons in a container in between would break this lookup.
    auto* strip = qobject_cast<MenuStrip*>(widget()->parentWidget());
    // Opened later: the menu runs its own event loop, which must not run inside this call.
    strip->openMenu(static_cast<int>(strip->buttons().indexOf(button())));
  }

 private:
  QToolButton* button() const { return static_cast<QToolButton*>(widget()); }
  QMenu* menu() const { return button()->menu(); }
};

/// The category box: named "Category", its value the chosen title; the list it pops up is its
/// child, as in Qt's own combo-box interface.
class CategoryAccessible : public QAccessibleWidget {
 public:
  explicit CategoryAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return box()->currentText();
    return QAccessibleWidget::text(t);
  }
  // The list counts as a child even while it is closed; whether it is showing is told by state().
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == box()->view() ? 0 : -1;
  }
  QAccessible::State state() const override {
    return WithPopup(QAccessibleWidget::state(), box()->view()->isVisible());
  }

  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction()) return;
    // The zero timer opens the list from the event loop, after this call has returned. With the
    // box as its context, the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, box(), &QComboBox::showPopup);
  }

 private:
  QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

// The names must match the classes' full meta-object names, namespace included, and the casts rely
// on that match. Renaming a class without changing its string silently brings back Qt's standard
// interface.
QAccessibleInterface* CreateInterface(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("vantiro::qt::KeypadView")) {
    return new KeypadAccessible(static_cast<KeypadView*>(object));
  }
  if (class_name == QLatin1String("vantiro::qt::CaptionField")) {
    return new CaptionAccessible(static_cast<FieldEdit*>(object));
  }
  if (class_name == QLatin1String("vantiro::qt::CategoryBox")) {
    return new CategoryAccessible(static_cast<QComboBox*>(object));
  }
  if (class_name == QLatin1String("vantiro::qt::MenuStrip")) {
    // Only the role differs from a plain widget, so the strip needs no class of its own; its
    // buttons are found as ordinary child widgets.
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::MenuBar);
  }
  if (class_name == QLatin1String("vantiro::qt::MenuStripButton")) {
    return new MenuButtonAccessible(static_cast<QToolButton*>(object));
  }
  // With nullptr Qt goes on to other factories and to the base class names, so every other widget
  // keeps its usual interface.
  return nullptr;
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(&CreateInterface); }

}  // namespace vantiro::qt
