// Turns arbitrary bytes into a story of user actions on the converter window over the
// in-memory screen (no state folder) and checks the window's invariants after every action:
//  - every list holds a valid selection;
//  - the two entries of a linked pair remember the same rows and value;
//  - in an editable entry the result is empty exactly when the input is;
//  - a chart's input is read-only and empty;
//  - at most the pressed key's picture is visible.
//
// Each action is one byte of the input (the action) followed by the bytes it needs.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "calculator/keys.h"
#include "core/catalogue.h"
#include "core/memory_screen.h"
#include "tests/fuzz/fuzz_checks.h"
#include "window/converter_logic.h"
#include "window/menu.h"

namespace {

using namespace vantiro;

constexpr const char* kTarget = "story_fuzz";

// Characters a user may type or paste, the blank and some letters included.
constexpr std::u16string_view kTypable = u"0123456789.-+eE abcxz,";

constexpr int kMenuCommands[] = {
    kCommandCopy,           kCommandPaste,           kCommandSoundNone,    kCommandSoundComputer1,
    kCommandSoundComputer2, kCommandSoundTypewriter, kCommandRestoreRates, kCommandAbout};

constexpr Control kFocusable[] = {Control::kFromList, Control::kInput,       Control::kResult,
                                  Control::kCategory, Control::kFromCaption, Control::kToList,
                                  Control::kToCaption};

constexpr CategoryIndex kLinkedPairs[][2] = {{5, 45}, {6, 52}, {7, 41}};

// Reads the story's bytes; past the end every read gives 0.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool More() const { return pos_ < size_; }
  std::uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }
  int Below(int bound) { return bound <= 0 ? 0 : Next() % bound; }
  std::u16string Text() {
    std::u16string text;
    const int length = Below(9);
    for (int i = 0; i < length; ++i) {
      text.push_back(kTypable[static_cast<std::size_t>(Below(static_cast<int>(kTypable.size())))]);
    }
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

class Story {
 public:
  Story() : dialog_(screen_, StateFiles(std::nullopt)) { dialog_.Initialise(); }

  void Check(const char* step) {
    fuzz::CheckSelections(screen_, kTarget, step);

    const ConversionSession& session = dialog_.state().session;
    for (const auto& pair : kLinkedPairs) {
      const auto a = static_cast<std::size_t>(pair[0]);
      const auto b = static_cast<std::size_t>(pair[1]);
      if (session.FromRow[a] != session.FromRow[b] || session.ToRow[a] != session.ToRow[b] ||
          std::bit_cast<std::uint64_t>(session.EnteredValue[a]) !=
              std::bit_cast<std::uint64_t>(session.EnteredValue[b])) {
        fuzz::Violation(kTarget, "the entries of a linked pair remember different values", step);
      }
    }

    const ScreenTexts texts = screen_.Texts();
    const CategoryIndex c = screen_.Selection(ListControl::kCategory);
    if (IsInputEditable(c)) {
      if (texts.input.empty() != texts.result.empty()) {
        fuzz::Violation(kTarget, "result empty while the input is not, or the other way round",
                        step);
      }
    } else {
      if (!screen_.InputReadOnly()) fuzz::Violation(kTarget, "a chart's input is editable", step);
      if (!texts.input.empty()) fuzz::Violation(kTarget, "a chart's input is not empty", step);
    }

    const std::vector<int> visible = screen_.VisibleKeyImages();
    const int pressed = dialog_.keypad().PressedKey();
    if (visible.size() > 1 || (visible.size() == 1 && visible.front() != pressed)) {
      fuzz::Violation(kTarget, "a key picture is shown for a key that is not pressed", step);
    }
  }

  const char* Act(Bytes& bytes) {
    switch (bytes.Below(13)) {
      case 0:
        screen_.SetFocus(Control::kCategory);
        screen_.Select(ListControl::kCategory, bytes.Below(kCategoryCount));
        dialog_.OnCategoryChanged();
        return "choosing a category";
      case 1:
        Pick(ListControl::kFrom, Control::kFromList, bytes.Next());
        return "picking a from row";
      case 2:
        Pick(ListControl::kTo, Control::kToList, bytes.Next());
        return "picking a to row";
      case 3:
        if (FocusInput()) {
          const char16_t unit =
              kTypable[static_cast<std::size_t>(bytes.Below(static_cast<int>(kTypable.size())))];
          screen_.SetInputText(screen_.Texts().input + unit);
          dialog_.OnInputChanged();
        }
        return "typing a character";
      case 4:
        if (FocusInput()) {
          const std::u16string input = screen_.Texts().input;
          if (!input.empty()) {
            screen_.SetInputText(input.substr(0, input.size() - 1));
            dialog_.OnInputChanged();
          }
        }
        return "deleting a character";
      case 5:
        if (FocusInput()) {
          screen_.SelectAllText(Control::kInput);
          screen_.SetInputText(bytes.Text());
          dialog_.OnInputChanged();
        }
        return "replacing the entry";
      case 6:
        screen_.SetClipboardText(bytes.Text());
        dialog_.OnCommand(kCommandPaste);
        return "pasting";
      case 7: {
        const Key& key = kKeyTable[static_cast<std::size_t>(bytes.Below(kKeyTable.size()))];
        dialog_.OnStylusDown((key.rect.left + key.rect.right) / 2,
                             (key.rect.top + key.rect.bottom) / 2);
        dialog_.OnStylusUp();
        return "tapping a key";
      }
      case 8: {
        const int x = bytes.Below(240);
        const int y = bytes.Below(256) + bytes.Below(15);
        dialog_.OnStylusDown(x, y);
        return "putting the stylus down";
      }
      case 9:
        dialog_.OnStylusUp();
        return "lifting the stylus";
      case 10:
        dialog_.OnCommand(kMenuCommands[bytes.Below(std::size(kMenuCommands))]);
        return "a menu command";
      case 11: {
        const Control control = kFocusable[bytes.Below(std::size(kFocusable))];
        screen_.SetFocus(control);
        dialog_.OnFocusReceived(control);
        return "moving the focus";
      }
      default:
        // A whole number typed key by key, the way the calculator is mostly used.
        for (int n = bytes.Below(4) + 1; n > 0; --n) {
          const Key& key = kKeyTable[static_cast<std::size_t>(bytes.Below(11))];
          dialog_.OnStylusDown(key.rect.left, key.rect.top);
          dialog_.OnStylusUp();
        }
        return "tapping digits";
    }
  }

 private:
  // A list offers only its own rows to the stylus.
  void Pick(ListControl list, Control control, std::uint8_t choice) {
    const int rows = screen_.RowCount(list);
    screen_.SetFocus(control);
    screen_.Select(list, rows == 0 ? -1 : choice % rows);
    dialog_.OnListChanged(list);
  }

  // Tapping into the input; false when the window moves the focus away or it is read-only.
  bool FocusInput() {
    screen_.SetFocus(Control::kInput);
    dialog_.OnFocusReceived(Control::kInput);
    return screen_.Focus() == Control::kInput && !screen_.InputReadOnly();
  }

  MemoryScreen screen_;
  ConverterLogic dialog_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  Story story;
  story.Check("Initialise");
  while (bytes.More()) story.Check(story.Act(bytes));
  return 0;
}
