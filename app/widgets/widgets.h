// The converter window's own controls (unit list, category box, fields, captions, key
// pictures), which report what the user did to them and only that: changes made by the
// program raise nothing.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <functional>

namespace vantiro::qt {

/// Which row a key lands on: the nearest row that can be chosen from `row`, looking first in
/// `direction` (+1 down, -1 up); for typed letters, the first row from `start` whose name
/// begins with them, or -1.
struct RowChooser {
  std::function<int(int row, int direction)> toward;
  /// The row the letters typed so far find from the current row, -1 for none.
  std::function<int(int current, const QString& typed)> by_name;
};

/// A unit list. `rowChosen` is raised when the user taps a row (also the row already
/// selected) or moves the selection with the mouse; `rowChosenByKey` when a key moved it.
/// The keys pass over rows that cannot be chosen. Every press of the left button is a tap,
/// also the one that Qt delivers as a double-click. A row too long for the list ends in an
/// ellipsis and shows its whole text as its tooltip.
class UnitList : public QListWidget {
  Q_OBJECT

 public:
  explicit UnitList(QWidget* parent);

  /// Whether the list cuts the text of `row`.
  bool IsRowCut(int row) const;
  void SetRowChooser(RowChooser chooser) { chooser_ = std::move(chooser); }
  /// Letters typed quickly one after another search on together, as in Qt's own lists.
  void keyboardSearch(const QString& search) override;

  /// Inserts a row that shows `text`; what it tells readers besides comes from the list.
  void InsertRow(int position, const QString& text);
  /// Removes every row.
  void ClearRows();
  /// The current row tells readers `description` besides its text; the row described before,
  /// nothing. A reader asks for it when it reads the row, so a new description repaints
  /// nothing and tells the model of no change.
  void DescribeCurrentRow(const QString& description);
  /// What `row` tells readers besides its text.
  QString RowDescription(const QListWidgetItem* row) const;
  /// Names the rows for readers, in row order, where that is not their text (an empty name
  /// leaves the row read as it is shown); the names hold until the rows are cleared.
  void NameRows(const QStringList& names);

 signals:
  void rowChosen();
  void rowChosenByKey();

 protected:
  bool viewportEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  /// A reader entering the list hears its chosen row.
  void focusInEvent(QFocusEvent* event) override;
  /// Only the focused list tells readers of its current row: a list filled or changed by the
  /// program would otherwise draw the reader to it.
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  /// A row once chosen stays chosen: Ctrl+click and Ctrl+Space do not clear it.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

 private:
  RowChooser chooser_;
  QString typed_;
  qint64 typed_at_ = 0;
  /// The row that tells `row_description_`, or nullptr.
  const QListWidgetItem* described_row_ = nullptr;
  QString row_description_;
};

/// The category box. Its list drops down below (or above) the box and is as wide as its
/// longest title; a title too long for the closed box ends in an ellipsis there and shows in
/// full as the box's tooltip. A key that changes the title of the closed box passes over the
/// titles that cannot be chosen and raises `chosenByKey`, not `activated`.
class CategoryBox : public QComboBox {
  Q_OBJECT

 public:
  explicit CategoryBox(QWidget* parent);
  void SetRowChooser(RowChooser chooser) { chooser_ = std::move(chooser); }

  /// Whether the closed box cuts the title it shows.
  bool IsTitleCut() const;
  void showPopup() override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  /// Keeps Escape for the open list, which it closes, wherever the window system sends it;
  /// raises `listClosed` when the list's window hides.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 signals:
  void chosenByKey();
  /// The open list closed, whether a title was chosen in it or not.
  void listClosed();

 private:
  /// The width the closed box has for its title.
  int TitleWidth() const;

  RowChooser chooser_;
};

/// A text field that raises `focusedByUser` when it takes the focus by a mouse click, Tab,
/// Backtab or a shortcut; focus given by the program or by window activation is not reported.
class FieldEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit FieldEdit(QWidget* parent);

  /// Makes the field opaque: before the field itself, it paints the part of `picture` (the
  /// window's background, in the parent's coordinates at the picture's device pixel ratio)
  /// that lies under it, so that Qt need not repaint the picture and the controls beneath the
  /// field whenever its text changes.
  void SetUnderlay(QPixmap picture);

  /// What the field tells screen readers besides its name and text, where it changes with
  /// what the field shows. Unlike the accessible description it raises no change event: a
  /// reader would speak such an event only as the field object itself.
  void SetReaderDescription(const QString& description) { reader_description_ = description; }
  const QString& ReaderDescription() const { return reader_description_; }

  /// What the key being handled does to the whole text: a paste, an undo or a redo; none
  /// for typing and outside a key.
  enum class WholeTextEdit { kNone, kPaste, kUndo, kRedo };
  WholeTextEdit EditByKey() const { return edit_by_key_; }

 signals:
  void focusedByUser();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap underlay_;
  QString reader_description_;
  WholeTextEdit edit_by_key_ = WholeTextEdit::kNone;
};

/// A caption above the input or the result: a field without a frame that looks, and reads
/// to a screen reader, like a label.
class CaptionField : public FieldEdit {
  Q_OBJECT

 public:
  explicit CaptionField(QWidget* parent);
};

/// A pressed-key picture over the keypad. It starts hidden and decodes its picture (see
/// LoadPictureVariant) the first time it is shown, and again when it is shown on a screen of
/// another device pixel ratio, so the start does not pay for pictures that may never be needed.
class KeyImage : public QLabel {
  Q_OBJECT

 public:
  KeyImage(QString picture_name, QWidget* parent);

  void setVisible(bool visible) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString picture_name_;
  qreal picture_ratio_ = 0.0;
};

}  // namespace vantiro::qt
