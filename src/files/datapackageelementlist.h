#pragma once

#include "files/datapackageelement.h"

#include <QList>
#include <QStringList>

namespace kyv::vyro::data {

class DataCategory;
class KeyboardInfo;

// A list of legacy package elements with two look-ups.
class DataPackageElementList : public QList<DataPackageElement>
{
public:
    using QList<DataPackageElement>::QList;
    DataPackageElementList() = default;
    DataPackageElementList(const QList<DataPackageElement> &list) : QList<DataPackageElement>(list) {}

    // Copies the first element of that category (same object) and area into out.
    bool getElementCopy(const DataCategory *category, int area, DataPackageElement *out) const;
    // One text per area of the category on the model: the file name of the first element
    // for that area, empty where none. Callers pass elements of one category.
    QStringList toAreaFileNameList(const DataCategory *category, const KeyboardInfo *keyboard) const;
};

}  // namespace kyv::vyro::data
