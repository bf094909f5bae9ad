#include "app/widgets/widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QDateTime>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <utility>

#include "app/widgets/pictures.h"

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

/// Answers a tooltip request: the whole `text` while the control cuts it, nothing otherwise.
void ShowTextIfCut(const QHelpEvent& help, bool cut, const QString& text, QWidget* widget,
                   const QRect& area) {
  if (cut) {
    QToolTip::showText(help.globalPos(), text, widget, area);
  } else {
    QToolTip::hideText();
  }
}

/// A row of a unit list, whose description for readers its list keeps, and which may be
/// named for readers otherwise than it reads (without a change the list would repaint for).
class UnitRow : public QListWidgetItem {
 public:
  explicit UnitRow(const QString& text) : QListWidgetItem(text) {}

  void SetSpokenName(const QString& name) { spoken_name_ = name; }

  QVariant data(int role) const override {
    if (role == Qt::AccessibleDescriptionRole) {
      if (const auto* list = qobject_cast<const UnitList*>(listWidget())) {
        return list->RowDescription(this);
      }
    }
    if (role == Qt::AccessibleTextRole && !spoken_name_.isEmpty()) return spoken_name_;
    return QListWidgetItem::data(role);
  }

 private:
  QString spoken_name_;
};

}  // namespace

UnitList::UnitList(QWidget* parent) : QListWidget(parent) {}

void UnitList::InsertRow(int position, const QString& text) {
  insertItem(position, new UnitRow(text));
}

void UnitList::ClearRows() {
  described_row_ = nullptr;
  clear();
}

void UnitList::DescribeCurrentRow(const QString& description) {
  described_row_ = currentItem();
  row_description_ = description;
}

void UnitList::NameRows(const QStringList& names) {
  for (int row = 0; row < std::min(count(), static_cast<int>(names.size())); ++row) {
    static_cast<UnitRow*>(item(row))->SetSpokenName(names[row]);
  }
}

QString UnitList::RowDescription(const QListWidgetItem* row) const {
  return row != nullptr && row == described_row_ ? row_description_ : QString();
}

bool UnitList::IsRowCut(int row) const {
  const QListWidgetItem* line = item(row);
  if (line == nullptr) return false;
  // The style keeps one focus-frame margin (and a pixel) free on either side of a row's text,
  // and ends a text longer than the room between them in an ellipsis.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  return fontMetrics().horizontalAdvance(line->text()) > visualItemRect(line).width() - 2 * margin;
}

bool UnitList::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QListWidget::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex index = indexAt(help->pos());
  const bool cut = index.isValid() && IsRowCut(index.row());
  // A row's whole text first; else the list's own tooltip, where it has one.
  if (!cut && !toolTip().isEmpty()) {
    QToolTip::showText(help->globalPos(), toolTip(), viewport());
    return true;
  }
  ShowTextIfCut(*help, cut, index.data().toString(), viewport(), visualRect(index));
  return true;
}

void UnitList::mousePressEvent(QMouseEvent* event) {
  // Only the left button (the stylus) picks rows.
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  QListWidget::mousePressEvent(event);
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
  // A key that types nothing ends the letters typed before it.
  if (event->text().isEmpty() || !event->text().at(0).isPrint()) typed_.clear();
  const int before = currentRow();
  QListWidget::keyPressEvent(event);
  if (currentRow() != before) emit rowChosenByKey();
}

QModelIndex UnitList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex target = QListWidget::moveCursor(action, modifiers);
  if (!target.isValid() || !chooser_.toward) return target;
  const bool up = action == MoveUp || action == MovePageUp || action == MoveHome ||
                  action == MoveLeft || action == MovePrevious;
  return model()->index(chooser_.toward(target.row(), up ? -1 : 1), 0);
}

void UnitList::keyboardSearch(const QString& search) {
  if (!chooser_.by_name || search.isEmpty()) {
    QListWidget::keyboardSearch(search);
    return;
  }
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  if (now - typed_at_ > QApplication::keyboardInputInterval()) typed_.clear();
  typed_at_ = now;
  typed_ += search;
  const int row = chooser_.by_name(currentRow(), typed_);
  if (row >= 0) setCurrentRow(row);
}

void UnitList::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  // After Qt's own news of the list's focus, which names the list only.
  QTimer::singleShot(0, this, [this] {
    if (!hasFocus() || currentRow() < 0 || !QAccessible::isActive()) return;
    QAccessibleEvent focused(this, QAccessible::Focus);
    focused.setChild(currentRow());
    QAccessible::updateAccessibility(&focused);
  });
}

void UnitList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (hasFocus()) {
    QListWidget::currentChanged(current, previous);
  } else {
    // Past QListView's own, which adds only the news for readers.
    QAbstractItemView::currentChanged(current, previous);  // NOLINT(bugprone-parent-virtual-call)
  }
}

QItemSelectionModel::SelectionFlags UnitList::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
  const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
  if (flags.testFlag(QItemSelectionModel::Deselect)) return QItemSelectionModel::NoUpdate;
  return flags;
}

CategoryBox::CategoryBox(QWidget* parent) : QComboBox(parent) {
  // Filters run newest first: this one sees the list's events before the list's own popup.
  view()->installEventFilter(this);
  // The window that holds the open list, which closes by itself on Escape or a click outside.
  view()->window()->installEventFilter(this);
}

bool CategoryBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view()->window() && event->type() == QEvent::Hide) emit listClosed();
  // On Wayland a key goes to the main window even while the list is open, and Qt hands it to
  // the list twice: first to ask whether it is a shortcut, then as the key itself. The popup
  // closes on the first, and the key then reaches the window, where Escape would end it.
  // Taken as an ordinary key instead, it closes the open list and goes no further.
  if (watched == view() && event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
    event->accept();
    return true;
  }
  return QComboBox::eventFilter(watched, event);
}

void CategoryBox::keyPressEvent(QKeyEvent* event) {
  const int before = currentIndex();
  {
    // The box's own news of the change would come before the move over a heading.
    const QSignalBlocker blocker(this);
    QComboBox::keyPressEvent(event);
  }
  const int landed = currentIndex();
  if (landed == before || landed < 0 || view()->isVisible()) return;
  const int row = chooser_.toward ? chooser_.toward(landed, landed < before ? -1 : 1) : landed;
  if (row != landed) {
    const QSignalBlocker blocker(this);
    setCurrentIndex(row);
  }
  if (row != before) emit chosenByKey();
}

int CategoryBox::TitleWidth() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // The style draws the title one pixel inside the field on either side.
  return field.width() - 2;
}

bool CategoryBox::IsTitleCut() const {
  return fontMetrics().horizontalAdvance(currentText()) > TitleWidth();
}

void CategoryBox::paintEvent(QPaintEvent* /*event*/) {
  // As QComboBox paints itself, with a title too long for the box ending in an ellipsis.
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, TitleWidth());
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void CategoryBox::showPopup() {
  // The list is as wide as its longest title (and never narrower than the box).
  QAbstractItemView* list = view();
  int widest = 0;
  for (int row = 0; row < count(); ++row) {
    widest = std::max(widest, list->sizeHintForIndex(model()->index(row, modelColumn())).width());
  }
  const int scroll_bar =
      count() > maxVisibleItems() ? list->verticalScrollBar()->sizeHint().width() : 0;
  list->setMinimumWidth(widest + scroll_bar + 2 * list->frameWidth());
  QComboBox::showPopup();
}

bool CategoryBox::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QComboBox::event(event);
  ShowTextIfCut(*static_cast<QHelpEvent*>(event), IsTitleCut(), currentText(), this, rect());
  return true;
}

FieldEdit::FieldEdit(QWidget* parent) : QLineEdit(parent) {}

void FieldEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (IsUserFocusReason(event->reason())) emit focusedByUser();
}

void FieldEdit::keyPressEvent(QKeyEvent* event) {
  edit_by_key_ = event->matches(QKeySequence::Paste)  ? WholeTextEdit::kPaste
                 : event->matches(QKeySequence::Undo) ? WholeTextEdit::kUndo
                 : event->matches(QKeySequence::Redo) ? WholeTextEdit::kRedo
                                                      : WholeTextEdit::kNone;
  QLineEdit::keyPressEvent(event);
  edit_by_key_ = WholeTextEdit::kNone;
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

CaptionField::CaptionField(QWidget* parent) : FieldEdit(parent) {}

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
