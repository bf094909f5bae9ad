#include "gui_test_support.h"

#include <sys/stat.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "calculator/keys.h"

namespace vantiro::qt::test {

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
  QTimer::singleShot(0, qApp, [act = std::move(act)] { act(QApplication::activeModalWidget()); });
}

int PermissionBits(const QString& path) {
  struct stat info {};
  if (::stat(path.toLocal8Bit().constData(), &info) != 0) return -1;
  return static_cast<int>(info.st_mode & 07777);
}

}  // namespace vantiro::qt::test
