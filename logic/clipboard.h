// The clipboard as the window logic sees it: a service given to the logic, which holds plain
// text. The Qt front end reads and sets the desktop's clipboard; the in-memory driver, the
// replay tool and the tests use FakeClipboard.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantiro {

class Clipboard {
 public:
  using Reader = std::function<void(std::optional<std::u16string>)>;

  virtual ~Clipboard() = default;
  /// Hands the clipboard's plain text to `read`, at once or later from the window's event
  /// loop, or nothing when the program holding the clipboard did not answer within about a
  /// second; the window answers input meanwhile.
  virtual void ReadText(Reader read) = 0;
  virtual void SetText(std::u16string_view text) = 0;
};

/// A clipboard of the program's own, read at once.
class FakeClipboard : public Clipboard {
 public:
  /// Reads the text at once; nothing while SetSilent says its owner is silent.
  void ReadText(Reader read) override { read(silent_ ? std::nullopt : std::optional(text_)); }
  void SetText(std::u16string_view text) override { text_ = text; }

  const std::u16string& Text() const { return text_; }
  /// The program holding the clipboard answers no read.
  void SetSilent(bool silent) { silent_ = silent; }

 private:
  std::u16string text_;
  bool silent_ = false;
};

}  // namespace vantiro
