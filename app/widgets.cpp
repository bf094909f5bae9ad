#include "app/widgets.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <utility>

#include "app/pictures.h"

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
  if (itemAt(event->position().toPoint()) != nullptr) emit rowChosen();
}

void UnitList::mouseMoveEvent(QMouseEvent* event) {
  const int before = currentRow();
  QListWidget::mouseMoveEvent(event);
  if (currentRow() != before) emit rowChosen();
}

void UnitList::keyPressEvent(QKeyEvent* event) {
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

void FieldEdit::SetUnderlay(QPixmap picture) {
  underlay_ = std::move(picture);
  setAttribute(Qt::WA_OpaquePaintEvent, !underlay_.isNull());
  update();
}

void FieldEdit::paintEvent(QPaintEvent* event) {
  if (!underlay_.isNull()) {
    const qreal ratio = underlay_.devicePixelRatio();
    const QRectF under(geometry());
    QPainter painter(this);
    painter.drawPixmap(QRectF(QPointF(0, 0), under.size()), underlay_,
                       QRectF(under.topLeft() * ratio, under.size() * ratio));
  }
  QLineEdit::paintEvent(event);
}

KeyImage::KeyImage(QString picture_name, QWidget* parent)
    : QLabel(parent), picture_name_(std::move(picture_name)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  QLabel::setVisible(false);
}

void KeyImage::setVisible(bool visible) {
  if (visible && picture_ratio_ != devicePixelRatio()) {
    picture_ratio_ = devicePixelRatio();
    setPixmap(QPixmap::fromImage(LoadPictureVariant(picture_name_, picture_ratio_)));
  }
  QLabel::setVisible(visible);
}

void KeyImage::paintEvent(QPaintEvent* event) {
  const QPixmap picture = pixmap();
  if (picture.isNull() || picture.devicePixelRatio() == devicePixelRatio()) {
    QLabel::paintEvent(event);
    return;
  }
  // At a ratio without a picture of its own (1.25, 1.5) the larger picture is scaled down as it
  // is painted over the key's exact rectangle, so that it falls on the key's device pixels on
  // the background also where the key's edges lie between two of them.
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(QRectF(rect()), picture, QRectF(picture.rect()));
}

}  // namespace vantiro::qt
