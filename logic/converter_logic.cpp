#include "logic/converter_logic.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

#include "core/catalogue.h"
#include "core/failure.h"
#include "core/utf.h"
#include "data/currency.h"
#include "logic/menu.h"
#include "rates/calendar.h"
#include "rates/failure.h"
#include "rates/rates_in_use.h"
#include "rates/rates_record.h"
#include "rates/rates_store.h"
#include "rates/report.h"

namespace vantiro {

namespace {

/// A line of the rates update as the box says it: as a sentence.
std::u16string AsSentence(std::u16string line) {
  if (!line.empty() && line.front() >= u'a' && line.front() <= u'z') {
    line.front() = static_cast<char16_t>(line.front() - u'a' + u'A');
  }
  if (!line.empty() && line.back() != u'.') line += u'.';
  return line;
}

/// The menu commands that choose the click sound, and the sound each chooses.
constexpr std::pair<int, int> kSoundCommands[] = {
    {kCommandSoundNone, kKeySoundNone},
    {kCommandSoundComputer1, kKeySoundComputer1},
    {kCommandSoundComputer2, kKeySoundComputer2},
    {kCommandSoundTypewriter, kKeySoundTypewriter},
};

}  // namespace

ConverterLogic::ConverterLogic(Screen& screen, StateFiles files, RatesUpdater& updater,
                               Clipboard& clipboard, ClickPlayer& clicks, MessageLog& log,
                               std::function<UpdateTime()> clock)
    : screen_(screen),
      files_(std::move(files)),
      engine_(screen, state_),
      calculator_(engine_, state_.MemoryRegister),
      keypad_(screen, engine_, calculator_, clicks, state_.KeySound),
      updater_(updater),
      clipboard_(clipboard),
      log_(log),
      clock_(std::move(clock)) {}

void ConverterLogic::Initialise() {
  keypad_.PlaceKeyImages();
  engine_.FillCategories();
  // A record still marked is settled before the files are read: an update stopped before it
  // replaced the rates file is finished, and the mark removed.
  if (files_.folder()) rates::FinishStoppedUpdate(*files_.folder());
  for (const StateFiles::NotRead& file : files_.LoadStateFiles(state_)) {
    log_.Write(NotReadLine(file));
  }
  if (files_.folder()) {
    rates_record_ = rates::ReadRatesRecord(*files_.folder());
    // Not settled while another process held the folder: its rates are believed all the same.
    state_.rates = rates::BelievedRates(rates_record_, state_);
    auto_update_ = ReadAutoUpdateChoice(*files_.folder());
  }
  rates_on_disk_ = state_.rates;
  engine_.SelectRow(ListControl::kCategory, state_.session.CurrentCategory);
  engine_.SelectCategory(state_.session.CurrentCategory);
  // SelectCategory has shown the texts and recomputed already; start-up recomputes once more,
  // the order the window has always started in, and the first frame shows the second.
  engine_.RecalcFromLists();
  // The first control with a tab stop, the result field, takes the focus and passes it on.
  screen_.SetFocus(Control::kResult);
  OnFocusReceived(Control::kResult);
  ShowRatesInUse();
  screen_.Describe(ReaderItem::kCategory, kCategoryName, kCategoryDescription);
  DescribeRowsForReaders();
  DescribeKeySounds();
  DescribeForReaders();
}

void ConverterLogic::OnCategoryChanged(int row, InputSource source) {
  engine_.SelectCategory(row, source);
  if (!RateEditorShown()) {
    if (std::exchange(take_up_waiting_, false)) TakeUpStoredRates(true);
    if (auto_update_waiting_) OnAutoUpdateTime();
  }
  ShowRatesInUse();
  DescribeRowsForReaders();
  DescribeForReaders();
  // A choice from the open list gives the closed box the focus back, and a reader tells its
  // title then; after a key on the closed box only the notice tells it.
  const int chosen = engine_.Category();
  const std::u16string notice =
      CategoryNotice(source == InputSource::kKey ? engine_.Rows(ListControl::kCategory).Text(chosen)
                                                 : std::u16string_view(),
                     chosen, shown_rates_in_use_.value_or(std::u16string()));
  if (!notice.empty()) screen_.Announce(notice, NoticeTiming::kNow);
}

void ConverterLogic::OnListChanged(ListControl list, int row, InputSource source) {
  engine_.TakeChosenRow(list, row);
  engine_.RecalcFromLists(source);
  DescribeForReaders();
}

void ConverterLogic::OnInputChanged(std::u16string_view text, InputEdit edit) {
  engine_.TakeInput(text);
  engine_.RecalcFromInput();
  // A rate typed in the rate editor changes which rates are in use.
  ShowAfterAction();
  // Typing is told once it pauses, not after every keystroke; a text replaced whole at once,
  // with the new text.
  if (edit == InputEdit::kTyped) {
    screen_.Announce(reader_words_.answer, NoticeTiming::kAfterTyping);
  } else {
    screen_.Announce(ReplacedInputNotice(edit, engine_.Texts(), Context()), NoticeTiming::kNow);
  }
}

void ConverterLogic::OnFocusReceived(Control control) {
  switch (control) {
    case Control::kInput:
      // A read-only input never keeps the focus.
      if (!engine_.RefreshInputEditable()) engine_.FocusToFromList();
      break;
    case Control::kResult:
    case Control::kFromCaption:
    case Control::kToCaption:
      if (engine_.RefreshInputEditable() && engine_.Entry().empty()) {
        engine_.FocusToInput();
      } else {
        engine_.FocusToFromList();
      }
      break;
    default:
      break;
  }
}

void ConverterLogic::OnKeyDown(int key) { keypad_.KeyDown(key); }

void ConverterLogic::OnStylusDown(int x, int y) { keypad_.KeypadStylusDown(x, y); }

void ConverterLogic::OnKeyUp() {
  const int key = keypad_.PressedKey();
  keypad_.KeyUp();
  const WordsContext context = ShowAfterAction();
  if (key != 0 && engine_.KeypadEnabled()) {
    // The texts as readers were just told them, which the key's notice tells as well.
    KeyNoticeInto(key, engine_.Texts(), context, state_.MemoryRegister, reader_words_.answer,
                  key_notice_);
    screen_.Announce(key_notice_, NoticeTiming::kNow);
  }
}

bool ConverterLogic::OnCommand(int command) {
  const bool known = RunCommand(command);
  ShowAfterAction();
  return known;
}

WordsContext ConverterLogic::ShowAfterAction() {
  ShowRatesInUse();
  return DescribeForReaders();
}

bool ConverterLogic::RunCommand(int command) {
  for (const auto& [sound_command, sound] : kSoundCommands) {
    if (command == sound_command) {
      SetKeySound(sound);
      return true;
    }
  }
  switch (command) {
    case kCommandCopy:
      CopyResult();
      return true;
    case kCommandPaste:
      PasteEntry();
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
    case kCommandAutoUpdateRates:
      SetAutoUpdate(!auto_update_);
      return true;
    default:
      return false;
  }
}

bool ConverterLogic::End(int result, bool system_request) {
  if (result != kResultOk && result != kResultCancel) return true;
  for (;;) {
    // The whole wait for the folder, however it is spent: an update on a slow disk holds the
    // lock for seconds, and a program that holds it for good must not hold up a logout.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kCloseWaitMs);
    if (files_.folder()) rates::FinishStoppedUpdate(*files_.folder());
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // While the save holds the folder's lock no update stores its rates; one stored since
    // this window last looked is kept, except where a rate was typed here since. Without
    // the lock nothing is written.
    const std::unique_ptr<StateFolderLock> saving =
        files_.HoldForSaving(static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    if (!saving || !saving->busy()) KeepRatesStoredMeanwhile();
    const std::vector<StateFiles::NotSaved> failures = files_.SaveStateFiles(state_, saving.get());
    if (failures.empty()) return true;
    for (const std::string& line : NotSavedLines(failures)) log_.Write(line);
    if (system_request && saving && saving->busy()) return false;
    std::vector<UnsavedFile> files;
    for (const StateFiles::NotSaved& failure : failures) {
      // The folder may be named in any encoding: the box names it only where it is UTF-8,
      // and the line in the log gives the whole path.
      const std::string folder = failure.path.parent_path().string();
      Failure why = failure.failure;
      if (!IsValidUtf8(failure.path.filename().string() + ": " + why.words)) why.words.clear();
      files.push_back(UnsavedFile{failure.path.filename().string(),
                                  IsValidUtf8(folder) ? folder : std::string(), std::move(why)});
    }
    const std::u16string text = SaveFailureText(files);
    if (!screen_.AskRetrySave(text)) return false;
  }
}

bool ConverterLogic::ShowConversion(const ConversionRequest& request) {
  if (!IsValidConversionRequest(request)) return false;
  screen_.SetFocus(Control::kCategory);
  engine_.SelectRow(ListControl::kCategory, request.category);
  OnCategoryChanged(request.category);
  screen_.SetFocus(Control::kFromList);
  engine_.SelectRow(ListControl::kFrom, request.from_row);
  OnListChanged(ListControl::kFrom, request.from_row);
  screen_.SetFocus(Control::kToList);
  engine_.SelectRow(ListControl::kTo, request.to_row);
  OnListChanged(ListControl::kTo, request.to_row);
  screen_.SetFocus(Control::kInput);
  OnFocusReceived(Control::kInput);
  screen_.SelectAllText(Control::kInput);
  const std::u16string value = Utf8ToUtf16(request.value_text);
  screen_.SetText(Control::kInput, value);
  OnInputChanged(value);
  return true;
}

bool ConverterLogic::Checked(MenuCheck check) const {
  switch (check) {
    case MenuCheck::kNone:
      return false;
    case MenuCheck::kAutoUpdate:
      return auto_update_;
  }
  return false;
}

void ConverterLogic::CopyResult() {
  screen_.SelectAllText(Control::kResult);
  // Copying an empty selection leaves the clipboard as it was.
  const std::u16string& shown = engine_.Texts().result;
  if (!shown.empty()) clipboard_.SetText(shown);
  screen_.Announce(CopiedNotice(shown), NoticeTiming::kNow);
}

void ConverterLogic::PasteEntry() {
  screen_.SelectAllText(Control::kInput);
  clipboard_.ReadText(
      [this](const std::optional<std::u16string>& pasted) { TakePastedText(pasted); });
}

void ConverterLogic::TakePastedText(const std::optional<std::u16string>& pasted) {
  if (!pasted) {
    screen_.Announce(kClipboardSilentNotice, NoticeTiming::kNow);
  } else if (engine_.InputEditable() && !pasted->empty()) {
    screen_.SetText(Control::kInput, *pasted);
    OnInputChanged(*pasted);
    screen_.Announce(PastedNotice(engine_.Texts(), Context()), NoticeTiming::kNow);
  }
  engine_.FocusToFromList();
}

void ConverterLogic::SetKeySound(int key_sound) {
  state_.KeySound = key_sound;
  DescribeKeySounds();
}

void ConverterLogic::DescribeKeySounds() {
  for (const auto& [command, sound] : kSoundCommands) {
    screen_.DescribeCommand(command, KeySoundDescription(state_.KeySound == sound));
  }
}

void ConverterLogic::DescribeRowsForReaders() {
  const int category = engine_.Category();
  for (const ListControl list : {ListControl::kFrom, ListControl::kTo}) {
    const std::vector<std::u16string>& names = SpokenRows(category, list);
    if (!names.empty()) screen_.DescribeRows(list, names);
  }
}

void ConverterLogic::ShowAbout() {
  const std::u16string rates = RatesInUse();
  screen_.Announce(AboutNotice(rates), NoticeTiming::kNow);
  screen_.ShowAbout(rates);
}

void ConverterLogic::UpdateRates() {
  const RatesUpdateOutcome outcome =
      files_.folder() ? updater_.UpdateWithProgress(*files_.folder())
                      : RatesUpdateOutcome{{}, Failure{"the state folder cannot be created"}};
  // Also after a failure or a cancel: the update may have stored its rates just before.
  TakeUpUpdatedRates();
  if (!outcome.failure) auto_update_failure_.reset();
  ShowAfterAction();
  std::u16string report;
  if (outcome.failure) {
    report = AsSentence(Utf8ToUtf16(rates::FailureLine(*outcome.failure)));
  } else {
    report = rates_record_ ? rates::UpdatedSentence(*rates_record_) : AsSentence(outcome.line);
  }
  screen_.ShowMessageBox(report, u"Currency Rates");
}

void ConverterLogic::KeepRatesStoredMeanwhile() {
  if (!files_.folder()) return;
  const std::optional<rates::RatesRecord> record = rates::ReadRatesRecord(*files_.folder());
  if (!record || record == rates_record_) return;
  RateTable stored = rates_on_disk_;
  rates::TakeCarriedRates(*record, stored);
  for (std::size_t slot = 0; slot < state_.rates.size(); ++slot) {
    // Compared bit for bit: a rate typed here is kept even when it is the same number.
    if (SameRate(state_.rates[slot], rates_on_disk_[slot])) {
      state_.rates[slot] = stored[slot];
    }
  }
  rates_on_disk_ = stored;
  rates_record_ = record;
}

void ConverterLogic::TakeUpUpdatedRates() { TakeUpStoredRates(false); }

void ConverterLogic::TakeUpStoredRates(bool keep_typed) {
  if (!files_.folder()) return;
  // An update cancelled half way is finished on disk as well, so that its record no longer
  // names the rates file it replaced.
  rates::FinishStoppedUpdate(*files_.folder());
  const std::optional<rates::RatesRecord> record = rates::ReadRatesRecord(*files_.folder());
  if (record && record != rates_record_) {
    for (std::size_t slot = 0; slot < state_.rates.size(); ++slot) {
      if ((record->carried >> slot & 1U) == 0) continue;
      if (keep_typed) {
        // The rate the update before left (or the built-in one): any other was typed by hand.
        const double left =
            rates_record_ ? rates_record_->rates[slot] : data::kFactoryRateTable[slot];
        if (!SameRate(state_.rates[slot], left)) continue;
      }
      state_.rates[slot] = record->rates[slot];
    }
    rates::TakeCarriedRates(*record, rates_on_disk_);
    rates_record_ = record;
    // Other entries show no rate; the calculator there is left as it is.
    if (CurrencyShown()) engine_.RecalcFromLists();
  }
  ShowAfterAction();
}

void ConverterLogic::SetAutoUpdate(bool on) {
  auto_update_ = on;
  if (!on) auto_update_waiting_ = false;
  if (files_.folder()) {
    if (const std::optional<Failure> failure = WriteAutoUpdateChoice(*files_.folder(), on)) {
      log_.Write(ChoiceNotSavedLine(*files_.folder(), *failure));
    }
  }
  screen_.Announce(AutoUpdateNotice(on), NoticeTiming::kNow);
  // Turned on, it looks at once whether newer rates may be out.
  if (on) OnAutoUpdateTime();
}

bool ConverterLogic::OnAutoUpdateTime() {
  if (!auto_update_ || !files_.folder() || updater_.Running()) return false;
  if (RateEditorShown()) {
    auto_update_waiting_ = true;
    return false;
  }
  auto_update_waiting_ = false;
  const UpdateTime now = clock_();
  const std::optional<rates::CalendarDate> newest =
      rates_record_ ? std::optional(rates_record_->date) : std::nullopt;
  if (!rates::NewerRatesMayBeOut(newest, now.unix_seconds)) return false;
  return updater_.StartInBackground(*files_.folder(),
                                    [this, day = now.local_day](const RatesUpdateOutcome& outcome) {
                                      OnBackgroundUpdateDone(outcome, day);
                                    });
}

void ConverterLogic::OnBackgroundUpdateDone(const RatesUpdateOutcome& outcome,
                                            rates::CalendarDate day) {
  const std::u16string rates_before = RatesInUse();
  // Told once, as it happens, only where it changed something for the user; politely, after
  // what the user's own action tells.
  std::u16string notice;
  if (!outcome.failure) {
    auto_update_failure_.reset();
    if (RateEditorShown()) {
      take_up_waiting_ = true;
    } else {
      TakeUpStoredRates(true);
    }
    if (const std::u16string rates_now = RatesInUse(); rates_now != rates_before) {
      notice = AutoUpdatedNotice(rates_now);
    }
  } else if (outcome.failure->code != Failure::Code::kRefused) {
    // A refusal (the rates in use are newer than the source's) is no failure.
    std::u16string reason = Utf8ToUtf16(rates::FailureWords(*outcome.failure));
    notice = AutoUpdateFailedNotice(reason);
    auto_update_failure_.emplace(day, std::move(reason));
  }
  ShowAfterAction();
  if (!notice.empty()) screen_.Announce(notice, NoticeTiming::kPolite);
}

std::u16string ConverterLogic::RatesInUse() const {
  std::u16string text = rates::RatesInUse(state_.rates, rates_record_);
  if (auto_update_failure_) {
    text += u"; the update of " + Utf8ToUtf16(rates::DayAndMonth(auto_update_failure_->first)) +
            u" failed: " + auto_update_failure_->second;
  }
  return text;
}

bool ConverterLogic::RateEditorShown() const {
  const int category = engine_.Category();
  return IsCatalogueIndex(category) && Catalogue(category).kind == CategoryKind::RateEditor;
}

bool ConverterLogic::CurrencyShown() const {
  const int category = engine_.Category();
  return IsCatalogueIndex(category) && ListsCurrencies(Catalogue(category).kind);
}

void ConverterLogic::ShowRatesInUse() {
  if (!CurrencyShown()) {
    if (shown_rates_in_use_ && shown_rates_in_use_->empty()) return;
    screen_.ShowRatesInUse({});
    shown_rates_in_use_.emplace();
    ++rates_in_use_changes_;
    return;
  }
  // Worded again only when what the text tells may have changed: the rates (bit for bit, as
  // the text compares them), the record of the last update and the failure since.
  const bool same_rates = worded_rates_ &&
                          std::equal(state_.rates.begin(), state_.rates.end(),
                                     worded_rates_->rates.begin(), SameRate) &&
                          worded_rates_->record == rates_record_ &&
                          worded_rates_->failure == auto_update_failure_;
  if (same_rates && shown_rates_in_use_ && !shown_rates_in_use_->empty()) return;
  worded_rates_ = WordedRates{state_.rates, rates_record_, auto_update_failure_};
  std::u16string text = RatesInUse();
  if (shown_rates_in_use_ == text) return;
  screen_.ShowRatesInUse(text);
  shown_rates_in_use_ = std::move(text);
  ++rates_in_use_changes_;
}

WordsContext ConverterLogic::Context() const {
  const int category = engine_.Category();
  WordsContext context;
  context.kind = IsCatalogueIndex(category) ? Catalogue(category).kind : CategoryKind::Heading;
  context.pending_operator = calculator_.state().PendingOperator;
  if (shown_rates_in_use_) context.rates_in_use = *shown_rates_in_use_;
  context.from_unit = engine_.FromCaptionUnit();
  context.to_unit = engine_.ToCaptionUnit();
  return context;
}

WordsContext ConverterLogic::DescribeForReaders() {
  const ScreenTexts& texts = engine_.Texts();
  const int category = engine_.Category();
  WordsContext context = Context();
  const bool new_category = !described_category_ || described_category_->first != category ||
                            described_category_->second != rates_in_use_changes_;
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
    described_category_.emplace(category, rates_in_use_changes_);
  }
  // The captions' units, and the window's words that tell them, change with the captions.
  const bool new_window_words = new_category || described_captions_ != engine_.CaptionChanges();
  if (new_window_words) {
    const std::u16string_view title = IsCatalogueIndex(category) ? Catalogue(category).title : u"";
    OpeningNoticeInto(title, texts, context, window_words_);
    screen_.Describe(ReaderItem::kWindow, {}, window_words_);
    described_captions_ = engine_.CaptionChanges();
  }
  // The answer's words are built again only when what they tell has changed.
  const AnswerKey answer_key{category, context.kind, context.pending_operator};
  if (new_category || !described_answer_ || *described_answer_ != answer_key ||
      described_texts_ != engine_.TextsChanges()) {
    DescribeAnswerWords(category, texts, context, reader_words_);
    described_answer_ = answer_key;
    described_texts_ = engine_.TextsChanges();
  }
  // The input's name holds from the first description on (an empty name keeps it).
  screen_.Describe(ReaderItem::kInput, new_category ? kInputName : std::u16string_view(),
                   reader_words_.InputDescription());
  screen_.Describe(ReaderItem::kFocusedKey, {}, reader_words_.key_display);
  screen_.Describe(ReaderItem::kChosenRows, {}, reader_words_.ChosenRowDescription());
  return context;
}

}  // namespace vantiro
