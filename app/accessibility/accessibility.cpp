#include "app/accessibility/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/qt_text.h"
#include "app/widgets/keypad_view.h"
#include "app/widgets/menu_strip.h"
#include "app/widgets/widgets.h"
#include "calculator/keys.h"

namespace vantiro::qt {
namespace {

class KeypadAccessible;

/// The characters `start` to `end` of `all` as a text interface gives them: the range clamped
/// to the text, an `end` of -1 meaning its end.
QString TextRange(const QString& all, int start, int end) {
  const int size = static_cast<int>(all.size());
  start = std::clamp(start, 0, size);
  end = end < 0 ? size : std::clamp(end, start, size);
  return all.mid(start, end - start);
}

/// The state of a control that pops up a menu or a list: whether it is open now.
QAccessible::State WithPopup(QAccessible::State state, bool open) {
  state.hasPopup = true;
  state.expanded = open;
  state.collapsed = !open;
  return state;
}

/// One key of the keypad: a push button with a Press action that taps it.
class KeyAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  KeyAccessible(KeypadView* keypad, int index) : keypad_(keypad), index_(index) {}

  bool isValid() const override { return !keypad_.isNull(); }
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
        // key what the input and the result show, or why it does nothing.
        const QString face = ToQString(key().face);
        QStringList parts;
        if (face != SpokenKeyName(key())) parts << face;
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
    const QRect local = KeypadView::KeyRect(key());
    return QRect(keypad_->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override { return QAccessible::Button; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (keypad_.isNull()) return state;
    state.focusable = true;
    state.focused = keypad_->hasFocus() && keypad_->CurrentIndex() == index_;
    state.disabled = !keypad_->KeysEnabled();
    state.invisible = !keypad_->isVisible();
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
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
      keypad_->PressKey(key().number);
    } else if (action == setFocusAction()) {
      keypad_->SetCurrentIndex(index_);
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
      keys_.push_back(QAccessible::registerAccessibleInterface(key));
    }
  }
  ~KeypadAccessible() override {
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
      if (this->child(i) == child) return i;
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      if (child(i)->rect().contains(x, y)) return child(i);
    }
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    return widget()->hasFocus() ? child(keypad()->CurrentIndex()) : nullptr;
  }
  /// The ringed key holds the focus, not the panel around it.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.focused = false;
    return state;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description) return keypad()->description();
    return QAccessibleWidget::text(t);
  }

 private:
  const KeypadView* keypad() const { return static_cast<const KeypadView*>(widget()); }

  std::vector<QAccessible::Id> keys_;
};

/// The window: its controls, without the pictures that only draw it (the background and the
/// pressed keys) and without controls hidden now. It is the program's main window; as a
/// dialog, readers would also tell its name with every notice of the status line.
class WindowAccessible : public QAccessibleWidget {
 public:
  explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

  int childCount() const override { return static_cast<int>(Shown().size()); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<QWidget*> shown = Shown();
    if (index < 0 || index >= static_cast<int>(shown.size())) return nullptr;
    return QAccessible::queryAccessibleInterface(shown[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    const std::vector<QWidget*> shown = Shown();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] == child->object()) return static_cast<int>(i);
    }
    return -1;
  }

 private:
  std::vector<QWidget*> Shown() const {
    std::vector<QWidget*> shown;
    for (QObject* object : widget()->children()) {
      auto* control = qobject_cast<QWidget*>(object);
      if (control == nullptr || control->isWindow() || control->isHidden()) continue;
      // A control without a name (a picture that only draws the window, a caption with
      // nothing to say) tells a reader nothing.
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
      if (iface == nullptr || iface->text(QAccessible::Name).trimmed().isEmpty()) continue;
      shown.push_back(control);
    }
    return shown;
  }
};

/// A text field (the input and the result): its whole text, read through a text interface
/// whose attribute runs cover the text (Qt's own reports empty runs, and a reader then drops
/// the last character).
class FieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit FieldAccessible(FieldEdit* field)
      : QAccessibleWidget(field, QAccessible::EditableText) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return field()->text();
    if (t == QAccessible::Description && !field()->ReaderDescription().isEmpty()) {
      return field()->ReaderDescription();
    }
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = field()->isReadOnly();
    state.editable = true;
    state.selectableText = true;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  void selection(int index, int* start, int* end) const override {
    *start = 0;
    *end = 0;
    if (index != 0 || !field()->hasSelectedText()) return;
    *start = field()->selectionStart();
    *end = *start + static_cast<int>(field()->selectedText().size());
  }
  int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) field()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) field()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return field()->cursorPosition(); }
  void setCursorPosition(int position) override { field()->setCursorPosition(position); }
  QString text(int start, int end) const override { return TextRange(field()->text(), start, end); }
  int characterCount() const override { return static_cast<int>(field()->text().size()); }
  QRect characterRect(int /*offset*/) const override {
    const QRect box = field()->rect();
    return QRect(field()->mapToGlobal(box.topLeft()), box.size());
  }
  int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
  void scrollToSubstring(int /*start*/, int /*end*/) override {}
  QString attributes(int /*offset*/, int* start, int* end) const override {
    // One run without attributes over the whole text.
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  FieldEdit* field() const { return static_cast<FieldEdit*>(widget()); }
};

/// The status line and its notice: a notice of a status bar is read by its text alone.
class StatusAccessible : public QAccessibleWidget {
 public:
  explicit StatusAccessible(Announcer* announcer)
      : QAccessibleWidget(announcer, QAccessible::StatusBar) {}

  int childCount() const override { return announcer()->notice() != nullptr ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && childCount() == 1
               ? QAccessible::queryAccessibleInterface(announcer()->notice())
               : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && childCount() == 1 && child->object() == announcer()->notice() ? 0
                                                                                             : -1;
  }

 private:
  const Announcer* announcer() const { return static_cast<const Announcer*>(widget()); }
};

/// A caption above the input or the result: a read-only label that reads the unit's name.
class CaptionAccessible : public QAccessibleWidget {
 public:
  explicit CaptionAccessible(FieldEdit* caption)
      : QAccessibleWidget(caption, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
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

  int childCount() const override { return menu()->isVisible() ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && childCount() == 1 ? QAccessible::queryAccessibleInterface(menu())
                                           : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == menu() && childCount() == 1 ? 0 : -1;
  }
  /// It opens a menu; whether the menu is open its child tells. An expanded state would be
  /// read as the context of every item of its menu, before the item.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.hasPopup = true;
    return state;
  }

  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction()) return;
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
class CategoryAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit CategoryAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return box()->currentText();
    return QAccessibleWidget::text(t);
  }
  // The list is a child only while it is open: a reader then takes the closed box's value
  // from its text.
  int childCount() const override { return Open() ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && Open() ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && Open() && child->object() == box()->view() ? 0 : -1;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The chosen title as a read-only text.
  void selection(int /*index*/, int* start, int* end) const override {
    *start = 0;
    *end = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int /*start*/, int /*end*/) override {}
  void removeSelection(int /*index*/) override {}
  void setSelection(int /*index*/, int /*start*/, int /*end*/) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int /*position*/) override {}
  QString text(int start, int end) const override {
    return TextRange(box()->currentText(), start, end);
  }
  int characterCount() const override { return static_cast<int>(box()->currentText().size()); }
  QRect characterRect(int /*offset*/) const override { return rect(); }
  int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
  void scrollToSubstring(int /*start*/, int /*end*/) override {}
  QString attributes(int /*offset*/, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }
  QAccessible::State state() const override {
    return WithPopup(QAccessibleWidget::state(), box()->view()->isVisible());
  }

  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction()) return;
    QTimer::singleShot(0, box(), &QComboBox::showPopup);
  }

 private:
  QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
  bool Open() const { return box()->view()->isVisible(); }
};

/// An item of a menu of the strip, read without the blanks that pad its label (" Copy ").
/// An item that opens a submenu has it as its child while it is open. Pressing an item from
/// a reader runs it once the reader's request is answered: the About box would otherwise
/// keep the request waiting while it is open.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  MenuItemAccessible(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}

  bool isValid() const override { return !action_.isNull() && !menu_.isNull(); }
  QObject* object() const override { return action_.data(); }
  QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(menu_.data());
  }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && childCount() == 1 ? QAccessible::queryAccessibleInterface(action_->menu())
                                           : nullptr;
  }
  int childCount() const override {
    return isValid() && action_->menu() != nullptr && action_->menu()->isVisible() ? 1 : 0;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && childCount() == 1 && child->object() == action_->menu() ? 0 : -1;
  }
  QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    switch (t) {
      case QAccessible::Name: {
        // What the item tells besides its label comes with it: readers tell a menu item
        // by its name alone.
        const QString label = QString(action_->text()).remove(QLatin1Char('&')).trimmed();
        const QString more = action_->property(kReaderDescription).toString();
        return more.isEmpty() ? label : label + QStringLiteral(", ") + more;
      }
      case QAccessible::Accelerator:
        return action_->shortcut().toString(QKeySequence::NativeText);
      default:
        return {};
    }
  }
  void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect local = menu_->actionGeometry(action_.data());
    return QRect(menu_->mapToGlobal(local.topLeft()), local.size());
  }
  /// A choice that is on or off is a check box, which readers tell checked or not checked.
  QAccessible::Role role() const override {
    if (action_ && action_->isSeparator()) return QAccessible::Separator;
    return action_ && action_->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) return state;
    state.invisible = !menu_->isVisible();
    state.disabled = !action_->isEnabled();
    state.focusable = !action_->isSeparator();
    state.focused = state.selected = state.hotTracked = menu_->activeAction() == action_;
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    if (action_->menu() != nullptr) state = WithPopup(state, action_->menu()->isVisible());
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  QStringList actionNames() const override {
    if (!isValid() || action_->isSeparator() || !action_->isEnabled()) return {};
    return {action_->menu() != nullptr ? showMenuAction() : pressAction()};
  }
  QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }
  void doAction(const QString& name) override {
    if (!actionNames().contains(name)) return;
    QAction* action = action_.data();
    QMenu* menu = menu_.data();
    QTimer::singleShot(0, menu, [action, menu] {
      if (action->menu() != nullptr) {
        menu->setActiveAction(action);
      } else {
        action->trigger();
      }
    });
  }

 private:
  QPointer<QAction> action_;
  QPointer<QMenu> menu_;
};

/// A menu of the strip: its items are its children, in the order of its actions, also those
/// that are check boxes (which Qt's own menu interface would not count among its items).
class StripMenuAccessible : public QAccessibleWidget {
 public:
  explicit StripMenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

  int childCount() const override { return static_cast<int>(menu()->actions().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QAction*> actions = menu()->actions();
    return index >= 0 && index < actions.size()
               ? QAccessible::queryAccessibleInterface(actions[index])
               : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr ? static_cast<int>(menu()->actions().indexOf(
                                  qobject_cast<QAction*>(child->object())))
                            : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
    return action != nullptr && !action->isSeparator()
               ? QAccessible::queryAccessibleInterface(action)
               : nullptr;
  }
  /// An open menu hangs from what opened it, which has it as its child: a menu of the strip
  /// from its button, a submenu from its item. A reader walking up from an item so finds the
  /// window, the menu bar and the menu it is in.
  QAccessibleInterface* parent() const override {
    if (menu()->isVisible()) {
      auto* button = qobject_cast<QToolButton*>(menu()->parentWidget());
      if (button != nullptr && button->menu() == menu()) {
        return QAccessible::queryAccessibleInterface(button);
      }
      auto* up = qobject_cast<QMenu*>(menu()->parentWidget());
      if (up != nullptr && up->isVisible()) {
        return QAccessible::queryAccessibleInterface(menu()->menuAction());
      }
    }
    return QAccessibleWidget::parent();
  }

 private:
  QMenu* menu() const { return static_cast<QMenu*>(widget()); }
};

/// Whether `menu` belongs to the menu strip.
bool InStrip(const QObject* menu) {
  for (const QObject* up = menu->parent(); up != nullptr; up = up->parent()) {
    if (qobject_cast<const MenuStrip*>(up) != nullptr) return true;
  }
  return false;
}

/// The menu of the strip that holds `action`, or nullptr.
QMenu* StripMenuOf(QAction* action) {
  for (QObject* holder : action->associatedObjects()) {
    auto* menu = qobject_cast<QMenu*>(holder);
    if (menu != nullptr && InStrip(menu)) return menu;
  }
  return nullptr;
}

QAccessibleInterface* CreateInterface(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("QAction")) {
    auto* action = static_cast<QAction*>(object);
    QMenu* menu = StripMenuOf(action);
    return menu != nullptr ? new MenuItemAccessible(action, menu) : nullptr;
  }
  if (class_name == QLatin1String("QMenu") && InStrip(object)) {
    return new StripMenuAccessible(static_cast<QMenu*>(object));
  }
  if (class_name == QLatin1String("vantiro::qt::KeypadView")) {
    return new KeypadAccessible(static_cast<KeypadView*>(object));
  }
  if (class_name == QLatin1String("vantiro::qt::CConverterDlg")) {
    return new WindowAccessible(static_cast<QWidget*>(object));
  }
  if (class_name == QLatin1String("vantiro::qt::FieldEdit")) {
    return new FieldAccessible(static_cast<FieldEdit*>(object));
  }
  if (class_name == QLatin1String("vantiro::qt::Announcer")) {
    return new StatusAccessible(static_cast<Announcer*>(object));
  }
  if (class_name == QLatin1String("QWidget") &&
      qobject_cast<Announcer*>(object->parent()) != nullptr) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
  }
  if (class_name == QLatin1String("vantiro::qt::CaptionField")) {
    return new CaptionAccessible(static_cast<FieldEdit*>(object));
  }
  if (class_name == QLatin1String("vantiro::qt::CategoryBox")) {
    return new CategoryAccessible(static_cast<QComboBox*>(object));
  }
  if (class_name == QLatin1String("vantiro::qt::MenuStrip")) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::MenuBar);
  }
  if (class_name == QLatin1String("vantiro::qt::MenuStripButton")) {
    return new MenuButtonAccessible(static_cast<QToolButton*>(object));
  }
  return nullptr;
}

/// Whether `event` tells of the focus on a control that does not hold it (any more), or on
/// a row of a list not shown: a control that passes the focus on as it takes it (a caption hands it
/// to the input) is told of after the control it passed it to, and a reader would name the wrong
/// one.
bool IsStaleFocus(const QAccessibleEvent& event) {
  if (event.type() != QAccessible::Focus) return false;
  auto* widget = qobject_cast<QWidget*>(event.object());
  if (widget == nullptr) return false;
  // A list not shown (the category box's while it is closed, whose row follows a key on the
  // box) has no focus to tell: the box tells its own title.
  if (!widget->isVisible()) return true;
  if (event.child() >= 0) return false;
  return !widget->isWindow() && widget->window()->windowType() != Qt::Popup &&
         widget->focusPolicy() != Qt::NoFocus && !widget->hasFocus();
}

/// Whether `event` tells again of the focus told last in the same pass of the event loop:
/// one Tab may pass the focus through several controls that hand it on, back to the same one.
bool IsRepeatedFocus(const QAccessibleEvent& event) {
  static QPointer<QObject> told;
  static int told_child = -1;
  if (event.type() != QAccessible::Focus) return false;
  if (told != nullptr && told == event.object() && told_child == event.child()) return true;
  if (told == nullptr) {
    QTimer::singleShot(0, qApp, [] { told = nullptr; });
  }
  told = event.object();
  told_child = event.child();
  return false;
}

/// Whether `event` tells of the focus going back to a control of the window as a menu of the
/// strip closes: to the user it never left the control, and a reader would read the control
/// again before what the menu's command tells.
bool IsFocusBackFromMenu(const QAccessibleEvent& event) {
  if (event.type() != QAccessible::Focus) return false;
  auto* widget = qobject_cast<QWidget*>(event.object());
  if (widget == nullptr || widget->window()->windowType() == Qt::Popup) return false;
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
    return qobject_cast<const QMenu*>(window) != nullptr && window->isVisible() && InStrip(window);
  });
}

/// Passes every event on to the readers but some kinds of noise: the selection changes of a
/// field without the focus (a copy or a paste selects the whole field, and a reader would
/// tell the selection, "212 selected", over what the action did), the focus of a control
/// that no longer has it or gets it back from a menu, and the window's activation while a
/// popup is open.
void PassOnEvent(QAccessibleEvent* event) {
  if (IsStaleFocus(*event) || IsRepeatedFocus(*event) || IsFocusBackFromMenu(*event)) return;
  if (event->type() == QAccessible::TextSelectionChanged) {
    auto* field = qobject_cast<FieldEdit*>(event->object());
    if (field != nullptr && !field->hasFocus()) return;
  }
  // While a menu or the category list is open, Qt tells of the window becoming active again,
  // and a reader would announce the window after the menu's item, as if the menu had closed.
  if (event->type() == QAccessible::StateChanged && QApplication::activePopupWidget() != nullptr) {
    const auto* change = static_cast<QAccessibleStateChangeEvent*>(event);
    auto* window = qobject_cast<QWidget*>(event->object());
    if (change->changedStates().active && window != nullptr && window->isWindow() &&
        window != QApplication::activePopupWidget()) {
      return;
    }
  }
  // Qt's own delivery runs while no handler is installed.
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(&PassOnEvent);
}

}  // namespace

void InstallAccessibility() {
  QAccessible::installFactory(&CreateInterface);
  QAccessible::installUpdateHandler(&PassOnEvent);
}

void DescribeQuietly(QWidget* widget, const QString& description) {
  QAccessible::installUpdateHandler([](QAccessibleEvent* /*event*/) {});
  widget->setAccessibleDescription(description);
  QAccessible::installUpdateHandler(&PassOnEvent);
}

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  setAccessibleName(QStringLiteral("Status"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(0, 0, 1, 1);
  soon_.setSingleShot(true);
  soon_.setInterval(0);
  after_typing_.setSingleShot(true);
  after_typing_.setInterval(kTypingPauseMs);
  connect(&soon_, &QTimer::timeout, this, &Announcer::ShowNotice);
  connect(&after_typing_, &QTimer::timeout, this, &Announcer::ShowNotice);
}

void Announcer::Announce(const QString& text) {
  // Without a reader there is nobody to tell.
  if (!QAccessible::isActive()) return;
  pending_ = text;
  after_typing_.stop();
  soon_.start();
}

void Announcer::AnnounceAfterTyping(const QString& text) {
  if (!QAccessible::isActive()) return;
  pending_ = text;
  soon_.stop();
  after_typing_.start();
}

void Announcer::AnnouncePolitely(const QString& text) {
  if (!QAccessible::isActive()) return;
  polite_ = text;
  if (!after_typing_.isActive()) soon_.start();
}

QWidget* Announcer::notice() const { return notice_.data(); }

void Announcer::AnnounceAtOnce(const QString& text) {
  if (!QAccessible::isActive()) return;
  Show(text);
}

void Announcer::ShowNotice() {
  if (pending_.isEmpty()) {
    pending_ = std::exchange(polite_, QString());
    if (pending_.isEmpty()) return;
  } else if (!polite_.isEmpty()) {
    // The polite one comes next, in a notice of its own.
    soon_.start();
  }
  Show(std::exchange(pending_, QString()));
}

void Announcer::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (notice_ != nullptr) notice_->hide();
}

void Announcer::Show(const QString& text) {
  // Its appearing is what a reader tells.
  auto* notice = new QWidget(this);
  notice->setAttribute(Qt::WA_TransparentForMouseEvents);
  notice->setGeometry(0, 0, 1, 1);
  notice->setAccessibleName(text);
  if (notice_ != nullptr) {
    // A reader handles the appearing of a notice some time after it: one replaced at once
    // (the toggle's confirmation by the update it starts) must still answer for its text.
    notice_->hide();
    QTimer::singleShot(kReplacedNoticeKeptMs, notice_.data(), &QObject::deleteLater);
  }
  notice_ = notice;
  notice->show();
}

}  // namespace vantiro::qt
