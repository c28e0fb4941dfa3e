/*
 * Two look-ups over package elements: a copy of an element found by category object and area, and
 * a file name for each area, sized by the model's area count.
 */
#include "files/datapackageelementlist.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"

namespace kyv::vyro::data {

bool DataPackageElementList::getElementCopy(const DataCategory *category, int area, DataPackageElement *out) const
{
    for (const DataPackageElement &e : *this) {
        // The first match wins, and out may be null when the caller only needs to know whether a
        // match exists.
        if (e.m_category == category && e.m_areaNumber == area) {
            if (out)
                *out = e;
            return true;
        }
    }
    return false;
}

QStringList DataPackageElementList::toAreaFileNameList(const DataCategory *category, const KeyboardInfo *keyboard) const
{
    // A null category or keyboard, or a negative area count, gives an empty list.
    const int count = (category && keyboard) ? qMax(0, keyboard->getAreaCount(category)) : 0;
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QString());
    QList<bool> filled(count, false);
    for (const DataPackageElement &e : *this) {
        // The element's category is not checked here, and areas out of range are skipped. With two
        // elements for area 2 named "a" then "b", names[2] is "a".
        if (e.m_areaNumber >= 0 && e.m_areaNumber < count && !filled.at(e.m_areaNumber)) {
            names[e.m_areaNumber] = e.m_fileName;
            filled[e.m_areaNumber] = true;
        }
    }
    return names;
}

}  // namespace kyv::vyro::data
