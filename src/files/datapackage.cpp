/*
 * Keeps a list of package elements that holds at most one element for each pair of category object
 * and area, because append replaces an existing match. save writes two header lines and then one
 * line per element through a whole-file writer. load checks the two header lines, then parses each
 * remaining line with DataPackageElement::fromString, so the lines it keeps depend on the keyboard
 * model current at load time.
 */
#include "files/datapackage.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "base/wholefilewriter.h"

#include <QFile>
#include <QTextStream>

namespace kyv::vyro::data {

DataPackage::DataPackage(QObject *parent)
    : QObject(parent)
{
}

int DataPackage::findSameAreaElement(const DataCategory *category, int area) const
{
    // This matches the category by pointer identity. elements(category), by contrast, matches by
    // id.
    for (int i = 0; i < m_elements.size(); ++i) {
        if (m_elements.at(i).m_category == category && m_elements.at(i).m_areaNumber == area)
            return i;
    }
    return -1;
}

int DataPackage::findSameAreaElement(const DataPackageElement &e) const
{
    return findSameAreaElement(e.m_category, e.m_areaNumber);
}

DataPackageElementList DataPackage::elements(const DataCategory *category) const
{
    DataPackageElementList list;
    if (!category)
        return list;
    for (const DataPackageElement &e : m_elements) {
        if (e.m_category && e.m_category->id() == category->id())
            list.append(e);
    }
    return list;
}

bool DataPackage::save(const QString &filePath)
{
    // The text is written to the writer and kept only by commit; a short write calls cancelWriting
    // instead.
    kyv::vyro::etc::WholeFileWriter file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const KeyboardInfo *model = KeyboardInfo::sm_nowKeyboard;
    QString text = sm_DataPackageHeader + QLatin1Char('\n');
    // The model name is trimmed, and with no current model the line is just the prefix.
    text += sm_KeyboardIdHeader + (model ? model->unifiedModelName().trimmed() : QString()) + QLatin1Char('\n');
    for (const DataPackageElement &e : m_elements)
        text += e.toString() + QLatin1Char('\n');
    // This uses the local 8-bit encoding; load reads with the System encoding to match it.
    const QByteArray bytes = text.toLocal8Bit();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool DataPackage::load(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::System);
    const QString first = in.readLine();
    const QString second = in.readLine();
    // The first line must match exactly. The second only has to contain the prefix, and the
    // keyboard name is whatever follows the prefix's length.
    if (first != sm_DataPackageHeader || !second.contains(sm_KeyboardIdHeader))
        return false;
    m_keyboardName = second.mid(sm_KeyboardIdHeader.size());
    // Elements are cleared only after the header passes, so a rejected file leaves the old list
    // and name in place.
    m_elements.clear();
    while (!in.atEnd()) {
        DataPackageElement e;
        // Lines that fail to parse are dropped without notice, including blank lines and lines
        // whose category the current model lacks.
        if (e.fromString(in.readLine()))
            m_elements.append(e);
    }
    return true;
}

void DataPackage::append(const DataPackageElement &e)
{
    // An element for an existing category object and area replaces that element in place, keeping
    // its position.
    const int i = findSameAreaElement(e);
    if (i >= 0)
        m_elements[i] = e;
    else
        m_elements.append(e);
}

void DataPackage::remove(const DataCategory *category, int areaNum)
{
    const int i = findSameAreaElement(category, areaNum);
    if (i >= 0)
        m_elements.removeAt(i);
}

void DataPackage::clear()
{
    m_elements.clear();
}

void DataPackage::copyFrom(const DataPackage *other)
{
    // A null source or a copy from itself does nothing.
    if (!other || other == this)
        return;
    m_keyboardName = other->m_keyboardName;
    m_elements = other->m_elements;
}

}  // namespace kyv::vyro::data

#include "moc_datapackage.cpp"
