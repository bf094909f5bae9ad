// The converter window's controls as the program's logic sees them: vantiro::Screen over
// real Qt widgets. Every change made through it is silent: no control raises a notification.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace vantiro::qt {

class SoundPlayer;
class UnitList;
class FieldEdit;
class KeypadView;

/// The controls of the converter window; the window owns them.
struct ConverterWidgets {
  QWidget* window = nullptr;
  QLabel* background = nullptr;
  std::map<int, QLabel*> key_images;  // by key number
  QComboBox* category = nullptr;
  UnitList* from_list = nullptr;
  UnitList* to_list = nullptr;
  FieldEdit* from_caption = nullptr;
  FieldEdit* to_caption = nullptr;
  FieldEdit* input = nullptr;
  FieldEdit* result = nullptr;
  KeypadView* keypad = nullptr;
};

class QtScreen : public Screen {
 public:
  QtScreen(const ConverterWidgets& widgets, SoundPlayer& sounds);

  void ClearRows(ListControl list) override;
  void InsertRow(ListControl list, int position, std::u16string_view text) override;
  int RowCount(ListControl list) const override;
  std::u16string RowText(ListControl list, int row) const override;
  int Selection(ListControl list) const override;
  void Select(ListControl list, int row) override;

  void GetTexts(ScreenTexts& texts) const override;
  void SetTexts(const ScreenTexts& texts) override;
  void SetInputText(std::u16string_view text) override;
  void SetInputReadOnly(bool read_only) override;
  bool InputReadOnly() const override;
  void SelectAllText(Control control) override;

  void SetFocus(Control control) override;
  Control Focus() const override;

  void PlaceKeyImage(int key, PixelRect rect) override;
  void ShowKeyImage(int key, bool visible) override;

  std::u16string ClipboardText() const override;
  void SetClipboardText(std::u16string_view text) override;

  void PlaySound(std::string_view name) override;

  void ShowMessageBox(std::u16string_view text, std::u16string_view caption) override;
  void ShowAbout(std::u16string_view rates_in_use) override;
  void ShowRatesInUse(std::u16string_view text) override;
  /// `description` followed by the note of which currency rates are in use, where one is shown.
  QString WithRatesNote(const QString& description) const;
  bool AskRetrySave(std::u16string_view text) override;

  /// How the answer is told to screen readers (see SpokenAnswer); the window supplies it,
  /// since it depends on the category and the calculator.
  void SetAnswerWords(std::function<QString(const ScreenTexts&)> words);
  /// Describes the answer again from what the controls show now (the calculator may have
  /// moved on since the texts were set) and returns it as it is told.
  QString RefreshAnswer();

 private:
  /// The description lines of the input, the keypad and the chosen rows for `answer`.
  void DescribeAnswer(const ScreenTexts& texts, const QString& answer);
  QListWidget* List(ListControl list) const;
  QWidget* Widget(Control control) const;
  QLineEdit* Edit(Control control) const;

  ConverterWidgets widgets_;
  SoundPlayer& sounds_;
  /// The rates text the result and the lists carry now.
  QString rates_note_;
  std::function<QString(const ScreenTexts&)> answer_words_;
  /// The row of each list (from, to) whose description tells the answer, or -1.
  std::array<int, 2> described_rows_{-1, -1};
};

}  // namespace vantiro::qt
