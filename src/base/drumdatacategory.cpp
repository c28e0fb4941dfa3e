/*
 * Answers the PCM-drum category from one function-local static instance, whose fixed texts match
 * the drum row of the traits table. Unlike drawbar, the distance between its two parameter sets'
 * store areas comes from the current keyboard model on every call, so the answers follow a model
 * switch.
 */
#include "base/drumdatacategory.h"

#include "base/keyboardinfo.h"

namespace kyv::vyro::data {

const DrumDataCategory *drumDataCategory()
{
    static const DrumDataCategory category;
    return &category;
}

QString DrumDataCategory::fileExtension() const { return QStringLiteral(".ZDR"); }
QIcon DrumDataCategory::icon() const { return QIcon(QStringLiteral(":/images/drum24.png")); }
QIcon DrumDataCategory::iconSmall() const { return QIcon(QStringLiteral(":/images/drum16.png")); }
QString DrumDataCategory::name() const { return QStringLiteral("PCM Drum"); }
QString DrumDataCategory::id() const { return QStringLiteral("DRUM"); }
PS::Category DrumDataCategory::psId() const { return PS::Drum; }
QString DrumDataCategory::presetDataListResourceName() const { return QStringLiteral("PresetDrumNameList.txt"); }
int DrumDataCategory::uiPresetDataCount() const { return 20; }


QList<int> DrumDataCategory::getStoreAreaCorresponding(int psIdIndex, int area) const
{
    // Needs a current keyboard. With an offset of 100, index 1 and area 130 give {30, 130}.
    const int offset = KeyboardInfo::sm_nowKeyboard->drumStoreAreaOffsetForTone();
    switch (psIdIndex) {
    case 0: return {area, area + offset};
    case 1: return {area - offset, area};
    default: return {};
    }
}

}  // namespace kyv::vyro::data

#include "moc_drumdatacategory.cpp"
