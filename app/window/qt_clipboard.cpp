#include "app/window/qt_clipboard.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "app/qt_text.h"

namespace vantiro::qt {

QtClipboard::QtClipboard() = default;
QtClipboard::~QtClipboard() = default;

void QtClipboard::ReadText(Reader read) {
  // Qt's X11 read waits on the window's thread up to five seconds for each answer of the
  // clipboard's owner; the X clipboard is read on a connection of the program's own, which
  // the event loop watches, and given up after a second.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    if (!x11_clipboard_) x11_clipboard_ = X11ClipboardReader::Open(qgetenv("DISPLAY"));
    if (x11_clipboard_) {
      x11_clipboard_->Read([read = std::move(read)](const std::optional<QString>& text) {
        read(text ? std::optional(ToU16String(*text)) : std::nullopt);
      });
      return;
    }
  }
  // Elsewhere the platform's own read: on Wayland the offer lists its formats without asking
  // the owner, and Qt gives up on the text after a second, handing over nothing. The text is
  // asked for only when the owner offers it.
  const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
  if (offered == nullptr) return read(std::u16string());
  const QStringList formats = offered->formats();
  const bool has_text = std::any_of(formats.begin(), formats.end(), [](const QString& format) {
    return format == QLatin1String("text/plain") || format.startsWith(QLatin1String("text/plain;"));
  });
  if (!has_text) return read(std::u16string());
  QElapsedTimer asked;
  asked.start();
  const QString text = offered->text();
  constexpr qint64 kGivenUpMs = X11ClipboardReader::kAnswerWaitMs * 9 / 10;
  read(text.isEmpty() && asked.elapsed() >= kGivenUpMs ? std::nullopt
                                                       : std::optional(ToU16String(text)));
}

void QtClipboard::SetText(std::u16string_view text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

}  // namespace vantiro::qt
