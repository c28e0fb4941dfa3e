// Feeds arbitrary bytes to every data-file class. A file that loads must save, load
// again to the same bodies, and turn into a block list without trouble.
#include "files/bulkdumpdatalist.h"
#include "files/dspdatafile.h"
#include "files/zqdatafilefactory.h"
#include "files/zqfile.h"

#include "base/datacategories.h"

#include <cstdint>
#include <cstdlib>

using namespace kyv::vyro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Registration runs again on every input.
    file::registerDataFileFactory();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const data::DataCategoryList categories{
        data::synthDataCategory(), data::layerToneDataCategory(), data::samplingDataCategory(),
        data::melodyDataCategory(), data::drumDataCategory(), data::drawbarDataCategory(),
        data::patchDataCategory(), data::dspDataCategory(), data::stepSeqDataCategory(),
        data::stepSeqChainDataCategory(), data::phraseDataCategory(), data::arpeggioDataCategory(),
        data::specDataCategory(), data::allDataCategory()};

    for (const data::DataCategory *category : categories) {
        const QSharedPointer<file::AbstractFile> f = category->getFileFormatter();
        auto *zq = dynamic_cast<file::ZqFile *>(f.data());
        // Every category's formatter must be a ZqFile; any other type aborts.
        if (!zq)
            std::abort();
        // Input that fails to load is skipped; only loaded files are checked.
        if (zq->load(bytes) != file::AbstractFile::Error::None)
            continue;
        // The result is ignored: verification only has to finish without faults.
        zq->verifyData();
        QByteArray saved;
        if (zq->save(saved) != file::AbstractFile::Error::None)
            std::abort();
        const QSharedPointer<file::AbstractFile> again = category->getFileFormatter();
        auto *zq2 = dynamic_cast<file::ZqFile *>(again.data());
        // The saved bytes must load in a fresh formatter to an equal data list.
        if (zq2->load(saved) != file::AbstractFile::Error::None || zq2->dataList() != zq->dataList())
            std::abort();
        // Both calls discard their results. The file must convert with either third argument, 0 or
        // 99, without faults.
        data::zqFileToBulkDumpDataList(category, zq, 0);
        data::zqFileToBulkDumpDataList(category, zq, 99);
    }

    // DspDataFile is also loaded on its own, outside the factory.
    file::DspDataFile old;
    if (old.load(bytes) == file::AbstractFile::Error::None)
        old.verifyData();
    return 0;
}
