#include "base/tonedatacategory.h"

#include "base/datafilefactory.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace kyv::vyro::data {

QList<PS::Category> ToneDataCategory::psIdList() const
{
    return {psId(), PS::Tone};
}

int ToneDataCategory::basePsIdIndex() const
{
    return int(psIdList().size()) - 1;
}

int ToneDataCategory::uiPsIdIndex() const
{
    return int(psIdList().size()) - 2;
}

QList<int> ToneDataCategory::getStoreAreaCorresponding(int area) const
{
    return getStoreAreaCorresponding(basePsIdIndex(), area);
}

PS::Category ToneDataCategory::areaDataCategory() const { return PS::Tone; }
bool ToneDataCategory::memoryDisplayRequired() const { return false; }
int ToneDataCategory::psInitialDataSize() const { return -1; }
bool ToneDataCategory::deletable() const { return true; }
bool ToneDataCategory::isFixedUserName() const { return false; }
bool ToneDataCategory::areaSizeLimitCheckingRequired() const { return false; }
DataCategory::SendingOrderGroup ToneDataCategory::sendingOrderGroup() const { return Group0; }
QString ToneDataCategory::initialToneDataResourcePath() const { return QString(); }

bool ToneDataCategory::isFamily(PS::Category category)
{
    return qobject_cast<const ToneDataCategory *>(fromPsId(category, 0)) != nullptr;
}

int ToneDataCategory::userDataTotalSize() const
{
    // Built on first use and kept until exit; the function-local statics are created
    // thread-safely, and the lookup, computation and insertion all run under the lock
    // so that two threads asking at once compute the size once.
    static QMutex mutex;
    static QHash<const ToneDataCategory *, int> sizes;

    QMutexLocker locker(&mutex);
    const auto it = sizes.constFind(this);
    if (it != sizes.constEnd())
        return it.value();

    const QSharedPointer<file::AbstractFile> file = getFileFormatter();
    const DataFileFactory *factory = DataFileFactory::instance();
    if (!file || !factory)
        return 0;  // no file layer yet: nothing to remember
    factory->load(*file, emptyData(0));  // a failed load leaves no bodies
    int total = 0;
    for (const QByteArray &body : factory->bodies(*file))
        total += int(body.size());
    sizes.insert(this, total);
    return total;
}

}  // namespace kyv::vyro::data

#include "moc_tonedatacategory.cpp"
