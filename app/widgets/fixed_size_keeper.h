// Keeps a fixed-size window at its size when a Wayland title bar drawn by Qt asks to maximise it.
#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace vantiro::qt {

/// Qt's own title bar, which it draws when the compositor leaves decorations to the program,
/// offers maximise even for a window whose minimum and maximum sizes are equal. A compositor
/// that grants it sends the maximised size and ends the connection when the window keeps its
/// own size. The keeper lets the window take that size for the moment the maximised state
/// lasts and asks at once to be shown normal again, at its fixed size. Elsewhere it does
/// nothing.
class FixedSizeKeeper : public QObject {
  Q_OBJECT

 public:
  /// `window` is a top-level widget whose size is fixed; it is watched once it is shown.
  explicit FixedSizeKeeper(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void onWindowStateChanged(Qt::WindowState state);

 private:
  enum class Stage { kUnwatched, kWatching, kMaximising, kMaximised, kRestoring };

  void RestoreNormal();

  QWidget* window_;
  QSize fixed_size_;
  Stage stage_ = Stage::kUnwatched;
};

}  // namespace vantiro::qt
