#include "app/window/qt_screen.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolTip>
#include <algorithm>
#include <utility>

#include "app/accessibility/accessibility.h"
#include "app/qt_text.h"
#include "app/widgets/appearance.h"
#include "app/widgets/keypad_view.h"
#include "app/widgets/widgets.h"
#include "app/window/about_dlg.h"

namespace vantiro::qt {
namespace {

/// How wide a tooltip of the window may be, so that it stays within the window's width.
constexpr int kTipWidth = 220;

/// `text` broken into lines at its blanks, each at most kTipWidth wide in the tooltips' font
/// (a word longer than that stands on a line of its own).
QString WrappedTip(const QString& text) {
  const QFontMetrics metrics(QToolTip::font());
  QString wrapped;
  QString line;
  for (const QString& word : text.split(QLatin1Char(' '))) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > kTipWidth) {
      wrapped += line + QLatin1Char('\n');
      line = word;
    } else {
      line = longer;
    }
  }
  return wrapped + line;
}

/// What Escape and a close request do in the box after a failed save: press `retry`, or
/// without it leave the box and set `back_to_window`. Watching the box's Retry button, it
/// also takes the button's description away once the focus leaves it.
class EscapeWatcher : public QObject {
 public:
  EscapeWatcher(QMessageBox& box, QPushButton* retry, bool& back_to_window)
      : box_(box), retry_(retry), back_to_window_(back_to_window) {
    box.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &box_) {
      if (event->type() == QEvent::FocusOut) {
        DescribeQuietly(static_cast<QWidget*>(watched), QString());
      }
      return false;
    }
    const bool escape = event->type() == QEvent::KeyPress &&
                        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel);
    if (!escape && event->type() != QEvent::Close) return false;
    if (retry_ != nullptr) {
      retry_->click();
    } else {
      back_to_window_ = true;
      box_.reject();
    }
    return true;
  }

 private:
  QMessageBox& box_;
  QPushButton* retry_;
  bool& back_to_window_;
};

void SetTextQuietly(QLineEdit* edit, std::u16string_view text) {
  // Setting the same text again would move the caret while the user types.
  if (edit->text() == QStringView(text.data(), static_cast<qsizetype>(text.size()))) return;
  const QSignalBlocker blocker(edit);
  edit->setText(ToQString(text));
}

}  // namespace

QtScreen::QtScreen(const ConverterWidgets& widgets) : widgets_(widgets) {}

UnitList* QtScreen::List(ListControl list) const {
  return list == ListControl::kFrom ? widgets_.from_list : widgets_.to_list;
}

QtScreen::~QtScreen() = default;

QWidget* QtScreen::Widget(Control control) const {
  switch (control) {
    case Control::kFromList:
      return widgets_.from_list;
    case Control::kInput:
      return widgets_.input;
    case Control::kResult:
      return widgets_.result;
    case Control::kCategory:
      return widgets_.category;
    case Control::kFromCaption:
      return widgets_.from_caption;
    case Control::kToList:
      return widgets_.to_list;
    case Control::kToCaption:
      return widgets_.to_caption;
    case Control::kNone:
      break;
  }
  return nullptr;
}

QLineEdit* QtScreen::Edit(Control control) const {
  switch (control) {
    case Control::kInput:
      return widgets_.input;
    case Control::kResult:
      return widgets_.result;
    case Control::kFromCaption:
      return widgets_.from_caption;
    case Control::kToCaption:
      return widgets_.to_caption;
    default:
      return nullptr;
  }
}

void QtScreen::ClearRows(ListControl list) {
  if (list == ListControl::kCategory) {
    const QSignalBlocker blocker(widgets_.category);
    widgets_.category->clear();
    return;
  }
  const QSignalBlocker blocker(List(list));
  List(list)->ClearRows();
}

void QtScreen::InsertRow(ListControl list, int position, std::u16string_view text) {
  if (list == ListControl::kCategory) {
    const QSignalBlocker blocker(widgets_.category);
    widgets_.category->insertItem(position, ToQString(text));
    return;
  }
  const QSignalBlocker blocker(List(list));
  List(list)->InsertRow(position, ToQString(text));
}

void QtScreen::Select(ListControl list, int row) {
  if (list == ListControl::kCategory) {
    const QSignalBlocker blocker(widgets_.category);
    widgets_.category->setCurrentIndex(row >= 0 && row < widgets_.category->count() ? row : -1);
    return;
  }
  QListWidget* widget = List(list);
  const bool exists = row >= 0 && row < widget->count();
  const QSignalBlocker blocker(widget);
  widget->setCurrentRow(exists ? row : -1);
  if (exists) widget->scrollToItem(widget->item(row));
}

void QtScreen::SetText(Control control, std::u16string_view text) {
  if (QLineEdit* edit = Edit(control)) SetTextQuietly(edit, text);
}

void QtScreen::SetInputReadOnly(bool read_only) { widgets_.input->setReadOnly(read_only); }

void QtScreen::SelectAllText(Control control) {
  if (QLineEdit* edit = Edit(control)) edit->selectAll();
}

void QtScreen::SetFocus(Control control) {
  // A key pressed from the keyboard leaves the focus on the keypad, where the typist is.
  if (widgets_.keypad->hasFocus() && widgets_.keypad->PressingFromKeyboard()) return;
  if (QWidget* widget = Widget(control)) widget->setFocus(Qt::OtherFocusReason);
}

void QtScreen::PlaceKeyImage(int key, PixelRect rect) {
  auto found = widgets_.key_images.find(key);
  if (found == widgets_.key_images.end()) return;
  found->second->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  found->second->update();
}

void QtScreen::ShowKeyImage(int key, bool visible) {
  auto found = widgets_.key_images.find(key);
  if (found != widgets_.key_images.end()) found->second->setVisible(visible);
}

void QtScreen::ShowMessageBox(std::u16string_view text, std::u16string_view caption) {
  // A window closed meanwhile (a close request during the rates update) says nothing more.
  if (!widgets_.window->isVisible()) return;
  QMessageBox box(QMessageBox::NoIcon, ToQString(caption), ToQString(text), QMessageBox::Ok,
                  widgets_.window);
  box.exec();
  ForgetBoxPictures();
}

bool QtScreen::AskRetrySave(std::u16string_view text) {
  // The window has closed already: the box stands alone, over the place the window had.
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Vantiro"), ToQString(text),
                  QMessageBox::NoButton, widgets_.window);
  QPushButton* retry = box.addButton(QStringLiteral("&Retry"), QMessageBox::AcceptRole);
  box.addButton(QStringLiteral("&Close without saving"), QMessageBox::DestructiveRole);
  box.setDefaultButton(retry);
  back_to_window_ = false;
  // Escape, and a close request of the box, never lose the work.
  EscapeWatcher escape(box, close_from_user_ ? nullptr : retry, back_to_window_);
  // The window is gone, and its status line with it; a reader tells only the focused button
  // of the box, which so tells the box's text, once: not again when the focus comes back.
  retry->setAccessibleDescription(ToQString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
  retry->installEventFilter(&escape);
  box.exec();
  return box.clickedButton() == retry;
}

void QtScreen::ShowAbout(std::u16string_view rates_in_use) {
  CAboutDlg box(ToQString(rates_in_use), widgets_.window);
  box.exec();
  ForgetBoxPictures();
}

void QtScreen::ShowRatesInUse(std::u16string_view text) {
  const QString note = ToQString(text);
  if (note == rates_note_) return;
  rates_note_ = note;
  const QString tip = WrappedTip(note);
  for (QWidget* widget :
       {static_cast<QWidget*>(widgets_.result), static_cast<QWidget*>(widgets_.from_list),
        static_cast<QWidget*>(widgets_.to_list)}) {
    widget->setToolTip(tip);
  }
}

namespace {

/// Sets what readers are told of `widget`; each change raises an event, so only real ones.
void DescribeWidget(QWidget* widget, const QString& name, const QString& description) {
  if (!name.isEmpty() && widget->accessibleName() != name) widget->setAccessibleName(name);
  if (widget->accessibleDescription() != description) {
    widget->setAccessibleDescription(description);
  }
}

}  // namespace

void QtScreen::Describe(ReaderItem item, std::u16string_view name,
                        std::u16string_view description) {
  const QString text = ToQString(description);
  switch (item) {
    case ReaderItem::kWindow:
      DescribeWidget(widgets_.window, ToQString(name), text);
      return;
    case ReaderItem::kCategory:
      DescribeWidget(widgets_.category, ToQString(name), text);
      // The list it opens, as readers tell it while it is open.
      DescribeWidget(widgets_.category->view(), ToQString(name), text);
      return;
    case ReaderItem::kFromList:
      DescribeWidget(widgets_.from_list, ToQString(name), text);
      return;
    case ReaderItem::kToList:
      DescribeWidget(widgets_.to_list, ToQString(name), text);
      return;
    case ReaderItem::kFromCaption:
      DescribeWidget(widgets_.from_caption, ToQString(name), text);
      return;
    case ReaderItem::kToCaption:
      DescribeWidget(widgets_.to_caption, ToQString(name), text);
      return;
    case ReaderItem::kResult:
      DescribeWidget(widgets_.result, ToQString(name), text);
      return;
    case ReaderItem::kInput:
      // The input's description changes as the user types: it raises no event, which a
      // reader would speak as the field itself.
      DescribeWidget(widgets_.input, ToQString(name), widgets_.input->accessibleDescription());
      widgets_.input->SetReaderDescription(text);
      return;
    case ReaderItem::kKeypad:
      if (!name.empty() && widgets_.keypad->accessibleName() != ToQString(name)) {
        widgets_.keypad->setAccessibleName(ToQString(name));
      }
      widgets_.keypad->SetDescription(text);
      return;
    case ReaderItem::kFocusedKey:
      widgets_.keypad->SetDisplay(text);
      return;
    case ReaderItem::kChosenRows:
      widgets_.from_list->DescribeCurrentRow(text);
      widgets_.to_list->DescribeCurrentRow(text);
      return;
  }
}

void QtScreen::DescribeRows(ListControl list, std::span<const std::u16string> names) {
  QStringList spoken;
  spoken.reserve(static_cast<qsizetype>(names.size()));
  for (const std::u16string& name : names) spoken << ToQString(name);
  List(list)->NameRows(spoken);
}

void QtScreen::DescribeCommand(int command, std::u16string_view description) {
  for (QAction* action : widgets_.window->findChildren<QAction*>()) {
    if (action->data().toInt() == command) {
      action->setProperty(kReaderDescription, ToQString(description));
    }
  }
}

void QtScreen::Announce(std::u16string_view text, NoticeTiming timing) {
  switch (timing) {
    case NoticeTiming::kNow:
      widgets_.announcer->Announce(ToQString(text));
      return;
    case NoticeTiming::kAfterTyping:
      widgets_.announcer->AnnounceAfterTyping(ToQString(text));
      return;
    case NoticeTiming::kPolite:
      widgets_.announcer->AnnouncePolitely(ToQString(text));
      return;
  }
}

}  // namespace vantiro::qt
