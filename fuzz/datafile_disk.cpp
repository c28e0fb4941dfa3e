// Arbitrary bytes as a data file on disk, loaded by every category's file class and as
// the SD card's directory file: the path every file the user opens takes, with its
// size bound checked before reading. What loads from disk is what loads from memory.
#include "fuzztemp.h"

#include "files/cardaudiocontrolfile.h"
#include "files/zq1file.h"
#include "files/zqdatafilefactory.h"
#include "files/zqfile.h"

#include "base/datacategories.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kyv::vyro;

namespace {
void check(bool condition)
{
    if (!condition)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool registered = [] {
        file::registerDataFileFactory();
        return true;
    }();
    (void)registered;
    const QString path = fuzztemp::path(QStringLiteral("in.dat"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!fuzztemp::write(path, bytes))
        return 0;
    static const data::DataCategoryList categories{
        data::synthDataCategory(), data::layerToneDataCategory(), data::samplingDataCategory(),
        data::melodyDataCategory(), data::drumDataCategory(), data::drawbarDataCategory(),
        data::patchDataCategory(), data::dspDataCategory(), data::stepSeqDataCategory(),
        data::stepSeqChainDataCategory(), data::phraseDataCategory(), data::arpeggioDataCategory(),
        data::specDataCategory(), data::allDataCategory()};

    for (const data::DataCategory *category : categories) {
        const QSharedPointer<file::AbstractFile> fromDisk = category->getFileFormatter();
        const QSharedPointer<file::AbstractFile> fromMemory = category->getFileFormatter();
        const file::AbstractFile::Error::E diskResult = fromDisk->loadFromFile(path);
        const qint64 limit = fromDisk->maxFileSize();
        if (limit >= 0 && qint64(size) > limit) {
            check(diskResult == file::AbstractFile::Error::Format);
            continue;
        }
        check(diskResult == fromMemory->load(bytes));
        if (diskResult == file::AbstractFile::Error::None) {
            auto *a = dynamic_cast<file::ZqFile *>(fromDisk.data());
            auto *b = dynamic_cast<file::ZqFile *>(fromMemory.data());
            check(a && b && a->dataList() == b->dataList());
            // Bytes after the last body are ignored on both paths, and counted alike.
            auto *multiA = dynamic_cast<file::Zq1File *>(a);
            auto *multiB = dynamic_cast<file::Zq1File *>(b);
            check(!multiA == !multiB);
            if (multiA)
                check(multiA->tailSize() == multiB->tailSize());
        }
    }

    file::CardAudioControlFile directory;
    directory.initialize();
    file::CardAudioControlFile inMemory;
    inMemory.initialize();
    const file::AbstractFile::Error::E directoryResult = directory.loadFromFile(path);
    if (qint64(size) > directory.maxFileSize()) {
        check(directoryResult == file::AbstractFile::Error::Format);
        return 0;
    }
    check(directoryResult == inMemory.load(bytes));
    check(directory.entries() == inMemory.entries());
    return 0;
}
