// The converter window as the program's logic sees it: vantiro::Screen over the real Qt
// widgets, the window's boxes, its clicks and the status line that screen readers hear. A
// change made through it raises none of the controls' notifications, so the logic never hears
// its own writes; the words the logic gives for readers (Describe, Announce) only go to the
// controls' accessible names and descriptions and to the status line.
#pragma once

#include <QString>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace vantiro::qt {

class Announcer;
class UnitList;
class CategoryBox;
class FieldEdit;
class KeypadView;

/// The controls of the converter window; the window owns them.
struct ConverterWidgets {
  QWidget* window = nullptr;
  QLabel* background = nullptr;
  std::map<int, QLabel*> key_images;  // by key number
  CategoryBox* category = nullptr;
  UnitList* from_list = nullptr;
  UnitList* to_list = nullptr;
  FieldEdit* from_caption = nullptr;
  FieldEdit* to_caption = nullptr;
  FieldEdit* input = nullptr;
  FieldEdit* result = nullptr;
  KeypadView* keypad = nullptr;
  Announcer* announcer = nullptr;
};

class QtScreen : public Screen {
 public:
  explicit QtScreen(const ConverterWidgets& widgets);
  ~QtScreen() override;
  QtScreen(const QtScreen&) = delete;
  QtScreen& operator=(const QtScreen&) = delete;

  void ClearRows(ListControl list) override;
  void InsertRow(ListControl list, int position, std::u16string_view text) override;
  void Select(ListControl list, int row) override;

  void SetText(Control control, std::u16string_view text) override;
  void SetInputReadOnly(bool read_only) override;
  void SelectAllText(Control control) override;

  void SetFocus(Control control) override;

  void PlaceKeyImage(int key, PixelRect rect) override;
  void ShowKeyImage(int key, bool visible) override;

  void ShowMessageBox(std::u16string_view text, std::u16string_view caption) override;
  void ShowAbout(std::u16string_view rates_in_use) override;
  /// Shows which rates are in use as the tooltip of the result and the lists.
  void ShowRatesInUse(std::u16string_view text) override;
  /// The box asks Retry or Close without saving; Escape keeps the work: after a close by the
  /// user (see SetCloseFromUser) it goes back to the window, otherwise it tries again.
  bool AskRetrySave(std::u16string_view text) override;
  /// Whether the close that a failed save follows came from the user.
  void SetCloseFromUser(bool from_user) { close_from_user_ = from_user; }
  /// Whether the user left the last failed-save box for the window (it was not retried).
  bool BackToWindowChosen() const { return back_to_window_; }

  void Describe(ReaderItem item, std::u16string_view name,
                std::u16string_view description) override;
  /// Names the rows as readers read them (their accessible text).
  void DescribeRows(ListControl list, std::span<const std::u16string> names) override;
  /// Gives the command's menu item what it tells after its label (see kReaderDescription).
  void DescribeCommand(int command, std::u16string_view description) override;
  void Announce(std::u16string_view text, NoticeTiming timing) override;

 private:
  UnitList* List(ListControl list) const;
  QWidget* Widget(Control control) const;
  QLineEdit* Edit(Control control) const;

  ConverterWidgets widgets_;
  /// The rates text the result and the lists show as their tooltip now.
  QString rates_note_;
  bool close_from_user_ = true;
  bool back_to_window_ = false;
};

}  // namespace vantiro::qt
