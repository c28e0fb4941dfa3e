/*
 * Defines the PCM Melody tone category. Its area pairing, empty-data paths and preset count are
 * taken from the keyboard model currently selected.
 */
#include "base/melodydatacategory.h"

#include "base/keyboardinfo.h"

namespace kyv::vyro::data {

const MelodyDataCategory *melodyDataCategory()
{
    // Built once on first call, so every caller gets the same instance.
    static const MelodyDataCategory category;
    return &category;
}

QString MelodyDataCategory::fileExtension() const { return QStringLiteral(".ZTN"); }
QIcon MelodyDataCategory::icon() const { return QIcon(QStringLiteral(":/images/tone24.png")); }
QIcon MelodyDataCategory::iconSmall() const { return QIcon(QStringLiteral(":/images/tone16.png")); }
QString MelodyDataCategory::name() const { return QStringLiteral("PCM Melody"); }
QString MelodyDataCategory::id() const { return QStringLiteral("MELODY"); }
PS::Category MelodyDataCategory::psId() const { return PS::Melody; }
QString MelodyDataCategory::presetDataListResourceName() const { return QStringLiteral("PresetMelodyNameList.txt"); }
int MelodyDataCategory::uiPresetDataCount() const { return 300; }


// Index 0 is a melody area and gives {melody, tone} through the current model. Index 1 is a tone
// area and gives {melody, tone} the other way. Any other index gives an empty list. The answer
// changes when sm_nowKeyboard changes.
QList<int> MelodyDataCategory::getStoreAreaCorresponding(int psIdIndex, int area) const
{
    switch (psIdIndex) {
    case 0: return {area, KeyboardInfo::sm_nowKeyboard->melodyStoreAreaToToneStoreArea(area)};
    case 1: return {KeyboardInfo::sm_nowKeyboard->toneStoreAreaToMelodyStoreArea(area), area};
    default: return {};
    }
}

// The template path depends on the current model, not on this category.
QString MelodyDataCategory::emptyDataResourcePath(int area) const
{
    return KeyboardInfo::sm_nowKeyboard->melodyEmptyDataResourcePath(area);
}

}  // namespace kyv::vyro::data

#include "moc_melodydatacategory.cpp"
