// Arbitrary bytes as a parameter file picked on the Parameter Edit page: read from disk
// by the category's file class, its version checked, its bodies paired with the page's
// sets (each set's category and exact size; bytes after the last body ignored) and
// assigned to them as the page assigns them, names made what the keyboard allows. A
// pairing must give every set exactly one body of its category and size; what is
// assigned must pack back to the same number of bytes.
#include "fuzztemp.h"

#include "files/zqbodymatch.h"
#include "files/zqdatafilefactory.h"
#include "files/zqfile.h"
#include "psdata/availabledatanames.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"

#include "base/datacategories.h"

#include <QList>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kyv::vyro;
using kyv::ted::data::AvailableDataNames;
using kyv::ted::data::PsAllParameterHandler;
using kyv::ted::data::PsDataContainer;
namespace PS = kyv::vyro::sysex::PS;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The categories whose pages load parameter files; a page has one set per category of
// its file, in any order.
const kyv::vyro::data::DataCategory *pageCategory(uint8_t choice)
{
    switch (choice % 5) {
    case 0:
        return data::melodyDataCategory();
    case 1:
        return data::drumDataCategory();
    case 2:
        return data::synthDataCategory();
    case 3:
        return data::patchDataCategory();
    default:
        return data::dspDataCategory();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool registered = [] {
        file::registerDataFileFactory();
        return true;
    }();
    (void)registered;
    if (size == 0 || !fuzztemp::folder().isValid())
        return 0;
    // The first byte picks the page, the rest is the file.
    const data::DataCategory *category = pageCategory(data[0]);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString path = fuzztemp::path(QStringLiteral("in.param"));
    if (!fuzztemp::write(path, bytes))
        return 0;

    const QSharedPointer<file::AbstractFile> loaded = category->getFileFormatter();
    auto *zq = dynamic_cast<file::ZqFile *>(loaded.data());
    check(zq != nullptr);
    if (zq->loadFromFile(path) != file::AbstractFile::Error::None || !zq->verifyData())
        return 0;

    QObject owner;
    QList<PsDataContainer *> containers;
    QList<file::ZqSetShape> sets;
    // In the page's order, the reverse of the file's.
    const QList<PS::Category> setCategories = category->psIdList();
    for (auto it = setCategories.crbegin(); it != setCategories.crend(); ++it) {
        auto *container = new PsDataContainer(*it, &owner);
        container->unlock();
        containers.append(container);
        sets.append({*it, PsAllParameterHandler::psDataToBinary(container).size()});
    }
    const QList<file::ZqFileBody> bodies = zq->dataList();
    const QList<qsizetype> paired = file::matchBodiesToSets(bodies, sets);
    if (paired.isEmpty())
        return 0;

    check(paired.size() == bodies.size() && paired.size() == sets.size());
    QSet<qsizetype> used;
    for (qsizetype i = 0; i < paired.size(); ++i) {
        const qsizetype set = paired.at(i);
        check(set >= 0 && set < sets.size() && !used.contains(set));
        used.insert(set);
        check(bodies.at(i).category == sets.at(set).category);
        check(bodies.at(i).data.size() == sets.at(set).size);
        // Names the keyboard could not store or show are replaced first; nothing else changes
        // size, and a second pass finds nothing left to replace.
        const QByteArray named = AvailableDataNames::toAvailable(sets.at(set).category, bodies.at(i).data);
        check(named.size() == bodies.at(i).data.size());
        check(AvailableDataNames::toAvailable(sets.at(set).category, named) == named);
        PsAllParameterHandler::assignBinaryToPsData(containers.at(set), named);
        check(PsAllParameterHandler::psDataToBinary(containers.at(set)).size() == sets.at(set).size);
    }
    return 0;
}
