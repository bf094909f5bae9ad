// Turns the close requests that come as signals (SIGTERM, SIGINT from Ctrl+C in the
// terminal, SIGHUP when that terminal goes away) into a Qt signal on the user-interface
// thread (a socket pair written by the signal handler and watched by a QSocketNotifier), so
// the window can close in an orderly way and save its state.
#pragma once

#include <QObject>
#include <array>
#include <csignal>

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
  struct Handled {
    int number;
    struct sigaction previous;
    bool installed;
  };

  QSocketNotifier* notifier_ = nullptr;
  std::array<Handled, 3> handled_{{{SIGTERM, {}, false}, {SIGINT, {}, false}, {SIGHUP, {}, false}}};
};

}  // namespace vantiro::qt
