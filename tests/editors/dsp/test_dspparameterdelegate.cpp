// The DSP delegates' lists: strings, PS values, ranges, defaults and assign targets per
// (algorithm name, position), and the conversions the string table makes with them.
#include "dsptestfiles.h"

#include "../../psdata/psdatatesthelpers.h"

#include "catalogue/psids.h"
#include "editors/dsp/dspparameterdelegate.h"
#include "psdata/dspalgorithmlist.h"
#include "psdata/dspparametertype.h"
#include "psdata/dspparametertypecontainer.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

#include <gtest/gtest.h>

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::DspAlgorithmList;
using kyv::ted::data::PsDataContainer;
using kyv::ted::data::PsItemStringTable;
using kyv::ted::gui::DspParameterDelegate;
using kyv::ted::gui::ToneDspParameterDelegate;

namespace dspdelegatetest {

using Range = DspParameterDelegate::Range;
using Key = DspParameterDelegate::ListKey;

// Each test writes its own algorithm list into the temporary folder and builds the delegate from
// it through load(), so no test depends on the compiled-in definitions. The guard is declared
// first, so it is built before the other members and destroyed after them.
class DspDelegateListsTest : public ::testing::Test
{
protected:
    // Must run before any delegate list is read: it writes the ".lst" and ".pls" files, loads the
    // list from them, then initializes the delegate from that list.
    void load(const QList<dsptestfiles::Algorithm> &algorithms)
    {
        list.loadFromFile(dsptestfiles::writeList(dir, algorithms));
        delegate.initialize(&list);
    }
    // A DSP record whose stored algorithm is `name`.
    std::unique_ptr<PsDataContainer> containerWith(const QString &name, PS::Category category = PS::Dsp)
    {
        // The record is unlocked and its sending turned off before the name is stored. The
        // category picks the algorithm id, so a tone record holds the name under the tone's id.
        auto c = std::make_unique<PsDataContainer>(category);
        c->unlock();
        c->disableSend();
        const unsigned id = category == PS::Dsp ? unsigned(kyv::PsId::Dsp::DspAlgorithm)
                                                : unsigned(kyv::PsId::Tone::DspAlgorithm);
        c->setData(name, id, {}, 0, false);
        return c;
    }

    zqtest::ProcessStateGuard guard;
    QTemporaryDir dir;
    DspAlgorithmList list;
    DspParameterDelegate delegate;
};

// Type 20 with minimum 1 and maximum 2 gives positions 0 and 1. The default 2 minus the minimum 1
// is position 1, which maps to PS value 127. The Level parameter keeps its own default of 64.
TEST_F(DspDelegateListsTest, TwoStringsMapToZeroAnd127WithTheSliceBoundAt64)
{
    // Type 20 names two values; minimum 1, maximum 2, default 2: positions 0 and 1.
    load({{1, QStringLiteral("Two"), QStringLiteral("Two"), QStringLiteral("Two"),
           {{QStringLiteral("Switch"), 1, 2, 0, 2, 20}, {QStringLiteral("Level"), 0, 127, 64, 64, 4}}}});
    const auto *type = kyv::ted::data::DspParameterTypeContainer::get(20);
    const auto *twoStrings = dynamic_cast<const kyv::ted::data::DspEnumParameterType *>(type);
    ASSERT_NE(twoStrings, nullptr);
    EXPECT_EQ(twoStrings->getMidiValueBound(0), 64);
    EXPECT_EQ(twoStrings->getMidiValueBound(1), 128);

    const Key first(QStringLiteral("Two"), 0);
    EXPECT_EQ(delegate.stringLists().value(first), (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(delegate.psValueLists().value(first), (QList<unsigned>{0, 127}));
    // The type's slices are [0, 64) and [64, 128); handed out inclusive.
    EXPECT_EQ(delegate.rangedPsValueLists().value(first), (QList<Range>{{0, 63}, {64, 127}}));
    EXPECT_EQ(delegate.specialDefaultValues().value(first), 127u);

    // A plain parameter has a default and no lists.
    const Key second(QStringLiteral("Two"), 1);
    EXPECT_FALSE(delegate.stringLists().contains(second));
    EXPECT_FALSE(delegate.rangedPsValueLists().contains(second));
    EXPECT_EQ(delegate.specialDefaultValues().value(second), 64u);
    // The target list is "OFF" followed by the algorithm's parameter names in their order.
    EXPECT_EQ(delegate.assignTargetLists().value(QStringLiteral("Two")),
              (QStringList{QStringLiteral("OFF"), QStringLiteral("Switch"), QStringLiteral("Level")}));
}

// Through the string table every PS value shows as the entry the value type maps it to:
// the slice bounds (64 for two entries, 42 and 85 for three, ...) go to the upper entry.
TEST_F(DspDelegateListsTest, TheTableShowsEveryValueAsTheTypeMapsIt)
{
    // Each parameter starts with maximum 0; the loop below widens it to the last entry of its
    // type.
    QList<dsptestfiles::Param> params;
    for (int type : {2, 16, 19, 21, 24, 30})
        params.append({QStringLiteral("T%1").arg(type), 0, 0, 0, 0, type});
    // Each parameter spans its type's whole list.
    for (dsptestfiles::Param &p : params) {
        const auto *t = dynamic_cast<const kyv::ted::data::DspEnumParameterType *>(
            kyv::ted::data::DspParameterTypeContainer::get(p.type));
        ASSERT_NE(t, nullptr);
        p.maximum = t->count() - 1;
    }
    load({{1, QStringLiteral("Types"), QStringLiteral("Types"), QStringLiteral("Types"), params}});
    // The string table converts through the delegate assigned to its key, so a second delegate is
    // built from the same list and handed to the table.
    auto *installed = new DspParameterDelegate;
    installed->initialize(&list);
    const PsItemStringTable::Key key(PS::Dsp, kyv::PsId::Dsp::DspParameter7);
    PsItemStringTable::s_instance.assignDelegate(key, installed);
    auto c = containerWith(QStringLiteral("Types"));
    for (int j = 0; j < params.size(); ++j) {
        const auto *type = kyv::ted::data::DspParameterTypeContainer::get(params.at(j).type);
        // Selects element j of the "Types" record, so the conversions below use parameter j's
        // type.
        PsItemStringTable::s_instance.setDelegateMode(key, c.get(), {}, j);
        // All 128 PS values are checked, so every slice bound is hit on both sides.
        for (unsigned v = 0; v < 128; ++v) {
            bool ok = false;
            const QString shown = PsItemStringTable::s_instance.psValueToString(key, v, &ok);
            ASSERT_TRUE(ok) << "type " << params.at(j).type << " value " << v;
            EXPECT_EQ(shown, type->getString(type->midiValueToUserValue(int(v))))
                << "type " << params.at(j).type << " value " << v;
        }
    }
    // And the container stores a chosen string as its PS value.
    EXPECT_EQ(c->stringToPsValue(QStringLiteral("FS"), kyv::PsId::Dsp::DspParameter7, {}, 0), 127u);
}

// Both algorithms are named "Same". For position 0, the later one's type 2 with default 0 gives
// "SL"/"FS" and PS default 0. For position 1, Rate's plain default 99 replaces Depth's 10.
// Position 2 exists only in the earlier one: type 2 with default 1 gives 127.
TEST_F(DspDelegateListsTest, ALaterAlgorithmOfTheSameNameWinsPositionByPosition)
{
    load({{1, QStringLiteral("Same"), QStringLiteral("A"), QStringLiteral("A"),
           {{QStringLiteral("Wave"), 0, 2, 0, 1, 17}, {QStringLiteral("Depth"), 0, 127, 0, 10, 0},
            {QStringLiteral("Mode"), 0, 1, 0, 1, 2}}},
          {2, QStringLiteral("Same"), QStringLiteral("B"), QStringLiteral("B"),
           {{QStringLiteral("Speed"), 0, 1, 0, 0, 2}, {QStringLiteral("Rate"), 0, 127, 0, 99, 0}}}});
    // Position 0: the later one's lists and default.
    EXPECT_EQ(delegate.stringLists().value({QStringLiteral("Same"), 0}),
              (QStringList{QStringLiteral("SL"), QStringLiteral("FS")}));
    EXPECT_EQ(delegate.specialDefaultValues().value({QStringLiteral("Same"), 0}), 0u);
    EXPECT_EQ(delegate.specialDefaultValues().value({QStringLiteral("Same"), 1}), 99u);
    // Position 2 only the earlier one has: kept.
    EXPECT_EQ(delegate.stringLists().value({QStringLiteral("Same"), 2}),
              (QStringList{QStringLiteral("SL"), QStringLiteral("FS")}));
    EXPECT_EQ(delegate.specialDefaultValues().value({QStringLiteral("Same"), 2}), 127u);
    // The target list is the later one's, whole.
    EXPECT_EQ(delegate.assignTargetLists().value(QStringLiteral("Same")),
              (QStringList{QStringLiteral("OFF"), QStringLiteral("Speed"), QStringLiteral("Rate")}));
}

// The key comes from the algorithm name stored in the record plus the position. Wave (type 17,
// range 0..2, default 2) yields three PS values 0, 64 and 127, and a default of 127.
TEST_F(DspDelegateListsTest, ModesServeValuesOrTargets)
{
    load({{1, QStringLiteral("Alg"), QStringLiteral("Alg"), QStringLiteral("Alg"),
           {{QStringLiteral("Wave"), 0, 2, 0, 2, 17}}}});
    auto c = containerWith(QStringLiteral("Alg"));

    delegate.setMode(c.get(), {7}, 0);
    EXPECT_EQ(delegate.currentKey(), Key(QStringLiteral("Alg"), 0));
    EXPECT_TRUE(delegate.hasSpecialDefaultValue());
    EXPECT_EQ(delegate.specialDefaultValue(), 127u);
    EXPECT_EQ(delegate.getPsValueList(), (QList<unsigned>{0, 64, 127}));

    // A position the algorithm lacks: empty lists, default 0, and 0 again.
    delegate.setMode(c.get(), {}, 5);
    EXPECT_TRUE(delegate.getStringList().isEmpty());
    // The second call checks that asking for the default of a missing position leaves nothing
    // behind that changes a later answer.
    EXPECT_EQ(delegate.specialDefaultValue(), 0u);
    EXPECT_EQ(delegate.specialDefaultValue(), 0u);

    DspParameterDelegate targets;
    targets.initialize(&list);
    // In mode 1 the delegate serves assign targets: the key's position is 0 whatever position is
    // passed, and there are no values, ranges or default.
    targets.m_mode = 1;
    targets.setMode(c.get(), {1}, 3);
    EXPECT_EQ(targets.currentKey(), Key(QStringLiteral("Alg"), 0));
    EXPECT_EQ(targets.getStringList(), (QStringList{QStringLiteral("OFF"), QStringLiteral("Wave")}));
    EXPECT_TRUE(targets.getPsValueList().isEmpty());
    EXPECT_TRUE(targets.getRangedPsValueList().isEmpty());
    EXPECT_FALSE(targets.hasSpecialDefaultValue());

    // An unknown algorithm name: nothing to serve.
    auto other = containerWith(QStringLiteral("Nothing"));
    delegate.setMode(other.get(), {}, 0);
    EXPECT_TRUE(delegate.getStringList().isEmpty());
    EXPECT_EQ(delegate.specialDefaultValue(), 0u);
}

TEST_F(DspDelegateListsTest, TheToneDelegateReadsTheToneAlgorithm)
{
    // The tone delegate reads the algorithm under id 11 and the targets under id 14, where the DSP
    // delegate uses 2 and 5.
    load({{1, QStringLiteral("Alg"), QStringLiteral("Alg"), QStringLiteral("Alg"),
           {{QStringLiteral("Wave"), 0, 2, 0, 2, 17}}}});
    ToneDspParameterDelegate tone;
    EXPECT_EQ(unsigned(tone.algorithmId()), 11u);
    EXPECT_EQ(unsigned(tone.assignTargetId()), 14u);
    EXPECT_EQ(unsigned(delegate.algorithmId()), 2u);
    EXPECT_EQ(unsigned(delegate.assignTargetId()), 5u);
    tone.initialize(&list);
    // The name is stored under the tone's algorithm id, so only the tone delegate finds "Alg". Its
    // Wave range 0..2 gives three strings.
    auto c = containerWith(QStringLiteral("Alg"), PS::Tone);
    tone.setMode(c.get(), {}, 0);
    EXPECT_EQ(tone.getStringList().size(), 3);
}

// A minimum of 3 above a maximum of 1 spans no position, so both lists come out empty rather than
// reversed.
TEST_F(DspDelegateListsTest, AnInvertedRangeGivesEmptyLists)
{
    load({{1, QStringLiteral("Bad"), QStringLiteral("Bad"), QStringLiteral("Bad"),
           {{QStringLiteral("Wave"), 3, 1, 0, 3, 17}}}});
    EXPECT_TRUE(delegate.stringLists().value({QStringLiteral("Bad"), 0}).isEmpty());
    EXPECT_TRUE(delegate.psValueLists().value({QStringLiteral("Bad"), 0}).isEmpty());
}

// The compiled-in definitions, at the rows whose columns are fixed.
TEST(DspDelegateResources, TellingRowsLoadExactly)
{
    // The resource's list holds 53 algorithms. The rows below pin file columns and derived values
    // for a few entries whose columns are fixed.
    DspAlgorithmList list;
    list.loadFromFile(QStringLiteral(":/dsp/dsp.lst"));
    ASSERT_EQ(list.size(), 53);
    DspParameterDelegate delegate;
    delegate.initialize(&list);

    struct Row {
        const char *algorithm;
        unsigned position;
        const char *name;
        int minimum, maximum, offset, defaultValue, type;
        unsigned psDefault;
        QStringList strings;
    };
    // psDefault is the PS value the delegate derives from the default position. For example,
    // Reflection's default 5 of 0..7 gives 91, and Delay's Wet Level default 4 of 0..5 gives 102.
    const QList<Row> rows{
        {"Wah", 0, "Resonance", 0, 127, 0, 111, 28, 111, {}},
        {"Auto Pan", 2, "LFOWaveform", 1, 2, 0, 2, 18, 127, {"SIN", "TRI"}},
        {"Auto Pan", 3, "Manual", 0, 127, 64, 64, 4, 64, {}},
        {"Reflection", 0, "Type", 0, 7, 0, 5, 24, 91, {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"Rotary", 2, "Speed", 0, 1, 0, 1, 2, 127, {"SL", "FS"}},
        {"Delay", 4, "Wet Level", 0, 5, 0, 4, 26, 102, {"0", "1", "2", "3", "4", "5"}},
        {"Delay", 6, "Tempo Sync", 0, 10, 0, 0, 30, 0,
         {"OFF", "1/4", "1/3", "3/8", "1/2", "2/3", "3/4", "1", "4/3", "3/2", "2"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.algorithm) + " " + row.name);
        const auto *algorithm = list.searchByName(QString::fromLatin1(row.algorithm));
        ASSERT_NE(algorithm, nullptr);
        const auto &p = algorithm->parameters().parameters7().at(int(row.position));
        EXPECT_EQ(p.name(), QString::fromLatin1(row.name));
        EXPECT_EQ(p.minimum(), row.minimum);
        EXPECT_EQ(p.maximum(), row.maximum);
        EXPECT_EQ(p.offset(), row.offset);
        EXPECT_EQ(p.defaultValue(), row.defaultValue);
        EXPECT_EQ(p.typeId(), row.type);
        const Key key(QString::fromLatin1(row.algorithm), row.position);
        EXPECT_EQ(delegate.specialDefaultValues().value(key), row.psDefault);
        EXPECT_EQ(delegate.stringLists().value(key), row.strings);
    }
    // Wah-Auto Pan's target list has eight entries: "OFF" followed by its parameter names. The
    // bypass has no parameters, so its list holds only "OFF".
    EXPECT_EQ(delegate.assignTargetLists().value(QStringLiteral("Wah-Auto Pan")).size(), 8);
    EXPECT_EQ(delegate.assignTargetLists().value(QStringLiteral("Solo-Synth Bypass")),
              QStringList{QStringLiteral("OFF")});
}

}  // namespace dspdelegatetest
