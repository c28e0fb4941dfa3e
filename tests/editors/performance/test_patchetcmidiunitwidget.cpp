// The MIDI tab's sixteen part units: their places, the per-part channel defaults and
// the channel messages that switching a part's tone generator off sends.
#include "performancetesthelpers.h"

#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/lookupcombobox.h"
#include "editors/performance/patchetcmidiunitcontainerwidget.h"
#include "editors/performance/patchetcmidiunitwidget.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>

namespace PatchId = kyv::PsId::Patch;
using kyv::ted::gui::EditorPartsIlluminatedSwitchButton;
using kyv::ted::gui::LookupComboBox;
using kyv::ted::gui::PatchEtcMidiUnitWidget;

namespace midiunittest {

class PatchMidiUnitTest : public performancetest::PerformancePageTest
{
protected:
    // Units are matched by their reported part number, not by child order. If no unit has that
    // number, null is returned.
    PatchEtcMidiUnitWidget *midiUnit(int part) const
    {
        QList<PatchEtcMidiUnitWidget *> units = page->midiUnitContainer()->findChildren<PatchEtcMidiUnitWidget *>();
        auto it = std::find_if(units.begin(), units.end(),
                               [part](PatchEtcMidiUnitWidget *u) { return u->partNumber() == part; });
        return it == units.end() ? nullptr : *it;
    }
    // The unit lookup is dereferenced directly, so the part number must name an existing unit.
    template<typename T>
    T *midiPart(int part, const char *name) const
    {
        T *w = midiUnit(part)->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Reads a per-part value, using the part number as the block index.
    unsigned int raw(kyv::vyro::sysex::PS::ParamId id, unsigned short part) const
    {
        return container->getDataAsPsValue(id.id, {part}, 0);
    }
};

}  // namespace midiunittest

using midiunittest::PatchMidiUnitTest;

TEST_F(PatchMidiUnitTest, SixteenUnitsInTwoRowsOfEight)
{
    auto *grid = qobject_cast<QGridLayout *>(page->midiUnitContainer()->layout());
    ASSERT_NE(grid, nullptr);
    // Exactly sixteen units are created, each binding five parts.
    ASSERT_EQ(page->midiUnitContainer()->findChildren<PatchEtcMidiUnitWidget *>().size(), 16);
    for (int part = 0; part < 16; ++part) {
        SCOPED_TRACE(part);
        PatchEtcMidiUnitWidget *unit = midiUnit(part);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->boundParts().size(), 5);
        // The group title is one-based: part 0 is titled "Part 1".
        EXPECT_EQ(unit->findChild<QGroupBox *>(QStringLiteral("partBase"))->title(), QStringLiteral("Part %1").arg(part + 1));
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        // The grid places parts 0 to 7 in row 0 and 8 to 15 in row 1. For example, part 9 sits at
        // row 9 / 8 = 1, column 9 % 8 = 1.
        grid->getItemPosition(grid->indexOf(unit), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, part / 8);
        EXPECT_EQ(column, part % 8);
    }
}

TEST_F(PatchMidiUnitTest, EachPartsChannelsDefaultToItsOwnChannel)
{
    for (unsigned short part : {0, 4, 15}) {
        SCOPED_TRACE(part);
        // The two defaults are stored differently. Out channel stores the zero-based part and in
        // channel stores part + 1, yet both lists show part + 1. For part 4, out stores 4 and in
        // stores 5, and both show "5".
        EXPECT_EQ(raw(PatchId::EtcMidiOutch, part), part);
        EXPECT_EQ(raw(PatchId::EtcMidiInch, part), part + 1u);
        EXPECT_EQ(midiPart<LookupComboBox>(part, "extOutCh")->currentText(), QString::number(part + 1));
        EXPECT_EQ(midiPart<LookupComboBox>(part, "extInCh")->currentText(), QString::number(part + 1));
    }

    // "Default" puts the part's own channel back.
    LookupComboBox *out = midiPart<LookupComboBox>(12, "extOutCh");
    // Index 2 on the out list stores raw 2, moving part 12 off its own channel.
    out->setCurrentIndex(2);
    ASSERT_EQ(raw(PatchId::EtcMidiOutch, 12), 2u);
    QAction *toDefault = nullptr;
    // The "Default" entry is found by its text in the combo's context menu.
    for (QAction *action : out->contextMenu()->actions())
        if (action->text() == QLatin1String("Default"))
            toDefault = action;
    ASSERT_NE(toDefault, nullptr);
    toDefault->trigger();
    // Triggering it restores the part's own channel: raw 12, shown as "13".
    EXPECT_EQ(raw(PatchId::EtcMidiOutch, 12), 12u);
    EXPECT_EQ(out->currentText(), QStringLiteral("13"));
}

TEST_F(PatchMidiUnitTest, GenOutOffSilencesThePartsChannelOnlyWhenTheUserSwitchesIt)
{
    auto *genOut = midiPart<EditorPartsIlluminatedSwitchButton>(3, "genOut");
    ASSERT_TRUE(genOut->isOn());
    // Switching part 3's generator off sends the parameter, then control changes 0x78 (all sound
    // off) and 0x79 (reset all controllers) on status 0xB3, which is channel 4.
    genOut->click();
    EXPECT_EQ(raw(PatchId::EtcMidiGenout, 3), 0u);
    EXPECT_EQ(sentPatchParams(), (QList<performancetest::PerformanceSentParam>{{PatchId::EtcMidiGenout.id, 3, 0}}));
    EXPECT_EQ(sentChannelMessages(), (QStringList{"b3 78 00", "b3 79 00"})) << "all sound off, then reset controllers";
    EXPECT_EQ(steps(), 1);

    // Each of these actions changes the generator state or a nearby switch without a direct user
    // switch-off. Each must send no channel message.
    const struct {
        const char *name;
        std::function<void()> action;
    } quiet[] = {
        {"undo", [&] { page->undoCurrentData(); }},
        {"redo", [&] { page->redoCurrentData(); }},
        {"switching it on", [&] { genOut->click(); }},
        {"another part's MIDI out", [&] { midiPart<EditorPartsIlluminatedSwitchButton>(5, "midiOut")->click(); }},
        {"loading a part whose output is off", [&] {
             container->setData(0u, PatchId::EtcMidiGenout.id, {7}, 0, false);
             page->reload();
         }},
    };
    for (const auto &q : quiet) {
        SCOPED_TRACE(q.name);
        clearSent();
        q.action();
        // Deferred sends are flushed before checking, so a message queued for later would still be
        // caught.
        drain();
        EXPECT_TRUE(sentChannelMessages().isEmpty()) << sentChannelMessages().join(' ').toStdString();
    }
    // The last load left part 7's generator off. The switch shows that without having sent
    // anything.
    EXPECT_TRUE(midiPart<EditorPartsIlluminatedSwitchButton>(7, "genOut")->isOff());
}
