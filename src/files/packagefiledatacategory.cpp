/*
 * Converts one category of a package's control file to and from its text line and keeps its
 * element list. toString writes the id, then for each element the entry name from
 * getFileNameForArchive and the hex of the display name's UTF-8 bytes. fromString splits the line
 * on ':' and rebuilds the list, so a ':' in a display name cannot split a field.
 */
#include "files/packagefiledatacategory.h"

#include "files/ziphandler.h"

#include <QFileInfo>
#include <QStringList>

#include <cctype>

namespace kyv::vyro::file {

namespace {

constexpr QChar Separator = QLatin1Char(':');

QString displayNameToHex(const QString &name)
{
    return QString::fromLatin1(name.toUtf8().toHex());
}

// Hex digits only (anything else is skipped), decoded as UTF-8 up to the first zero byte.
QString hexToDisplayName(const QString &hex)
{
    QByteArray digits;
    digits.reserve(hex.size());
    for (const QChar c : hex) {
        if (c.unicode() < 0x80 && std::isxdigit(c.unicode()))
            digits.append(char(c.unicode()));
    }
    QByteArray bytes = QByteArray::fromHex(digits);
    // Bytes after a zero byte are dropped, so "41004200" gives "A".
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

QString safeSuffix(const QString &fileName)
{
    QString suffix = QFileInfo(fileName).suffix();
    for (QChar &c : suffix) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == Separator || c.unicode() < 0x20
            || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    }
    return suffix;
}

}  // namespace

QString PackageFileDataCategory::toString() const
{
    QString line = m_name;
    for (int i = 0; i < m_elements.size(); ++i) {
        line += Separator;
        line += getFileNameForArchive(i);
        line += Separator;
        line += displayNameToHex(m_elements.at(i).m_displayName);
    }
    return line;
}

bool PackageFileDataCategory::fromString(const QString &line)
{
    const QStringList fields = line.split(Separator, Qt::KeepEmptyParts);
    // "id:e:h" has 3 fields and gives one element; "id:e" has 2 and is refused. With 2001 fields
    // there are 1000 elements, which is accepted; 2003 fields is refused.
    if (fields.size() % 2 == 0 || (fields.size() - 1) / 2 > MaxElements)
        return false;
    m_name = fields.first();
    m_elements.clear();
    // The condition makes sure each element's display-name field exists before it is read.
    for (int k = 0; 2 * k + 2 < fields.size(); ++k) {
        PackageFileElement e;
        const QString archiveName = fields.at(2 * k + 1);
        // A refused name leaves the element at its defaults: no names, size -1, not filled.
        if (archiveName.isEmpty() || etc::ZipHandler::isSafeEntryName(archiveName)) {
            e.m_archiveName = archiveName;
            e.m_displayName = hexToDisplayName(fields.at(2 * k + 2));
        }
        m_elements.append(e);
    }
    return true;
}

QString PackageFileDataCategory::getFileNameForArchive(int area) const
{
    if (area < 0 || area >= m_elements.size())
        return {};
    const PackageFileElement &e = m_elements.at(area);
    const QString &name = e.m_inArchive ? e.m_archiveName : e.m_localPath;
    if (name.isEmpty())
        return {};
    // Area 3 with local file "dir/song.mid" gives "3.mid"; "a.b.c" gives the suffix "c".
    return QString::number(area) + QLatin1Char('.') + safeSuffix(QFileInfo(name).fileName());
}

void PackageFileDataCategory::assign(int area, const PackageFileElement &e)
{
    if (area < 0)
        return;
    // Missing lower areas are filled with empty elements, so that index always equals area.
    while (m_elements.size() <= area)
        m_elements.append(PackageFileElement());
    m_elements[area].copyFrom(e);
}

}  // namespace kyv::vyro::file
