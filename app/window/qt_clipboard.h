// The desktop's clipboard as the window logic uses it: plain text copied to it and pasted from
// it, the X clipboard read without holding up the window.
#pragma once

#include <memory>

#include "app/window/x11_clipboard.h"
#include "logic/clipboard.h"

namespace vantiro::qt {

class QtClipboard : public Clipboard {
 public:
  QtClipboard();
  ~QtClipboard() override;
  QtClipboard(const QtClipboard&) = delete;
  QtClipboard& operator=(const QtClipboard&) = delete;

  void ReadText(Reader read) override;
  void SetText(std::u16string_view text) override;

 private:
  /// The X clipboard's reader, made at the first paste on X11.
  std::unique_ptr<X11ClipboardReader> x11_clipboard_;
};

}  // namespace vantiro::qt
