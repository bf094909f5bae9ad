// The key clicks: one sound effect per click name, loaded once from the program's embedded
// WAVE files and played asynchronously. Without an audio output nothing is heard and
// nothing is reported.
#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <string_view>

namespace vantiro::qt {

class SoundPlayer : public QObject {
  Q_OBJECT

 public:
  explicit SoundPlayer(QObject* parent = nullptr);

  /// Loads the three clicks, so that the first key already clicks without delay.
  void Preload();
  /// Starts the click `name` ("computer1", "computer2", "typewriter"; any case) and returns.
  void Play(std::string_view name);

  /// The resource path of the click `name`, empty for a name that is not a click.
  static QString ResourcePath(std::string_view name);
  /// Names played so far, in order; a test reads them.
  const QStringList& played() const { return played_; }

 private:
  QObject* Effect(const QString& path);

  bool has_output_ = false;
  bool checked_output_ = false;
  /// The sound module's effect factory, set once the module is loaded and finds an output.
  QObject* (*new_effect_)(const QString* url, QObject* parent) = nullptr;
  std::map<QString, QObject*> effects_;
  QStringList played_;
};

}  // namespace vantiro::qt
