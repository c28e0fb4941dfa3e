/*
 * Builds the display lists of the Spec settings as plain data and writes them into a
 * PsItemStringTable. all() assembles one Entry per listed setting: the tuning list comes from the
 * catalogue's attribute record, and the numeric, device ID and beat lists are made in loops.
 * install() walks all() and assigns each entry under (Spec, id), passing raw values only for the
 * entries that carry them.
 */
#include "editors/mixer/specitemlists.h"

#include "catalogue/psids.h"
#include "psdata/psitemstringtable.h"

namespace kyv::ted::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;
namespace SpecId = kyv::PsId::Spec;

// The tuning list counts tenths of a hertz from A = 440.0 Hz.
constexpr int SPEC_ITEM_LISTS_A4_TENTHS = 4400;

// Inclusive on both ends: (1, 16) gives "1" to "16", and from greater than to gives an empty list.
QStringList specItemNumbers(int from, int to)
{
    QStringList items;
    for (int n = from; n <= to; ++n)
        items << QString::number(n);
    return items;
}

}  // namespace

SpecItemLists::Entry SpecItemLists::tuningList(const PS::ParameterAttrib &attrib)
{
    Entry entry{SpecId::SettingTune.id, {}, {}};
    // 64-bit, so a wide attribute range cannot wrap the loop.
    for (qint64 raw = attrib.minValue; raw <= qint64(attrib.maxValue); ++raw) {
        // With display offset 512, raw 512 gives 4400 tenths, shown as "440.0"; raw 513 gives
        // "440.1".
        const qint64 tenths = raw - attrib.displayOffset + SPEC_ITEM_LISTS_A4_TENTHS;
        entry.items << QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
        entry.values << static_cast<unsigned int>(raw);
    }
    return entry;
}

QList<SpecItemLists::Entry> SpecItemLists::all()
{
    const PS::PsCategoryInfo &info = PS::PsUtility::categoryInfo(PS::Spec);
    QList<Entry> lists;
    // If the catalogue has no attribute record for the tuning setting, no tuning list is built and
    // install leaves that setting's list untouched.
    if (int(SpecId::SettingTune.id) < info.attribEntries)
        lists << tuningList(info.attribTable[SpecId::SettingTune.id]);

    // These entries have no values, so item i stands for raw i.
    lists << Entry{SpecId::StartupItemselect.id, {"Performance", "Tone", "Step Sequencer"}, {}};
    lists << Entry{SpecId::BasicCh.id, specItemNumbers(1, 16), {}};

    // Seventeen items: "1" to "16" stand for raw 0 to 15, and "All" stands for raw 127.
    Entry deviceId{SpecId::DeviceId.id, specItemNumbers(1, 16) << QStringLiteral("All"), {}};
    for (unsigned int v = 0; v < 16; ++v)
        deviceId.values << v;
    deviceId.values << 127;
    lists << deviceId;

    lists << Entry{SpecId::UsboutSelect.id, {"Keyboard", "MIDI IN"}, {}};
    lists << Entry{SpecId::MidioutSelect.id, {"Keyboard", "MIDI IN", "USB IN"}, {}};
    lists << Entry{SpecId::SyncMode.id, {"Off", "Master", "Slave"}, {}};
    lists << Entry{SpecId::PhrasePrecount.id, {"Off", "1 Measure", "2 Measure"}, {}};

    // The beats count from raw 1: there is no beat 0.
    Entry beat{SpecId::PhraseBeat.id, {}, {}};
    unsigned int raw = 1;
    // The quarter beats 2/4 to 8/4 take raw 1 to 7, and the eighth beats 2/8 to 16/8 take raw 8 to
    // 22, which makes 22 items.
    for (int denominator : {4, 8})
        for (int numerator = 2; numerator <= (denominator == 4 ? 8 : 16); ++numerator) {
            beat.items << QStringLiteral("%1/%2").arg(numerator).arg(denominator);
            beat.values << raw++;
        }
    lists << beat;

    lists << Entry{SpecId::PhraseEndqntz.id, {"Off", "1 Measure", "4th Note", "8th Note"}, {}};
    lists << Entry{SpecId::PhraseNoteqntz.id,
                   {"Off", "8th Note", "8th Note Triplets", "16th Note", "16th Note Triplets"},
                   {}};
    return lists;
}

void SpecItemLists::install(kyv::ted::data::PsItemStringTable &table)
{
    for (const Entry &entry : all()) {
        const kyv::ted::data::PsItemStringTable::Key key{PS::Spec, entry.id};
        // An entry without values uses the plain form of assign, which numbers its items from 0.
        if (entry.values.isEmpty())
            table.assign(key, entry.items);
        else
            table.assign(key, entry.items, entry.values);
    }
}

}  // namespace kyv::ted::gui
