// Two small control classes of the converter window that report what the user did to them,
// and only that: changes made by the program raise nothing.
#pragma once

#include <QLineEdit>
#include <QListWidget>

namespace vantiro::qt {

/// A unit list. `rowChosen` is raised when the user taps a row (also the row already
/// selected) or moves the selection with the mouse or the keyboard.
class UnitList : public QListWidget {
  Q_OBJECT

 public:
  explicit UnitList(QWidget* parent);

 signals:
  void rowChosen();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  /// A row once chosen stays chosen: Ctrl+click and Ctrl+Space do not clear it.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;
};

/// A text field that raises `focusedByUser` when it takes the focus by a mouse click, Tab,
/// Backtab or a shortcut; focus given by the program or by window activation is not reported.
class FieldEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit FieldEdit(QWidget* parent);

 signals:
  void focusedByUser();

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

}  // namespace vantiro::qt
