#include "app/window/qt_screen.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

#include "app/qt_text.h"
#include "app/services/sound_player.h"
#include "app/widgets/keypad_view.h"
#include "app/widgets/widgets.h"
#include "app/window/about_dlg.h"

namespace vantiro::qt {
namespace {

void SetTextQuietly(QLineEdit* edit, const std::u16string& text) {
  const QString value = ToQString(text);
  // Setting the same text again would move the caret while the user types.
  if (edit->text() == value) return;
  const QSignalBlocker blocker(edit);
  edit->setText(value);
}

/// What a screen reader tells of the input: the answer where the user types.
QString InputDescription(const ScreenTexts& texts, const QString& answer) {
  if (texts.result.empty()) return QStringLiteral("The number to convert, in the from unit");
  return answer;
}

/// What the keypad tells with its focused key: the input and the answer.
QString KeypadDisplay(const ScreenTexts& texts, const QString& answer) {
  if (texts.input.empty() && texts.result.empty()) return QStringLiteral("Value empty");
  QString display = QStringLiteral("Value %1").arg(ToQString(texts.input));
  if (!texts.result.empty()) display += QStringLiteral(", ") + answer;
  return display;
}

}  // namespace

QtScreen::QtScreen(const ConverterWidgets& widgets, SoundPlayer& sounds)
    : widgets_(widgets), sounds_(sounds) {}

QListWidget* QtScreen::List(ListControl list) const {
  return list == ListControl::kFrom ? widgets_.from_list : widgets_.to_list;
}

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
  List(list)->clear();
  described_rows_[list == ListControl::kFrom ? 0 : 1] = -1;
}

void QtScreen::InsertRow(ListControl list, int position, std::u16string_view text) {
  if (list == ListControl::kCategory) {
    const QSignalBlocker blocker(widgets_.category);
    widgets_.category->insertItem(position, ToQString(text));
    return;
  }
  const QSignalBlocker blocker(List(list));
  List(list)->insertItem(position, ToQString(text));
}

int QtScreen::RowCount(ListControl list) const {
  if (list == ListControl::kCategory) return widgets_.category->count();
  return List(list)->count();
}

std::u16string QtScreen::RowText(ListControl list, int row) const {
  if (list == ListControl::kCategory) return ToU16String(widgets_.category->itemText(row));
  const QListWidgetItem* item = List(list)->item(row);
  return item != nullptr ? ToU16String(item->text()) : std::u16string();
}

int QtScreen::Selection(ListControl list) const {
  if (list == ListControl::kCategory) return widgets_.category->currentIndex();
  return List(list)->currentRow();
}

void QtScreen::Select(ListControl list, int row) {
  const bool exists = row >= 0 && row < RowCount(list);
  if (list == ListControl::kCategory) {
    const QSignalBlocker blocker(widgets_.category);
    widgets_.category->setCurrentIndex(exists ? row : -1);
    return;
  }
  QListWidget* widget = List(list);
  const QSignalBlocker blocker(widget);
  widget->setCurrentRow(exists ? row : -1);
  if (exists) widget->scrollToItem(widget->item(row));
}

void QtScreen::GetTexts(ScreenTexts& texts) const {
  AssignU16String(widgets_.input->text(), texts.input);
  AssignU16String(widgets_.result->text(), texts.result);
  AssignU16String(widgets_.from_caption->text(), texts.from_caption);
  AssignU16String(widgets_.to_caption->text(), texts.to_caption);
}

void QtScreen::SetTexts(const ScreenTexts& texts) {
  SetTextQuietly(widgets_.input, texts.input);
  SetTextQuietly(widgets_.result, texts.result);
  SetTextQuietly(widgets_.from_caption, texts.from_caption);
  SetTextQuietly(widgets_.to_caption, texts.to_caption);
  DescribeAnswer(texts, answer_words_ ? answer_words_(texts) : QString());
}

void QtScreen::SetAnswerWords(std::function<QString(const ScreenTexts&)> words) {
  answer_words_ = std::move(words);
}

QString QtScreen::RefreshAnswer() {
  ScreenTexts texts;
  GetTexts(texts);
  QString answer = answer_words_ ? answer_words_(texts) : QString();
  DescribeAnswer(texts, answer);
  return answer;
}

void QtScreen::DescribeAnswer(const ScreenTexts& texts, const QString& answer) {
  widgets_.input->SetReaderDescription(InputDescription(texts, answer));
  widgets_.keypad->setDisplay(KeypadDisplay(texts, answer));
  // The chosen row of each list tells the answer, so that a reader says it with the unit.
  const QString row_description = texts.result.empty() ? QString() : answer;
  for (const ListControl list : {ListControl::kFrom, ListControl::kTo}) {
    QListWidget* widget = List(list);
    int& described = described_rows_[list == ListControl::kFrom ? 0 : 1];
    const int row = widget->currentRow();
    if (described != row && described >= 0 && described < widget->count()) {
      widget->item(described)->setData(Qt::AccessibleDescriptionRole, QVariant());
    }
    described = row;
    QListWidgetItem* item = widget->item(row);
    if (item != nullptr &&
        item->data(Qt::AccessibleDescriptionRole).toString() != row_description) {
      const QSignalBlocker blocker(widget);
      item->setData(Qt::AccessibleDescriptionRole, row_description);
    }
  }
}

void QtScreen::SetInputText(std::u16string_view text) {
  SetTextQuietly(widgets_.input, std::u16string(text));
}

void QtScreen::SetInputReadOnly(bool read_only) { widgets_.input->setReadOnly(read_only); }

bool QtScreen::InputReadOnly() const { return widgets_.input->isReadOnly(); }

void QtScreen::SelectAllText(Control control) {
  if (QLineEdit* edit = Edit(control)) edit->selectAll();
}

void QtScreen::SetFocus(Control control) {
  // A key pressed from the keyboard leaves the focus on the keypad, where the typist is.
  if (widgets_.keypad->hasFocus() && widgets_.keypad->pressingFromKeyboard()) return;
  if (QWidget* widget = Widget(control)) widget->setFocus(Qt::OtherFocusReason);
}

Control QtScreen::Focus() const {
  const QWidget* focused = widgets_.window->focusWidget();
  for (Control control : {Control::kFromList, Control::kInput, Control::kResult, Control::kCategory,
                          Control::kFromCaption, Control::kToList, Control::kToCaption}) {
    if (focused != nullptr && focused == Widget(control)) return control;
  }
  return Control::kNone;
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

std::u16string QtScreen::ClipboardText() const {
  // On X11 every request to the clipboard's owner waits up to five seconds (fixed in Qt's
  // X11 plugin), and a list of formats that did not come is asked for again on each look:
  // QClipboard::text() looked three times. The formats are asked for once here, and the text
  // only when the owner offers it, so an owner that never answers holds the window once.
  const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
  if (offered == nullptr) return {};
  const QStringList formats = offered->formats();
  const bool has_text = std::any_of(formats.begin(), formats.end(), [](const QString& format) {
    return format == QLatin1String("text/plain") || format.startsWith(QLatin1String("text/plain;"));
  });
  return has_text ? ToU16String(offered->text()) : std::u16string();
}

void QtScreen::SetClipboardText(std::u16string_view text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

void QtScreen::PlaySound(std::string_view name) { sounds_.Play(name); }

void QtScreen::ShowMessageBox(std::u16string_view text, std::u16string_view caption) {
  // A window closed meanwhile (a close request during the rates update) says nothing more.
  if (!widgets_.window->isVisible()) return;
  QMessageBox box(QMessageBox::NoIcon, ToQString(caption), ToQString(text), QMessageBox::Ok,
                  widgets_.window);
  box.exec();
}

bool QtScreen::AskRetrySave(std::u16string_view text) {
  // The window has closed already: the box stands alone, over the place the window had.
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Vantiro"), ToQString(text),
                  QMessageBox::NoButton, widgets_.window);
  QPushButton* retry = box.addButton(QStringLiteral("&Retry"), QMessageBox::AcceptRole);
  QPushButton* close_anyway =
      box.addButton(QStringLiteral("&Close without saving"), QMessageBox::DestructiveRole);
  box.setDefaultButton(retry);
  // Escape, and a close request from the system, end the program as the user asked.
  box.setEscapeButton(close_anyway);
  box.exec();
  return box.clickedButton() == retry;
}

void QtScreen::ShowAbout(std::u16string_view rates_in_use) {
  CAboutDlg box(ToQString(rates_in_use), widgets_.window);
  box.exec();
}

namespace {

// The rates note follows whatever a control's own description says, after this separator.
const QString kNoteSeparator = QStringLiteral(". ");

}  // namespace

QString QtScreen::WithRatesNote(const QString& description) const {
  return rates_note_.isEmpty() ? description : description + kNoteSeparator + rates_note_;
}

void QtScreen::ShowRatesInUse(std::u16string_view text) {
  const QString note = ToQString(text);
  // Every change of a description is an event a screen reader takes up: only real ones.
  if (note == rates_note_) return;
  const QString old_note = kNoteSeparator + rates_note_;
  const bool had_note = !rates_note_.isEmpty();
  rates_note_ = note;
  for (QWidget* widget :
       {static_cast<QWidget*>(widgets_.result), static_cast<QWidget*>(widgets_.from_list),
        static_cast<QWidget*>(widgets_.to_list)}) {
    QString description = widget->accessibleDescription();
    if (had_note && description.endsWith(old_note)) description.chop(old_note.size());
    widget->setAccessibleDescription(WithRatesNote(description));
    widget->setToolTip(note);
  }
}

}  // namespace vantiro::qt
