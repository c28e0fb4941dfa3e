/*
 * Gives the defaults data categories share when they do not override them: one extension and one
 * PS category, store areas that map one to one, Store as the transfer memory, file formatters from
 * the registered DataFileFactory, and empty data read from a model-specific resource. fromPsId
 * maps a PS category to its category object, resolving a tone store area through the current
 * keyboard's tone table. The area converters route through getStoreAreaCorresponding between the
 * base and UI category indices.
 */
#include "base/datacategory.h"

#include "base/keyboardinfo.h"
#include "base/datacategories.h"
#include "base/datafilefactory.h"

#include <QFile>

#include <limits>

namespace kyv::vyro::data {

QStringList DataCategory::fileExtensions() const
{
    return {fileExtension()};
}

QIcon DataCategory::icon(int) const
{
    return icon();
}

QList<PS::Category> DataCategory::psIdList() const
{
    return {psId()};
}

int DataCategory::basePsIdIndex() const { return 0; }
int DataCategory::uiPsIdIndex() const { return 0; }

QList<int> DataCategory::getStoreAreaCorresponding(int area) const
{
    return getStoreAreaCorresponding(0, area);
}

QList<int> DataCategory::getStoreAreaCorresponding(int, int area) const
{
    return {area};
}

PS::Category DataCategory::areaDataCategory() const { return psId(); }

QSharedPointer<file::AbstractFile> DataCategory::getFileFormatter() const
{
    // No factory is there until one has been registered; until then the result is an empty
    // pointer.
    const DataFileFactory *factory = DataFileFactory::instance();
    return factory ? factory->create(psId()) : QSharedPointer<file::AbstractFile>();
}

bool DataCategory::entireDataSizeCheckingRequired() const { return false; }
PS::MemType DataCategory::transferModeTargetMemType() const { return PS::Store; }
bool DataCategory::existAreaDistinction() const { return true; }
bool DataCategory::isCompareUserDataAtTransferMode() const { return true; }

QString DataCategory::emptyDataResourcePath(int) const
{
    return QStringLiteral(":/empty/") + KeyboardInfo::sm_nowKeyboard->emptyDataDirName() + QStringLiteral("/Untitled")
        + fileExtension();
}

const DataCategory *DataCategory::fromPsId(PS::Category category, int area)
{
    switch (category) {
    case PS::Patch: return patchDataCategory();
    case PS::Tone: {
        // A tone store area: its tone number follows the preset and user tones, and the
        // model's tone table says which timbre category holds it.
        const PS::PsCategoryInfo &tone = PS::PsUtility::categoryInfo(PS::Tone);
        // Tone numbers count preset tones, then user tones, then store areas: 800 preset and 100
        // user tones put area 3 at number 903. The sum is done in 64 bits and refused outside int
        // range.
        const qint64 number = qint64(tone.presetCount) + tone.userCount + area;
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return nullptr;
        const PS::Category timbre = KeyboardInfo::sm_nowKeyboard->toneAreaToTimbreCategory(int(number));
        // An answer of Tone itself would lead straight back here, so it gives nullptr; any other
        // timbre is resolved with area 0.
        return timbre == PS::Tone ? nullptr : fromPsId(timbre, 0);
    }
    case PS::Melody: return melodyDataCategory();
    case PS::Drum: return drumDataCategory();
    case PS::Drawbar: return drawbarDataCategory();
    case PS::LayerTone: return layerToneDataCategory();
    case PS::Synth: return synthDataCategory();
    case PS::Sampling: return samplingDataCategory();
    case PS::Dsp: return dspDataCategory();
    case PS::All: return allDataCategory();
    case PS::StepSeq: return stepSeqDataCategory();
    case PS::StepSeqChain: return stepSeqChainDataCategory();
    case PS::ArpeggioDir: return arpeggioDataCategory();
    case PS::PhraseDir: return phraseDataCategory();
    case PS::Spec: return specDataCategory();
    default: return nullptr;
    }
}

QByteArray DataCategory::emptyData(int area) const
{
    QFile file(emptyDataResourcePath(area));
    // A missing resource gives an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QStringList DataCategory::fileNameFilters() const
{
    QStringList filters;
    for (const QString &extension : fileExtensions())
        filters << QStringLiteral("*") + extension;
    return filters;
}

// Takes the area's corresponding list from the base index and picks the UI index's entry, -1 when
// that index is outside the list; with the default one-element list and both indices 0, an area
// maps to itself.
int DataCategory::baseStoreAreaToUiArea(int area) const
{
    const QList<int> areas = getStoreAreaCorresponding(basePsIdIndex(), area);
    const int index = uiPsIdIndex();
    return index >= 0 && index < areas.size() ? areas.at(index) : -1;
}

int DataCategory::uiStoreAreaToBaseArea(int area) const
{
    const QList<int> areas = getStoreAreaCorresponding(uiPsIdIndex(), area);
    const int index = basePsIdIndex();
    return index >= 0 && index < areas.size() ? areas.at(index) : -1;
}

}  // namespace kyv::vyro::data

#include "moc_datacategory.cpp"
