#include "core/conversion_engine.h"

#include <algorithm>
#include <utility>

#include "core/entry_text.h"
#include "data/currency.h"
#include "data/everyday_units.h"

namespace vantiro {
namespace {

constexpr double kFiveNinths = 0.5555555555555556;

void FillList(Screen& screen, ListControl list, int count,
              std::u16string_view (CatalogueEntry::*text)(int) const, const CatalogueEntry& entry) {
  for (int i = 0; i < count; ++i) screen.InsertRow(list, i, (entry.*text)(i));
}

}  // namespace

static_assert(std::size(data::kTemperatureScales) ==
              static_cast<std::size_t>(TemperatureScale::kReaumur) + 1);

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

int ConversionEngine::SelectedRow(ListControl list) const { return screen_.Selection(list); }

void ConversionEngine::EnsureSelection(ListControl list) {
  const int row = screen_.Selection(list);
  if (row < 0 || row >= screen_.RowCount(list)) screen_.Select(list, 0);
}

void ConversionEngine::SelectCategory(CategoryIndex chosen, InputSource source) {
  screen_.ClearRows(ListControl::kFrom);
  screen_.ClearRows(ListControl::kTo);
  category_ = chosen >= 0 && chosen < kCategoryCount ? chosen : -1;
  if (category_ == kFirstHeading || category_ == kSecondHeading) {
    ++category_;
    screen_.Select(ListControl::kCategory, category_);
  }
  const CategoryIndex c = category_;
  const CatalogueEntry& entry = Catalogue(c);
  FillList(screen_, ListControl::kFrom, entry.FromRowCount(), &CatalogueEntry::FromRowText, entry);
  FillList(screen_, ListControl::kTo, entry.ToRowCount(), &CatalogueEntry::ToRowText, entry);
  screen_.Select(ListControl::kFrom, state_.session.FromRow[c]);
  screen_.Select(ListControl::kTo, state_.session.ToRow[c]);
  EnsureSelection(ListControl::kFrom);
  EnsureSelection(ListControl::kTo);

  if (entry.kind == CategoryKind::RateEditor) {
    texts_.input = FormatResult(RateOfEditorRow(SelectedRow(ListControl::kFrom)));
  } else {
    const double remembered = state_.session.EnteredValue[c];
    texts_.input = remembered == 0.0 ? std::u16string() : FormatResult(remembered);
  }
  // The recompute reads the entry back from the field, so the entry is pushed first; the
  // recompute pushes the texts again with the result (the rate editor twice, first with the
  // rate it shows).
  PushTexts();
  keypad_enabled_ = RefreshInputEditable();
  RecalcFromLists(source);
}

int ConversionEngine::SkipMoreBelowRow(ListControl list) {
  // The selection moves when it is on the first "-- more(below) --" row of the list. Looking
  // at the selected row first spares the search of the whole list in the usual case.
  const int a = SelectedRow(list);
  if (RowHasPrefix(screen_, list, a, data::kMoreBelowText) &&
      FindRowWithPrefix(screen_, list, data::kMoreBelowText) == a) {
    screen_.Select(list, a + 1);
  }
  return a;
}

void ConversionEngine::MoveCodeRowToNameRow(ListControl list, int read_row) {
  if (read_row % 2 != 0) screen_.Select(list, SelectedRow(list) - 1);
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
  const int i = SelectedRow(ListControl::kFrom);
  const int j = SelectedRow(ListControl::kTo);

  if (entry.kind == CategoryKind::Linear) {
    from_factor_ = entry.units[i].factor;
    to_factor_ = entry.units[j].factor;
  }
  if (entry.kind == CategoryKind::RateEditor) {
    texts_.input = FormatResult(RateOfEditorRow(i));
    PushTexts();
  }
  // A chart or a heading has nothing to convert and shows no result.
  if (IsInputEditable(c)) result_value_ = ConvertedValue(entry.kind, v, i, j);

  if (RefreshInputEditable()) {
    texts_.from_caption = screen_.RowText(ListControl::kFrom, i);
    texts_.to_caption = screen_.RowText(ListControl::kTo, j);
    from_caption_unit_ = entry.FromUnitWords(i);
    to_caption_unit_ = entry.ToUnitWords(j);
    ShowResultOrFocusInput(source);
    operand_entered_ = true;
  } else {
    texts_ = ScreenTexts{};
    texts_.from_caption = entry.hint.from_caption;
    texts_.to_caption = entry.hint.to_caption;
    from_caption_unit_ = to_caption_unit_ = {};
  }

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
      return (state_.rates[to] * v) / state_.rates[from];
    case CategoryKind::RateEditor:
      // The editor's result is the US Dollar it is a rate of.
      return 1.0;
    case CategoryKind::Linear:
    case CategoryKind::Chart:
    case CategoryKind::Heading:
      break;
  }
  return (v * from_factor_) / to_factor_;
}

double& ConversionEngine::RateOfEditorRow(int row) {
  return state_.rates[data::kRateEditorFirstSlot + static_cast<std::size_t>(row)];
}

void ConversionEngine::ShowResultOrFocusInput(InputSource source) {
  if (texts_.input.empty()) {
    texts_.result.clear();
    if (source == InputSource::kTap) FocusToInput();
  } else {
    texts_.result = FormatResult(result_value_);
  }
}

bool ConversionEngine::IsRowChoosable(ListControl list, int row) const {
  if (row < 0 || row >= screen_.RowCount(list)) return false;
  if (list == ListControl::kCategory) return row != kFirstHeading && row != kSecondHeading;
  const CategoryIndex c = category_;
  if (!IsCatalogueIndex(c)) return true;
  if (ListsCurrencies(Catalogue(c).kind) && row % 2 != 0) return false;
  return !(RowHasPrefix(screen_, list, row, data::kMoreBelowText) &&
           FindRowWithPrefix(screen_, list, data::kMoreBelowText) == row);
}

int ConversionEngine::ChoosableRowToward(ListControl list, int row, int direction) const {
  for (const int step : {direction, -direction}) {
    for (int r = row; r >= 0 && r < screen_.RowCount(list); r += step) {
      if (IsRowChoosable(list, r)) return r;
    }
  }
  return row;
}

namespace {

/// A row's text as a name: without the blanks and the dot that begin currency rows.
std::u16string_view RowName(std::u16string_view text) {
  const std::size_t start = text.find_first_not_of(u" \u00B7");
  return start == std::u16string_view::npos ? std::u16string_view() : text.substr(start);
}

}  // namespace

int ConversionEngine::FindChoosableRowByName(ListControl list, int start,
                                             std::u16string_view prefix) const {
  const int count = screen_.RowCount(list);
  if (count == 0 || prefix.empty()) return -1;
  for (int i = 0; i < count; ++i) {
    const int row = ((start % count) + count + i) % count;
    if (IsRowChoosable(list, row) &&
        StartsWithIgnoringCase(RowName(screen_.RowText(list, row)), prefix)) {
      return row;
    }
  }
  return -1;
}

int ConversionEngine::FindChoosableRowByTyping(ListControl list, int current,
                                               std::u16string_view typed) const {
  if (typed.empty()) return -1;
  const bool repeated =
      std::all_of(typed.begin(), typed.end(), [&](char16_t c) { return c == typed.front(); });
  return repeated ? FindChoosableRowByName(list, current + 1, typed.substr(0, 1))
                  : FindChoosableRowByName(list, std::max(current, 0), typed);
}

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
  PullTexts();
  return ParseEntry(texts_.input);
}

void ConversionEngine::PushTexts() {
  exchanging_ = true;
  screen_.SetTexts(texts_);
  exchanging_ = false;
}

void ConversionEngine::PullTexts() {
  exchanging_ = true;
  screen_.GetTexts(texts_);
  exchanging_ = false;
}

void ConversionEngine::ShowEntry(std::u16string text) {
  texts_.input = std::move(text);
  PushTexts();
  RecalcFromInput();
}

void ConversionEngine::ForgetEntry() { texts_.input.clear(); }

void ConversionEngine::SwapUnits() {
  const int from = SelectedRow(ListControl::kFrom);
  const int to = SelectedRow(ListControl::kTo);
  screen_.Select(ListControl::kFrom, to);
  screen_.Select(ListControl::kTo, from);
  RecalcFromLists();
}

void ConversionEngine::RestoreFactoryRates() {
  for (int slot = 0; slot < data::kRestoredRateSlots; ++slot) {
    state_.rates[slot] = data::kFactoryRateTable[slot];
  }
  RecalcFromLists();
  // "Origina" is the message's own spelling; users know it so, and it stays.
  screen_.ShowMessageBox(u"Origina Currency Rates have been restored!", u"Currency Rates");
}

}  // namespace vantiro
