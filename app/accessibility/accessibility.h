// What screen readers and other assistive tools see of the converter window beyond Qt's
// own interfaces: the window without its pictures, the keypad as 27 push buttons, the
// captions as read-only labels, the fields and the category box with their whole text, the
// menu strip as a menu bar whose buttons open their menus, and a status line that speaks
// the answers.
#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace vantiro::qt {

/// The property of a menu item's action that holds what the item tells readers after its
/// label (a click sound's "in use").
inline constexpr char kReaderDescription[] = "readerDescription";

/// Installs the interfaces; call once, before the first window is shown.
void InstallAccessibility();

/// Changes what `widget` tells readers besides its name without an event of the change, which
/// a reader would speak as the control itself.
void DescribeQuietly(QWidget* widget, const QString& description);

/// The window's status line for screen readers: a notice in it that appears is read out by
/// Orca and similar readers, whatever has the focus. Each text comes in a notice of its own,
/// which the next one replaces: a reader that comes to a notice late still reads its own text,
/// never the newer one twice, and a replaced notice is kept for a while so that a reader that
/// asks for its text after the next one appeared still finds it. The line draws nothing and
/// takes no input.
class Announcer : public QWidget {
  Q_OBJECT

 public:
  /// How long typing must pause before its answer is told.
  static constexpr int kTypingPauseMs = 700;
  /// How long a replaced notice is kept for a reader that asks for it late.
  static constexpr int kReplacedNoticeKeptMs = 5000;

  explicit Announcer(QWidget* parent);

  /// Tells `text` once the current event is handled; a later call in the same event wins.
  void Announce(const QString& text);
  /// Tells `text` once no other call came for kTypingPauseMs.
  void AnnounceAfterTyping(const QString& text);
  /// Tells `text` after the notice told now or waiting, without replacing it.
  void AnnouncePolitely(const QString& text);
  /// Tells `text` at once, before what the current event goes on to show, leaving a notice
  /// waiting to come after it.
  void AnnounceAtOnce(const QString& text);

  /// The notice shown now, or nullptr (for the accessible tree).
  QWidget* notice() const;

 protected:
  /// A notice is told once: the window coming back (after a close that did not end it) does
  /// not show it again.
  void hideEvent(QHideEvent* event) override;

 private:
  void ShowNotice();
  void Show(const QString& text);

  QPointer<QWidget> notice_;
  QString pending_;
  QString polite_;
  QTimer soon_;
  QTimer after_typing_;
};

}  // namespace vantiro::qt
