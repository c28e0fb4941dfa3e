/*
 * Switches audio files on the card between a locked state and a writable state. attach removes
 * every write permission and sets the FAT hidden and read-only bits. detach clears the read-only
 * bit, keeps the file hidden and restores owner write permission. The work goes through a
 * replaceable backend: setBackend installs one, and null falls back to the system backend.
 */
#include "files/sdaudiofileattribute.h"

#include <QFile>

#include <atomic>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#if defined(__linux__) && __has_include(<linux/msdos_fs.h>)
#include <linux/msdos_fs.h>
#define ZQ_HAVE_FAT_IOCTL 1
#endif

namespace kyv::vyro::etc {

namespace {

#ifdef ZQ_HAVE_FAT_IOCTL
constexpr quint32 FatReadOnly = ATTR_RO;
constexpr quint32 FatHidden = ATTR_HIDDEN;

// Changes the FAT attributes of a file: clears `clear`, then sets `set`. Nothing on a
// file system without them.
void changeFatAttributes(const QString &path, quint32 clear, quint32 set)
{
    // O_NOFOLLOW makes the open fail on a symbolic link, and any failed open leaves the attributes
    // untouched.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    quint32 attributes = 0;
    // Attributes are written only after a successful read. On a file system without FAT attributes
    // the read fails and nothing changes, and the result of the write is not checked.
    if (::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0) {
        attributes = (attributes & ~clear) | set;
        ::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &attributes);
    }
    ::close(fd);
}
#endif

constexpr QFileDevice::Permissions AllWrite =
    QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;

class SystemBackend : public SdAudioFileAttribute::Backend
{
public:
    void detach(const QString &path) override
    {
#ifdef ZQ_HAVE_FAT_IOCTL
        changeFatAttributes(path, FatReadOnly, FatHidden);
#endif
        // detach clears the FAT read-only bit before widening permissions, and attach narrows
        // permissions before setting it.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    }

    void attach(const QString &path) override
    {
        QFile::setPermissions(path, QFile::permissions(path) & ~AllWrite);
#ifdef ZQ_HAVE_FAT_IOCTL
        changeFatAttributes(path, 0, FatHidden | FatReadOnly);
#endif
    }
};

// The installed backend is never deleted here, so it must outlive every later attach or detach.
std::atomic<SdAudioFileAttribute::Backend *> s_backend{nullptr};

SdAudioFileAttribute::Backend &backend()
{
    SdAudioFileAttribute::Backend *b = s_backend.load();
    return b ? *b : SdAudioFileAttribute::systemBackend();
}

}  // namespace

void SdAudioFileAttribute::detach(const QString &path)
{
    backend().detach(path);
}

void SdAudioFileAttribute::attach(const QString &path)
{
    backend().attach(path);
}

void SdAudioFileAttribute::setBackend(Backend *b)
{
    s_backend.store(b);
}

SdAudioFileAttribute::Backend &SdAudioFileAttribute::systemBackend()
{
    // Created on first use and shared by every call.
    static SystemBackend system;
    return system;
}

}  // namespace kyv::vyro::etc
