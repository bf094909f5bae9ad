// The conversion engine: recomputes the converter window after every change of category,
// unit or entry, and keeps the per-entry memory up to date.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/catalogue.h"
#include "core/converter_state.h"
#include "core/screen.h"
#include "core/shown_rows.h"

namespace vantiro {

/// The rows of a temperature entry's two lists.
enum class TemperatureScale { kCelsius, kFahrenheit, kKelvin, kRankine, kReaumur };

/// Converts `v` from temperature scale `from` to scale `to`, always through Celsius.
double ConvertTemperature(double v, TemperatureScale from, TemperatureScale to);

/// Where a change of the category or of a unit came from. A tap, the replay tool's picks and
/// a choice from the opened category list move the focus as the focus rules say (to the
/// input when it is empty); a key pressed on the focused list or closed category box leaves
/// the focus where it is, so that the next key goes on from there.
enum class InputSource { kTap, kKey };

class ConversionEngine {
 public:
  ConversionEngine(Screen& screen, ConverterState& state);

  /// Fills the category box with the catalogue's titles.
  void FillCategories();
  /// Shows `row` chosen in `list` (-1, or a number that is no row, for none).
  void SelectRow(ListControl list, int row);
  /// The user chose `row` in `list`, which the control shows now: the logic's copy follows.
  void TakeChosenRow(ListControl list, int row) { rows_[Index(list)].Select(row); }
  /// The user changed the input field, which now shows `text`: the logic's copy follows.
  void TakeInput(std::u16string_view text);
  /// The rows of `list` and the chosen one, as the logic showed them and the user chose.
  const ShownRows& Rows(ListControl list) const { return rows_[Index(list)]; }

  /// The category box's selection changed to row `chosen` (-1, or a number that is no row,
  /// for none), as the box shows it: fills both lists and shows the entry. A heading moves
  /// the box on to the entry below it.
  void SelectCategory(CategoryIndex chosen, InputSource source = InputSource::kTap);
  /// A unit row was picked (or the entry changed): recomputes from the two selections.
  void RecalcFromLists(InputSource source = InputSource::kTap);

  /// Whether a row can be chosen: not a heading of the category box, not the code row of a
  /// currency and not the first "-- more(below) --" row, which the engine would move off.
  bool IsRowChoosable(ListControl list, int row) const;
  /// The nearest row from `row` that can be chosen, looking first in `direction` (+1 down,
  /// -1 up) and then the other way; `row` itself when there is none.
  int ChoosableRowToward(ListControl list, int row, int direction) const;
  /// The first row from `start` on (going round) that can be chosen and whose name begins
  /// with `prefix`, ignoring case; a currency is matched on its name. -1 when there is none.
  int FindChoosableRowByName(ListControl list, int start, std::u16string_view prefix) const;
  /// The row the letters `typed` on a list in quick succession find, from the `current` row
  /// (-1 for none): the same letter again goes on to the next row with it, other letters
  /// search from the current row on. -1 when there is none.
  int FindChoosableRowByTyping(ListControl list, int current, std::u16string_view typed) const;
  /// The entry changed: recomputes the result with the factors last taken from the lists.
  void RecalcFromInput();
  void FocusToInput();
  void FocusToFromList();
  /// Applies the editable-input rule to the input field and returns whether it is editable.
  bool RefreshInputEditable();
  /// Whether the input field is editable, as RefreshInputEditable last made it.
  bool InputEditable() const { return input_editable_; }
  /// Reads the shown entry as a number; a number forgotten by ForgetEntry is the entry again.
  double ParseEntryText();
  /// Puts the built-in rates back (except the two custom currencies) and says so.
  void RestoreFactoryRates();

  /// The four texts as the controls show them.
  const ScreenTexts& Texts() const { return texts_; }
  /// Counts the times the texts may have changed (each time they were shown or the input was
  /// edited), so that what depends on them need not compare them at every action.
  unsigned TextsChanges() const { return texts_changes_; }
  /// Counts the changes of the two captions.
  unsigned CaptionChanges() const { return caption_changes_; }
  /// The number being entered: the shown entry, or nothing once ForgetEntry forgot it.
  const std::u16string& Entry() const;
  /// The unit each caption names, as an answer says it (CatalogueEntry::FromUnitWords);
  /// empty while the captions show a chart's note or nothing.
  std::u16string_view FromCaptionUnit() const { return from_caption_unit_; }
  std::u16string_view ToCaptionUnit() const { return to_caption_unit_; }
  /// Shows `text` (cut to what the input field holds) as the entry and recomputes the result
  /// from it.
  void ShowEntry(std::u16string text);
  /// Forgets the entry being typed only: the field keeps showing its number, so the next
  /// character starts a new number while the next parse reads the shown one back.
  void ForgetEntry() { entry_forgotten_ = true; }
  /// Exchanges the selections of the two unit lists and recomputes.
  void SwapUnits();

  /// Whether a number was entered or recomputed since the calculator last took an operand.
  bool OperandEntered() const { return operand_entered_; }
  /// The calculator has taken the shown number as its operand.
  void ConsumeOperand() { operand_entered_ = false; }
  /// The entry shown: the category box's row as the last category change chose it (a heading
  /// moved on to the entry below), -1 before the first or without a row.
  CategoryIndex Category() const { return category_; }
  /// Whether the keypad acts; decided by the editable-input rule at each category change.
  bool KeypadEnabled() const { return keypad_enabled_; }

 private:
  static std::size_t Index(ListControl list) { return static_cast<std::size_t>(list); }
  void ClearRows(ListControl list);
  /// Shows the logic's texts that changed since they were last shown in their controls.
  void PushTexts();
  void FillList(ListControl list, int count, std::u16string_view (CatalogueEntry::*text)(int) const,
                const CatalogueEntry& entry);
  int SelectedRow(ListControl list) const { return rows_[Index(list)].Selection(); }
  /// Shows the logic's input in its field at once.
  void ShowInput();
  void SetResult(std::u16string text);
  void SetCaptions(std::u16string_view from, std::u16string_view to);
  /// Whether `row` of `list` is the list's first "-- more(below) --" row.
  bool IsFirstMoreBelowRow(ListControl list, int row) const;
  /// A list without a valid selection is given row 0 before anything reads a row.
  void EnsureSelection(ListControl list);
  /// Moves the selection off a "-- more(below) --" row; returns the row read first.
  int SkipMoreBelowRow(ListControl list);
  void MoveCodeRowToNameRow(ListControl list, int read_row);
  void RecordLinkedPartner(CategoryIndex c);
  /// `v` converted from row `from` to row `to` of an entry of this kind; a linear entry
  /// uses the factors last taken from its lists.
  double ConvertedValue(CategoryKind kind, double v, int from, int to) const;
  double& RateOfEditorRow(int row);
  void ShowResultOrFocusInput(InputSource source);

  Screen& screen_;
  ConverterState& state_;
  std::array<ShownRows, 3> rows_;
  ScreenTexts texts_;
  /// The entry being typed was forgotten; the field still shows it (see ForgetEntry).
  bool entry_forgotten_ = false;
  // Which texts changed since they were last shown.
  bool input_unshown_ = false;
  bool result_unshown_ = false;
  bool from_caption_unshown_ = false;
  bool to_caption_unshown_ = false;
  unsigned texts_changes_ = 0;
  unsigned caption_changes_ = 0;
  std::u16string_view from_caption_unit_;
  std::u16string_view to_caption_unit_;
  CategoryIndex category_ = -1;
  bool input_editable_ = true;
  bool operand_entered_ = false;
  bool keypad_enabled_ = false;
  double result_value_ = 0.0;
  // The factors of the linear units last picked, which a change of the entry reuses.
  double from_factor_ = 0.0;
  double to_factor_ = 0.0;
};

}  // namespace vantiro
