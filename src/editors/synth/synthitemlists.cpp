/*
 * Builds, from fixed text and the parameter catalogue, the word lists of the solo-synth parameters
 * and installs them into a string table. In each list an item's position is its raw value unless
 * all() gives an explicit value list, so reordering or inserting items changes what gets stored.
 * all() gathers every entry, calling the builders for the clock, controller source and destination
 * lists. install() walks that result and assigns each list to its synth key.
 */
#include "editors/synth/synthitemlists.h"

#include "catalogue/psids.h"
#include "catalogue/psutility.h"
#include "psdata/midinotename.h"
#include "psdata/psitemstringtable.h"

namespace kyv::ted::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;
namespace SynthId = kyv::PsId::Synth;

// The catalogue key name of a synth parameter; the destination list uses these names as its items.
QString synthItemListsName(PS::ParamId id)
{
    return PS::PsUtility::idToString(PS::Synth, id.id);
}

// Positional, so OFF is raw 0 and ON is raw 1.
QStringList synthItemListsOnOff()
{
    return {QStringLiteral("OFF"), QStringLiteral("ON")};
}

}  // namespace

QStringList SynthItemLists::clockList()
{
    // Nine beat lengths, then the same nine as up beats. Positions 0 to 17 are the raw values, so
    // "1/4 up beat" is raw 9.
    return {QStringLiteral("1/4 beat"),    QStringLiteral("1/3 beat"),    QStringLiteral("1/2 beat"),
            QStringLiteral("2/3 beat"),    QStringLiteral("1 beat"),      QStringLiteral("3/2 beat"),
            QStringLiteral("2 beat"),      QStringLiteral("3 beat"),      QStringLiteral("4 beat"),
            QStringLiteral("1/4 up beat"), QStringLiteral("1/3 up beat"), QStringLiteral("1/2 up beat"),
            QStringLiteral("2/3 up beat"), QStringLiteral("1 up beat"),   QStringLiteral("3/2 up beat"),
            QStringLiteral("2 up beat"),   QStringLiteral("3 up beat"),   QStringLiteral("4 up beat")};
}

QStringList SynthItemLists::controllerSourceList()
{
    QStringList list{QStringLiteral("OFF")};
    // Raw value v stands for controller number v - 1.
    for (int controller = 0; controller <= 97; ++controller)
        list.append(QStringLiteral("Control Change %1").arg(controller, 3, 10, QLatin1Char('0')));
    // The eight other sources follow at raw 99 to 106, for 107 items in all.
    list << QStringLiteral("Note On Key Number") << QStringLiteral("Note On Velocity")
         << QStringLiteral("Channel Aftertouch") << QStringLiteral("Pitch Bend Up")
         << QStringLiteral("Pitch Bend Down") << QStringLiteral("Modulation") << QStringLiteral("LFO1")
         << QStringLiteral("LFO2");
    return list;
}

QStringList SynthItemLists::allOscKeyStrings()
{
    // Literal keys rather than catalogue names; they close the destination list.
    return {QStringLiteral("SYNTH_OSC_PORTAMENTO_TIME_ALL_ID"),
            QStringLiteral("SYNTH_OSC_ENVELOPE_INIT_LEVEL_ALL_ID"),
            QStringLiteral("SYNTH_OSC_ENVELOPE_ATTACK_TIME_ALL_ID"),
            QStringLiteral("SYNTH_OSC_ENVELOPE_ATTACK_LEVEL_ALL_ID"),
            QStringLiteral("SYNTH_OSC_ENVELOPE_DECAY_TIME_ALL_ID"),
            QStringLiteral("SYNTH_OSC_ENVELOPE_SUSTAIN_LEVEL_ALL_ID"),
            QStringLiteral("SYNTH_OSC_ENVELOPE_RELEASE1_TIME_ALL_ID"),
            QStringLiteral("SYNTH_OSC_ENVELOPE_RELEASE1_LEVEL_ALL_ID"),
            QStringLiteral("SYNTH_OSC_ENVELOPE_RELEASE2_TIME_ALL_ID"),
            QStringLiteral("SYNTH_OSC_ENVELOPE_RELEASE2_LEVEL_ALL_ID")};
}

QStringList SynthItemLists::controllerDestinationList()
{
    QStringList list;
    // Each group: its plain parameters, the envelope depth, the envelope from initial
    // level to release-2 level, then both elements of its LFO depth.
    const auto plain = [&list](std::initializer_list<PS::ParamId> ids) {
        for (const PS::ParamId id : ids)
            list.append(synthItemListsName(id));
    };
    // A depth with two elements gets one entry per element, written as the name, a bar and the
    // element number.
    const auto bothElements = [&list](PS::ParamId id) {
        list.append(synthItemListsName(id) + QStringLiteral("|0"));
        list.append(synthItemListsName(id) + QStringLiteral("|1"));
    };
    plain({SynthId::OscPortamentoTime, SynthId::OscPitchOffsetPitchKeyCent, SynthId::OscPitchDetune,
           SynthId::OscPitchKeyFollow, SynthId::OscPitchKeyFollowBase, SynthId::OscPitchEnvelopeDepth,
           SynthId::OscPitchEnvelopeInitLevel, SynthId::OscPitchEnvelopeAttackTime,
           SynthId::OscPitchEnvelopeAttackLevel, SynthId::OscPitchEnvelopeDecayTime,
           SynthId::OscPitchEnvelopeSustainLevel, SynthId::OscPitchEnvelopeRelease1Time,
           SynthId::OscPitchEnvelopeRelease1Level, SynthId::OscPitchEnvelopeRelease2Time,
           SynthId::OscPitchEnvelopeRelease2Level});
    bothElements(SynthId::OscPitchLfoDepth);
    plain({SynthId::OscPwmPulseWidth});
    bothElements(SynthId::OscPwmLfoDepth);
    plain({SynthId::ExtOscOriginalKey, SynthId::ExtOscMicInstLevel, SynthId::ExtOscNoiseGateThreshold,
           SynthId::ExtOscNoiseGateRelease});
    plain({SynthId::OscFilterCutoff, SynthId::OscFilterTouchSensitivity, SynthId::OscFilterKeyFollow,
           SynthId::OscFilterKeyFollowBase, SynthId::OscFilterEnvelopeDepth,
           SynthId::OscFilterEnvelopeInitLevel, SynthId::OscFilterEnvelopeAttackTime,
           SynthId::OscFilterEnvelopeAttackLevel, SynthId::OscFilterEnvelopeDecayTime,
           SynthId::OscFilterEnvelopeSustainLevel, SynthId::OscFilterEnvelopeRelease1Time,
           SynthId::OscFilterEnvelopeRelease1Level, SynthId::OscFilterEnvelopeRelease2Time,
           SynthId::OscFilterEnvelopeRelease2Level});
    bothElements(SynthId::OscFilterLfoDepth);
    plain({SynthId::OscAmpLevel, SynthId::OscAmpTouchSensitivity, SynthId::OscAmpKeyFollow,
           SynthId::OscAmpKeyFollowBase, SynthId::OscAmpEnvelopeInitLevel, SynthId::OscAmpEnvelopeAttackTime,
           SynthId::OscAmpEnvelopeAttackLevel, SynthId::OscAmpEnvelopeDecayTime,
           SynthId::OscAmpEnvelopeSustainLevel, SynthId::OscAmpEnvelopeRelease1Time,
           SynthId::OscAmpEnvelopeRelease1Level, SynthId::OscAmpEnvelopeRelease2Time,
           SynthId::OscAmpEnvelopeRelease2Level});
    bothElements(SynthId::OscAmpLfoDepth);
    plain({SynthId::TotalFilterCutoff, SynthId::TotalFilterResonance, SynthId::TotalFilterTouchSensitivity,
           SynthId::TotalFilterKeyFollow, SynthId::TotalFilterKeyFollowBase,
           SynthId::TotalFilterEnvelopeDepth, SynthId::TotalFilterEnvelopeInitLevel,
           SynthId::TotalFilterEnvelopeAttackTime, SynthId::TotalFilterEnvelopeAttackLevel,
           SynthId::TotalFilterEnvelopeDecayTime, SynthId::TotalFilterEnvelopeSustainLevel,
           SynthId::TotalFilterEnvelopeRelease1Time, SynthId::TotalFilterEnvelopeRelease1Level,
           SynthId::TotalFilterEnvelopeRelease2Time, SynthId::TotalFilterEnvelopeRelease2Level});
    bothElements(SynthId::TotalFilterLfoDepth);
    plain({SynthId::LfoRate, SynthId::LfoDepth, SynthId::LfoDelay, SynthId::LfoRise,
           SynthId::LfoModulationDepth});
    // The DSP parameter is named from the Dsp category, not Synth. Its elements 0 to 7 become
    // eight entries at raw 77 to 84.
    const QString dspParameter = PS::PsUtility::idToString(PS::Dsp, kyv::PsId::Dsp::DspParameter7.id);
    for (int element = 0; element < 8; ++element)
        list.append(dspParameter + QLatin1Char('|') + QString::number(element));
    // The ten all-oscillator keys end the list at raw 85 to 94, for 95 items in all.
    list += allOscKeyStrings();
    return list;
}

QList<SynthItemLists::Entry> SynthItemLists::all()
{
    const auto categoryName = [](PS::Category category) {
        return PS::PsUtility::categoryInfo(category).name;
    };
    // The envelope clock triggers put OFF first, shifting every length by one: "1/4 beat" is raw 1
    // there but raw 0 in the LFO's plain clock list.
    QStringList clockWithOff{QStringLiteral("OFF")};
    clockWithOff += clockList();
    const QStringList noteNames = data::MidiNoteName::get();
    QStringList indexes;
    // PsGetParameterAttrib is range-checked: an id the category lacks reads as zeros.
    const int indexMaximum = PsGetParameterAttrib(PS::Synth, SynthId::ControllerDestinationIndex.id).maxValue;
    // Gives items "0" up to the maximum. A maximum of 0 leaves just "0", and a negative one leaves
    // the list empty.
    for (int i = 0; i <= indexMaximum; ++i)
        indexes.append(QString::number(i));

    // Entries with an empty value list are positional. The split/wave items are the category names
    // that SynthOscSplitNumberDelegate::setMode compares against. LfoSync maps its items to raw 0,
    // 2 and 1, so "Sync to LFO1" is raw 1.
    return {
        {SynthId::OscPortamentoOnoff.id, synthItemListsOnOff(), {}},
        {SynthId::OscOnoff.id, synthItemListsOnOff(), {}},
        {SynthId::OscLegatoOnoff.id, synthItemListsOnOff(), {}},
        {SynthId::OscSplitWaveSelect.id, {categoryName(PS::Split), categoryName(PS::WaveParam)}, {}},
        {SynthId::LfoWave.id,
         {QStringLiteral("Sin"), QStringLiteral("Tri"), QStringLiteral("SawUp"), QStringLiteral("SawDown"),
          QStringLiteral("Puls_1:3"), QStringLiteral("Puls_2:2"), QStringLiteral("Puls_3:1"),
          QStringLiteral("Random")},
         {}},
        {SynthId::LfoSync.id,
         {QStringLiteral("OFF"), QStringLiteral("Sync to Tempo"), QStringLiteral("Sync to LFO1")},
         {0, 2, 1}},
        {SynthId::LfoClockTrigger.id, clockList(), {}},
        {SynthId::OscPitchEnvelopeClockTrigger.id, clockWithOff, {}},
        {SynthId::OscFilterEnvelopeClockTrigger.id, clockWithOff, {}},
        {SynthId::OscAmpEnvelopeClockTrigger.id, clockWithOff, {}},
        {SynthId::TotalFilterEnvelopeClockTrigger.id, clockWithOff, {}},
        {SynthId::OscFilterGain.id,
         {QStringLiteral("Flat"), QStringLiteral("-3dB"), QStringLiteral("-6dB"), QStringLiteral("-12dB"),
          QStringLiteral("-18dB")},
         {}},
        {SynthId::TotalFilterType.id,
         {QStringLiteral("LPF"), QStringLiteral("BPF"), QStringLiteral("HPF")},
         {}},
        {SynthId::OscType.id, {QStringLiteral("Full"), QStringLiteral("Down"), QStringLiteral("Bass")}, {}},
        {SynthId::ExtOscPitchShifterMode.id,
         {QStringLiteral("OFF"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
         {}},
        {SynthId::OscPitchKeyFollowBase.id, noteNames, {}},
        {SynthId::OscAmpKeyFollowBase.id, noteNames, {}},
        {SynthId::OscFilterKeyFollowBase.id, noteNames, {}},
        {SynthId::TotalFilterKeyFollowBase.id, noteNames, {}},
        {SynthId::ExtOscOriginalKey.id, noteNames, {}},
        {SynthId::ControllerSource.id, controllerSourceList(), {}},
        {SynthId::ControllerDestinationParameter.id, controllerDestinationList(), {}},
        {SynthId::ControllerDestinationIndex.id, indexes, {}},
    };
}

void SynthItemLists::install(data::PsItemStringTable &table)
{
    // all() is rebuilt on each call, so the lists reflect the catalogue and the note names as they
    // are at install time.
    for (const Entry &entry : all()) {
        const data::PsItemStringTable::Key key(PS::Synth, entry.id);
        // Without explicit values, the positional overload of assign is used.
        if (entry.values.isEmpty())
            table.assign(key, entry.items);
        else
            table.assign(key, entry.items, entry.values);
    }
}

}  // namespace kyv::ted::gui
