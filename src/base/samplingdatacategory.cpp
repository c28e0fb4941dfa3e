/*
 * Gives the User Wave tone category. Each wave owns a group of store areas spread over 23 psId
 * entries, and getStoreAreaCorresponding maps any one of those areas back to the whole group.
 */
#include "base/samplingdatacategory.h"

namespace kyv::vyro::data {

const SamplingDataCategory *samplingDataCategory()
{
    static const SamplingDataCategory category;
    return &category;
}

QString SamplingDataCategory::fileExtension() const { return QStringLiteral(".ZWT"); }
QIcon SamplingDataCategory::icon() const { return QIcon(QStringLiteral(":/images/userwave24.png")); }
QIcon SamplingDataCategory::iconSmall() const { return QIcon(QStringLiteral(":/images/userwave16.png")); }
QString SamplingDataCategory::name() const { return QStringLiteral("User Wave"); }
QString SamplingDataCategory::id() const { return QStringLiteral("SAMPLING"); }
PS::Category SamplingDataCategory::psId() const { return PS::Sampling; }
QString SamplingDataCategory::presetDataListResourceName() const { return QString(); }
int SamplingDataCategory::uiPresetDataCount() const { return 0; }


namespace {
// Positions in the user-wave psId list.
constexpr int WaveDataIndex = 0;
// Wave parameters sit at indexes 1 to 10 and instruments at 11 to 20, so LastInstIndex closes both
// blocks of ten.
constexpr int FirstWaveParamIndex = 1;
constexpr int LastInstIndex = 20;
constexpr int SamplingIndex = 21;
constexpr int ToneIndex = 22;
constexpr int ToneStoreOffset = 200;
constexpr int SetsPerWave = 10;
}  // namespace

QList<PS::Category> SamplingDataCategory::psIdList() const
{
    // 23 entries in this order, matching the index constants above: WaveData, ten WaveParam, ten
    // Inst, Sampling, Tone.
    QList<PS::Category> list{PS::WaveData};
    for (int i = 0; i < SetsPerWave; ++i)
        list << PS::WaveParam;
    for (int i = 0; i < SetsPerWave; ++i)
        list << PS::Inst;
    list << PS::Sampling << PS::Tone;
    return list;
}

DataCategory::SendingOrderGroup SamplingDataCategory::sendingOrderGroup() const { return Group2; }

QList<int> SamplingDataCategory::getStoreAreaCorresponding(int psIdIndex, int area) const
{
    int wave;
    // Recovers the wave number: parameter and instrument areas hold ten per wave, and tone areas
    // sit 200 above it. An index outside the list gives an empty list.
    if (psIdIndex == WaveDataIndex || psIdIndex == SamplingIndex)
        wave = area;
    else if (psIdIndex >= FirstWaveParamIndex && psIdIndex <= LastInstIndex)
        wave = area / SetsPerWave;
    else if (psIdIndex == ToneIndex)
        wave = area - ToneStoreOffset;
    else
        return {};

    // Example: psIdIndex 5 with area 34 gives wave 3 and the list 3, 30 to 39, 30 to 39, 3, 203,
    // one area for each psIdList() entry.
    QList<int> list{wave};
    for (int pass = 0; pass < 2; ++pass)  // wave parameters, then instruments
        for (int k = 0; k < SetsPerWave; ++k)
            list << SetsPerWave * wave + k;
    list << wave << wave + ToneStoreOffset;
    return list;
}

}  // namespace kyv::vyro::data

#include "moc_samplingdatacategory.cpp"
