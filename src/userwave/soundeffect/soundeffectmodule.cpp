// The test sound's player on Qt Multimedia, built as a module that the page loads the
// first time it plays a sound: Qt Multimedia and the twenty-odd libraries it brings
// (audio servers, codecs, network) would otherwise load with every start of the program.
// It needs nothing of the program: it hands back a QSoundEffect, driven through its
// properties and slots, and reports an error status through `failed`; and it counts the
// system's audio outputs.
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>

extern "C" Q_DECL_EXPORT QObject *zq_create_sound_effect(void (*failed)(void *context), void *context)
{
    auto *effect = new QSoundEffect;
    effect->setLoopCount(1);
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect, failed, context] {
        if (effect->status() == QSoundEffect::Error)
            failed(context);
    });
    return effect;
}

extern "C" Q_DECL_EXPORT int zq_audio_output_count()
{
    return int(QMediaDevices::audioOutputs().size());
}
