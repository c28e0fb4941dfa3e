// Arbitrary bytes as a text package list (".cpk"). Whatever loads names its files only
// inside the data folder, and saves and loads back to the same elements.
#include "fuzztemp.h"

#include "files/datapackage.h"
#include "files/datapackageelement.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using kyv::vyro::data::DataPackage;
using kyv::vyro::data::DataPackageElement;

namespace {
void check(bool condition)
{
    if (!condition)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString in = fuzztemp::path(QStringLiteral("in.cpk"));
    const QString out = fuzztemp::path(QStringLiteral("out.cpk"));
    if (!fuzztemp::write(in, reinterpret_cast<const char *>(data), qint64(size)))
        return 0;
    DataPackage package;
    if (!package.load(in))
        return 0;
    static const QDir dataFolder(QStringLiteral("/nonexistent-data/Data"));
    const QString root = dataFolder.absolutePath() + QLatin1Char('/');
    QStringList lines;
    for (const DataPackageElement &e : package.elements()) {
        const QString path = e.filePath(dataFolder);
        check(path.isEmpty() || path.startsWith(root));
        lines << e.toString();
    }
    if (package.save(out)) {
        DataPackage back;
        check(back.load(out));
        QStringList again;
        for (const DataPackageElement &e : back.elements())
            again << e.toString();
        check(again == lines);
    }
    return 0;
}
