// Turns SIGTERM into a Qt signal on the user-interface thread (a socket pair written by the
// signal handler and watched by a QSocketNotifier), so the window can close in an orderly
// way and save its state.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace vantiro::qt {

class TerminationWatcher : public QObject {
  Q_OBJECT

 public:
  explicit TerminationWatcher(QObject* parent = nullptr);
  ~TerminationWatcher() override;
  TerminationWatcher(const TerminationWatcher&) = delete;
  TerminationWatcher& operator=(const TerminationWatcher&) = delete;

 signals:
  void terminationRequested();

 private slots:
  void onSignalByte();

 private:
  QSocketNotifier* notifier_ = nullptr;
  bool installed_ = false;
};

}  // namespace vantiro::qt
