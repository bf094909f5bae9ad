// The converter window's behaviour, independent of any toolkit: its start-up, the
// notifications of its controls, the focus rules, the keypad and the menu commands. A front
// end forwards every user action to one of the On... calls after updating its controls.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "calculator/calculator.h"
#include "calculator/keypad.h"
#include "core/conversion_engine.h"
#include "core/converter_state.h"
#include "core/message_log.h"
#include "core/screen.h"
#include "logic/auto_update.h"
#include "logic/clipboard.h"
#include "logic/conversion_request.h"
#include "logic/menu.h"
#include "logic/rates_updater.h"
#include "logic/spoken_words.h"
#include "persistence/state_files.h"
#include "rates/calendar.h"
#include "rates/rates_in_use.h"
#include "rates/rates_record.h"

namespace vantiro {

/// How the window ended: 1 by its OK action, 2 by a cancel or a close request.
inline constexpr int kResultOk = 1;
inline constexpr int kResultCancel = 2;

class ConverterLogic {
 public:
  /// `updater` runs the rates updates, `clipboard` copies and pastes, `clicks` plays the key
  /// clicks, `log` tells the user what was not read or saved; `clock` tells the automatic
  /// update the time.
  ConverterLogic(Screen& screen, StateFiles files, RatesUpdater& updater, Clipboard& clipboard,
                 ClickPlayer& clicks, MessageLog& log, std::function<UpdateTime()> clock);
  ConverterLogic(const ConverterLogic&) = delete;
  ConverterLogic& operator=(const ConverterLogic&) = delete;

  /// Places the key pictures, fills the category box, loads the state files and shows the
  /// remembered entry with the default focus.
  void Initialise();

  // Notifications, sent after the control changed.
  /// The category box now shows row `row` (-1 for none).
  void OnCategoryChanged(int row, InputSource source = InputSource::kTap);
  /// The unit list `list` now shows row `row` chosen (-1 for none).
  void OnListChanged(ListControl list, int row, InputSource source = InputSource::kTap);
  /// The input now shows `text`; a text replaced whole (`edit` not kTyped) is told at once.
  void OnInputChanged(std::u16string_view text, InputEdit edit = InputEdit::kTyped);
  /// The user moved the focus to `control`.
  void OnFocusReceived(Control control);
  /// A keypad key pressed by its number: from the keyboard, a screen reader or the window's
  /// own keypad view.
  void OnKeyDown(int key);
  /// The mouse went down at a point of the window: a key there is pressed.
  void OnStylusDown(int x, int y);
  /// The key pressed last is released and acts, whether it was pressed by number or by the
  /// mouse.
  void OnKeyUp();
  /// A menu command; false when the number is not one of the menu's commands.
  bool OnCommand(int command);

  /// The window has ended with `result`; an OK or a cancel saves the state files, waiting
  /// kCloseWaitMs at most for the state folder's lock and writing nothing without it. When a
  /// file is not saved the screen asks whether to try again (the state stays in memory until
  /// then), except where the system asked for the close (`system_request`: a signal, the end
  /// of the session) and the folder stayed in use: the line in the log says so, and the close
  /// holds up nothing more. False when the state was to be saved and was not.
  bool End(int result, bool system_request = false);

  /// Shows the conversion asked for from outside the window (the desktop's search): picks
  /// its entry, then its two rows, then types its value over the input, each as a tap and
  /// an edit of the user's would, so the focus rules, the per-entry memory and the close's
  /// save treat it as the user's own choice. False, changing nothing, when the request is
  /// not a valid one (IsValidConversionRequest).
  bool ShowConversion(const ConversionRequest& request);

  void CopyResult();
  /// Reads the clipboard and puts its text into the input (the read may answer later).
  void PasteEntry();
  void SetKeySound(int key_sound);
  void ShowAbout();
  /// Fetches today's rates, takes them up and reports the outcome in a box.
  void UpdateRates();
  /// Takes up the rates the last update stored in the state folder, if they are new to this
  /// window: the currencies that update carried get its rates; every other rate, also one
  /// edited and not yet saved, stays as it is. Shows the result at once.
  void TakeUpUpdatedRates();
  /// Which rates are in use, as every currency result says, and an automatic update that
  /// failed since.
  std::u16string RatesInUse() const;

  /// Whether the rates are updated automatically (the choice kept in the state folder).
  bool AutoUpdateOn() const { return auto_update_; }
  /// Whether the choice a menu item shows is on.
  bool Checked(MenuCheck check) const;
  /// The time for an automatic update has come (after the first frame, then twice a day).
  /// While the choice is on, starts one in the background unless one runs already, the
  /// record already has the newest rates the bank may have published, or the rate editor is
  /// shown (then it starts once another entry is chosen). True when one started.
  bool OnAutoUpdateTime();

  const ConverterState& state() const { return state_; }
  const ConversionEngine& engine() const { return engine_; }
  const Calculator& calculator() const { return calculator_; }
  const Keypad& keypad() const { return keypad_; }

 private:
  /// The clipboard's text for a paste; nothing when its owner did not answer.
  void TakePastedText(const std::optional<std::u16string>& pasted);
  bool RunCommand(int command);
  /// Whether the currency converter or the rate editor is shown.
  bool CurrencyShown() const;
  /// Tells the screen which rates are in use while a currency entry is shown.
  void ShowRatesInUse();
  /// Before the close's save: takes up the rates an update stored since this window last
  /// looked, for every rate not typed here since.
  void KeepRatesStoredMeanwhile();
  void SetAutoUpdate(bool on);
  bool RateEditorShown() const;
  /// TakeUpUpdatedRates; with `keep_typed` (for the automatic update) a rate typed by hand
  /// since the update before is kept as well.
  void TakeUpStoredRates(bool keep_typed);
  void OnBackgroundUpdateDone(const RatesUpdateOutcome& outcome, rates::CalendarDate day);
  /// Tells readers which of the click sounds' menu items is in use.
  void DescribeKeySounds();
  /// Gives readers the rows' spoken names, once the lists are filled for a category.
  void DescribeRowsForReaders();
  /// What the words for readers depend on now.
  WordsContext Context() const;
  /// Gives readers the names and descriptions of the controls for what they show now;
  /// returns what the words were built for.
  WordsContext DescribeForReaders();
  /// What follows an action that may change the texts or the rates: the rates in use shown
  /// again and the controls described again for readers (DescribeForReaders' context).
  WordsContext ShowAfterAction();

  Screen& screen_;
  StateFiles files_;
  ConverterState state_;
  ConversionEngine engine_;
  Calculator calculator_;
  Keypad keypad_;
  /// The record of the last update this window knows of.
  std::optional<rates::RatesRecord> rates_record_;
  /// The rates as the rates file holds them, as far as this window knows: loaded, then with
  /// each update's rates taken up.
  RateTable rates_on_disk_{};
  RatesUpdater& updater_;
  Clipboard& clipboard_;
  MessageLog& log_;
  std::function<UpdateTime()> clock_;
  bool auto_update_ = false;
  /// An automatic update is due once the rate editor is left.
  bool auto_update_waiting_ = false;
  /// An automatic update stored rates while the rate editor was shown.
  bool take_up_waiting_ = false;
  /// The day of the last automatic update and what went wrong, while it is the latest word.
  std::optional<std::pair<rates::CalendarDate, std::u16string>> auto_update_failure_;
  /// The text last given to ShowRatesInUse; nothing before the first time.
  std::optional<std::u16string> shown_rates_in_use_;
  /// Counts the changes of shown_rates_in_use_, so that the words that tell it need not
  /// compare the text itself at every action.
  unsigned rates_in_use_changes_ = 0;
  /// What the rates text last worded for a currency entry told of.
  struct WordedRates {
    RateTable rates{};
    std::optional<rates::RatesRecord> record;
    std::optional<std::pair<rates::CalendarDate, std::u16string>> failure;
  };
  std::optional<WordedRates> worded_rates_;
  /// What readers were last told, and for which category, rates and captions: the words
  /// that depend only on these are handed to the screen again only when they change.
  ReaderWords reader_words_;
  /// The engine's counts of the changes of its texts and of its captions (TextsChanges,
  /// CaptionChanges) when the answer's and the window's words were last built.
  std::optional<unsigned> described_texts_;
  std::optional<unsigned> described_captions_;
  /// What the answer's words were last built for, with the texts: the category, its kind and
  /// the pending operator.
  struct AnswerKey {
    int category = -1;
    CategoryKind kind = CategoryKind::Heading;
    int pending_operator = 0;
    friend bool operator==(const AnswerKey&, const AnswerKey&) = default;
  };
  std::optional<AnswerKey> described_answer_;
  /// The notice of the last key and the window's description, built in storage kept from
  /// one action to the next.
  std::u16string key_notice_;
  std::u16string window_words_;
  /// The category and the count of rates texts the category's words were last built for.
  std::optional<std::pair<int, unsigned>> described_category_;
};

}  // namespace vantiro
