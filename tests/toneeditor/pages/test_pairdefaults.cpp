// Two faders on one stored value: "Default" on one of them, its undo and redo, with both
// faders compared with the stored value and one parameter message each time. The wave's
// loop top, an instrument's pitch and a pitch envelope step's level reset only the
// touched fader's share; a wave's pitch takes the whole value's default.
#include "pagetesthelpers.h"

#include "catalogue/psids.h"
#include "editor/simplefader.h"
#include "toneeditor/pages/insteditorwidget.h"
#include "toneeditor/pages/pitchenvelopeeditorwindow.h"
#include "toneeditor/pages/spliteditorwidget.h"
#include "toneeditor/pages/waveparameditorwidget.h"

#include <array>
#include <functional>

#include <gtest/gtest.h>

namespace pairdefaultstest {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::gui::EditorWidgetBase;
using kyv::ted::gui::SimpleFader;
using pagetest::envelopeStepLevelFaders;
using pagetest::fadersNamed;
using Faders = pagetest::StoredValueFaders;
using FaderPair = pagetest::FaderShownValue;

std::unique_ptr<EditorWidgetBase> pairDefaultsWavePage()
{
    return std::make_unique<kyv::ted::gui::WaveParamEditorWidget>();
}

const FaderPair &faderPair(const char *name)
{
    namespace WaveId = kyv::PsId::WaveParam;
    const auto loopTop = [](EditorWidgetBase &page) {
        return fadersNamed(page, "loopTopWidget", "loopTopDecWidget");
    };
    static const FaderPair pairs[] = {
        {"loop top DPCM",
         pairDefaultsWavePage,
         WaveId::LoopPointsTop,
         {0},
         {{WaveId::WaveFormat, "DPCM"}},
         loopTop},
        {"loop top PCM",
         pairDefaultsWavePage,
         WaveId::LoopPointsTop,
         {0},
         {{WaveId::WaveFormat, "PCM"}},
         loopTop},
        {"loop top PCM Reverse",
         pairDefaultsWavePage,
         WaveId::LoopPointsTop,
         {0},
         {{WaveId::WaveFormat, "PCM Reverse"}},
         loopTop},
        {"wave pitch",
         pairDefaultsWavePage,
         WaveId::PitchKeycentPitchKeyCent,
         {},
         {},
         [](EditorWidgetBase &page) { return fadersNamed(page, "coarseWidget", "fineWidget"); }},
        {"instrument pitch",
         [] { return std::make_unique<kyv::ted::gui::InstEditorWidget>(); },
         kyv::PsId::Inst::PitchKeycentPitchKeyCent,
         {},
         {},
         [](EditorWidgetBase &page) { return fadersNamed(page, "dcoCoarse", "dcoFine"); }},
        {"instrument pitch envelope",
         [] { return std::make_unique<kyv::ted::gui::InstEditorWidget>(); },
         kyv::PsId::Inst::PitchEnvLevel,
         {1},
         {},
         envelopeStepLevelFaders},
        {"split pitch envelope",
         [] { return std::make_unique<kyv::ted::gui::SplitEditorWidget>(); },
         kyv::PsId::Split::PitchEnvLevel,
         {1},
         {},
         envelopeStepLevelFaders},
    };
    return pagetest::namedRow(pairs, name);
}

class PairDefaultsTest : public pagetest::FaderValueTest
{
protected:
    void build(const FaderPair &shown, quint64 value)
    {
        FaderValueTest::build(shown, QString::number(value));
    }
    quint64 stored() const { return container->getData(described->id.id, described->block, 0).toULongLong(); }
    std::array<quint64, 2> shown() const
    {
        const Faders faders = described->faders(*page);
        return {faders[0] ? faders[0]->value() : ~0ull, faders[1] ? faders[1]->value() : ~0ull};
    }
    // The values of the messages for the pair's value that reached the keyboard.
    QList<quint64> sentValues()
    {
        drain();
        QList<quint64> values;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.is(kyv::vyro::sysex::IPS, described->id.category, described->id.id))
                values << m.value;
        return values;
    }
};

TEST_F(PairDefaultsTest, DefaultOnOneFaderOfAPairResetsOnlyItsShare)
{
    // Each fader's raw value as shown before and after, the touched one 0 (first) or 1.
    const struct {
        const char *pair;
        int fader;
        quint64 before;
        std::array<quint64, 2> shownBefore;
        quint64 after;
        std::array<quint64, 2> shownAfter;
    } cases[] = {
        // "Default" on Dec sets the low byte to 0 and keeps the Top; on Top the other way
        // round; under the PCM formats the composed value is stored doubled.
        {"loop top DPCM", 1, 0x12345, {0x123, 0x45}, 0x12300, {0x123, 0}},
        {"loop top DPCM", 0, 0x12345, {0x123, 0x45}, 0x45, {0, 0x45}},
        {"loop top PCM", 1, 0x12345 << 1, {0x123, 0x45}, 0x12300 << 1, {0x123, 0}},
        {"loop top PCM Reverse", 0, (0x12345 << 1) | 1, {0x123, 0x45}, 0x45 << 1, {0, 0x45}},
        // +2 semitones -100/512 (924): Default on Fine keeps the +2 (1024); on Coarse it
        // keeps the -100, now below semitone 0 (65436, shown 0 and -100).
        {"instrument pitch", 1, 924, {66, 412}, 1024, {66, 512}},
        {"instrument pitch", 0, 924, {66, 412}, 65436, {64, 412}},
        // +3 semitones +100/512 over the centre 32768 (34404): fine to 0 keeps the +3,
        // coarse to 0 keeps the +100.
        {"instrument pitch envelope", 1, 34404, {67, 612}, 34304, {67, 512}},
        {"instrument pitch envelope", 0, 34404, {67, 612}, 32868, {64, 612}},
        {"split pitch envelope", 1, 34404, {67, 612}, 34304, {67, 512}},
        {"split pitch envelope", 0, 34404, {67, 612}, 32868, {64, 612}},
        // A wave's pitch takes the whole value's default on either fader.
        {"wave pitch", 1, 924, {66, 412}, 0, {64, 512}},
        {"wave pitch", 0, 924, {66, 412}, 0, {64, 512}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.pair) + (c.fader == 0 ? " first" : " second"));
        build(faderPair(c.pair), c.before);
        ASSERT_EQ(shown(), c.shownBefore);
        SimpleFader *touched = described->faders(*page)[size_t(c.fader)];

        pagetest::chooseDefault(touched);
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(shown(), c.shownAfter);
        EXPECT_EQ(sentValues(), QList<quint64>{c.after}) << "the one value, once";

        clearSent();
        touched->ownerPage()->undoCurrentData();
        EXPECT_EQ(stored(), c.before);
        EXPECT_EQ(shown(), c.shownBefore);
        EXPECT_EQ(sentValues(), QList<quint64>{c.before}) << "the one value, once";

        clearSent();
        touched->ownerPage()->redoCurrentData();
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(shown(), c.shownAfter);
        EXPECT_EQ(sentValues(), QList<quint64>{c.after}) << "the one value, once";
    }
}

}  // namespace pairdefaultstest
