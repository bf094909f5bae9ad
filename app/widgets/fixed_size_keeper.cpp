#include "app/widgets/fixed_size_keeper.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vantiro::qt {

FixedSizeKeeper::FixedSizeKeeper(QWidget* window) : QObject(window), window_(window) {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    window_->installEventFilter(this);
  }
}

bool FixedSizeKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::Show:
      if (stage_ == Stage::kUnwatched && window_->windowHandle() != nullptr) {
        stage_ = Stage::kWatching;
        fixed_size_ = window_->windowHandle()->maximumSize();
        connect(window_->windowHandle(), &QWindow::windowStateChanged, this,
                &FixedSizeKeeper::onWindowStateChanged);
      }
      break;
    case QEvent::Resize:
      if (stage_ == Stage::kMaximising) stage_ = Stage::kMaximised;
      break;
    case QEvent::Paint:
      // The compositor takes a request to be normal again only once the maximised frame is
      // on the screen, so the request goes out after this paint has been sent.
      if (stage_ == Stage::kMaximised) {
        stage_ = Stage::kRestoring;
        QTimer::singleShot(0, this, &FixedSizeKeeper::RestoreNormal);
      }
      break;
    default:
      break;
  }
  return false;
}

void FixedSizeKeeper::onWindowStateChanged(Qt::WindowState state) {
  if (state != Qt::WindowMaximized || stage_ != Stage::kWatching) return;
  // The request has gone out already: the size the compositor sends is taken for the moment.
  stage_ = Stage::kMaximising;
  window_->windowHandle()->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void FixedSizeKeeper::RestoreNormal() {
  stage_ = Stage::kWatching;
  QWindow* handle = window_->windowHandle();
  handle->setWindowStates(Qt::WindowNoState);
  handle->setMaximumSize(fixed_size_);
}

}  // namespace vantiro::qt
