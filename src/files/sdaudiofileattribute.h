#pragma once

#include <QString>

namespace kyv::vyro::etc {

// The protection that audio files and the audio directory file carry on the keyboard's
// SD card: hidden and write-protected between this program's own writes and removals.
//
// On a FAT card (the usual case) attach sets the hidden and read-only attributes through
// the FAT ioctl and removes every write permission; detach leaves the file hidden but
// writable again. Elsewhere only the write permissions change. Failures are not
// reported: a later write or removal fails instead.
class SdAudioFileAttribute
{
public:
    // What actually changes a file; tests replace it to observe the calls.
    class Backend
    {
    public:
        virtual ~Backend() = default;
        virtual void detach(const QString &path) = 0;
        virtual void attach(const QString &path) = 0;
    };

    SdAudioFileAttribute() = delete;

    // Lifts the protection (the file stays hidden on FAT) and gives the owner write access.
    static void detach(const QString &path);
    // Removes every write permission, then marks the file hidden and read-only on FAT.
    static void attach(const QString &path);

    // nullptr restores the system backend. Not owned.
    static void setBackend(Backend *backend);
    static Backend &systemBackend();
};

}  // namespace kyv::vyro::etc
