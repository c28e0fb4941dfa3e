/*
 * Turns a data category's file bodies into the blocks that send them to one keyboard area, and
 * collects the bodies used to clear areas. zqFileToBulkDumpOrderBinaries lines up the file's
 * bodies with the category's psIdList() through KeySorter. makeBulkDumpDataList pairs each
 * position with its parameter-set id, the category's transfer memory type and an area.
 * zqFileToBulkDumpDataList chains the two. clearingBodies runs the same ordering over the empty
 * data of each category of the current keyboard model.
 */
#include "files/bulkdumpdatalist.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "base/keysorter.h"
#include "files/zqfile.h"

namespace kyv::vyro::data {

QList<QByteArray> zqFileToBulkDumpOrderBinaries(const DataCategory *category, const file::ZqFile *file)
{
    if (!category || !file)
        return {};
    using Sorter = KeySorter<PS::Category, QByteArray>;
    // Each body is keyed by its own category, so the sorter can match it to a position of
    // psIdList().
    QList<Sorter::Data> items;
    for (const file::ZqFileBody &body : file->dataList())
        items << Sorter::Data{body.category, body.data};
    QList<QByteArray> ordered;
    for (const Sorter::Data &item : Sorter::sort(items, category->psIdList()))
        ordered << item.value;
    return ordered;
}

QList<comm::BulkDumpData> makeBulkDumpDataList(const DataCategory *category, const QList<QByteArray> &bodies,
                                               int area)
{
    if (!category)
        return {};
    const QList<PS::Category> psIds = category->psIdList();
    const QList<int> areas = category->getStoreAreaCorresponding(category->uiPsIdIndex(), area);
    // The bodies, ids and areas must line up position by position. A mismatch in either length
    // refuses the whole list instead of sending a partial set.
    if (bodies.size() != psIds.size() || areas.size() != psIds.size())
        return {};
    // A single negative area refuses every block, so no part of the item is sent.
    for (const int a : areas) {
        if (a < 0)
            return {};
    }
    QList<comm::BulkDumpData> blocks;
    for (qsizetype i = 0; i < bodies.size(); ++i)
        blocks << comm::BulkDumpData(psIds.at(i), category->transferModeTargetMemType(), quint32(areas.at(i)),
                                     bodies.at(i));
    return blocks;
}

QList<comm::BulkDumpData> zqFileToBulkDumpDataList(const DataCategory *category, const file::ZqFile *file,
                                                   int area)
{
    return makeBulkDumpDataList(category, zqFileToBulkDumpOrderBinaries(category, file), area);
}

QMultiHash<int, QByteArray> clearingBodies()
{
    QMultiHash<int, QByteArray> bodies;
    const KeyboardInfo *model = KeyboardInfo::sm_nowKeyboard;
    if (!model)
        return bodies;
    for (const KeyboardDataCategoryInfo &info : model->m_categoryInfoList) {
        if (info.isNull() || !info.category->deletable() || info.areaCount <= 0)
            continue;
        const QSharedPointer<file::ZqFile> empty =
            info.category->getFileFormatter().dynamicCast<file::ZqFile>();
        if (!empty ||
            empty->load(info.category->emptyData(info.areaMinNum)) != file::AbstractFile::Error::None)
            continue;
        const QList<PS::Category> psIds = info.category->psIdList();
        const QList<QByteArray> ordered = zqFileToBulkDumpOrderBinaries(info.category, empty.data());
        // The loop stops at the shorter of the two lists. An identical body already stored under a
        // key by another category is kept once, while different bodies all stay under that key.
        for (qsizetype i = 0; i < ordered.size() && i < psIds.size(); ++i) {
            if (!bodies.contains(int(psIds.at(i)), ordered.at(i)))
                bodies.insert(int(psIds.at(i)), ordered.at(i));
        }
    }
    return bodies;
}

}  // namespace kyv::vyro::data
