/*
 * Carries each window event through to what the user sees and hears. An event goes to the engine,
 * calculator or keypad, which work on the shared screen and state_, then ShowRatesInUse updates
 * the note on the rates, and DescribeForReaders renews the accessible descriptions. That order
 * matters, because the descriptions take the rates from the text ShowRatesInUse stored last.
 * Initialise has to run first, since it fills the category list and loads the saved state. End
 * saves that state when the window closes.
 */
#include "window/converter_logic.h"

#include <utility>

#include "core/catalogue.h"
#include "core/utf.h"
#include "window/menu.h"

namespace vantiro {

// C++ builds members in the order the class declares them, whatever order is written here.
// calculator_ is handed engine_, and keypad_ is handed both, so keep their declarations in this
// sequence, or a constructor may be given an object that is not built yet.
ConverterLogic::ConverterLogic(Screen& screen, StateFiles files)
    : screen_(screen),
      files_(std::move(files)),
      engine_(screen, state_),
      calculator_(engine_, state_.MemoryRegister),
      keypad_(screen, engine_, calculator_, state_.KeySound) {}

// The steps depend on each other: the category rows must exist before one can be selected, and the
// state files must be loaded before CurrentCategory says which one.
void ConverterLogic::Initialise() {
  keypad_.PlaceKeyImages();
  screen_.ClearRows(ListControl::kCategory);
  for (CategoryIndex i = 0; i < kCategoryCount; ++i) {
    screen_.InsertRow(ListControl::kCategory, i, Catalogue(i).title);
  }
  files_.LoadStateFiles(state_);
  // Without a folder there is no record to read, and rates_record_ stays empty.
  if (files_.folder()) rates_record_ = rates::ReadRatesRecord(*files_.folder());
  screen_.Select(ListControl::kCategory, state_.session.CurrentCategory);
  engine_.SelectCategory();
  // SelectCategory has pushed the texts and recomputed already; start-up does both once
  // more, the order the window has always started in, and the first frame shows the second.
  engine_.PushTexts();
  engine_.RecalcFromLists();
  // The first control with a tab stop, the result field, takes the focus and passes it on.
  screen_.SetFocus(Control::kResult);
  OnFocusReceived(Control::kResult);
  ShowRatesInUse();
  screen_.Describe(ReaderItem::kCategory, kCategoryName, kCategoryDescription);
  DescribeForReaders();
}

// The four handlers that begin with Ignored() do nothing while it is true. The stylus and command
// handlers have no such check.
void ConverterLogic::OnCategoryChanged(InputSource source) {
  if (Ignored()) return;
  engine_.SelectCategory(source);
  ShowRatesInUse();
  DescribeForReaders();
  // The notice uses the title as the list shows it. Outside the currency entries the stored rates
  // text is empty, so only the title is announced.
  const int chosen = screen_.Selection(ListControl::kCategory);
  screen_.Announce(CategoryNotice(screen_.RowText(ListControl::kCategory, chosen),
                                  shown_rates_in_use_.value_or(std::u16string())),
                   NoticeTiming::kNow);
}

// The one handler here that renews the descriptions without calling ShowRatesInUse first, so they
// repeat the rates text shown last.
void ConverterLogic::OnListChanged(ListControl, InputSource source) {
  if (Ignored()) return;
  engine_.RecalcFromLists(source);
  DescribeForReaders();
}

void ConverterLogic::OnInputChanged() {
  if (Ignored()) return;
  engine_.RecalcFromInput();
  // A rate typed in the rate editor changes which rates are in use.
  ShowRatesInUse();
  // This must come before the announcement below, which reads the answer that DescribeForReaders
  // leaves in reader_words_.
  DescribeForReaders();
  // Told once the typing pauses, not after every keystroke.
  screen_.Announce(reader_words_.answer, NoticeTiming::kAfterTyping);
}

void ConverterLogic::OnFocusReceived(Control control) {
  if (Ignored()) return;
  switch (control) {
    case Control::kInput:
      // A read-only input never keeps the focus.
      if (!engine_.RefreshInputEditable()) engine_.FocusToFromList();
      break;
    case Control::kResult:
    case Control::kFromCaption:
    case Control::kToCaption:
      // RefreshInputEditable stands first so that it runs whatever the input holds. Focus goes to
      // the input only if it can be edited and is still empty; with a number already in it, or in
      // a read-only entry, the from list gets the focus.
      if (engine_.RefreshInputEditable() && engine_.Texts().input.empty()) {
        engine_.FocusToInput();
      } else {
        engine_.FocusToFromList();
      }
      break;
    default:
      break;
  }
}

void ConverterLogic::OnStylusDown(int x, int y) { keypad_.KeypadStylusDown(x, y); }

void ConverterLogic::OnStylusUp() {
  // The key is read before the release is handled and kept for the notice, which is made
  // afterwards so that it tells the texts and the memory as the key left them. Zero means no key
  // was pressed, and then nothing is announced.
  const int key = keypad_.PressedKey();
  keypad_.KeypadStylusUp();
  ShowRatesInUse();
  DescribeForReaders();
  if (key != 0 && engine_.KeypadEnabled()) {
    screen_.Announce(KeyNotice(key, screen_.Texts(), Context(), state_.MemoryRegister),
                     NoticeTiming::kNow);
  }
}

// The refresh follows every command, even an unknown one, so the cases in RunCommand need not do
// it themselves. The return value only tells whether the command was known.
bool ConverterLogic::OnCommand(int command) {
  const bool known = RunCommand(command);
  ShowRatesInUse();
  DescribeForReaders();
  return known;
}

bool ConverterLogic::RunCommand(int command) {
  switch (command) {
    case kCommandCopy:
      CopyResult();
      return true;
    case kCommandPaste:
      PasteEntry();
      return true;
    case kCommandSoundNone:
      SetKeySound(kKeySoundNone);
      return true;
    case kCommandSoundComputer1:
      SetKeySound(kKeySoundComputer1);
      return true;
    case kCommandSoundComputer2:
      SetKeySound(kKeySoundComputer2);
      return true;
    case kCommandSoundTypewriter:
      SetKeySound(kKeySoundTypewriter);
      return true;
    case kCommandAbout:
      ShowAbout();
      return true;
    case kCommandRestoreRates:
      engine_.RestoreFactoryRates();
      return true;
    case kCommandUpdateRates:
      UpdateRates();
      return true;
    default:
      return false;
  }
}

// Returns true when closing needs no further word: the state was saved, or the result was neither
// OK nor Cancel and no save was tried. It returns false only when a save failed and the user
// declined to retry.
bool ConverterLogic::End(int result) {
  if (result != kResultOk && result != kResultCancel) return true;
  for (;;) {
    // Every round saves afresh and builds its message from that round's failures, so a retry that
    // fails for another reason is reported with the new reason.
    const std::vector<StateFiles::NotSaved> failures = files_.SaveStateFiles(state_);
    if (failures.empty()) return true;
    std::vector<UnsavedFile> files;
    for (const StateFiles::NotSaved& failure : failures) {
      // The folder may be named in any encoding: the box names it only where it is UTF-8,
      // and the line on stderr gives the whole path.
      const std::string folder = failure.path.parent_path().string();
      // The name and the reason are tested together as one line. If that line is not valid UTF-8
      // the reason is left empty, because SaveFailureText later converts its whole text from
      // UTF-8.
      const std::string line = failure.path.filename().string() + ": " + failure.why;
      files.push_back(UnsavedFile{failure.path.filename().string(),
                                  IsValidUtf8(folder) ? folder : std::string(),
                                  IsValidUtf8(line) ? failure.why : std::string()});
    }
    const std::u16string text = SaveFailureText(files);
    if (!screen_.AskRetrySave(text)) return false;
  }
}

// The result is selected even when it is empty; in that case the notice says that there was
// nothing to copy.
void ConverterLogic::CopyResult() {
  screen_.SelectAllText(Control::kResult);
  // Copying an empty selection leaves the clipboard as it was.
  const std::u16string shown = screen_.Texts().result;
  if (!shown.empty()) screen_.SetClipboardText(shown);
  screen_.Announce(CopiedNotice(shown), NoticeTiming::kNow);
}

// Replaces the whole input with the clipboard's text. With a read-only input or an empty clipboard
// nothing is changed or announced, but the focus still moves to the from list.
void ConverterLogic::PasteEntry() {
  screen_.SelectAllText(Control::kInput);
  const std::u16string pasted = screen_.ClipboardText();
  if (!screen_.InputReadOnly() && !pasted.empty()) {
    screen_.SetInputText(pasted);
    // Recomputes before the notice is built, so that PastedNotice reads the new answer and not the
    // one from before the paste.
    OnInputChanged();
    screen_.Announce(PastedNotice(screen_.Texts(), Context()), NoticeTiming::kNow);
  }
  engine_.FocusToFromList();
}

void ConverterLogic::SetKeySound(int key_sound) { state_.KeySound = key_sound; }

void ConverterLogic::ShowAbout() {
  // Asks for the rates directly, because shown_rates_in_use_ is empty whenever a non-currency
  // entry is on the screen.
  const std::u16string rates = RatesInUse();
  screen_.Announce(AboutNotice(rates), NoticeTiming::kNow);
  screen_.ShowAbout(rates);
}

void ConverterLogic::UpdateRates() {
  const std::u16string report = screen_.UpdateRates();
  // Also after a failure or a cancel: the update may have stored its rates just before.
  TakeUpUpdatedRates();
  screen_.ShowMessageBox(report, u"Currency Rates");
}

// Merges a newly stored record into the rates in memory. It does nothing to them if the record is
// missing or equals the one taken up last, so rates edited since then are not overwritten by
// reading the same record again.
void ConverterLogic::TakeUpUpdatedRates() {
  if (!files_.folder()) return;
  const std::optional<rates::RatesRecord> record = rates::ReadRatesRecord(*files_.folder());
  if (record && record != rates_record_) {
    for (std::size_t slot = 0; slot < state_.rates.size(); ++slot) {
      // carried has one bit for each slot. With carried equal to 5, binary 101, slots 0 and 2 take
      // the record's rates and slot 1 keeps its own.
      if ((record->carried >> slot & 1U) != 0) state_.rates[slot] = record->rates[slot];
    }
    // Remembered only after the merge, both for the comparison next time and because RatesInUse
    // works from the rates and this record together.
    rates_record_ = record;
    // Other entries show no rate; the calculator there is left as it is.
    if (CurrencyShown()) engine_.RecalcFromLists();
  }
  ShowRatesInUse();
  DescribeForReaders();
}

std::u16string ConverterLogic::RatesInUse() const {
  return rates::RatesInUse(state_.rates, rates_record_);
}

bool ConverterLogic::CurrencyShown() const {
  const int category = screen_.Selection(ListControl::kCategory);
  // A negative selection or one past the end must not reach Catalogue as an index; it counts as no
  // currency entry.
  if (category < 0 || category >= kCategoryCount) return false;
  const CategoryKind kind = Catalogue(category).kind;
  return kind == CategoryKind::Currency || kind == CategoryKind::RateEditor;
}

void ConverterLogic::ShowRatesInUse() {
  std::u16string text = CurrencyShown() ? RatesInUse() : std::u16string();
  // An optional without a value differs even from an empty string, so the first call always writes
  // to the screen. Later calls write only when the text has changed, which makes repeated calls
  // cheap.
  if (shown_rates_in_use_ == text) return;
  screen_.ShowRatesInUse(text);
  shown_rates_in_use_ = std::move(text);
}

}  // namespace vantiro

namespace vantiro {

// Gathers what the spoken words need beyond the screen texts. An invalid selection is given the
// kind Heading, and the rates are those shown last, so call ShowRatesInUse first when they may
// have changed.
WordsContext ConverterLogic::Context() const {
  const int category = screen_.Selection(ListControl::kCategory);
  WordsContext context;
  context.kind =
      category >= 0 && category < kCategoryCount ? Catalogue(category).kind : CategoryKind::Heading;
  context.pending_operator = calculator_.state().PendingOperator;
  if (shown_rates_in_use_) context.rates_in_use = *shown_rates_in_use_;
  return context;
}

// Works in three steps to avoid needless updates: words that hang on the category and rates, the
// opening notice that also hangs on the captions, and the answer, which is renewed at every call.
// The text and word buffers are members, and each step leaves the others' fields in reader_words_
// alone.
void ConverterLogic::DescribeForReaders() {
  screen_.GetTexts(reader_texts_);
  const int category = screen_.Selection(ListControl::kCategory);
  const WordsContext context = Context();
  // The rates are part of the key because the list and result descriptions quote them: editing a
  // rate within the same category must renew those too. The test for an empty value comes first,
  // as the members cannot be read without one.
  const bool new_category = !described_category_ || described_category_->first != category ||
                            described_category_->second != context.rates_in_use;
  if (new_category) {
    DescribeCategoryWords(category, context.rates_in_use, reader_words_);
    screen_.Describe(ReaderItem::kFromList, reader_words_.from_list_name,
                     reader_words_.from_list_description);
    screen_.Describe(ReaderItem::kToList, reader_words_.to_list_name,
                     reader_words_.to_list_description);
    screen_.Describe(ReaderItem::kFromCaption, {}, reader_words_.from_caption_description);
    screen_.Describe(ReaderItem::kToCaption, {}, reader_words_.to_caption_description);
    screen_.Describe(ReaderItem::kResult, kResultName, reader_words_.result_description);
    screen_.Describe(ReaderItem::kKeypad, kKeypadName, reader_words_.keypad_description);
    described_category_.emplace(category, context.rates_in_use);
  }
  // A new category forces this step even if both captions happen to be equal, since the notice
  // begins with the category's title.
  if (new_category || described_from_caption_ != reader_texts_.from_caption ||
      described_to_caption_ != reader_texts_.to_caption) {
    screen_.Describe(ReaderItem::kWindow, {},
                     OpeningNotice(screen_.RowText(ListControl::kCategory, category), reader_texts_,
                                   context.kind));
    described_from_caption_ = reader_texts_.from_caption;
    described_to_caption_ = reader_texts_.to_caption;
  }
  // Must follow the copy of the screen's texts above, and it fills the answer that OnInputChanged
  // announces.
  DescribeAnswerWords(category, reader_texts_, context, reader_words_);
  screen_.Describe(ReaderItem::kInput, kInputName, reader_words_.input_description);
  screen_.Describe(ReaderItem::kFocusedKey, {}, reader_words_.key_display);
  screen_.Describe(ReaderItem::kChosenRows, {}, reader_words_.chosen_row_description);
}

}  // namespace vantiro
