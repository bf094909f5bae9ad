// The part of the key clicks that needs Qt Multimedia, built as a module of its own. The
// program loads it after its first frame, so that the start does not load the multimedia
// libraries (and the sound server and codec libraries they pull in).
#include <QAudioDevice>
#include <QMediaDevices>
#include <QObject>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

extern "C" {
Q_DECL_EXPORT bool vantiro_sound_has_output();
Q_DECL_EXPORT QObject* vantiro_sound_new_effect(const QString* url, QObject* parent);
}

bool vantiro_sound_has_output() { return !QMediaDevices::audioOutputs().isEmpty(); }

QObject* vantiro_sound_new_effect(const QString* url, QObject* parent) {
  auto* effect = new QSoundEffect(parent);
  effect->setSource(QUrl(*url));
  return effect;
}
