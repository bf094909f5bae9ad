// The menu strip at the bottom of the converter window: text buttons that open drop-down
// menus, as on the handheld's menu bar, and the keyboard routes to them. F10 (through the
// window) and each button's mnemonic open a menu with its first item active; Left and Right
// in an open menu move to the neighbouring menu.
#pragma once

#include <QList>
#include <QToolButton>
#include <QWidget>

class QMenu;

namespace vantiro::qt {

/// Closes the open popups (menus, the category list) from the innermost out. Each is asked
/// once; one that stays open after its close is hidden, and one that stays active even so is
/// left open: the call always returns.
void CloseOpenPopups();

/// A button of the strip; a class of its own so that it has an accessible interface of its own.
class MenuStripButton : public QToolButton {
  Q_OBJECT

 public:
  explicit MenuStripButton(QWidget* parent);
};

class MenuStrip : public QWidget {
  Q_OBJECT

 public:
  explicit MenuStrip(QWidget* parent);

  /// Adds a button labelled `label` (with its mnemonic marked by '&') that opens `menu`;
  /// the button takes ownership of the menu.
  QToolButton* AddMenu(const QString& label, QMenu* menu);
  const QList<QToolButton*>& buttons() const { return buttons_; }

 public slots:
  /// Opens the menu of button `index` (counted round the strip) with its first item active,
  /// once the event loop runs again.
  void openMenu(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// The button whose menu `menu` is or lies in, or -1.
  int ButtonOf(const QMenu* menu) const;
  void ShowMenu(int index);
  void WatchMenu(QMenu* menu);

  QList<QToolButton*> buttons_;
};

}  // namespace vantiro::qt
