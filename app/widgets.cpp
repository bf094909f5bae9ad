/*
 * Controls that separate what the user does from what the program changes. The list emits
 * rowChosen from its input handlers, after the base class has moved the current row, so a receiver
 * reads the new one. The text field goes by the focus reason and can paint part of a picture
 * beneath itself.
 */
#include "app/widgets.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <utility>

namespace vantiro::qt {
namespace {

bool IsUserFocusReason(Qt::FocusReason reason) {
  switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
      return true;
    default:
      return false;
  }
}

}  // namespace

UnitList::UnitList(QWidget* parent) : QListWidget(parent) {}

void UnitList::mousePressEvent(QMouseEvent* event) {
  // Only the left button (the stylus) picks rows.
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  QListWidget::mousePressEvent(event);
  // A press on the empty area below the rows emits nothing.
  if (itemAt(event->position().toPoint()) != nullptr) emit rowChosen();
}

void UnitList::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt delivers the second press of a double-click as this event instead of a press, and the
  // list would only report a double-click; it is a tap like the first.
  mousePressEvent(event);
}

void UnitList::mouseMoveEvent(QMouseEvent* event) {
  const int before = currentRow();
  QListWidget::mouseMoveEvent(event);
  if (currentRow() != before) emit rowChosen();
}

void UnitList::keyPressEvent(QKeyEvent* event) {
  // Comparing rows filters out keys that move nothing, such as Down on the last row.
  const int before = currentRow();
  QListWidget::keyPressEvent(event);
  if (currentRow() != before) emit rowChosen();
}

QItemSelectionModel::SelectionFlags UnitList::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
  const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
  if (flags.testFlag(QItemSelectionModel::Deselect)) return QItemSelectionModel::NoUpdate;
  return flags;
}

FieldEdit::FieldEdit(QWidget* parent) : QLineEdit(parent) {}

void FieldEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (IsUserFocusReason(event->reason())) emit focusedByUser();
}

void FieldEdit::setUnderlay(QPixmap picture) {
  underlay_ = std::move(picture);
  // With a picture set, Qt skips erasing the background, so the picture must cover the whole
  // field.
  setAttribute(Qt::WA_OpaquePaintEvent, !underlay_.isNull());
  update();
}

void FieldEdit::paintEvent(QPaintEvent* event) {
  if (!underlay_.isNull()) {
    // The block ends this painter before QLineEdit opens its own on the same widget.
    QPainter painter(this);
    // The source rectangle is in the parent's coordinates: a field at (40, 60) copies the picture
    // from (40, 60) to its own corner.
    painter.drawPixmap(QPoint(0, 0), underlay_, geometry());
  }
  QLineEdit::paintEvent(event);
}

CategoryBox::CategoryBox(QWidget* parent) : QComboBox(parent) {}

CaptionField::CaptionField(QWidget* parent) : FieldEdit(parent) {}

KeyImage::KeyImage(QString picture_path, QWidget* parent)
    : QLabel(parent), picture_path_(std::move(picture_path)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  QLabel::setVisible(false);
}

void KeyImage::setVisible(bool visible) {
  // Loading waits for the first show; a picture that failed to load stays null and is tried again
  // at the next.
  if (visible && pixmap().isNull()) setPixmap(QPixmap(picture_path_));
  QLabel::setVisible(visible);
}

}  // namespace vantiro::qt
