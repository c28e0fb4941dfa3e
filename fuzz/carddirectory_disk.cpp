// Arbitrary bytes as the SD card's audio directory file on disk, read as the card lists
// and the copy to the card read it. A file larger than the keyboard's 999 entries and
// the end marker is refused unread; no load ever holds more than 999 entries; within the
// bound, what loads from disk is what loads from memory.
#include "fuzztemp.h"

#include "files/cardaudiocontrolfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using kyv::vyro::file::AbstractFile;
using kyv::vyro::file::CardAudioControlFile;
using kyv::vyro::file::CardAudioInfo;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzztemp::folder().isValid())
        return 0;
    // The input is repeated to reach the bound: the first two bytes say how many times
    // (the rest once when they are missing), so small inputs make large directories.
    QByteArray bytes;
    if (size >= 2) {
        const int times = 1 + ((data[0] | (data[1] << 8)) % 1200);
        const QByteArray unit(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
        for (int i = 0; i < times && bytes.size() < 64 * 1024; ++i)
            bytes += unit;
    } else {
        bytes = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    }
    const QString path = fuzztemp::path(QStringLiteral(u"VALKOWAV.DIR"));
    if (!fuzztemp::write(path, bytes))
        return 0;

    CardAudioControlFile fromDisk;
    fromDisk.initialize();
    const AbstractFile::Error::E diskResult = fromDisk.loadFromFile(path);
    check(diskResult == AbstractFile::Error::None || diskResult == AbstractFile::Error::Format);
    check(fromDisk.count() <= CardAudioControlFile::MaxEntries);
    if (bytes.size() > fromDisk.maxFileSize()) {
        check(diskResult == AbstractFile::Error::Format);
        check(fromDisk.count() == 0);
        return 0;
    }
    CardAudioControlFile fromMemory;
    fromMemory.initialize();
    check(fromMemory.load(bytes) == diskResult);
    check(fromMemory.entries() == fromDisk.entries());
    if (diskResult == AbstractFile::Error::None) {
        QByteArray saved;
        check(fromDisk.save(saved) == AbstractFile::Error::None);
        check(saved.size() <= fromDisk.maxFileSize());
    }
    return 0;
}
