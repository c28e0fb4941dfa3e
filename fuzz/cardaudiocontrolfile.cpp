// Arbitrary bytes as the SD card's audio directory file. Whatever loads must consist of
// valid entries; an entry's audio file, when its name may be a path at all, stays
// inside the music folder; the file must save and load back to the same records.
#include "files/cardaudiocontrolfile.h"

#include <QDir>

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
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    CardAudioControlFile file;
    file.initialize();
    const AbstractFile::Error::E result = file.load(bytes);
    check(result == AbstractFile::Error::None || result == AbstractFile::Error::Format);
    check(file.verifyData());
    check(file.count() <= qsizetype(size) / CardAudioInfo::RecordSize);

    static const QDir folder(QStringLiteral("/nonexistent-card/MUSICDAT"));
    for (const CardAudioInfo &info : file.entries()) {
        const QString path = CardAudioControlFile::audioFilePath(folder, info);
        check(path.isEmpty() == !info.hasSafeFileName());
        if (path.isEmpty())
            continue;
        check(path.startsWith(folder.absolutePath() + QLatin1Char('/')));
        check(!path.mid(folder.absolutePath().size() + 1).contains(QLatin1Char('/')));
    }
    file.getUniqueDisplayName(QStringLiteral("PIANO"));

    QByteArray saved;
    check(file.save(saved) == AbstractFile::Error::None);
    // A display name read up to a zero byte comes back padded with blanks, so the
    // records, not the fields, must survive a second round.
    CardAudioControlFile again;
    check(again.load(saved) == AbstractFile::Error::None);
    check(again.count() == file.count());
    QByteArray savedAgain;
    check(again.save(savedAgain) == AbstractFile::Error::None);
    check(savedAgain == saved);
    return 0;
}
