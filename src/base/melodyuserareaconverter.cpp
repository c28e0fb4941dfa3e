/*
 * Converts between melody area numbers and tone area numbers. The tone numbering skips a block of
 * 10 areas after tone 209. The file also classifies melody areas into named types and gives each
 * type a display string.
 */
#include "base/melodyuserareaconverter.h"

namespace kyv::vyro::data {

namespace {
constexpr int toneMelodyBase = 100;
constexpr int drumAreaCount = 10;
}  // namespace

// Melody areas up to 109 map to area + 100, so 5 gives 105. Higher areas skip the 10-area block:
// 110 gives 220.
int MelodyUserAreaConverter::melodyAreaToToneArea(int melodyArea)
{
    if (melodyArea <= 109)
        return melodyArea + toneMelodyBase;
    return melodyArea + toneMelodyBase + drumAreaCount;
}

// This is the inverse. Below 100 gives -1, 100 to 209 subtract 100, and 210 to 219 have no melody
// area (-1). From 220 on, 110 is subtracted, so 220 gives 110.
int MelodyUserAreaConverter::toneAreaToMelodyArea(int toneArea)
{
    if (toneArea < toneMelodyBase)
        return -1;
    if (toneArea <= 209)
        return toneArea - toneMelodyBase;
    if (toneArea <= 219)
        return -1;
    return toneArea - toneMelodyBase - drumAreaCount;
}

// Only areas 0 to 101 are Various. Negative areas and areas above 101 give NoType, which shows as
// "Unknown".
MelodyUserAreaConverter::MelodyType MelodyUserAreaConverter::melodyType(int melodyArea)
{
    // Only the various range holds areas; the others are empty (min above max).
    constexpr int pianoMin = 0, pianoMax = -1;
    constexpr int stringsMin = 0, stringsMax = -1;
    constexpr int guitarMin = 0, guitarMax = -1;
    constexpr int leadMin = 0, leadMax = -1;
    constexpr int variousMin = 0, variousMax = 101;
    auto in = [melodyArea](int min, int max) { return min <= melodyArea && melodyArea <= max; };
    if (in(pianoMin, pianoMax))
        return Piano;
    if (in(stringsMin, stringsMax))
        return Strings;
    if (in(guitarMin, guitarMax))
        return Guitar;
    if (in(leadMin, leadMax))
        return Lead;
    if (in(variousMin, variousMax))
        return Various;
    return NoType;
}

QString MelodyUserAreaConverter::melodyTypeToString(MelodyType type)
{
    switch (type) {
    case Piano:
        return QStringLiteral("Piano");
    case Strings:
        return QStringLiteral("Strings");
    case Guitar:
        return QStringLiteral("Guitar");
    case Lead:
        return QStringLiteral("Lead");
    case Various:
        return QStringLiteral("Various");
    case NoType:
        return QStringLiteral("Unknown");
    }
    return QString();
}

}  // namespace kyv::vyro::data
