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
#include "logic/converter_driver.h"
#include "logic/menu.h"
#include "tests/fuzz/fuzz_checks.h"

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
  void Check(const char* step) {
    const MemoryScreen& screen = converter_.screen();
    fuzz::CheckSelections(screen, kTarget, step);

    const ConversionSession& session = converter_.logic().state().session;
    for (const auto& pair : kLinkedPairs) {
      const auto a = static_cast<std::size_t>(pair[0]);
      const auto b = static_cast<std::size_t>(pair[1]);
      if (session.FromRow[a] != session.FromRow[b] || session.ToRow[a] != session.ToRow[b] ||
          std::bit_cast<std::uint64_t>(session.EnteredValue[a]) !=
              std::bit_cast<std::uint64_t>(session.EnteredValue[b])) {
        fuzz::Violation(kTarget, "the entries of a linked pair remember different values", step);
      }
    }

    const ScreenTexts texts = screen.Texts();
    const CategoryIndex c = screen.Selection(ListControl::kCategory);
    if (IsInputEditable(c)) {
      if (texts.input.empty() != texts.result.empty()) {
        fuzz::Violation(kTarget, "result empty while the input is not, or the other way round",
                        step);
      }
    } else {
      if (!screen.InputReadOnly()) fuzz::Violation(kTarget, "a chart's input is editable", step);
      if (!texts.input.empty()) fuzz::Violation(kTarget, "a chart's input is not empty", step);
    }

    const std::vector<int> visible = screen.VisibleKeyImages();
    const int pressed = converter_.logic().keypad().PressedKey();
    if (visible.size() > 1 || (visible.size() == 1 && visible.front() != pressed)) {
      fuzz::Violation(kTarget, "a key picture is shown for a key that is not pressed", step);
    }
  }

  const char* Act(Bytes& bytes) {
    switch (bytes.Below(13)) {
      case 0:
        converter_.ChooseCategory(bytes.Below(kCategoryCount));
        return "choosing a category";
      case 1:
        Pick(ListControl::kFrom, bytes.Next());
        return "picking a from row";
      case 2:
        Pick(ListControl::kTo, bytes.Next());
        return "picking a to row";
      case 3: {
        const char16_t unit =
            kTypable[static_cast<std::size_t>(bytes.Below(static_cast<int>(kTypable.size())))];
        converter_.Type(std::u16string_view(&unit, 1));
        return "typing a character";
      }
      case 4:
        converter_.EraseLast();
        return "deleting a character";
      case 5: {
        const std::u16string text = bytes.Text();
        converter_.Edit(text);
        return "replacing the entry";
      }
      case 6:
        converter_.clipboard().SetText(bytes.Text());
        converter_.logic().OnCommand(kCommandPaste);
        return "pasting";
      case 7:
        converter_.TapKey(
            kKeyTable[static_cast<std::size_t>(bytes.Below(kKeyTable.size()))].number);
        return "tapping a key";
      case 8: {
        // Anywhere in the client area (y up to 269).
        const int x = bytes.Below(kClientWidth);
        const int y = bytes.Below(256) + bytes.Below(15);
        converter_.logic().OnStylusDown(x, y);
        return "putting the stylus down";
      }
      case 9:
        converter_.logic().OnKeyUp();
        return "lifting the stylus";
      case 10:
        converter_.logic().OnCommand(kMenuCommands[bytes.Below(std::size(kMenuCommands))]);
        return "a menu command";
      case 11:
        converter_.Focus(kFocusable[bytes.Below(std::size(kFocusable))]);
        return "moving the focus";
      default:
        // A whole number typed key by key, the way the calculator is mostly used.
        for (int n = bytes.Below(4) + 1; n > 0; --n) {
          converter_.TapKey(kKeyTable[static_cast<std::size_t>(bytes.Below(11))].number);
        }
        return "tapping digits";
    }
  }

 private:
  // A list offers only its own rows to the stylus.
  void Pick(ListControl list, std::uint8_t choice) {
    const int rows = converter_.screen().RowCount(list);
    converter_.PickRow(list, rows == 0 ? -1 : choice % rows);
  }

  ConverterDriver converter_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  Story story;
  story.Check("Initialise");
  while (bytes.More()) story.Check(story.Act(bytes));
  return 0;
}
