/*
 * Gives the Solo Synth category its extension, icons, name, id, category code, preset list and UI
 * preset count, and leaves the other flags to its base class.
 */
#include "base/synthdatacategory.h"

namespace kyv::vyro::data {

const SynthDataCategory *synthDataCategory()
{
    static const SynthDataCategory category;
    return &category;
}

QString SynthDataCategory::fileExtension() const { return QStringLiteral(".ZSY"); }
QIcon SynthDataCategory::icon() const { return QIcon(QStringLiteral(":/images/synth24.png")); }
QIcon SynthDataCategory::iconSmall() const { return QIcon(QStringLiteral(":/images/synth16.png")); }
QString SynthDataCategory::name() const { return QStringLiteral("Solo Synth"); }
QString SynthDataCategory::id() const { return QStringLiteral("SYNTH"); }
PS::Category SynthDataCategory::psId() const { return PS::Synth; }
QString SynthDataCategory::presetDataListResourceName() const { return QStringLiteral("PresetSynthNameList.txt"); }
int SynthDataCategory::uiPresetDataCount() const { return 100; }


// Solo-synth areas and tone store areas have the same numbers.
QList<int> SynthDataCategory::getStoreAreaCorresponding(int, int area) const
{
    // The first argument is ignored: area 5 gives {5, 5}.
    return {area, area};
}

}  // namespace kyv::vyro::data

#include "moc_synthdatacategory.cpp"
