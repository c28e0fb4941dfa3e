// Arbitrary bytes as the area-name files of a folder ("<area>.nm", the first line is
// the name): the input is cut into files at every 0xFF byte. Every area gets one entry;
// a name never holds a line end and never runs past one line's bound.
#include "fuzztemp.h"

#include "base/keyboardareadatalist.h"

#include <QDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using kyv::vyro::data::KeyboardAreaData;
using kyv::vyro::data::KeyboardAreaDataList;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = fuzztemp::path(QStringLiteral("names"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QList<QByteArray> files = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\xFF');
    const int areas = int(qMin<qsizetype>(files.size(), 16));
    for (int i = 0; i < areas; ++i) {
        // An empty piece leaves its area without a file.
        if (!files.at(i).isEmpty())
            fuzztemp::write(QDir(folder).filePath(QString::number(i) + QStringLiteral(".nm")), files.at(i));
    }
    KeyboardAreaDataList list;
    list.reload({QStringLiteral("*.nm")}, areas, folder);
    if (list.size() != areas + 1)
        std::abort();
    for (int i = 0; i <= areas; ++i) {
        const KeyboardAreaData &a = list.at(i);
        const bool present = i < areas && !files.at(i).isEmpty();
        if (a.m_exists != present || a.m_name.contains(QLatin1Char('\n')) || a.m_name.endsWith(QLatin1Char('\r'))
            || a.m_name.size() > 4096)
            std::abort();
    }
    return 0;
}
