#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kyv::vyro::gui {

// Plays the page's test sound: one 16-bit PCM WAV file, once, without waiting for it.
// The page makes one per sound and deletes it to stop it; tests put in their own.
class UserWavePlayer : public QObject
{
    Q_OBJECT

public:
    using Factory = std::function<std::unique_ptr<UserWavePlayer>()>;

    explicit UserWavePlayer(QObject *parent = nullptr);
    ~UserWavePlayer() override;

    // Why a sound did not start or stopped early.
    enum class Failure {
        None,
        NoAudioOutput,  // the system has no audio output
        NoPlayer,  // the audio player could not be loaded
        SoundFailed,  // the sound or its output reported an error
    };

    // Starts playing; false when the sound cannot start at all, failure() saying why.
    virtual bool play(const QString &path) = 0;
    virtual void stop() = 0;
    Failure failure() const { return m_failure; }

    // A player on the system's audio output (Qt Multimedia, loaded the first time one is
    // made); without it, one whose sounds never start.
    static std::unique_ptr<UserWavePlayer> createDefault();
    // Whether the system has an audio output, asked before each sound of the default
    // player. Tests put in their own; an empty function asks Qt Multimedia.
    using OutputProbe = std::function<bool()>;
    static void setAudioOutputProbe(OutputProbe probe);

signals:
    // The sound stopped before its end (unreadable file, an output that failed);
    // failure() says why.
    void failed();

protected:
    void setFailure(Failure failure) { m_failure = failure; }

private:
    Failure m_failure = Failure::None;
};

}  // namespace kyv::vyro::gui
