/*
 * Builds the display lists of performance parameters from counting rules and fixed words, and
 * writes them into a string table under the Patch category and each parameter's id, where a list's
 * position is the raw value it shows. all() collects the entries in a fixed order and install()
 * assigns each in turn. installCatalogueToneNumbers replaces only the tone number list with one
 * sized from the tone category's four area counts. Called after install() it overrides the
 * 2000-entry list; called before, install() overwrites it again.
 */
#include "editors/performance/patchitemlists.h"

#include "catalogue/psids.h"
#include "catalogue/psutility.h"
#include "psdata/midinotename.h"
#include "psdata/psitemstringtable.h"

namespace kyv::ted::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;

// The tone number list runs further than any one model's tones, up to the largest
// tone number the lists of all models share.
constexpr int PATCH_ITEM_LISTS_TONE_NUMBERS = 2000;
constexpr int PATCH_ITEM_LISTS_KNOB_CCS = 98;
constexpr int PATCH_ITEM_LISTS_SEQUENCE_NUMBERS = 100;

// Formats every integer from `from` to `to` inclusive with a printf format; ("U:%d", 0, 9) gives
// ten items, "U:0" to "U:9".
QStringList patchItemListsFormatted(const char *format, int from, int to)
{
    QStringList list;
    list.reserve(to - from + 1);
    for (int i = from; i <= to; ++i)
        list << QString::asprintf(format, i);
    return list;
}

}  // namespace

// Produces `count` numbers starting at `from`, so numberList(1, 16) gives "1" to "16" at positions
// 0-15.
QStringList PatchItemLists::numberList(int from, int count)
{
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list << QString::number(from + i);
    return list;
}

// Returns 200 items: raw 0-99 are the presets and raw 100-199 the user numbers, so raw 100 shows
// "User00".
QStringList PatchItemLists::presetUserNumberList()
{
    return patchItemListsFormatted("Preset%02d", 0, PATCH_ITEM_LISTS_SEQUENCE_NUMBERS - 1)
           + patchItemListsFormatted("User%02d", 0, PATCH_ITEM_LISTS_SEQUENCE_NUMBERS - 1);
}

QList<PatchItemLists::Entry> PatchItemLists::all()
{
    QList<Entry> lists;
    const auto add = [&lists](PS::ParamId id, QStringList items) { lists.append({id.id, std::move(items)}); };

    // numberList(0, 2000) gives "0" to "1999", one entry per raw tone number.
    add(PatchId::SgPartToneNum, numberList(0, PATCH_ITEM_LISTS_TONE_NUMBERS));
    add(PatchId::SgAnalogInputAutoLevelControl, {"OFF", "1", "2", "3"});

    const QStringList notes = kyv::ted::data::MidiNoteName::get();
    // All six key range parameters share the same note-name list, so a raw value is a note number
    // for each of them.
    for (PS::ParamId id : {PatchId::EtcZoneKeyrangeLow, PatchId::EtcZoneKeyrangeHi, PatchId::EtcArpeggioKeyrangeLow,
                           PatchId::EtcArpeggioKeyrangeHi, PatchId::EtcPhraseKeyrangeLow, PatchId::EtcPhraseKeyrangeHi})
        add(id, notes);

    // Only two items, so raw 0 shows "1" and raw 1 shows "14".
    add(PatchId::EtcStepseqSolopart, {"1", "14"});
    add(PatchId::EtcStepseqChange, {"Wait", "Real", "Beat"});
    add(PatchId::EtcArpeggioStepSync, {"OFF", "ON", "Start/Stop"});

    const QStringList sequences = presetUserNumberList();
    for (PS::ParamId id : {PatchId::EtcArpeggioNumber, PatchId::EtcStepseqNumber, PatchId::EtcPhraseNumber})
        add(id, sequences);

    add(PatchId::EtcSamplingNumber, patchItemListsFormatted("U:%d", 0, 9));
    add(PatchId::EtcStepseqStepPattern, patchItemListsFormatted("%d", 1, 8));
    // CC000 to CC097 take raw 0-97, and the nine words follow from raw 98: "NRPN" is 98, "Tempo"
    // 102 and "EQ High Gain" 106.
    add(PatchId::EtcKnobParam, patchItemListsFormatted("CC%03d", 0, PATCH_ITEM_LISTS_KNOB_CCS - 1)
                                   + QStringList{"NRPN", "RPN", "Ch Pressure", "Arpeggio", "Tempo", "EQ Low Gain",
                                                 "EQ Mid1 Gain", "EQ Mid2 Gain", "EQ High Gain"});
    add(PatchId::EtcPedal, {"Hold", "Sostenuto", "Soft", "StepSeq Start/Stop", "Phrase Play/Stop", "Phrase Rec",
                            "Looper Play/Stop", "Looper Rec", "Rotary Slow/Fast"});
    add(PatchId::EtcTouchCurve, {"OFF", "Normal", "Light"});

    // add takes its list by value, so the output channels keep "1" to "16" at raw 0-15 while the
    // prepend below affects only the input list, where raw 0 is "Off" and channel 1 moves to raw
    // 1.
    QStringList channels = numberList(1, 16);
    add(PatchId::EtcMidiOutch, channels);
    channels.prepend(QStringLiteral("Off"));
    add(PatchId::EtcMidiInch, channels);

    add(PatchId::SgSysRevType, {"Type 1", "Type 2"});
    // With "ton" at raw 0, Preset00 moves to raw 1 and User00 to raw 101.
    add(PatchId::SgDspSetupNumber, QStringList{"ton"} + sequences);
    add(PatchId::SgMasterEqLowFrequency, {"200Hz", "400Hz", "800Hz"});
    const QStringList midFrequencies{"1.0kHz", "1.3kHz", "1.6kHz", "2.0kHz", "2.5kHz", "3.2kHz", "4.0kHz", "5.0kHz"};
    add(PatchId::SgMasterEqLowmidFrequency, midFrequencies);
    add(PatchId::SgMasterEqHighmidFrequency, midFrequencies);
    add(PatchId::SgMasterEqHighFrequency, {"6.0kHz", "8.0kHz", "10kHz"});
    add(PatchId::SgMasterLineSelect, {"Chorus", "DSP"});
    add(PatchId::SgMasterEqOnOff, {"OFF", "ON"});
    return lists;
}

void PatchItemLists::install(kyv::ted::data::PsItemStringTable &table)
{
    for (const Entry &entry : all())
        table.assign({PS::Patch, entry.id}, entry.items);
}

// Sums the four area counts of the tone category; installCatalogueToneNumbers passes the sum to
// numberList, which yields "0" to sum-1.
int PatchItemLists::catalogueToneCount()
{
    const PS::PsCategoryInfo &tone = PS::PsUtility::categoryInfo(PS::Tone);
    return tone.presetCount + tone.userCount + tone.storeCount + tone.fourthCount;
}

void PatchItemLists::installCatalogueToneNumbers(kyv::ted::data::PsItemStringTable &table)
{
    table.assign({PS::Patch, PatchId::SgPartToneNum.id}, numberList(0, catalogueToneCount()));
}

}  // namespace kyv::ted::gui
