/*
 * Fetches clipboard text as an X selection: the owner converts it into a property of a hidden
 * window, and an event tells when it is there. Read keeps the callback and sends the request
 * through Ask; OnEvents picks out the answer, and Finish hands over the outcome. A set reader_
 * means that a read is waiting.
 */
#include "app/window/x11_clipboard.h"

#include <xcb/xcb.h>

#include <QSocketNotifier>
#include <memory>
#include <utility>

#include "app/window/xcb_requests.h"

namespace vantiro::qt {
namespace {

/// The most bytes of text taken from the clipboard (in 4-byte units, as X counts).
constexpr std::uint32_t kMaxTextWords = 64 * 1024;

}  // namespace

std::unique_ptr<X11ClipboardReader> X11ClipboardReader::Open(const QByteArray& display) {
  xcb_connection_t* connection =
      xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
  if (xcb_connection_has_error(connection) != 0) {
    // xcb_connect returns an object even on failure, and it still has to be released.
    xcb_disconnect(connection);
    return nullptr;
  }
  return std::unique_ptr<X11ClipboardReader>(new X11ClipboardReader(connection));
}

X11ClipboardReader::X11ClipboardReader(xcb_connection_t* connection) : connection_(connection) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  window_ = xcb_generate_id(connection_);
  // An unmapped window of its own, where the owner puts the text.
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  clipboard_ = Atom(connection_, "CLIPBOARD");
  utf8_string_ = Atom(connection_, "UTF8_STRING");
  property_ = Atom(connection_, "VANTIRO_PASTE");
  xcb_flush(connection_);
  notifier_ =
      new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &X11ClipboardReader::OnEvents);
  timeout_.setSingleShot(true);
  connect(&timeout_, &QTimer::timeout, this, [this] { Finish(std::nullopt); });
}

X11ClipboardReader::~X11ClipboardReader() {
  // The notifier goes first, as disconnecting closes the descriptor it watches.
  delete notifier_;
  xcb_disconnect(connection_);
}

void X11ClipboardReader::Read(Reader read) {
  reader_ = std::move(read);
  Ask(utf8_string_);
  // One wait covers both targets: the second Ask does not restart it.
  timeout_.start(kAnswerWaitMs);
}

void X11ClipboardReader::Ask(std::uint32_t target) {
  asked_ = target;
  xcb_convert_selection(connection_, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
  xcb_flush(connection_);
}

void X11ClipboardReader::OnEvents() {
  // Drains the queue: libxcb may have read several events at once, and the descriptor does not
  // signal again for those.
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    const std::unique_ptr<xcb_generic_event_t, FreeReply> owned(event);
    // The mask drops the bit that marks an event sent by another client, as an owner's answer is:
    // 159 becomes 31, XCB_SELECTION_NOTIFY.
    if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY || !reader_) continue;
    const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
    if (notify->requestor != window_ || notify->target != asked_) continue;
    if (notify->property == XCB_ATOM_NONE) {
      // Not offered as UTF-8: as Latin-1, then nothing.
      if (asked_ == utf8_string_) {
        Ask(XCB_ATOM_STRING);
      } else {
        Finish(QString());
      }
      continue;
    }
    // Asks for at most 65536 units, 262144 bytes; the 1 deletes the property once it is read to
    // its end.
    const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 1, window_, property_,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxTextWords),
                               nullptr));
    QString text;
    // A text sent in parts (INCR) is longer than any entry: nothing is pasted.
    if (reply && reply->format == 8 && reply->type == asked_) {
      const char* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
      const int length = xcb_get_property_value_length(reply.get());
      text = asked_ == utf8_string_ ? QString::fromUtf8(bytes, length)
                                    : QString::fromLatin1(bytes, length);
    }
    Finish(text);
  }
  // A broken connection's descriptor stays readable and would wake the loop endlessly; a waiting
  // read then ends by the timeout.
  if (xcb_connection_has_error(connection_) != 0) notifier_->setEnabled(false);
}

void X11ClipboardReader::Finish(std::optional<QString> text) {
  timeout_.stop();
  // Emptied before the call, so that the callback can start another Read without losing its
  // reader.
  Reader reader = std::exchange(reader_, nullptr);
  if (reader) reader(std::move(text));
}

}  // namespace vantiro::qt
