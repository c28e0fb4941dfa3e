/*
 * Describes the sibling model to the rest of the program. The constructor registers its data
 * categories, and areaNumberToUiString turns an area number into the label shown for it. The
 * melody conversions and the empty-melody path lean on MelodyUserAreaConverter, and the remaining
 * overrides return fixed flags, limits, names and resource paths. mx851Info() hands out one shared
 * instance, which Mx852Info asks for the labels of six categories.
 */
#include "base/mx851info.h"

#include "base/datacategories.h"
#include "base/melodyuserareaconverter.h"

namespace kyv::vyro::data {

const Mx851Info *mx851Info()
{
    // Made on the first call and never deleted, so the pointer stays valid until exit; a
    // function-local static is initialized once even when threads race.
    static const Mx851Info *const info = new Mx851Info(nullptr);
    return info;
}

Mx851Info::Mx851Info(QObject *parent)
    : KeyboardInfo(parent)
{
    // Thirteen categories are registered here, and Mx851Info2 inherits this list unchanged.
    appendCategory(patchDataCategory(), 0, 100, 0);
    appendCategory(synthDataCategory(), 0, 100, 0);
    appendCategory(layerToneDataCategory(), 0, 50, 0);
    appendCategory(drawbarDataCategory(), 0, 50, 0);
    appendCategory(melodyDataCategory(), 0, 100, 0);
    appendCategory(drumDataCategory(), 0, 10, 0);
    appendCategory(dspDataCategory(), 0, 100, 0);
    appendCategory(stepSeqDataCategory(), 0, 100, 0);
    appendCategory(stepSeqChainDataCategory(), 0, 100, 0);
    appendCategory(phraseDataCategory(), 0, 100, 0);
    appendCategory(arpeggioDataCategory(), 0, 100, 0);
    appendCategory(specDataCategory(), 0, 1, 0);
    appendCategory(allDataCategory(), 0, 1, 0);
}

namespace {

// "K:L:t-u": the kind, the memory letter and the number's tens and units.
QString melodyName(PS::MemType memType, const QString &letter, int area)
{
    const bool preset = memType == PS::Preset;
    // A preset area from 0 to 319 or a user area from 0 to 110 is shifted and labelled VAR, and
    // anything larger falls back to the bare number. Example: user area 5 gives n 15 and
    // "VAR:U:1-5"; preset area 0 gives n 20 and "VAR:P:2-0"; preset area 320 gives "320".
    const int variousMax = preset ? 319 : 110;
    const int variousOffset = preset ? 20 : 10;
    QString kind;
    qint64 n = area;
    if (area < 0) {
        kind = QStringLiteral("PNO");
    } else if (area <= variousMax) {
        kind = QStringLiteral("VAR");
        n = qint64(area) + variousOffset;
    } else {
        return QString::number(area);
    }
    return QStringLiteral("%1:%2:%3-%4").arg(kind, letter).arg(n / 10).arg(n % 10);
}

}  // namespace

QString Mx851Info::areaNumberToUiString(PS::Category category, PS::MemType memType, int area) const
{
    // Only preset and user memory get a letter. With no memory kind, DSP areas read "ton" and the
    // rest get an empty label, as do any other kinds.
    QString letter;
    if (memType == PS::Preset)
        letter = QStringLiteral("P");
    else if (memType == PS::Store)
        letter = QStringLiteral("U");
    else if (memType == PS::MemTypeNone)
        return category == PS::Dsp ? QStringLiteral("ton") : QString();
    else
        return QString();

    // Tens and units come from integer division: user area 37 gives "U:3-7", and area 105 gives
    // "U:10-5".
    const QString base = QStringLiteral("%1:%2-%3").arg(letter).arg(area / 10).arg(area % 10);
    switch (category) {
    case PS::Patch:
    case PS::Dsp:
    case PS::StepSeq:
    case PS::StepSeqChain:
    case PS::ArpeggioDir:
    case PS::PhraseDir:
        return base;
    // These categories put a kind prefix in front of the base label, so user drum area 3 reads
    // "VAR:U:0-3".
    case PS::Drum:
        return QStringLiteral("VAR:") + base;
    case PS::Drawbar:
        return QStringLiteral("DRW:") + base;
    case PS::LayerTone:
        return QStringLiteral("VRN:") + base;
    case PS::Synth:
        return QStringLiteral("SOL:") + base;
    case PS::Melody:
        return melodyName(memType, letter, area);
    // Any other category, Sampling and Spec included, shows the bare area number.
    default:
        return QString::number(area);
    }
}

int Mx851Info::drumStoreAreaOffsetForTone() const
{
    // Matches the drum store areas 210 to 219 that the melody conversions skip.
    return 210;
}

int Mx851Info::melodyStoreAreaToToneStoreArea(int melodyArea) const
{
    return MelodyUserAreaConverter::melodyAreaToToneArea(melodyArea);
}

int Mx851Info::toneStoreAreaToMelodyStoreArea(int toneArea) const
{
    return MelodyUserAreaConverter::toneAreaToMelodyArea(toneArea);
}

QString Mx851Info::melodyEmptyDataResourcePath(int area) const
{
    // The file depends on the area's melody type, whose name follows "Untitled_", inside the
    // folder given by emptyDataDirName(), which Mx851Info2 overrides.
    return QStringLiteral(":/empty/") + emptyDataDirName() + QStringLiteral("/Untitled_")
           + MelodyUserAreaConverter::melodyTypeToString(MelodyUserAreaConverter::melodyType(area))
           + melodyDataCategory()->fileExtension();
}

QString Mx851Info::panelStyleSheet(const QString &selector) const
{
    // Built once; QString::arg replaces both %1 markers, so the selector heads both the widget
    // rule and its ::title rule.
    static const QString style = QStringLiteral(
        "%1 {    background-color: qlineargradient(        x1: 0, y1: 0, x2: 0.2, y2: 1,"
        "        stop: 0 #D0D0C0, stop: 1 #F0F0F0);    color: black;    border: 2px solid #FFB500;"
        "    border-radius: 3px;    font: bold;}%1::title {    background-color: #FFB500;"
        "    subcontrol-origin: margin;}");
    return style.arg(selector);
}

bool Mx851Info::uimAccessAvailable() const
{
    return false;
}

bool Mx851Info::zoneMidiOutExist() const
{
    return false;
}

bool Mx851Info::syncVcExtended() const
{
    return false;
}

bool Mx851Info::multiFunctionKeyExtended() const
{
    return false;
}

QPair<quint32, quint32> Mx851Info::revisionRange() const
{
    // Mx851Info2 begins at the revision after 24743.
    return {1, 24743};
}

QString Mx851Info::unifiedModelName() const
{
    // Padded with spaces to eight characters; the padding is part of the value.
    return QStringLiteral("ZQ-M7   ");
}

QString Mx851Info::mxNumber() const
{
    return QStringLiteral("851");
}

QList<quint32> Mx851Info::allDataBlockSizes() const
{
    // Seven entries of 0x1FFFC, built once.
    static const QList<quint32> sizes(7, 0x1FFFC);
    return sizes;
}

qint32 Mx851Info::phraseAreaSizeLimit() const
{
    return 8192;
}

QString Mx851Info::mainWindowIconResourcePath() const
{
    return QStringLiteral(":/images/windowicon_851.png");
}

QString Mx851Info::smallKeyboardIconResourcePath() const
{
    return QStringLiteral(":/images/keyboard_851.png");
}

QString Mx851Info::bigKeyboardIconResourcePath() const
{
    return QStringLiteral(":/images/kbdbig_851.png");
}

}  // namespace kyv::vyro::data

#include "moc_mx851info.cpp"
