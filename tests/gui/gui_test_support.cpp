/*
 * Opens converter windows for the tests and drives what runs in nested event loops, such as modal
 * boxes and menus, through timers that are armed before the blocking call. FreshWindowTest points
 * XDG_DATA_HOME at a temporary folder before it calls OpenWindow, which looks the state folder up
 * from that variable. RunWithin and DriveMenus carry a time limit of their own, so a loop that
 * does not end comes back as a failed result. KeyRect and KeyCentre read the key table, so tests
 * name keys by number instead of by pixel.
 */
#include "gui_test_support.h"

#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "app/startup/converter_app.h"
#include "app/window/converter_dlg.h"
#include "calculator/keys.h"
#include "core/standard_streams.h"

namespace vantiro::qt::test {

std::unique_ptr<CConverterDlg> OpenWindow(std::optional<QString> rates_source) {
  auto window = std::make_unique<CConverterDlg>(
      StateFiles(ValueOrSaid(UserStateFolder())),
      rates_source ? std::optional(rates_source->toStdString()) : std::nullopt);
  window->Start();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
  return window;
}

bool WaitForFirstFrame(qint64 pid, int limit_ms) {
  QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
  const QDeadlineTimer deadline(limit_ms);
  while (!deadline.hasExpired()) {
    if (!maps.open(QIODevice::ReadOnly)) return false;  // the program has ended
    const bool loaded = maps.readAll().contains("libvantiro_sound");
    // Closed so that the next round can open the file and read the mappings anew; opening a QFile
    // that is still open fails, which would look like a program that has ended.
    maps.close();
    if (loaded) return true;
    QTest::qWait(10);
  }
  return false;
}

int RunWithin(CConverterDlg& window, int limit_ms) {
  bool timed_out = false;
  QTimer limit;
  QObject::connect(&limit, &QTimer::timeout, &window, [&] {
    timed_out = true;
    limit.setInterval(50);  // again for a box that comes up as the window ends
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();
    } else if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &window) {
      if (auto* box = qobject_cast<QDialog*>(modal)) {
        // The qualified call bypasses an override of done(), so a box cannot refuse or ask again.
        box->QDialog::done(QDialog::Rejected);
      } else {
        modal->close();
      }
    } else {
      window.QDialog::done(kResultCancel);
    }
  });
  limit.start(limit_ms);
  const int result = window.Run();
  return timed_out ? kRunTimedOut : result;
}

void FreshWindowTest::init() {
  data_home_ = std::make_unique<QTemporaryDir>();
  QVERIFY(data_home_->isValid());
  qputenv("XDG_DATA_HOME", data_home_->path().toLocal8Bit());
  QGuiApplication::clipboard()->clear();
  window_ = OpenWindow();
  QVERIFY(window_ != nullptr);
}

void FreshWindowTest::cleanup() {
  QToolTip::hideText();
  window_.reset();
  data_home_.reset();
}

QRect KeyRect(int key) {
  const Key* found = FindKey(key);
  if (found == nullptr) return {};
  return QRect(found->rect.left, found->rect.top, found->rect.right - found->rect.left,
               found->rect.bottom - found->rect.top);
}

QPoint KeyCentre(int key) { return KeyRect(key).center(); }

void Tap(QWidget* widget, QPoint point) {
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, point);
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, point);
}

void WhenModalShown(std::function<void(QWidget*)> act) {
  // A zero timer fires only when an event loop runs, here the loop of the box that the caller
  // opens next, so this has to be called before the blocking action.
  QTimer::singleShot(0, qApp, [act = std::move(act)] { act(QApplication::activeModalWidget()); });
}

int PermissionBits(const QString& path) {
  struct stat info {};
  if (::stat(path.toLocal8Bit().constData(), &info) != 0) return -1;
  return static_cast<int>(info.st_mode & 07777);
}

bool DriveMenus(const std::function<void()>& open,
                const QList<std::function<void(QMenu*)>>& steps) {
  qsizetype next = 0;
  const QMenu* seen = nullptr;
  QTimer poll;
  poll.setInterval(5);
  const QDeadlineTimer deadline(5000);
  bool expired = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (deadline.hasExpired()) {
      // A step failed: close the menus, whose loops would otherwise run on.
      expired = true;
      while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      return;
    }
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // A step waits for a menu other than the previous step's, compared by address; without that,
    // one menu that stays open would use up several steps.
    if (next >= steps.size() || menu == nullptr || menu == seen || !menu->isVisible() ||
        menu->activeAction() == nullptr) {
      return;
    }
    seen = menu;
    steps.at(next++)(menu);
  });
  poll.start();
  open();
  // When `open` returns with menus still up, this wait keeps the timer firing until the remaining
  // steps have run.
  while (!expired && (next < steps.size() || QApplication::activePopupWidget() != nullptr)) {
    QTest::qWait(5);
  }
  return !expired;
}

QStringList VisibleKeyImages(const CConverterDlg& window) {
  QStringList visible;
  for (const auto& [key, image] : window.widgets().key_images) {
    if (image->isVisible()) visible << QString::number(key);
  }
  return visible;
}

}  // namespace vantiro::qt::test
