// Everything a screen reader hears of the converter window, worded in one place: the names
// and descriptions of the controls, the answer, the keys and the notices that tell what an
// action did. The Qt layer only delivers these texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue.h"
#include "core/failure.h"
#include "core/screen.h"

namespace vantiro {

/// A number as people say it: the shown text, with an exponent read out ("1.8e+12" is
/// "1.8 times ten to the 12", "1e-05" is "1 times ten to the minus 5") and the results that
/// are no number in words ("inf" is "infinity", "nan" is "not a number").
std::u16string SpokenNumber(std::u16string_view shown);
/// SpokenNumber, appended to `out`.
void AppendSpokenNumber(std::u16string_view shown, std::u16string& out);

/// A chart's note, which runs across the two captions, as one sentence: the halves joined
/// with a space where a word ends ("Height" and "vs. Weight"), without one inside a sum
/// ("1000+900+" and "90+8"), without the quotes and the "Note :" the captions show.
std::u16string ChartNote(const ChartHint& hint);

/// What a reader hears of each row of a list of the entry at `category` (`list` kFrom or
/// kTo), where it is not the row's text: a currency by its name without the dot of the list
/// ("·Hong Kong" is "Hong Kong Dollar"), a unit whose name has marks a reader would name by
/// its words ("km/hour·sec" is "km per hour second"), a chart's entry that runs over several
/// rows whole on each of them, without its dot ("·Avocado" and " pear= 275" are both "Avocado
/// pear= 275"). Empty for a list whose rows are all read as they are shown; within a list, an
/// empty name for a row that is. Worded at the entry's first call and kept while the program
/// runs.
const std::vector<std::u16string>& SpokenRows(CategoryIndex category, ListControl list);

/// The state of the window that the words depend on.
struct WordsContext {
  CategoryKind kind = CategoryKind::Heading;
  /// Key number of the operator waiting for its second number, or 0.
  int pending_operator = 0;
  /// Which currency rates are in use while a currency entry is shown; else empty.
  std::u16string_view rates_in_use;
  /// The captions' units as an answer says them (CatalogueEntry::FromUnitWords).
  std::u16string_view from_unit = {};
  std::u16string_view to_unit = {};
};

/// What a screen reader says of the current answer: "Result: 212 Fahrenheit", in the rate
/// editor "0.808 Euro per US Dollar", with an operator waiting "Value 7, plus pending".
std::u16string SpokenAnswer(const ScreenTexts& texts, const WordsContext& context);
/// SpokenAnswer, appended to `out`: the words of every action are built into buffers that
/// keep their storage from one action to the next.
void AppendSpokenAnswer(const ScreenTexts& texts, const WordsContext& context, std::u16string& out);

/// Names and descriptions of the controls, for the category shown and the texts shown.
/// What the input tells besides its text while there is no result.
inline constexpr std::u16string_view kInputPurpose = u"The number to convert, in the from unit";

struct ReaderWords {
  std::u16string from_list_name;
  std::u16string from_list_description;
  std::u16string to_list_name;
  std::u16string to_list_description;
  std::u16string from_caption_description;
  std::u16string to_caption_description;
  std::u16string result_description;
  /// What the keypad tells, and its focused key with it: in a chart why the keys do nothing.
  std::u16string keypad_description;
  /// What the focused key tells besides its face: the input and the answer.
  std::u16string key_display;
  /// The answer itself (see SpokenAnswer).
  std::u16string answer;
  /// Whether a result is shown, which the input and the chosen rows then tell.
  bool result_shown = false;

  /// What the input tells besides its text: the answer where the user types, and what the
  /// number is for while there is no result.
  std::u16string_view InputDescription() const {
    return result_shown ? std::u16string_view(answer) : kInputPurpose;
  }
  /// What the chosen row of each list tells: the answer, so a reader says it with the unit.
  std::u16string_view ChosenRowDescription() const {
    return result_shown ? std::u16string_view(answer) : std::u16string_view();
  }

  friend bool operator==(const ReaderWords&, const ReaderWords&) = default;
};

/// The words for the category at `category` (a row of the category box, -1 for none) with
/// `texts` shown.
ReaderWords DescribeWindow(CategoryIndex category, const ScreenTexts& texts,
                           const WordsContext& context);
/// The part of the words that changes only with the category and the rates in use: the
/// names and descriptions of the lists, captions, result and keypad.
void DescribeCategoryWords(CategoryIndex category, std::u16string_view rates_in_use,
                           ReaderWords& words);
/// The part that changes with what is shown: the input's, the focused key's and the chosen
/// rows' descriptions.
void DescribeAnswerWords(CategoryIndex category, const ScreenTexts& texts,
                         const WordsContext& context, ReaderWords& words);

/// The fixed names and descriptions of the controls that do not change with the category.
inline constexpr std::u16string_view kCategoryName = u"Category";
inline constexpr std::u16string_view kCategoryDescription =
    u"What to convert, or which chart to show";
inline constexpr std::u16string_view kInputName = u"Value";
inline constexpr std::u16string_view kResultName = u"Result";
inline constexpr std::u16string_view kKeypadName = u"Keypad";

/// What is told after a key of the keypad acted, in one utterance: the number shown with
/// the answer ("15. Result: 59 Fahrenheit"); the memory keys also say what they did with
/// the memory's value (`memory`).
std::u16string KeyNotice(int key, const ScreenTexts& texts, const WordsContext& context,
                         double memory);
/// KeyNotice with the answer already worded (SpokenAnswer of `texts` and `context`), written
/// into `notice` (its storage reused).
void KeyNoticeInto(int key, const ScreenTexts& texts, const WordsContext& context, double memory,
                   std::u16string_view answer, std::u16string& notice);

/// What is told when the window opens, written into `notice` (its storage reused): the
/// category with its units ("Temperature, Celsius to Fahrenheit"), or a chart's title.
void OpeningNoticeInto(std::u16string_view title, const ScreenTexts& texts,
                       const WordsContext& context, std::u16string& notice);

/// What is told when the category changes: its title, in a currency entry with the rates in
/// use ("-Currency Converter-, factory rates"), for a chart with a note with the note
/// ("Ideal Body Weight (Range). Note on the chart: Height vs. Weight"). Without a title (where
/// the category box tells it itself) only what comes with it, which may be nothing.
std::u16string CategoryNotice(std::u16string_view title, CategoryIndex category,
                              std::u16string_view rates_in_use);

/// What is told after the automatic rates update was turned on or off.
std::u16string AutoUpdateNotice(bool on);

/// What is told as a menu opens, before its first item: its name ("Edit menu"; `label` as the
/// menu bar or the item that opens it shows it, with the blanks that pad it).
std::u16string MenuOpenedNotice(std::u16string_view label);

/// What a menu item of the click sounds tells besides its name: whether its click is used.
std::u16string KeySoundDescription(bool in_use);

/// What is told when an automatic update in the background changed the rates in use
/// (`rates_in_use` the new ones), or failed (`failure` what went wrong).
std::u16string AutoUpdatedNotice(std::u16string_view rates_in_use);
std::u16string AutoUpdateFailedNotice(std::u16string_view failure);

/// What is told after the result was copied; nothing was copied when `copied` is empty.
std::u16string CopiedNotice(std::u16string_view copied);

/// How the input's text changed: typed, or replaced whole by a paste, an undo or a redo.
enum class InputEdit { kTyped, kPasted, kUndone, kRedone };

/// What is told after a paste: the new value with the answer.
std::u16string PastedNotice(const ScreenTexts& texts, const WordsContext& context);
/// A paste that gave up on the clipboard's owner.
inline constexpr std::u16string_view kClipboardSilentNotice =
    u"Nothing pasted: the program holding the clipboard did not answer";

/// What is told after the input's text was replaced whole (`edit` not kTyped): what did it,
/// the new value and the answer ("Undone: 5. Result: 41 Fahrenheit").
std::u16string ReplacedInputNotice(InputEdit edit, const ScreenTexts& texts,
                                   const WordsContext& context);

/// What is told when the About box opens, with which rates are in use.
std::u16string AboutNotice(std::u16string_view rates_in_use);

/// A state file that could not be saved: its name, its folder (in UTF-8, or empty where it
/// is not valid UTF-8) and why: the plain reason is worded from the failure's error number,
/// and its words (empty where they are not valid UTF-8) are the system's own.
struct UnsavedFile {
  std::string name;
  std::string folder;
  Failure failure;
};

/// The text of the box that asks what to do after the state files could not be saved: which
/// folder could not be written, why in plain words, what Retry and Close without saving do,
/// and last the files with the system's own reasons.
std::u16string SaveFailureText(const std::vector<UnsavedFile>& files);

}  // namespace vantiro
