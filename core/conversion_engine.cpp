/*
 * Turns changes of category, unit or entry into a converted result and updated controls.
 * SelectCategory refills the two unit lists, restores the remembered rows and entry, and ends in
 * RecalcFromLists, which corrects the selections, takes the unit factors and sets captions and
 * result. RecalcFromInput is the shorter path for typing: it reuses those factors and leaves the
 * captions alone. Both paths save to the session, copy to a linked entry and finish with
 * PushTexts, which sends the changed texts to the screen. Rows and texts are held twice, on the
 * screen and here, and the calculations read the copy held here.
 */
#include "core/conversion_engine.h"

#include <algorithm>
#include <utility>

#include "core/entry_text.h"
#include "data/currency.h"
#include "data/everyday_units.h"

namespace vantiro {
namespace {

constexpr double kFiveNinths = 0.5555555555555556;

/// What stands for the entry once it is forgotten.
const std::u16string kNoEntry;

}  // namespace

// ConvertedValue casts row numbers straight to TemperatureScale, so the table and the enum must
// have the same length. This checks the length but not the order, which has to be kept by hand.
static_assert(std::size(data::kTemperatureScales) ==
              static_cast<std::size_t>(TemperatureScale::kReaumur) + 1);

// The first switch brings `v` to Celsius and the second takes it from there: 212 Fahrenheit
// becomes 100, then 373.15 Kelvin. Equal scales take the same two steps, so the answer may differ
// from `v` in its last digits. A new scale needs a case in both switches, since a scale without
// one is treated as Celsius.
double ConvertTemperature(double v, TemperatureScale from, TemperatureScale to) {
  double t = v;
  switch (from) {
    case TemperatureScale::kFahrenheit:
      t = (v - 32.0) * kFiveNinths;
      break;
    case TemperatureScale::kKelvin:
      t = v - 273.15;
      break;
    case TemperatureScale::kRankine:
      t = v * kFiveNinths - 273.15;
      break;
    case TemperatureScale::kReaumur:
      t = v * 1.25;
      break;
    case TemperatureScale::kCelsius:
      break;
  }
  switch (to) {
    case TemperatureScale::kFahrenheit:
      return t * 1.8 + 32.0;
    case TemperatureScale::kKelvin:
      return t + 273.15;
    case TemperatureScale::kRankine:
      return (t + 273.15) * 1.8;
    case TemperatureScale::kReaumur:
      return t * 0.8;
    case TemperatureScale::kCelsius:
      break;
  }
  return t;
}

ConversionEngine::ConversionEngine(Screen& screen, ConverterState& state)
    : screen_(screen), state_(state) {}

// The control and its copy in `rows_` are emptied together; clearing one alone would leave row
// numbers that mean different things on the two sides.
void ConversionEngine::ClearRows(ListControl list) {
  screen_.ClearRows(list);
  rows_[Index(list)].Clear();
}

// `text` picks the column, so one loop serves both lists. Rows are inserted at 0, 1, 2 and so on,
// which relies on the list having been cleared first.
void ConversionEngine::FillList(ListControl list, int count,
                                std::u16string_view (CatalogueEntry::*text)(int) const,
                                const CatalogueEntry& entry) {
  for (int i = 0; i < count; ++i) {
    screen_.InsertRow(list, i, (entry.*text)(i));
    rows_[Index(list)].Insert(i, (entry.*text)(i));
  }
}

void ConversionEngine::FillCategories() {
  ClearRows(ListControl::kCategory);
  for (CategoryIndex i = 0; i < kCategoryCount; ++i) {
    screen_.InsertRow(ListControl::kCategory, i, Catalogue(i).title);
    rows_[Index(ListControl::kCategory)].Insert(i, Catalogue(i).title);
  }
}

void ConversionEngine::SelectRow(ListControl list, int row) {
  screen_.Select(list, row);
  rows_[Index(list)].Select(row);
}

// TakeChosenRow stores whatever row it is given, and a remembered row may not exist in the list,
// so the recalculations call this before they use a row as an index.
void ConversionEngine::EnsureSelection(ListControl list) {
  if (!rows_[Index(list)].Exists(SelectedRow(list))) SelectRow(list, 0);
}

void ConversionEngine::SelectCategory(CategoryIndex chosen, InputSource source) {
  TakeChosenRow(ListControl::kCategory, chosen);
  ClearRows(ListControl::kFrom);
  ClearRows(ListControl::kTo);
  category_ = chosen >= 0 && chosen < kCategoryCount ? chosen : -1;
  // A heading has nothing to convert, so row 0 becomes 1 and row 27 becomes 28. SelectRow moves
  // the box on the screen as well as the copy.
  if (category_ == kFirstHeading || category_ == kSecondHeading) {
    ++category_;
    SelectRow(ListControl::kCategory, category_);
  }
  const CategoryIndex c = category_;
  const CatalogueEntry& entry = Catalogue(c);
  FillList(ListControl::kFrom, entry.FromRowCount(), &CatalogueEntry::FromRowText, entry);
  FillList(ListControl::kTo, entry.ToRowCount(), &CatalogueEntry::ToRowText, entry);
  // The remembered rows have to be applied before RecalcFromLists runs, because it writes the
  // current selections back to the session.
  SelectRow(ListControl::kFrom, state_.session.FromRow[c]);
  SelectRow(ListControl::kTo, state_.session.ToRow[c]);
  EnsureSelection(ListControl::kFrom);
  EnsureSelection(ListControl::kTo);

  if (entry.kind == CategoryKind::RateEditor) {
    texts_.input = FormatResult(RateOfEditorRow(SelectedRow(ListControl::kFrom)));
  } else {
    // Zero stands for "nothing entered", so an entry of 0 comes back as an empty field.
    const double remembered = state_.session.EnteredValue[c];
    texts_.input = remembered == 0.0 ? std::u16string() : FormatResult(remembered);
  }
  // The field shows the entry first, then the recompute shows the texts with the result (the
  // rate editor's entry twice, first the rate it shows).
  ShowInput();
  keypad_enabled_ = RefreshInputEditable();
  RecalcFromLists(source);
}

bool ConversionEngine::IsFirstMoreBelowRow(ListControl list, int row) const {
  // Looking at the row first spares the search of the whole list in the usual case.
  const ShownRows& rows = rows_[Index(list)];
  // Both tests are needed: a later row with the same prefix passes the first but is not the row
  // the search finds, so it counts as an ordinary row.
  return rows.RowHasPrefix(row, data::kMoreBelowText) &&
         rows.FindRowWithPrefix(data::kMoreBelowText) == row;
}

int ConversionEngine::SkipMoreBelowRow(ListControl list) {
  // The selection moves when it is on the first "-- more(below) --" row of the list.
  const int a = SelectedRow(list);
  if (IsFirstMoreBelowRow(list, a)) SelectRow(list, a + 1);
  // The row from before the move is returned, because MoveCodeRowToNameRow tests the parity of the
  // row as it was read.
  return a;
}

void ConversionEngine::MoveCodeRowToNameRow(ListControl list, int read_row) {
  // Name rows are even and code rows odd: a pick of row 7 moves to row 6. The test uses
  // `read_row`, while the step is taken from the present selection.
  if (read_row % 2 != 0) SelectRow(list, SelectedRow(list) - 1);
}

void ConversionEngine::RecalcFromLists(InputSource source) {
  EnsureSelection(ListControl::kFrom);
  EnsureSelection(ListControl::kTo);
  const CategoryIndex c = category_;
  const CatalogueEntry& entry = Catalogue(c);
  const int from_read = SkipMoreBelowRow(ListControl::kFrom);
  const int to_read = SkipMoreBelowRow(ListControl::kTo);
  if (ListsCurrencies(entry.kind)) {
    // Each currency has a name row and a code row below it; the rate is the name row's.
    MoveCodeRowToNameRow(ListControl::kFrom, from_read);
    MoveCodeRowToNameRow(ListControl::kTo, to_read);
  }
  const double v = ParseEntryText();
  // The rows are read again here because the steps above may have moved the selections; the
  // factors, rates and captions below must belong to the corrected rows.
  const int i = SelectedRow(ListControl::kFrom);
  const int j = SelectedRow(ListControl::kTo);

  if (entry.kind == CategoryKind::Linear) {
    // The factors are kept in members so that RecalcFromInput can convert each new entry without
    // looking up the units again.
    from_factor_ = entry.units[i].factor;
    to_factor_ = entry.units[j].factor;
  }
  // Picking a row in the rate editor loads that currency's rate into the input. Rates are written
  // in RecalcFromInput, not here.
  if (entry.kind == CategoryKind::RateEditor) {
    texts_.input = FormatResult(RateOfEditorRow(i));
    ShowInput();
  }
  // A chart or a heading has nothing to convert and shows no result.
  if (IsInputEditable(c)) result_value_ = ConvertedValue(entry.kind, v, i, j);

  if (RefreshInputEditable()) {
    SetCaptions(rows_[Index(ListControl::kFrom)].Text(i), rows_[Index(ListControl::kTo)].Text(j));
    from_caption_unit_ = entry.FromUnitWords(i);
    to_caption_unit_ = entry.ToUnitWords(j);
    ShowResultOrFocusInput(source);
    operand_entered_ = true;
  } else {
    // A read-only entry shows no number, so the input is emptied and marked for PushTexts. `v` was
    // parsed earlier and still goes to the session below.
    if (!texts_.input.empty()) {
      texts_.input.clear();
      input_unshown_ = true;
    }
    SetResult(std::u16string());
    SetCaptions(entry.hint.from_caption, entry.hint.to_caption);
    from_caption_unit_ = to_caption_unit_ = {};
  }

  // The session takes the corrected selections, not the rows first read. RecordLinkedPartner
  // copies from these fields, so it has to come after them.
  ConversionSession& session = state_.session;
  session.CurrentCategory = c;
  session.FromRow[c] = SelectedRow(ListControl::kFrom);
  session.ToRow[c] = SelectedRow(ListControl::kTo);
  session.EnteredValue[c] = v;
  RecordLinkedPartner(c);
  PushTexts();
}

void ConversionEngine::RecalcFromInput() {
  EnsureSelection(ListControl::kFrom);
  EnsureSelection(ListControl::kTo);
  const CategoryIndex c = category_;
  const CatalogueEntry& entry = Catalogue(c);
  const double v = ParseEntryText();
  const int i = SelectedRow(ListControl::kFrom);
  const int j = SelectedRow(ListControl::kTo);
  // Typing in the rate editor changes the live rate table at once, so later currency conversions
  // use the new value.
  if (entry.kind == CategoryKind::RateEditor) RateOfEditorRow(i) = v;
  result_value_ = ConvertedValue(entry.kind, v, i, j);
  // Nothing changes the entry between the two reads of it, so the value read once serves
  // as the remembered value too.
  state_.session.EnteredValue[c] = v;
  ShowResultOrFocusInput(InputSource::kTap);
  operand_entered_ = true;
  RecordLinkedPartner(c);
  PushTexts();
}

double ConversionEngine::ConvertedValue(CategoryKind kind, double v, int from, int to) const {
  switch (kind) {
    case CategoryKind::Temperature:
      return ConvertTemperature(v, static_cast<TemperatureScale>(from),
                                static_cast<TemperatureScale>(to));
    case CategoryKind::Currency:
      // The rates are units per US Dollar, so dividing by the `from` rate gives dollars and
      // multiplying by the `to` rate gives the target. With rates 2 and 3, an amount of 10 gives 3
      // * 10 / 2 = 15.
      return (state_.rates[to] * v) / state_.rates[from];
    case CategoryKind::RateEditor:
      // The editor's result is the US Dollar it is a rate of.
      return 1.0;
    case CategoryKind::Linear:
    case CategoryKind::Chart:
    case CategoryKind::Heading:
      break;
  }
  // A factor is the size of a unit in a base shared by the entry's units: 5 of a unit with factor
  // 1000 is 500 of a unit with factor 10.
  return (v * from_factor_) / to_factor_;
}

// Returns a reference into the rate table, so the same call reads a rate and stores one. The
// editor's row 0 is slot kRateEditorFirstSlot.
double& ConversionEngine::RateOfEditorRow(int row) {
  return state_.rates[data::kRateEditorFirstSlot + static_cast<std::size_t>(row)];
}

void ConversionEngine::ShowResultOrFocusInput(InputSource source) {
  if (texts_.input.empty()) {
    SetResult(std::u16string());
    if (source == InputSource::kTap) FocusToInput();
  } else {
    SetResult(FormatResult(result_value_));
  }
}

bool ConversionEngine::IsRowChoosable(ListControl list, int row) const {
  if (!rows_[Index(list)].Exists(row)) return false;
  if (list == ListControl::kCategory) return row != kFirstHeading && row != kSecondHeading;
  const CategoryIndex c = category_;
  // Without a current entry there is no kind to look up, so an existing row is accepted before
  // Catalogue is asked.
  if (!IsCatalogueIndex(c)) return true;
  if (ListsCurrencies(Catalogue(c).kind) && row % 2 != 0) return false;
  return !IsFirstMoreBelowRow(list, row);
}

int ConversionEngine::ChoosableRowToward(ListControl list, int row, int direction) const {
  // `direction` must not be 0, or the inner loop would stay on an unchoosable row. From heading 0
  // going up, the first pass runs off the list at once and the second finds row 1.
  for (const int step : {direction, -direction}) {
    for (int r = row; rows_[Index(list)].Exists(r); r += step) {
      if (IsRowChoosable(list, r)) return r;
    }
  }
  return row;
}

namespace {

/// A row's text as a name: without the blanks and the dot that begin currency rows.
std::u16string_view RowName(std::u16string_view text) {
  const std::size_t start = text.find_first_not_of(u" \u00B7");
  // A text of nothing but blanks and dots gives an empty name; without this test substr would
  // throw on npos.
  return start == std::u16string_view::npos ? std::u16string_view() : text.substr(start);
}

}  // namespace

int ConversionEngine::FindChoosableRowByName(ListControl list, int start,
                                             std::u16string_view prefix) const {
  const ShownRows& rows = rows_[Index(list)];
  const int count = rows.Count();
  if (count == 0 || prefix.empty()) return -1;
  for (int i = 0; i < count; ++i) {
    // Adding `count` keeps the row in range for a negative `start`: with 5 rows, -1 begins at row
    // 4, and 5 begins at row 0. Each row is tried once, `start` first.
    const int row = ((start % count) + count + i) % count;
    if (IsRowChoosable(list, row) && StartsWithIgnoringCase(RowName(rows.Text(row)), prefix)) {
      return row;
    }
  }
  return -1;
}

int ConversionEngine::FindChoosableRowByTyping(ListControl list, int current,
                                               std::u16string_view typed) const {
  if (typed.empty()) return -1;
  // A single letter counts as repeated too. From row 3, "s" or "ss" looks for "s" from row 4 on,
  // while "se" starts at row 3 itself, so a row that still matches stays chosen.
  const bool repeated =
      std::all_of(typed.begin(), typed.end(), [&](char16_t c) { return c == typed.front(); });
  return repeated ? FindChoosableRowByName(list, current + 1, typed.substr(0, 1))
                  : FindChoosableRowByName(list, std::max(current, 0), typed);
}

// The partner gets the same value and rows, so switching to it carries on with the same
// conversion. The copy goes one link far; the partner's own link is not followed.
void ConversionEngine::RecordLinkedPartner(CategoryIndex c) {
  const CategoryIndex p = Catalogue(c).linked_with;
  if (p < 0) return;
  ConversionSession& session = state_.session;
  session.EnteredValue[p] = session.EnteredValue[c];
  session.FromRow[p] = session.FromRow[c];
  session.ToRow[p] = session.ToRow[c];
}

void ConversionEngine::FocusToInput() { screen_.SetFocus(Control::kInput); }

void ConversionEngine::FocusToFromList() { screen_.SetFocus(Control::kFromList); }

bool ConversionEngine::RefreshInputEditable() {
  input_editable_ = IsInputEditable(category_);
  screen_.SetInputReadOnly(!input_editable_);
  return input_editable_;
}

double ConversionEngine::ParseEntryText() {
  // Parsing makes the shown number the entry again, so a recalculation ends the effect of an
  // earlier ForgetEntry.
  entry_forgotten_ = false;
  return ParseEntry(texts_.input);
}

void ConversionEngine::PushTexts() {
  // The controls show the rest already.
  if (std::exchange(input_unshown_, false)) screen_.SetText(Control::kInput, texts_.input);
  if (std::exchange(result_unshown_, false)) screen_.SetText(Control::kResult, texts_.result);
  if (std::exchange(from_caption_unshown_, false)) {
    screen_.SetText(Control::kFromCaption, texts_.from_caption);
  }
  if (std::exchange(to_caption_unshown_, false)) {
    screen_.SetText(Control::kToCaption, texts_.to_caption);
  }
  ++texts_changes_;
}

void ConversionEngine::ShowInput() {
  screen_.SetText(Control::kInput, texts_.input);
  // The field is up to date now; clearing the flag keeps the next PushTexts from sending the same
  // text again.
  input_unshown_ = false;
  ++texts_changes_;
}

void ConversionEngine::SetResult(std::u16string text) {
  // An equal result is not marked, which spares the control a needless update. A new one waits for
  // PushTexts.
  if (std::u16string_view(text) == texts_.result) return;
  texts_.result = std::move(text);
  result_unshown_ = true;
}

void ConversionEngine::SetCaptions(std::u16string_view from, std::u16string_view to) {
  const bool new_from = from != texts_.from_caption;
  const bool new_to = to != texts_.to_caption;
  if (!new_from && !new_to) return;
  if (new_from) texts_.from_caption = from;
  if (new_to) texts_.to_caption = to;
  // The flags are combined with their old values so that a change still waiting to be shown is not
  // lost when only the other caption changes now.
  from_caption_unshown_ = from_caption_unshown_ || new_from;
  to_caption_unshown_ = to_caption_unshown_ || new_to;
  ++caption_changes_;
}

const std::u16string& ConversionEngine::Entry() const {
  // The function returns a reference, so the empty text has to be an object that outlives the
  // call.
  return entry_forgotten_ ? kNoEntry : texts_.input;
}

void ConversionEngine::TakeInput(std::u16string_view text) {
  // The text is cut to the entry's cap and stored without recomputing; RecalcFromInput has to
  // follow for the result to match.
  texts_.input.assign(text.substr(0, EntryCapLength(text)));
  entry_forgotten_ = false;
  ++texts_changes_;
}

void ConversionEngine::ShowEntry(std::u16string text) {
  text.resize(EntryCapLength(text));
  texts_.input = std::move(text);
  entry_forgotten_ = false;
  ShowInput();
  RecalcFromInput();
}

void ConversionEngine::SwapUnits() {
  // Both rows are read before either is set, otherwise the second list would get its own row back.
  // The full recalculation is needed because factors and captions change with the rows.
  const int from = SelectedRow(ListControl::kFrom);
  const int to = SelectedRow(ListControl::kTo);
  SelectRow(ListControl::kFrom, to);
  SelectRow(ListControl::kTo, from);
  RecalcFromLists();
}

void ConversionEngine::RestoreFactoryRates() {
  for (int slot = 0; slot < data::kRestoredRateSlots; ++slot) {
    state_.rates[slot] = data::kFactoryRateTable[slot];
  }
  // Recomputing before the message means the result, or the rate shown in the editor, already uses
  // the restored table when the message appears.
  RecalcFromLists();
  // "Origina" is the message's own spelling; users know it so, and it stays.
  screen_.ShowMessageBox(u"Origina Currency Rates have been restored!", u"Currency Rates");
}

}  // namespace vantiro
