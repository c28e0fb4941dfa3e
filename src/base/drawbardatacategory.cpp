/*
 * Answers the drawbar-organ category's fixed properties from one function-local static instance,
 * whose texts match the drawbar row of the traits table. The category is made of two parameter
 * sets whose store areas lie 100 apart.
 */
#include "base/drawbardatacategory.h"

namespace kyv::vyro::data {

const DrawbarDataCategory *drawbarDataCategory()
{
    static const DrawbarDataCategory category;
    return &category;
}

QString DrawbarDataCategory::fileExtension() const { return QStringLiteral(".ZDO"); }
QIcon DrawbarDataCategory::icon() const { return QIcon(QStringLiteral(":/images/drawbar24.png")); }
QIcon DrawbarDataCategory::iconSmall() const { return QIcon(QStringLiteral(":/images/drawbar16.png")); }
QString DrawbarDataCategory::name() const { return QStringLiteral("Drawbar Organ"); }
QString DrawbarDataCategory::id() const { return QStringLiteral("DRAWBAR"); }
PS::Category DrawbarDataCategory::psId() const { return PS::Drawbar; }
QString DrawbarDataCategory::presetDataListResourceName() const { return QStringLiteral("PresetDrawbarNameList.txt"); }
int DrawbarDataCategory::uiPresetDataCount() const { return 0; }


QList<int> DrawbarDataCategory::getStoreAreaCorresponding(int psIdIndex, int area) const
{
    switch (psIdIndex) {
    // Index 0 is the lower set, so area 5 corresponds to {5, 105}. Index 1 maps back, so area 105
    // also gives {5, 105}. Any other index gives an empty list.
    case 0: return {area, area + 100};
    case 1: return {area - 100, area};
    default: return {};
    }
}

}  // namespace kyv::vyro::data

#include "moc_drawbardatacategory.cpp"
