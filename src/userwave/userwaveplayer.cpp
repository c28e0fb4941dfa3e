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

// The sound-effect module's entry, loaded once; null when the module cannot be loaded.
CreateSoundEffect soundEffectFactory()
{
    static const CreateSoundEffect create = [] {
        const QStringList candidates = {
            QString::fromUtf8(ZQ_SOUND_EFFECT_MODULE),
            QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(ZQ_SOUND_EFFECT_MODULE_NAME)),
        };
        QString errors;
        for (const QString &path : candidates) {
            // Never unloaded: sounds may still be playing at exit.
            QLibrary library(path);
            if (auto *found = reinterpret_cast<CreateSoundEffect>(library.resolve("zq_create_sound_effect")))
                return found;
            errors += QLatin1Char(' ') + library.errorString();
        }
        std::fprintf(stderr, "No test-sound player:%s\n", qPrintable(errors));
        return CreateSoundEffect(nullptr);
    }();
    return create;
}

class UserWaveSoundEffectPlayer : public UserWavePlayer
{
public:
    explicit UserWaveSoundEffectPlayer(CreateSoundEffect create)
        : m_effect(create([](void *player) { emit static_cast<UserWaveSoundEffectPlayer *>(player)->failed(); }, this))
    {
        if (m_effect)
            m_effect->setParent(this);  // it goes, and stops reporting, with the player
    }
    bool play(const QString &path) override
    {
        if (!m_effect)
            return false;
        m_effect->setProperty("source", QUrl::fromLocalFile(path));
        if (failedStatus())
            return false;
        return QMetaObject::invokeMethod(m_effect, "play");
    }
    void stop() override
    {
        if (m_effect)
            QMetaObject::invokeMethod(m_effect, "stop");
    }

private:
    bool failedStatus() const
    {
        const QMetaObject *meta = m_effect->metaObject();
        const int error = meta->enumerator(meta->indexOfEnumerator("Status")).keyToValue("Error");
        return m_effect->property("status").toInt() == error;
    }

    QObject *m_effect;
};

// Without the module every sound fails to start, as without an audio device.
class UserWaveSilentPlayer : public UserWavePlayer
{
public:
    bool play(const QString &) override { return false; }
    void stop() override {}
};

}  // namespace

UserWavePlayer::UserWavePlayer(QObject *parent)
    : QObject(parent)
{
}

UserWavePlayer::~UserWavePlayer() = default;

std::unique_ptr<UserWavePlayer> UserWavePlayer::createDefault()
{
    if (const CreateSoundEffect create = soundEffectFactory())
        return std::make_unique<UserWaveSoundEffectPlayer>(create);
    return std::make_unique<UserWaveSilentPlayer>();
}

}  // namespace kyv::vyro::gui
