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

    // Starts playing; false when the sound cannot start at all.
    virtual bool play(const QString &path) = 0;
    virtual void stop() = 0;

    // A player on the system's audio output (Qt Multimedia, loaded the first time one is
    // made); without it, one whose sounds never start.
    static std::unique_ptr<UserWavePlayer> createDefault();

signals:
    // The sound stopped before its end (no audio device, unreadable file).
    void failed();
};

}  // namespace kyv::vyro::gui
