/*
 * Defines the Vorn Layer tone category: its singleton, its fixed strings, icons and identifiers,
 * and how an area of it pairs with the matching area of the other store.
 */
#include "base/layertonedatacategory.h"

namespace kyv::vyro::data {

const LayerToneDataCategory *layerToneDataCategory()
{
    // A function-local static, built once on first call, and the only instance the private
    // constructor allows.
    static const LayerToneDataCategory category;
    return &category;
}

QString LayerToneDataCategory::fileExtension() const { return QStringLiteral(".ZLT"); }
QIcon LayerToneDataCategory::icon() const { return QIcon(QStringLiteral(":/images/layertone24.png")); }
QIcon LayerToneDataCategory::iconSmall() const { return QIcon(QStringLiteral(":/images/layertone16.png")); }
QString LayerToneDataCategory::name() const { return QStringLiteral("Vorn Layer"); }
QString LayerToneDataCategory::id() const { return QStringLiteral("LAYERTONE"); }
PS::Category LayerToneDataCategory::psId() const { return PS::LayerTone; }
QString LayerToneDataCategory::presetDataListResourceName() const { return QStringLiteral("PresetLayerNameList.txt"); }
// No presets are offered in the UI for this category.
int LayerToneDataCategory::uiPresetDataCount() const { return 0; }


// Index 0 is a layer area a, giving {a, a + 100}. Index 1 is an area of the other store, giving {a
// − 100, a}. Both map 5 and 105 to {5, 105}. Any other index gives an empty list.
QList<int> LayerToneDataCategory::getStoreAreaCorresponding(int psIdIndex, int area) const
{
    switch (psIdIndex) {
    case 0: return {area, area + 100};
    case 1: return {area - 100, area};
    default: return {};
    }
}

}  // namespace kyv::vyro::data

#include "moc_layertonedatacategory.cpp"
