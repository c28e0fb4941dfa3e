/*
 * Converts one package line to and from an element. Parsing checks the line against the current
 * model's category records and the file-name rules, and filePath checks the name again before it
 * resolves the name under a data folder.
 */
#include "files/datapackageelement.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"

#include <QStringList>

namespace kyv::vyro::data {

DataPackageElement::DataPackageElement(const DataCategory *category, int area, const QString &fileName)
{
    init(category, area, fileName);
}

void DataPackageElement::init(const DataCategory *category, int area, const QString &fileName)
{
    m_category = category;
    m_areaNumber = area;
    m_fileName = fileName;
}

QString DataPackageElement::toString() const
{
    if (!m_category)
        return {};
    // The area is written in decimal. A file name containing ':' would split into more than three
    // fields and so would not parse back.
    return m_category->id() + sm_separator + QString::number(m_areaNumber) + sm_separator + m_fileName;
}

bool DataPackageElement::fromString(const QString &line)
{
    // KeepEmptyParts keeps the field count honest. "a::b" gives three fields with an empty area,
    // which toInt then rejects.
    const QStringList fields = line.split(sm_separator, Qt::KeepEmptyParts);
    if (fields.size() != 3)
        return false;
    const KeyboardInfo *model = KeyboardInfo::sm_nowKeyboard;
    if (!model)
        return false;
    // Only the first record whose category id matches is tried. A bad area or name there returns
    // false without looking at later records.
    for (const KeyboardDataCategoryInfo &record : model->m_categoryInfoList) {
        const DataCategory *category = record.category;
        if (!category || category->id() != fields.at(0))
            continue;
        bool ok = false;
        const int area = fields.at(1).toInt(&ok, 10);
        // With an area count of 10, areas 0 to 9 are accepted.
        if (!ok || area < 0 || area >= record.areaCount)
            return false;
        if (!isSafeRelativePath(fields.at(2)))
            return false;
        init(category, area, fields.at(2));
        return true;
    }
    return false;
}

QString DataPackageElement::filePath(const QDir &dataFolder) const
{
    if (!isSafeRelativePath(m_fileName))
        return {};
    // cleanPath removes "." steps and doubled separators from the joined path.
    return QDir::cleanPath(dataFolder.absoluteFilePath(m_fileName));
}

bool DataPackageElement::isSafeRelativePath(const QString &fileName)
{
    // The name is rejected when it is empty, absolute, or starts with a backslash.
    if (fileName.isEmpty() || QDir::isAbsolutePath(fileName) || fileName.startsWith(QLatin1Char('\\')))
        return false;
    // Backslashes are treated as separators, so "a\..\b" is caught as well as "a/../b".
    const QStringList steps = QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString &step : steps) {
        if (step == QLatin1String(".."))
            return false;
    }
    // The name must end in a file: "." or a trailing separator names a folder.
    if (steps.last().isEmpty() || steps.last() == QLatin1String("."))
        return false;
    // Control characters below 0x20 are refused, which includes a newline that would split the
    // package line.
    for (const QChar c : fileName) {
        if (c.unicode() < 0x20)
            return false;
    }
    return true;
}

}  // namespace kyv::vyro::data
