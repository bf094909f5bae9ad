#include "app/widgets/menu_strip.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace vantiro::qt {
namespace {

QAction* FirstItem(const QMenu* menu) {
  for (QAction* action : menu->actions()) {
    if (!action->isSeparator() && action->isVisible() && action->isEnabled()) return action;
  }
  return nullptr;
}

/// More popups than can be open at once: the strip's menu, its submenu and the category list.
constexpr int kMostOpenPopups = 8;

/// A menu's name for readers: its label without the padding blanks and the mnemonic mark.
QString ReadName(const QString& label) { return QString(label).remove(QLatin1Char('&')).trimmed(); }

void NameMenus(QMenu* menu, const QString& name) {
  menu->setAccessibleName(name);
  for (const QAction* action : menu->actions()) {
    if (action->menu() != nullptr) NameMenus(action->menu(), ReadName(action->text()));
  }
}

}  // namespace

void CloseOpenPopups() {
  for (int i = 0; i < kMostOpenPopups; ++i) {
    QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr) return;
    // A popup asked to close while it is already closing, or whose close is refused, stays
    // active; hiding takes it off the stack of popups.
    popup->close();
    if (QApplication::activePopupWidget() == popup) popup->hide();
    if (QApplication::activePopupWidget() == popup) return;
  }
}

MenuStripButton::MenuStripButton(QWidget* parent) : QToolButton(parent) {}

MenuStrip::MenuStrip(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  // A tap on the strip is not a tap on the keypad.
  setAttribute(Qt::WA_NoMousePropagation);
  // Plain text buttons, as on the handheld's menu bar.
  setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 1, 2, 1);
  layout->setSpacing(2);
  layout->addStretch(1);
}

QToolButton* MenuStrip::AddMenu(const QString& label, QMenu* menu) {
  auto* tool = new MenuStripButton(this);
  tool->setText(label);
  // Read without the blanks that pad the label and without the mnemonic mark.
  tool->setAccessibleName(ReadName(label));
  // The menus are named after their button.
  NameMenus(menu, ReadName(label));
  tool->setPopupMode(QToolButton::InstantPopup);
  tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tool->setAutoRaise(true);
  tool->setFocusPolicy(Qt::NoFocus);
  menu->setParent(tool, menu->windowFlags());
  tool->setMenu(menu);
  tool->installEventFilter(this);
  WatchMenu(menu);
  auto* box = static_cast<QHBoxLayout*>(layout());
  box->insertWidget(static_cast<int>(buttons_.size()), tool);
  buttons_.append(tool);
  return tool;
}

void MenuStrip::WatchMenu(QMenu* menu) {
  menu->installEventFilter(this);
  for (const QAction* action : menu->actions()) {
    if (action->menu() != nullptr) WatchMenu(action->menu());
  }
}

void MenuStrip::openMenu(int index) {
  if (buttons_.isEmpty()) return;
  const auto count = static_cast<int>(buttons_.size());
  const int wrapped = ((index % count) + count) % count;
  QTimer::singleShot(0, this, [this, wrapped] { ShowMenu(wrapped); });
}

void MenuStrip::ShowMenu(int index) {
  QToolButton* tool = buttons_.at(index);
  QMenu* menu = tool->menu();
  // The first item becomes active once the menu is up (the button runs the menu's own loop).
  QTimer::singleShot(0, menu, [menu] {
    if (QAction* first = FirstItem(menu)) menu->setActiveAction(first);
  });
  tool->showMenu();
}

int MenuStrip::ButtonOf(const QMenu* menu) const {
  for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
    for (const QMenu* m = menu; m != nullptr; m = qobject_cast<const QMenu*>(m->parent())) {
      if (m == buttons_.at(i)->menu()) return i;
    }
  }
  return -1;
}

bool MenuStrip::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Shortcut) {
    // The button's mnemonic: open its menu as F10 does.
    const auto index = static_cast<int>(buttons_.indexOf(qobject_cast<QToolButton*>(watched)));
    if (index >= 0) {
      openMenu(index);
      return true;
    }
  }
  const auto* menu = qobject_cast<QMenu*>(watched);
  if (menu != nullptr && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const int index = ButtonOf(menu);
    const bool top = index >= 0 && menu == buttons_.at(index)->menu();
    const QAction* active = menu->activeAction();
    const bool opens_submenu = active != nullptr && active->menu() != nullptr;
    if (index >= 0 && key->modifiers() == Qt::NoModifier &&
        ((key->key() == Qt::Key_Left && top) || (key->key() == Qt::Key_Right && !opens_submenu))) {
      CloseOpenPopups();
      openMenu(key->key() == Qt::Key_Left ? index - 1 : index + 1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vantiro::qt
