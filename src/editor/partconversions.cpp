/*
 * Defines conversions and dial scales that editor rows plug into EditorWidgetBase. There are three
 * kinds: one fine-tune dial in cents, pairs of coarse and fine faders over a single stored number,
 * and the scales those faders use. PsDataConverter types do the arithmetic; the functions here
 * only parse and print the texts and pick the converter template. The file also works out which
 * parts one undo step covers on a strip that has a line select.
 */
#include "editor/partconversions.h"

#include "psdata/psdataconverter.h"

#include <QAbstractSlider>

namespace kyv::ted::gui {

namespace {

// The stored-text argument is ignored and the value comes from the slider's position, so the part
// passed in must be a QAbstractSlider.
QString fineTuneCentsToStored(QWidget *part, const QString &)
{
    // The dial's own position: what it shows is what it holds.
    const int cents = static_cast<QAbstractSlider *>(part)->value();
    return QString::number(kyv::ted::data::PsDataConverter::OzvCentPitch::toPs(cents));
}

QString fineTuneCentsToShown(const QString &stored)
{
    // A stored text that is not a number reads as 0 through toUInt before it is converted.
    return QString::number(kyv::ted::data::PsDataConverter::OzvCentPitch::fromPs(stored.toUInt()));
}

template<typename Converter>
QString partConversionCoarseFineToStored(const QString &coarse, const QString &fine)
{
    // A fader text that is not a number reads as 0 through toULongLong.
    return QString::number(Converter().simpleFaderToPs(coarse.toULongLong(), fine.toULongLong()));
}

template<typename Converter>
void partConversionCoarseFineToShown(const QString &stored, QString &coarse, QString &fine)
{
    bool ok = false;
    const unsigned value = stored.toUInt(&ok);
    unsigned long long coarseValue = 0;
    unsigned long long fineValue = 0;
    // A stored text that does not parse is split as 0, so both faders then show what 0 converts
    // to.
    Converter().psToSimpleFader(ok ? value : 0, &coarseValue, &fineValue);
    coarse = QString::number(coarseValue);
    fine = QString::number(fineValue);
}

// A fader scale that starts at its centre, which is also its default.
EditorWidgetBase::DialScale partConversionCentredScale(int minimum, int maximum, int centre)
{
    return {minimum, maximum, centre, centre};
}

}  // namespace

// This one is initialised by position, so eachPartDefaults keeps the member's default value; the
// two below set it to true.
const EditorWidgetBase::PairConversion pitchKeyCentFaders{
    &partConversionCoarseFineToStored<kyv::ted::data::PsDataConverter::PitchKeyCent>,
    &partConversionCoarseFineToShown<kyv::ted::data::PsDataConverter::PitchKeyCent>};
const EditorWidgetBase::PairConversion pitchKeyCentFadersShareDefaults{
    .toStored = &partConversionCoarseFineToStored<kyv::ted::data::PsDataConverter::PitchKeyCent>,
    .toShown = &partConversionCoarseFineToShown<kyv::ted::data::PsDataConverter::PitchKeyCent>,
    .eachPartDefaults = true,
};
const EditorWidgetBase::PairConversion pitchEnvelopeLevelFaders{
    .toStored = &partConversionCoarseFineToStored<kyv::ted::data::PsDataConverter::PitchEnv>,
    .toShown = &partConversionCoarseFineToShown<kyv::ted::data::PsDataConverter::PitchEnv>,
    .eachPartDefaults = true,
};
// The coarse scale runs from 0 to coarseMax - coarseMin and is centred at -coarseMin. For example,
// a coarse range of -48 to 48 gives a fader from 0 to 96 centred at 48.
const EditorWidgetBase::DialScale pitchKeyCentCoarseScale =
    partConversionCentredScale(0,
                               kyv::ted::data::PsDataConverter::PitchKeyCent().coarseMax() -
                                   kyv::ted::data::PsDataConverter::PitchKeyCent().coarseMin(),
                               -kyv::ted::data::PsDataConverter::PitchKeyCent().coarseMin());
// The fine scale spans two full fine ranges and is centred at 2^fineBits; e.g. 9 fine bits give 0
// to 1023, centred at 512.
const EditorWidgetBase::DialScale pitchKeyCentFineScale =
    partConversionCentredScale(0, 2 * (1 << kyv::ted::data::PsDataConverter::PitchKeyCent().fineBits()) - 1,
                               1 << kyv::ted::data::PsDataConverter::PitchKeyCent().fineBits());
const EditorWidgetBase::DialScale pitchEnvelopeCoarseScale =
    partConversionCentredScale(1,
                               kyv::ted::data::PsDataConverter::PitchEnv().coarseMax() -
                                   kyv::ted::data::PsDataConverter::PitchEnv().coarseMin(),
                               -kyv::ted::data::PsDataConverter::PitchEnv().coarseMin());
// The fine range here comes from a resolution count, not a bit count: the scale runs from 0 to 2 *
// resolution - 1 and is centred at resolution.
const EditorWidgetBase::DialScale pitchEnvelopeFineScale =
    partConversionCentredScale(0, 2 * kyv::ted::data::PsDataConverter::PitchEnv().fineResolution() - 1,
                               kyv::ted::data::PsDataConverter::PitchEnv().fineResolution());

const EditorWidgetBase::ValueConversion fineTuneCents{&fineTuneCentsToStored, &fineTuneCentsToShown};
const EditorWidgetBase::DialScale fineTuneCentsScale{-99, 99, 0, 0};

QList<EditorPartsMixin *> lineSelectUndoLinkage(EditorPartsMixin *part, EditorPartsMixin *lineSelect,
                                                const QList<EditorPartsMixin *> &lineParts,
                                                const QList<QList<EditorPartsMixin *>> *everyStripsLineParts)
{
    // The part's position in lineParts picks the same control (volume, pan or reverb send) on
    // every strip.
    const qsizetype shared = lineParts.indexOf(part);
    // This case is checked first. Without everyStripsLineParts, a line part that is not the line
    // select falls through to a step of its own.
    if (shared >= 0 && everyStripsLineParts) {
        QList<EditorPartsMixin *> strips;
        for (const QList<EditorPartsMixin *> &strip : *everyStripsLineParts)
            strips.append(strip.at(shared));
        return strips;
    }
    // A change of the line select is one step together with the three parts it moves.
    if (part == lineSelect)
        return QList<EditorPartsMixin *>{lineSelect} + lineParts;
    // Any other part is a step on its own.
    return {part};
}

}  // namespace kyv::ted::gui
