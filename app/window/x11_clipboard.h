// The X clipboard's text read without holding up the window: Qt's own read waits for the
// clipboard's owner for five seconds on the window's thread. This one asks on a connection of
// its own to the display, watched by the window's event loop, and gives up after a second.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

struct xcb_connection_t;
class QSocketNotifier;

namespace vantiro::qt {

class X11ClipboardReader : public QObject {
  Q_OBJECT

 public:
  /// What a read gives: the text, empty when the clipboard holds none, or nothing when its
  /// owner did not answer in time.
  using Reader = std::function<void(std::optional<QString>)>;
  /// How long the clipboard's owner may take to answer, in milliseconds.
  static constexpr int kAnswerWaitMs = 1000;

  /// A reader of the clipboard of the X display `display`; none when it cannot be reached.
  static std::unique_ptr<X11ClipboardReader> Open(const QByteArray& display);
  ~X11ClipboardReader() override;
  X11ClipboardReader(const X11ClipboardReader&) = delete;
  X11ClipboardReader& operator=(const X11ClipboardReader&) = delete;

  /// Asks the clipboard's owner for its text and returns; `read` gets the outcome from the
  /// event loop. A read still waiting is given up for this one.
  void Read(Reader read);

 private:
  explicit X11ClipboardReader(xcb_connection_t* connection);
  /// Asks for the text as `target` (UTF8_STRING, then STRING).
  void Ask(std::uint32_t target);
  void OnEvents();
  void Finish(std::optional<QString> text);

  xcb_connection_t* connection_;
  std::uint32_t window_ = 0;
  std::uint32_t clipboard_ = 0;
  std::uint32_t utf8_string_ = 0;
  std::uint32_t property_ = 0;
  std::uint32_t asked_ = 0;
  QSocketNotifier* notifier_ = nullptr;
  QTimer timeout_;
  Reader reader_;
};

}  // namespace vantiro::qt
