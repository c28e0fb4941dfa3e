#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstddef>

namespace kyv::vyro::sysex::PS {

// Parameter-set category. The numbers are the ones the keyboard uses in its messages
// and data files; they are sparse. Held in 32 signed bits so that callers can carry
// the "no category" value 49 and other out-of-range numbers from the wire unchanged.
enum Category : qint32 {
    System = 0,
    Patch = 2,
    Tone = 3,
    Piano = 4,
    Melody = 5,
    Drum = 6,
    Drawbar = 7,
    LayerTone = 8,
    Synth = 9,
    Sampling = 10,
    Split = 12,
    Inst = 13,
    WaveParam = 14,
    WaveData = 15,
    Fxu = 16,
    Keyscanner = 17,
    ScaleTune = 18,
    Dsp = 19,
    All = 31,
    Sequence = 33,
    Registration = 34,
    Rhythm = 36,
    MusicPreset = 37,
    StepSeq = 38,
    StepSeqChain = 39,
    ArpeggioDir = 40,
    PhraseDir = 41,
    Spec = 42,
    LcdController = 48,
    NoCategory = 49,
};

// Memory type of a data area. -1 (none/special) and 4 (choose by category / unset)
// are carried by callers, never by the keyboard.
enum MemType : qint32 {
    MemTypeNone = -1,
    User = 0,
    Preset = 1,
    Store = 2,
    Reset = 3,
    MemTypeUnset = 4,
};

// Block structure of a parameter: entry k is the number of blocks at level k,
// outermost first; at most three levels.
struct BlockCounts {
    quint8 count = 0;
    quint16 levels[3] = {0, 0, 0};

    constexpr int size() const { return count; }
    constexpr bool isEmpty() const { return count == 0; }
    constexpr quint16 operator[](int i) const { return levels[i]; }
    constexpr const quint16 *begin() const { return levels; }
    constexpr const quint16 *end() const { return levels + count; }
    // Number of block combinations (1 for a parameter without blocks).
    constexpr int product() const
    {
        int p = 1;
        for (int i = 0; i < count; ++i)
            p *= levels[i];
        return p;
    }
    QList<quint16> toList() const { return QList<quint16>(begin(), end()); }
    friend constexpr bool operator==(const BlockCounts &a, const BlockCounts &b)
    {
        if (a.count != b.count)
            return false;
        for (int i = 0; i < a.count; ++i)
            if (a.levels[i] != b.levels[i])
                return false;
        return true;
    }
};

// Attribute record of one parameter.
struct ParameterAttrib {
    quint16 elementCount;
    quint8 bitWidth;
    qint32 minValue;
    qint32 maxValue;  // -1 at 32 bits stands for all bits set
    qint32 defaultValue;
    qint32 displayOffset;
    BlockCounts blockCounts;

    // Bytes of 7 bits one value takes in a single-parameter message.
    constexpr int wireBytes() const { return (bitWidth + 6) / 7; }
    // Values the parameter holds: elements times every block combination.
    constexpr int valueCount() const { return elementCount * blockCounts.product(); }
};

// A parameter id together with its category, as the generated constants in
// catalogue/psids.h give it. Converts to the plain id the messages and the container
// take; binding tables keep the category to check it against their page.
struct ParamId {
    Category category;
    unsigned int id;

    constexpr operator unsigned int() const { return id; }
};

// The record of one category.
struct PsCategoryInfo {
    Category category = System;
    QString name;
    qint32 presetCount = 0;
    qint32 userCount = 0;
    qint32 storeCount = 0;
    qint32 fourthCount = 0;
    const ParameterAttrib *attribTable = nullptr;
    // Records in attribTable (not part of the keyboard's record; kept so readers can
    // bound their index).
    qint32 attribEntries = 0;
};

class PsUtility
{
public:
    PsUtility() = delete;

    static const PsCategoryInfo &categoryInfo(Category category);
    static QList<PsCategoryInfo> categoryList();
    static Category stringToCategory(const QString &keyword);
    static QString memTypeToString(MemType memType);
    static QString bitPlaceCsvPath(Category category);

    static QString idToString(Category category, unsigned int id);
    static unsigned int stringToId(Category category, const QString &name);
    static QList<unsigned int> validIdList(Category category);

    // Upper-case keyword of a category ("LAYERTONE"), empty for other numbers.
    static QString keyword(Category category);
    // Whether the number is one of the 29 categories.
    static bool isCategory(qint32 number);
};

}  // namespace kyv::vyro::sysex::PS

// The attribute tables, indexed by parameter id, with unmangled names.
extern "C" {
extern const kyv::vyro::sysex::PS::ParameterAttrib PsSystemParameterAttribTable[70];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsPatchParameterAttribTable[205];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsToneParameterAttribTable[19];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsPianoParameterAttribTable[25];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsMelodyParameterAttribTable[35];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsDrumParameterAttribTable[23];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsDrawbarParameterAttribTable[8];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsLayerToneParameterAttribTable[35];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsSynthParameterAttribTable[103];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsSamplingParameterAttribTable[48];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsSplitParameterAttribTable[34];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsInstParameterAttribTable[21];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsWaveParamParameterAttribTable[16];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsWaveDataParameterAttribTable[3];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsFxuParameterAttribTable[1];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsKeyscannerParameterAttribTable[6];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsScaleTuneParameterAttribTable[3];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsDspParameterAttribTable[9];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsAllParameterAttribTable[2];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsSequenceParameterAttribTable[2];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsRegistrationParameterAttribTable[2];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsRhythmParameterAttribTable[3];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsMusicPresetParameterAttribTable[3];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsStepSeqParameterAttribTable[3];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsStepSeqChainParameterAttribTable[3];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsArpeggioDirParameterAttribTable[3];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsPhraseDirParameterAttribTable[3];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsSpecParameterAttribTable[83];
extern const kyv::vyro::sysex::PS::ParameterAttrib PsLcdControllerParameterAttribTable[2];
}

// Record of a parameter. Range-checked: a number that is no category, or an id at or
// past the end of the category's table, gives the all-zero record (ids arrive from
// outside in messages).
extern "C" const kyv::vyro::sysex::PS::ParameterAttrib &PsGetParameterAttrib(
    kyv::vyro::sysex::PS::Category category, unsigned int id);
