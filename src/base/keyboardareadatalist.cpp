/*
 * Rebuilds a list of user areas from numbered files in a local folder. Entry i describes the file
 * "<i><extension>". A missing file gives a record with exists false. A present file gives its
 * first line, without line ends, as the name, and its size in bytes as the size.
 */
#include "base/keyboardareadatalist.h"

#include "base/common.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <climits>

namespace kyv::vyro::data {

namespace {
// Caps how many bytes one readLine() call may take, so reading a name from a large file stays
// bounded.
constexpr qint64 kMaxLineBytes = 4096;  // a name line; never the whole of a stray big file
}

void KeyboardAreaDataList::reload(const QStringList &fileNameFilters, int areaMaxNum, const QString &folder)
{
    clear();
    const QDir dir = Common::setupDir(folder);
    const QStringList listed = dir.entryList(fileNameFilters, QDir::Files, QDir::Unsorted);
    const QSet<QString> names(listed.cbegin(), listed.cend());
    // The extension is the first pattern with its stars removed: "*.ZPF" gives ".ZPF". File names
    // are matched against the listed set exactly, letter case included.
    QString extension = fileNameFilters.value(0);
    extension.remove(QLatin1Char('*'));

    // Areas run from 0 to areaMaxNum inclusive, so a maximum of 9 gives ten entries.
    for (int area = 0; area <= areaMaxNum; ++area) {
        const QString name = QString::number(area) + extension;
        if (!names.contains(name)) {
            append(KeyboardAreaData(false, QString(), 0));
            continue;
        }
        QFile file(dir.absoluteFilePath(name));
        QString firstLine;
        // A file that cannot be opened still counts as present, with an empty name and its real
        // size.
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            firstLine = QString::fromLocal8Bit(file.readLine(kMaxLineBytes));
        while (firstLine.endsWith(QLatin1Char('\n')) || firstLine.endsWith(QLatin1Char('\r')))
            firstLine.chop(1);
        // Sizes above INT_MAX are clamped to INT_MAX so that they fit the int field.
        append(KeyboardAreaData(true, firstLine, int(qMin<qint64>(QFileInfo(file).size(), INT_MAX))));
    }
}

}  // namespace kyv::vyro::data
