#include "userwave/userwaveplayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QMetaEnum>
#include <QUrl>
#include <QVariant>

#include <cstdio>

namespace kyv::vyro::gui {

namespace {

using CreateSoundEffect = QObject *(*)(void (*failed)(void *context), void *context);
using CountAudioOutputs = int (*)();

struct SoundEffectModule {
    CreateSoundEffect create = nullptr;
    CountAudioOutputs countOutputs = nullptr;
};

// The sound-effect module's entries, loaded once; null when the module cannot be loaded.
const SoundEffectModule &soundEffectModule()
{
    static const SoundEffectModule module = [] {
        const QStringList candidates = {
            QString::fromUtf8(ZQ_SOUND_EFFECT_MODULE),
            QDir(QCoreApplication::applicationDirPath())
                .filePath(QString::fromUtf8(ZQ_SOUND_EFFECT_MODULE_NAME)),
        };
        QString errors;
        for (const QString &path : candidates) {
            // Never unloaded: sounds may still be playing at exit.
            QLibrary library(path);
            SoundEffectModule found;
            found.create = reinterpret_cast<CreateSoundEffect>(library.resolve("zq_create_sound_effect"));
            found.countOutputs =
                reinterpret_cast<CountAudioOutputs>(library.resolve("zq_audio_output_count"));
            if (found.create && found.countOutputs)
                return found;
            errors += QLatin1Char(' ') + library.errorString();
        }
        std::fprintf(stderr, "No test-sound player:%s\n", qPrintable(errors));
        return SoundEffectModule();
    }();
    return module;
}

// Qt Multimedia's PulseAudio backend prints a line of its own when it finds no sound
// server ("PulseAudioService: pa_context_connect() failed"); the page tells the user
// itself that no audio output is available. While the player reaches Qt Multimedia,
// those lines are dropped and every other message goes on as before.
class UserWavePulseAudioQuiet
{
public:
    // Nested guards install the filter once.
    UserWavePulseAudioQuiet()
    {
        if (s_depth++ == 0)
            s_previous = qInstallMessageHandler(&UserWavePulseAudioQuiet::filter);
    }
    ~UserWavePulseAudioQuiet()
    {
        if (--s_depth == 0)
            qInstallMessageHandler(s_previous);
    }
    UserWavePulseAudioQuiet(const UserWavePulseAudioQuiet &) = delete;
    UserWavePulseAudioQuiet &operator=(const UserWavePulseAudioQuiet &) = delete;

private:
    static void filter(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.startsWith(QLatin1String("PulseAudioService:")))
            return;
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline int s_depth = 0;
};

UserWavePlayer::OutputProbe &audioOutputProbe()
{
    static UserWavePlayer::OutputProbe probe;
    return probe;
}

class UserWaveSoundEffectPlayer : public UserWavePlayer
{
public:
    explicit UserWaveSoundEffectPlayer(const SoundEffectModule &module)
        : m_module(module)
        , m_effect(createEffect(module, this))
    {
        if (m_effect)
            m_effect->setParent(this);  // it goes, and stops reporting, with the player
    }
    bool play(const QString &path) override
    {
        const UserWavePulseAudioQuiet quiet;
        // Without an output the sound would "play" its whole length into nothing.
        const UserWavePlayer::OutputProbe &probe = audioOutputProbe();
        if (!(probe ? probe() : m_module.countOutputs() > 0)) {
            setFailure(Failure::NoAudioOutput);
            return false;
        }
        setFailure(Failure::SoundFailed);
        if (!m_effect)
            return false;
        m_effect->setProperty("source", QUrl::fromLocalFile(path));
        if (failedStatus() || !QMetaObject::invokeMethod(m_effect, "play"))
            return false;
        setFailure(Failure::None);
        return true;
    }
    void stop() override
    {
        const UserWavePulseAudioQuiet quiet;
        if (m_effect)
            QMetaObject::invokeMethod(m_effect, "stop");
    }

private:
    static QObject *createEffect(const SoundEffectModule &module, UserWaveSoundEffectPlayer *player)
    {
        const UserWavePulseAudioQuiet quiet;
        return module.create(
            [](void *context) {
                auto *self = static_cast<UserWaveSoundEffectPlayer *>(context);
                self->setFailure(Failure::SoundFailed);
                emit self->failed();
            },
            player);
    }
    bool failedStatus() const
    {
        const QMetaObject *meta = m_effect->metaObject();
        const int error = meta->enumerator(meta->indexOfEnumerator("Status")).keyToValue("Error");
        return m_effect->property("status").toInt() == error;
    }

    const SoundEffectModule &m_module;
    QObject *m_effect;
};

// Without the module every sound fails to start.
class UserWaveSilentPlayer : public UserWavePlayer
{
public:
    bool play(const QString &) override
    {
        setFailure(Failure::NoPlayer);
        return false;
    }
    void stop() override { }
};

}  // namespace

UserWavePlayer::UserWavePlayer(QObject *parent)
    : QObject(parent)
{ }

UserWavePlayer::~UserWavePlayer() = default;

std::unique_ptr<UserWavePlayer> UserWavePlayer::createDefault()
{
    const SoundEffectModule &module = soundEffectModule();
    if (module.create)
        return std::make_unique<UserWaveSoundEffectPlayer>(module);
    return std::make_unique<UserWaveSilentPlayer>();
}

void UserWavePlayer::setAudioOutputProbe(OutputProbe probe)
{
    audioOutputProbe() = std::move(probe);
}

}  // namespace kyv::vyro::gui

#include "moc_userwaveplayer.cpp"
