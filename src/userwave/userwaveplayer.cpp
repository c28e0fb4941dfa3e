#include "userwave/userwaveplayer.h"

#include <QSoundEffect>
#include <QUrl>

namespace kyv::vyro::gui {

namespace {

class UserWaveSoundEffectPlayer : public UserWavePlayer
{
public:
    UserWaveSoundEffectPlayer()
    {
        connect(&m_effect, &QSoundEffect::statusChanged, this, [this] {
            if (m_effect.status() == QSoundEffect::Error)
                emit failed();
        });
    }
    bool play(const QString &path) override
    {
        m_effect.setSource(QUrl::fromLocalFile(path));
        m_effect.setLoopCount(1);
        if (m_effect.status() == QSoundEffect::Error)
            return false;
        m_effect.play();
        return true;
    }
    void stop() override { m_effect.stop(); }

private:
    QSoundEffect m_effect;
};

}  // namespace

UserWavePlayer::UserWavePlayer(QObject *parent)
    : QObject(parent)
{
}

UserWavePlayer::~UserWavePlayer() = default;

std::unique_ptr<UserWavePlayer> UserWavePlayer::createDefault()
{
    return std::make_unique<UserWaveSoundEffectPlayer>();
}

}  // namespace kyv::vyro::gui
