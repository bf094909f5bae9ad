// The keypad as a control of its own: it lies over the keypad picture, takes the focus from
// Tab (never from a click: mouse presses pass through it to the window), marks one key with a
// focus ring and turns keys of the keyboard into key presses. A press goes out as
// `keyDown` and `keyUp`, which the window hands to the same stylus down and up as a tap.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "calculator/keys.h"

class QKeyEvent;

namespace vantiro::qt {

/// What a screen reader calls a key, e.g. "7", "decimal point", "square root".
QString SpokenKeyName(const Key& key);
/// The keyboard key that presses `key` while the keypad has the focus, e.g. "R", "Ctrl+L".
QString KeyboardKeyName(const Key& key);

class KeypadView : public QWidget {
  Q_OBJECT

 public:
  /// The band of the window the keypad covers: the keys and a margin for the focus ring.
  static constexpr QRect kArea{0, 154, 240, 116};

  /// `enabled` tells whether the keypad reacts now (it does not in the reference charts).
  KeypadView(std::function<bool()> enabled, QWidget* parent);

  bool KeysEnabled() const { return enabled_(); }
  /// Position in the key table of the key that the focus ring marks.
  int CurrentIndex() const { return current_; }
  void SetCurrentIndex(int index);
  /// The key's rectangle in this widget's coordinates.
  static QRect KeyRect(const Key& key);

  /// The keys became available or unavailable (a change of category): the ring changes its
  /// colour and assistive tools hear of it.
  void AvailabilityChanged();

  /// What the input and the result show, told to assistive tools with the focused key when
  /// they ask (no change event: the window's status line tells what a key did).
  void SetDisplay(const QString& display);
  const QString& display() const { return display_; }
  /// What the keypad tells of itself, told when asked (no change event either).
  void SetDescription(const QString& description) { description_ = description; }
  const QString& description() const { return description_; }

  /// A press and release of `key`, as a tap on it.
  void PressKey(int number);

 signals:
  void keyDown(int number);
  void keyUp();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  /// The key that this keyboard key presses, or nullptr.
  static const Key* MappedKey(const QKeyEvent& event);
  /// The nearest key from the current one in the direction (dx, dy), or -1.
  int Neighbour(int dx, int dy) const;
  void NotifyFocusedKey();
  void ReleaseHeldKey();
  /// Whether `event` releases the keyboard key whose press is held.
  bool ReleasesHeldKey(const QKeyEvent& event) const;

  std::function<bool()> enabled_;
  int current_ = 0;
  QString display_;
  QString description_;
  // The keyboard key whose press went out as keyDown and whose release has not: its Qt key
  // and the platform's code of the physical key. The release is matched by the physical key,
  // since the Qt key of a shifted character changes when Shift goes up first ("+" is released
  // as "="), on every layout.
  int held_qt_key_ = 0;
  quint32 held_scan_code_ = 0;
  bool pressing_ = false;        // a keyboard key is being pressed now
  bool told_available_ = true;   // the availability assistive tools last heard of
  bool drawn_available_ = true;  // the availability the keypad was last drawn with

 public:
  /// Whether the press of a keyboard key is being handled now: the keypad keeps the focus.
  bool PressingFromKeyboard() const { return pressing_; }
};

}  // namespace vantiro::qt
