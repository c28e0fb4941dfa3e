/*
 * Describes the supported model. The constructor registers twelve data categories, and
 * areaNumberToUiString labels areas as a letter and a three-digit number, borrowing the sibling's
 * labels for six categories. Melody areas map to tone areas by a plain offset of 100, and the
 * other overrides return fixed flags, limits, names and resource paths. Mx852Info2 derives from
 * this class and changes two answers plus the patch data version.
 */
#include "base/mx852info.h"

#include "base/datacategories.h"
#include "base/mx851info.h"

namespace kyv::vyro::data {

const Mx852Info *mx852Info()
{
    // Kept until exit and never deleted, so that no reader can outlive it.
    static const Mx852Info *const info = new Mx852Info(nullptr);
    return info;
}

Mx852Info::Mx852Info(QObject *parent)
    : KeyboardInfo(parent)
{
    appendCategory(patchDataCategory(), 0, 100, 1);
    appendCategory(synthDataCategory(), 0, 100, 1);
    appendCategory(melodyDataCategory(), 0, 100, 1);
    appendCategory(samplingDataCategory(), 0, 10, 1);
    appendCategory(drumDataCategory(), 0, 10, 1);
    appendCategory(dspDataCategory(), 0, 100, 0);
    appendCategory(stepSeqDataCategory(), 0, 100, 0);
    appendCategory(stepSeqChainDataCategory(), 0, 100, 0);
    appendCategory(phraseDataCategory(), 0, 100, 0);
    appendCategory(arpeggioDataCategory(), 0, 100, 0);
    appendCategory(specDataCategory(), 0, 1, 1);
    appendCategory(allDataCategory(), 0, 1, 1);
}

QString Mx852Info::areaNumberToUiString(PS::Category category, PS::MemType memType, int area) const
{
    switch (category) {
    case PS::Patch:
    case PS::Dsp:
    case PS::StepSeq:
    case PS::StepSeqChain:
    case PS::ArpeggioDir:
    case PS::PhraseDir:
        // The keyboard names these areas as the sibling model does.
        return mx851Info()->areaNumberToUiString(category, memType, area);
    default:
        break;
    }

    // Only Preset counts as preset: every other memory kind, none included, is labelled "U:".
    const bool preset = memType == PS::Preset;
    qint64 n = 0;
    switch (category) {
    case PS::Melody:
        // Melody areas start at 100, so user area 5 reads "U:105".
        n = qint64(area) + 100;
        break;
    case PS::Drum:
        // Drums count from 400 in preset memory and from 300 in user memory: preset area 2 reads
        // "P:402", and user area 2 reads "U:302".
        n = qint64(area) + (preset ? 400 : 300);
        break;
    case PS::Synth:
        n = area;
        break;
    case PS::Sampling:
        // Every preset sampling area reads "P:000", while user area 4 reads "U:204".
        n = preset ? 0 : qint64(area) + 200;
        break;
    case PS::Spec:
        return QString();
    default:
        // Any other category reads as number 0, giving "P:000" or "U:000".
        n = 0;
        break;
    }
    // The number gets at least three digits with leading zeros, and a larger one simply prints
    // wider; the 64-bit n keeps the additions from overflowing.
    return (preset ? QStringLiteral("P:") : QStringLiteral("U:")) + QString::asprintf("%03lld", static_cast<long long>(n));
}

int Mx852Info::drumStoreAreaOffsetForTone() const
{
    return 210;
}

int Mx852Info::melodyStoreAreaToToneStoreArea(int melodyArea) const
{
    // A plain offset that does not skip the drum areas 210 to 219 as the sibling does: melody 5 is
    // tone 105, and toneStoreAreaToMelodyStoreArea undoes it.
    return melodyArea + 100;
}

int Mx852Info::toneStoreAreaToMelodyStoreArea(int toneArea) const
{
    return toneArea - 100;
}

QString Mx852Info::melodyEmptyDataResourcePath(int) const
{
    // One template serves every melody area, so the area is unused.
    return QStringLiteral(":/empty/") + emptyDataDirName() + QStringLiteral("/Untitled")
           + melodyDataCategory()->fileExtension();
}

QString Mx852Info::panelStyleSheet(const QString &selector) const
{
    // Built once; both %1 markers take the selector.
    static const QString style = QStringLiteral(
        "%1 {    background-color: qlineargradient(        x1: 0, y1: 0, x2: 0.2, y2: 1,"
        "        stop: 0 #D0D0C0, stop: 1 #F0F0F0);    color: white;    border: 2px solid #DD1012;"
        "    border-radius: 3px;}%1::title {    background-color: #DD1012;    subcontrol-origin: margin;}");
    return style.arg(selector);
}

bool Mx852Info::uimAccessAvailable() const
{
    return true;
}

bool Mx852Info::zoneMidiOutExist() const
{
    return false;
}

bool Mx852Info::syncVcExtended() const
{
    return true;
}

bool Mx852Info::multiFunctionKeyExtended() const
{
    return false;
}

QPair<quint32, quint32> Mx852Info::revisionRange() const
{
    // Mx852Info2 takes over from 26242.
    return {1, 26241};
}

QString Mx852Info::unifiedModelName() const
{
    // Eight characters, the trailing spaces included.
    return QStringLiteral("ZQ-M4   ");
}

QString Mx852Info::mxNumber() const
{
    return QStringLiteral("852");
}

QList<quint32> Mx852Info::allDataBlockSizes() const
{
    // 55 entries, built once: one of 0x28FFC, fifty of 0xFFFC, then four more.
    static const QList<quint32> sizes = [] {
        QList<quint32> list;
        list.append(0x28FFC);
        for (int i = 0; i < 50; ++i)
            list.append(0xFFFC);
        list << 0x1FFFC << 0xFFFC << 0x1FFC << 0xFFFC;
        return list;
    }();
    return sizes;
}

qint32 Mx852Info::phraseAreaSizeLimit() const
{
    return 8222;
}

QString Mx852Info::mainWindowIconResourcePath() const
{
    return QStringLiteral(":/images/windowicon_852.png");
}

QString Mx852Info::smallKeyboardIconResourcePath() const
{
    return QStringLiteral(":/images/keyboard_852.png");
}

QString Mx852Info::bigKeyboardIconResourcePath() const
{
    return QStringLiteral(":/images/kbdbig_852.png");
}

}  // namespace kyv::vyro::data

#include "moc_mx852info.cpp"
