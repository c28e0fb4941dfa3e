/*
 * Builds, once per process, a table holding, for each multi-function key target and each of its
 * index parameters, the display strings, an optional raw value list and a default raw value, and
 * answers lookups from the key delegates. The table is flat, with entry target * IndexCount +
 * index. Pairs that are never set keep empty lists and a default of 0, and lookups outside the
 * table return the same. setup() forces the build early; otherwise the first lookup builds it.
 */
#include "editors/performance/patchmultifunctionkeydelegatedata.h"

#include "editors/performance/patchmultifunctionkeytargets.h"
#include "psdata/midinotename.h"

#include <array>

namespace kyv::ted::gui {

namespace {

using MfTargets = PatchMultiFunctionKeyTargets;

// values is empty for most pairs; where it is given, it holds the raw value of each string,
// position by position.
struct MfKeyDelegateEntry {
    QStringList strings;
    QList<unsigned int> values;
    unsigned int defaultValue = 0;
};

using MfKeyDelegateTables = std::array<MfKeyDelegateEntry, MfTargets::Count * PatchMultiFunctionKeyDelegateData::IndexCount>;

// printf's rules, so that negative numbers keep their width with the sign in it ("-07").
QString mfKeyPrintf(const char *format, int value)
{
    return QString::asprintf(format, value);
}

// "P:0-0" .. "P:9-9" (prefix "P") or the same with another prefix.
QStringList mfKeyBankList(const QString &prefix)
{
    QStringList list;
    list.reserve(100);
    for (int i = 0; i < 100; ++i)
        list << QStringLiteral("%1:%2-%3").arg(prefix).arg(i / 10).arg(i % 10);
    return list;
}

QStringList mfKeyNumberList(const char *format, int from, int to)
{
    QStringList list;
    list.reserve(to - from + 1);
    for (int i = from; i <= to; ++i)
        list << mfKeyPrintf(format, i);
    return list;
}

MfKeyDelegateTables buildMfKeyDelegateTables()
{
    MfKeyDelegateTables tables;
    const auto set = [&tables](int target, int index, const QStringList &strings, unsigned int defaultValue,
                               const QList<unsigned int> &values = {}) {
        MfKeyDelegateEntry &entry = tables[target * PatchMultiFunctionKeyDelegateData::IndexCount + index];
        entry.strings = strings;
        entry.values = values;
        entry.defaultValue = defaultValue;
    };

    // 200 items: the "P" banks at positions 0-99 and the "U" banks at 100-199.
    const QStringList phrases = mfKeyBankList(QStringLiteral("P")) + mfKeyBankList(QStringLiteral("U"));
    // 255 items from "-127" to "127"; "0" sits at position 127, which becomes keyShiftZero.
    const QStringList keyShifts = mfKeyNumberList("%d", -127, 127);
    const QStringList parts = mfKeyNumberList("%02d", 1, 16);
    const QStringList notes = kyv::ted::data::MidiNoteName::get();
    // "KeyOn" takes position 0, so "001" to "127" sit at the positions equal to their numbers.
    const QStringList velocities = QStringList{QStringLiteral("KeyOn")} + mfKeyNumberList("%03d", 1, 127);
    const QStringList numbers = mfKeyNumberList("%03d", 0, 127);
    const QStringList plusMinus{QStringLiteral("+"), QStringLiteral("-")};
    const unsigned int keyShiftZero = unsigned(keyShifts.indexOf(QStringLiteral("0")));
    // Used as a position in the notes list, so the note defaults select entry 60.
    const unsigned int middleC = 60;

    set(MfTargets::Phrase1, 0, {QStringLiteral("1"), QStringLiteral("5")}, 0);
    set(MfTargets::Phrase1, 1, phrases, 0);
    set(MfTargets::Phrase1, 2, keyShifts, keyShiftZero);
    set(MfTargets::Phrase2, 0, {QStringLiteral("1"), QStringLiteral("6")}, 0);
    set(MfTargets::Phrase2, 1, phrases, 0);
    set(MfTargets::Phrase2, 2, keyShifts, keyShiftZero);

    {
        // Tap, up and down sit just below the lowest tempo, each a raw value of its own.
        QStringList tempos{QStringLiteral("TAP"), QStringLiteral("+"), QStringLiteral("-")};
        QList<unsigned int> values{27, 28, 29};
        // The tempos keep raw value equal to bpm, from 30 to 255; "TAP", "+" and "-" take raw
        // 27-29, and the default 120 is 120 bpm.
        for (int bpm = 30; bpm <= 255; ++bpm) {
            tempos << QString::number(bpm);
            values << unsigned(bpm);
        }
        set(MfTargets::Tempo, 0, tempos, 120, values);
    }

    set(MfTargets::Tone, 0, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, 0);
    {
        // Preset tones 0-419, user tones 0-210, then the ten tones the keyboard keeps at
        // 300-309: raw values follow the keyboard's tone numbers, so 633-721 are a gap.
        QStringList tones = plusMinus;
        QList<unsigned int> values{0, 1};
        // Preset tone i gets raw ToneListLeadEntries + i, and this first raw value is also the
        // default below, so the default tone is P:000.
        unsigned int raw = PatchMultiFunctionKeyDelegateData::ToneListLeadEntries;
        for (int i = 0; i <= 419; ++i, ++raw) {
            tones << mfKeyPrintf("P:%03d", i);
            values << raw;
        }
        for (int i = 0; i <= 210; ++i, ++raw) {
            tones << mfKeyPrintf("U:%03d", i);
            values << raw;
        }
        // After the user loop, raw is ToneListLeadEntries + 631; adding 89 gives U:300 the raw
        // value ToneListLeadEntries + 720, the same offset of 420 from its tone number that U:000
        // to U:210 have.
        raw += 300 - 211;
        for (int i = 300; i <= 309; ++i, ++raw) {
            tones << mfKeyPrintf("U:%03d", i);
            values << raw;
        }
        set(MfTargets::Tone, 1, tones, PatchMultiFunctionKeyDelegateData::ToneListLeadEntries, values);
    }

    set(MfTargets::StepSeq, 0, plusMinus + phrases, unsigned(plusMinus.size()));
    set(MfTargets::StepSeq, 2, QStringList{QStringLiteral("Stay")} + mfKeyNumberList("%d", 1, 8), 0);
    set(MfTargets::Chain, 0, plusMinus + mfKeyBankList(QStringLiteral("U")), unsigned(plusMinus.size()));
    {
        // The default is position 3, "ton"; the banks follow from position 4.
        const QStringList dspLead{QStringLiteral("Off"), QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("ton")};
        set(MfTargets::Dsp, 0, dspLead + phrases, unsigned(dspLead.indexOf(QStringLiteral("ton"))));
    }
    set(MfTargets::DspLine, 0, parts, 0);

    set(MfTargets::Note, 0, parts, 0);
    set(MfTargets::Note, 1, notes, middleC);
    set(MfTargets::Note, 2, velocities, 0);
    set(MfTargets::CtrlChng, 0, parts, 0);
    set(MfTargets::CtrlChng, 1, mfKeyNumberList("%03d", 0, 119), 0);
    set(MfTargets::CtrlChng, 2, QStringList{QStringLiteral("KeyOn")} + numbers, 0);
    set(MfTargets::ProgChng, 0, parts, 0);
    set(MfTargets::ProgChng, 1, numbers, 0);
    set(MfTargets::ProgChng, 2, numbers, 0);
    set(MfTargets::ChPress, 0, parts, 0);
    set(MfTargets::ChPress, 1, velocities, 0);
    {
        // "KeyOn" at position 0, then "-256" to "255"; "000" lands at position 257, which becomes
        // the default.
        const QStringList bends = QStringList{QStringLiteral("KeyOn")} + mfKeyNumberList("%03d", -256, 255);
        set(MfTargets::PitchBend, 0, parts, 0);
        set(MfTargets::PitchBend, 1, bends, unsigned(bends.indexOf(QStringLiteral("000"))));
    }
    set(MfTargets::PolyPress, 0, parts, 0);
    set(MfTargets::PolyPress, 1, notes, middleC);
    set(MfTargets::PolyPress, 2, velocities, 0);
    return tables;
}

const MfKeyDelegateTables &mfKeyDelegateTables()
{
    // Built completely before any caller sees it, whichever thread comes first.
    static const MfKeyDelegateTables tables = buildMfKeyDelegateTables();
    return tables;
}

const MfKeyDelegateEntry *mfKeyDelegateEntry(int target, int index)
{
    // An unknown target, including one clamped from an out-of-range raw value, yields null, which
    // the three accessors turn into empty lists or 0.
    if (target < 0 || target >= MfTargets::Count || index < 0 || index >= PatchMultiFunctionKeyDelegateData::IndexCount)
        return nullptr;
    return &mfKeyDelegateTables()[target * PatchMultiFunctionKeyDelegateData::IndexCount + index];
}

}  // namespace

void PatchMultiFunctionKeyDelegateData::setup()
{
    // Touching the table builds it on first call; later calls only return the built table.
    mfKeyDelegateTables();
}

QStringList PatchMultiFunctionKeyDelegateData::stringList(int target, int index)
{
    const MfKeyDelegateEntry *entry = mfKeyDelegateEntry(target, index);
    return entry ? entry->strings : QStringList();
}

QList<unsigned int> PatchMultiFunctionKeyDelegateData::valueList(int target, int index)
{
    const MfKeyDelegateEntry *entry = mfKeyDelegateEntry(target, index);
    return entry ? entry->values : QList<unsigned int>();
}

unsigned int PatchMultiFunctionKeyDelegateData::defaultValue(int target, int index)
{
    const MfKeyDelegateEntry *entry = mfKeyDelegateEntry(target, index);
    return entry ? entry->defaultValue : 0;
}

}  // namespace kyv::ted::gui
