// The synth page's units on a synth container: which oscillator controls exist and are
// bound, the pitch and detune scales, the split-number list, the envelope editors and
// their drawing, and the LFO units.
#include "synthtesthelpers.h"

#include "../../editor/bindingcheck.h"

#include "editor/editorpartsdial2.h"
#include "editor/lookupcombobox.h"
#include "editor/pslookupcombobox.h"
#include "editors/synth/tvaenvelopesimplegraph.h"
#include "psdata/psitemstringtable.h"
#include "psdata/settings.h"

#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace PS = kyv::vyro::sysex::PS;
namespace SynthId = kyv::PsId::Synth;
using kyv::ted::gui::EditorPartsDial2;
using kyv::ted::gui::EditorPartsMixin;
using kyv::ted::gui::SynthEnvelopeEditorWidget;
using kyv::ted::gui::SynthOscUnitWidget;
using kyv::ted::gui::TvaEnvelopeStep;
using synthtest::SynthPageTest;
using synthtest::SynthSentParam;

namespace {

// Collects the object name of every widget the unit has bound, in binding order, so callers can
// test both membership and relative order with indexOf.
QStringList synthUnitBoundNames(kyv::ted::gui::EditorWidgetBase *unit)
{
    QStringList names;
    for (const auto &bound : unit->boundParts())
        names.append(bound.row.part->asWidget()->objectName());
    return names;
}

}  // namespace

// Only the synth page may be registered, and each binding fault the checker reports is printed on
// its own line. The unit counts pin six oscillator units and two LFO units, which are the ranges
// the osc(n) and lfo(n) loops below rely on.
TEST_F(SynthPageTest, EveryRegisteredPageBindsParametersOfItsCategory)
{
    QStringList checked;
    const QStringList faults = zqtest::checkRegisteredPages(&checked);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(zqtest::namesLine(checked), zqtest::namesLine({QStringLiteral("SynthEditorWidget")}));
    EXPECT_EQ(page->oscUnits().size(), 6);
    EXPECT_EQ(page->lfoUnits().size(), 2);
}

// Which groups each oscillator kind shows, and that exactly the shown extras are bound.
TEST_F(SynthPageTest, OscillatorKindsShowAndBindTheirGroups)
{
    // The three pulse-width controls, which must be bound exactly where a case sets pwm.
    const QStringList pwm{"pwmPulseWidth", "pwmLfo1Depth", "pwmLfo2Depth"};
    // The ten external-input controls (names used as they stand), which must be bound exactly
    // where a case sets ext; ten is the +10 in the count check below.
    const QStringList ext{
        "originalKey",     "micInstLevel", "noiseGateThreashold",  "noiseGateRelease", "pitchEgTrigger",
        "filterEgTrigger", "ampEgTrigger", "totalFilterEgTrigger", "pitchShifterMode", "pitchShifterMix"};
    // One row per oscillator, indexed by its number: only 0 and 1 show pulse width, only 1 also
    // shows sync, only 4 shows the external group, and only 5 hides portamento.
    struct Case {
        bool pwm, sync, ext, portamento;
    };
    const Case cases[6] = {
        {true, false, false, true},  {true, true, false, true},  {false, false, false, true},
        {false, false, false, true}, {false, false, true, true}, {false, false, false, false},
    };
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        SynthOscUnitWidget *unit = osc(n);
        const Case &c = cases[n];
        // isVisibleTo judges visibility relative to the unit, so these checks hold even though the
        // unit is never shown on screen.
        EXPECT_EQ(child(unit, "synthOscEtcWidget")->isVisibleTo(unit), c.pwm);
        EXPECT_EQ(child(unit, "syncOsc")->isVisibleTo(unit), c.sync);
        EXPECT_EQ(child(unit, "extOscEtcWidget")->isVisibleTo(unit), c.ext);
        EXPECT_EQ(child(unit, "portamentoOn")->isVisibleTo(unit), c.portamento);
        EXPECT_EQ(child(unit, "portaTimeBase")->isVisibleTo(unit), c.portamento);

        const QStringList bound = synthUnitBoundNames(unit);
        for (const QString &name : pwm)
            EXPECT_EQ(bound.contains(name), c.pwm) << name.toStdString();
        EXPECT_EQ(bound.contains("syncOsc"), c.sync);
        for (const QString &name : ext)
            EXPECT_EQ(bound.contains(name), c.ext) << name.toStdString();
        // Always bound, hidden portamento controls included; the split row before the pitch.
        for (const char *name :
             {"oscOn", "portamentoOn", "portamentoTime", "splitNumber", "filterEnvelopeDepth"})
            EXPECT_TRUE(bound.contains(name)) << name;
        EXPECT_LT(bound.indexOf("type"), bound.indexOf("pitch"));
        // Twenty-eight rows are common to all six oscillators. Oscillator 1 expects 28 + 3 + 1 =
        // 32 rows, oscillator 4 expects 28 + 10 = 38, and oscillator 5 expects 28.
        EXPECT_EQ(bound.size(), 28 + (c.pwm ? 3 : 0) + (c.sync ? 1 : 0) + (c.ext ? 10 : 0));
        // The sync switch and the external input have no block: there is one of each.
        for (const auto &row : unit->boundParts()) {
            // Every id from SyncOsc through ExtOscPitchShifterMix is treated as the unblocked
            // range, so this check depends on those ids being contiguous. Each other row must
            // carry the oscillator's own number as its only block.
            const bool once =
                row.row.id.id >= SynthId::SyncOsc.id && row.row.id.id <= SynthId::ExtOscPitchShifterMix.id;
            EXPECT_EQ(row.row.block,
                      once ? QVector<unsigned short>{}
                           : QVector<unsigned short>{static_cast<unsigned short>(n)});
        }
    }
}

TEST_F(SynthPageTest, PitchAndDetuneDialsStoreAndShowOnTheirScales)
{
    SynthOscUnitWidget *unit = osc(1);
    auto *pitch = child<EditorPartsDial2>(unit, "pitch");
    auto *detune = child<EditorPartsDial2>(unit, "pitchDetune");
    // Both dials have 512 positions, 0 to 511, and a display offset of 256.
    EXPECT_EQ(pitch->maximum(), 511);
    EXPECT_EQ(pitch->displayOffset(), 256);
    EXPECT_EQ(detune->maximum(), 511);
    EXPECT_EQ(detune->displayOffset(), 256);

    struct Store {
        EditorPartsDial2 *dial;
        PS::ParamId id;
        int position;
        unsigned int stored;
    };
    // Each row pairs a dial position with the raw value that must be stored and sent. For pitch,
    // the top two positions differ by 96 (12288 and 12192), the centre 256 stores 0, and position
    // 0 stores 53248, which is 65536 − 12288. For detune, the centre stores 512 and the top two
    // positions store 1023 and 1020.
    const Store stores[] = {
        {pitch, SynthId::OscPitchOffsetPitchKeyCent, 511, 12288},
        {pitch, SynthId::OscPitchOffsetPitchKeyCent, 510, 12192},
        {pitch, SynthId::OscPitchOffsetPitchKeyCent, 0, 53248},
        {pitch, SynthId::OscPitchOffsetPitchKeyCent, 256, 0},
        {detune, SynthId::OscPitchDetune, 511, 1023},
        {detune, SynthId::OscPitchDetune, 510, 1020},
        {detune, SynthId::OscPitchDetune, 256, 512},
    };
    for (const Store &s : stores) {
        SCOPED_TRACE(s.position);
        // Clearing before each move makes the check below require exactly one send, for block 1
        // only.
        clearSent();
        s.dial->setValue(s.position);
        EXPECT_EQ(stored(s.id, {1}), QString::number(s.stored));
        EXPECT_EQ(sentSynthParams(), (QList<SynthSentParam>{{s.id.id, {1, 0, 0, 0}, s.stored}}));
    }

    struct Show {
        EditorPartsDial2 *dial;
        PS::ParamId id;
        unsigned int stored;
        int position;
    };
    // The reverse direction: a stored raw value must land on one position. 12240, midway between
    // 12192 and 12288, shows as 510. 65535 shows as the centre 256, 32768 shows as position 0, and
    // detune 1021 shows as 510.
    const Show shows[] = {
        {pitch, SynthId::OscPitchOffsetPitchKeyCent, 12240, 510},
        {pitch, SynthId::OscPitchOffsetPitchKeyCent, 12288, 511},
        {pitch, SynthId::OscPitchOffsetPitchKeyCent, 65535, 256},
        {pitch, SynthId::OscPitchOffsetPitchKeyCent, 32768, 0},
        {detune, SynthId::OscPitchDetune, 1021, 510},
    };
    for (const Show &s : shows) {
        SCOPED_TRACE(s.stored);
        // The value is written straight into the container rather than through the dial, so only
        // reload() can move it onto the dial.
        container->setData(QString::number(s.stored), s.id.id, {1}, 0, false);
        unit->reload();
        EXPECT_EQ(s.dial->value(), s.position);
        // Showing a value never writes the dial's rounded position back.
        EXPECT_EQ(stored(s.id, {1}), QString::number(s.stored));
    }

    // Default: the parameter's default 512 is written and shows as the centre.
    unit->partsToDefault(detune);
    EXPECT_EQ(stored(SynthId::OscPitchDetune, {1}), "512");
    EXPECT_EQ(detune->value(), 256);
}

// Bringing a unit up on a loaded tone keeps the stored pitch and detune.
TEST_F(SynthPageTest, BuildingAPageOnALoadedToneStoresAndSendsNothing)
{
    // A second container, so the fixture's page stays untouched. Its setup writes happen with
    // sending disabled. Clearing the record after enableSend means the final check sees only what
    // building the other page sent.
    kyv::ted::data::PsDataContainer loaded(PS::Synth);
    loaded.unlock();
    loaded.disableSend();
    loaded.setData(QStringLiteral("12240"), SynthId::OscPitchOffsetPitchKeyCent.id, {3}, 0, false);
    loaded.setData(QStringLiteral("1021"), SynthId::OscPitchDetune.id, {3}, 0, false);
    // A list parameter is included too, so a stored string that the page must match to an item is
    // also checked for survival.
    loaded.setData(QStringLiteral("Sync to LFO1"), SynthId::LfoSync.id, {0}, 0, false);
    loaded.enableSend();
    clearSent();
    // The page is built in this order: setPsData, reloadListItems, initialize. The stored strings
    // must survive all three steps.
    kyv::ted::gui::SynthEditorWidget other;
    other.setPsData(&loaded);
    other.reloadListItems();
    other.initialize();
    EXPECT_EQ(loaded.getData(SynthId::OscPitchOffsetPitchKeyCent.id, {3}, 0), "12240");
    EXPECT_EQ(loaded.getData(SynthId::OscPitchDetune.id, {3}, 0), "1021");
    EXPECT_EQ(loaded.getData(SynthId::LfoSync.id, {0}, 0), "Sync to LFO1");
    // 12240 falls between the raw values for 510 and 511 and shows as 510, as in the dial test,
    // while the container keeps 12240 exactly.
    EXPECT_EQ(child<EditorPartsDial2>(other.oscUnits().at(3), "pitch")->value(), 510);
    EXPECT_EQ(sentSynthParams(), QList<SynthSentParam>());
}

TEST_F(SynthPageTest, SplitNumberListFollowsItsOwnOscillatorsSelection)
{
    // Oscillators 2 and 3 each have their own split-number box. Only oscillator 2's selection
    // changes, so oscillator 3 must stay on its wave list.
    auto *split2 = child<kyv::ted::gui::PsLookupComboBox>(osc(2), "splitNumber");
    auto *split3 = child<kyv::ted::gui::PsLookupComboBox>(osc(3), "splitNumber");
    // No list files: one "/ERROR" entry in wave mode, the instruments' too in split mode.
    EXPECT_EQ(split2->count(), 1);
    EXPECT_EQ(split2->m_category, int(PS::WaveParam));
    auto *select2 = child<kyv::ted::gui::LookupComboBox>(osc(2), "splitWaveSelect");
    select2->setCurrentIndex(select2->findText("Split"));
    EXPECT_EQ(stored(SynthId::OscSplitWaveSelect, {2}), "Split");
    // Switching to Split changes the box's category and adds the instrument entry, giving two
    // rows.
    EXPECT_EQ(split2->count(), 2);
    EXPECT_EQ(split2->itemText(1), "<INST> /ERROR");
    EXPECT_EQ(split2->m_category, int(PS::Split));
    EXPECT_EQ(split3->count(), 1);
    EXPECT_EQ(split3->m_category, int(PS::WaveParam));
    // A change of id 1 without a one-element block reloads nothing.
    container->setData(QStringLiteral("Split"), SynthId::OscSplitWaveSelect.id, {}, 0, false);
    EXPECT_EQ(split3->count(), 1);
}

namespace {

// Writes a preset list of `names` into `dir` and points the settings at it.
void synthPagePresetList(const QTemporaryDir &dir, PS::Category category, const QByteArray &names)
{
    // The file is named after the category's info name plus ".lst" inside the temporary folder.
    // The settings' preset-list key for that category is pointed at it, so the reloadListItems
    // call that follows reads these names.
    QFile file(dir.filePath(PS::PsUtility::categoryInfo(category).name + QStringLiteral(".lst")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(names);
    (*kyv::ted::data::Settings::s_current)[kyv::ted::data::Settings::generatePsDataKey(
        category, kyv::ted::data::Settings::PsDataType::PresetList)] = file.fileName();
}

}  // namespace

// Switching Wave/Split keeps the split number's position and stores the new list's
// entry there (it was restored under the container's lock: the box showed the split's
// entry while the stored value read as 0).
TEST_F(SynthPageTest, AWaveSplitSwitchStoresAndSendsTheNewListsEntryAtThePosition)
{
    // QTemporaryDir removes the folder and both list files when the test ends.
    QTemporaryDir dir;
    const auto list = [&](PS::Category category, const QByteArray &names) {
        synthPagePresetList(dir, category, names);
    };
    list(PS::WaveParam, "Pad Wave\nLead Wave\nBell Wave\n");
    list(PS::Split, "Pad Split\nBass Split\n");
    page->reloadListItems();
    auto *select = child<kyv::ted::gui::LookupComboBox>(osc(2), "splitWaveSelect");
    auto *number = child<kyv::ted::gui::PsLookupComboBox>(osc(2), "splitNumber");
    // Row 1 of the wave list is "Lead Wave", and the stored value is that name, not the row
    // number.
    number->setCurrentIndex(1);
    ASSERT_EQ(stored(SynthId::OscSplitNumber, {2}), QStringLiteral("Lead Wave"));

    const struct {
        const char *selection;
        const char *entry;
    } switches[] = {{"Split", "Bass Split"}, {"Wave", "Lead Wave"}};
    // Row 1 of the split list is "Bass Split", and switching back finds "Lead Wave" again at row
    // 1. The box keeps its row while the container stores the new list's name and reads raw 1 at
    // block 2.
    for (const auto &to : switches) {
        SCOPED_TRACE(to.selection);
        clearSent();
        select->setCurrentIndex(select->findText(QString::fromLatin1(to.selection)));
        EXPECT_EQ(number->currentText(), QString::fromLatin1(to.entry));
        EXPECT_EQ(stored(SynthId::OscSplitNumber, {2}), QString::fromLatin1(to.entry));
        EXPECT_EQ(container->getDataAsPsValue(SynthId::OscSplitNumber.id, {2}, 0), 1u);
        bool sent = false;
        for (const SynthSentParam &p : sentSynthParams())
            sent |= p.id == SynthId::OscSplitNumber.id && p.blocks.value(0) == 2 && p.value == 1;
        EXPECT_TRUE(sent);
    }
}

// A list may hold one name at many rows (every empty set is "/NA"), which reads back as
// its first row only: a switch that leaves the box at a later one stores and sends that
// row's number, and the switch back the other list's name there.
TEST_F(SynthPageTest, AWaveSplitSwitchOntoARepeatedNameKeepsThePosition)
{
    QTemporaryDir dir;
    const auto list = [&](PS::Category category, const QByteArray &names) {
        synthPagePresetList(dir, category, names);
    };
    list(PS::WaveParam, "Pad Wave\nLead Wave\nBell Wave\n");
    list(PS::Split, "/NA\n/NA\n/NA\n");
    page->reloadListItems();
    auto *select = child<kyv::ted::gui::LookupComboBox>(osc(2), "splitWaveSelect");
    auto *number = child<kyv::ted::gui::PsLookupComboBox>(osc(2), "splitNumber");
    number->setCurrentIndex(2);
    ASSERT_EQ(stored(SynthId::OscSplitNumber, {2}), QStringLiteral("Bell Wave"));

    const struct {
        const char *selection;
        const char *stored;
    } switches[] = {{"Split", "2"}, {"Wave", "Bell Wave"}};
    for (const auto &to : switches) {
        SCOPED_TRACE(to.selection);
        clearSent();
        select->setCurrentIndex(select->findText(QString::fromLatin1(to.selection)));
        EXPECT_EQ(number->currentIndex(), 2);
        EXPECT_EQ(stored(SynthId::OscSplitNumber, {2}), QString::fromLatin1(to.stored));
        EXPECT_EQ(container->getDataAsPsValue(SynthId::OscSplitNumber.id, {2}, 0), 2u);
        QList<uint> sent;
        for (const SynthSentParam &p : sentSynthParams())
            if (p.id == SynthId::OscSplitNumber.id && p.blocks.value(0) == 2)
                sent.append(p.value);
        // Unlike the previous test, this requires exactly one split-number send for block 2.
        EXPECT_EQ(sent, QList<uint>{2});
    }
}

// Pasting a synth oscillator's block into a PCM oscillator stores and sends only the
// values that oscillator has: no pulse width.
TEST_F(SynthPageTest, APasteIntoAnOscillatorWithoutABlockLeavesThatBlocksValuesOut)
{
    // Oscillator 0's pulse width is set so the copied block holds a value that oscillator 2, which
    // has no pulse-width group, must not take.
    container->setData(QStringLiteral("99"), SynthId::OscAmpLevel.id, {0}, 0, false);
    container->setData(QStringLiteral("40"), SynthId::OscPwmPulseWidth.id, {0}, 0, false);
    QMetaObject::invokeMethod(osc(0), "copyOscBlock");
    clearSent();
    QMetaObject::invokeMethod(osc(2), "pasteOscBlock");
    EXPECT_EQ(stored(SynthId::OscAmpLevel, {2}), "99");
    // The PCM oscillator's block must have no pulse-width entry at all, not merely an unchanged
    // one.
    EXPECT_FALSE(container->existData(SynthId::OscPwmPulseWidth.id, {2}, 0));
    bool ampSent = false;
    for (const SynthSentParam &p : sentSynthParams()) {
        // Every send is checked, so pulse width must not go out for any block during this paste.
        EXPECT_NE(p.id, SynthId::OscPwmPulseWidth.id) << "block " << p.blocks.value(0);
        ampSent |= p.id == SynthId::OscAmpLevel.id && p.blocks.value(0) == 2;
    }
    EXPECT_TRUE(ampSent);
    // Into the other synth oscillator it goes.
    QMetaObject::invokeMethod(osc(1), "pasteOscBlock");
    EXPECT_EQ(stored(SynthId::OscPwmPulseWidth, {1}), "40");
}

TEST_F(SynthPageTest, OscBlockCopyAndPasteMovesTheOscillatorValues)
{
    container->setData(QStringLiteral("99"), SynthId::OscAmpLevel.id, {0}, 0, false);
    // 12192 is the raw value for pitch position 510, so the pasted value is also checked through
    // oscillator 1's dial.
    container->setData(QStringLiteral("12192"), SynthId::OscPitchOffsetPitchKeyCent.id, {0}, 0, false);
    container->setData(QStringLiteral("1"), SynthId::SyncOsc.id, {0}, 0, false);
    QMetaObject::invokeMethod(osc(0), "copyOscBlock");
    QMetaObject::invokeMethod(osc(1), "pasteOscBlock");
    EXPECT_EQ(stored(SynthId::OscAmpLevel, {1}), "99");
    EXPECT_EQ(stored(SynthId::OscPitchOffsetPitchKeyCent, {1}), "12192");
    EXPECT_EQ(child<EditorPartsDial2>(osc(1), "pitch")->value(), 510);
    EXPECT_EQ(stored(SynthId::SyncOsc, {1}), "0");  // not an SYNTH_OSC_ parameter
    // The controller group is empty: pasting it changes nothing.
    clearSent();
    QMetaObject::invokeMethod(osc(0), "copyOscCtrl");
    QMetaObject::invokeMethod(osc(2), "pasteOscCtrl");
    EXPECT_EQ(sentSynthParams(), QList<SynthSentParam>());
}

// --- envelopes ------------------------------------------------------------------------

TEST_F(SynthPageTest, EnvelopeEditorsNameTheirOscillatorAndOnlyPitchDrawsTheCentreLine)
{
    // The first and last oscillators are checked. Titles number oscillators from zero, so
    // oscillator 5's amp editor reads "OSC5 Amp Envelope".
    for (int n : {0, 5}) {
        SCOPED_TRACE(n);
        SynthOscUnitWidget *unit = osc(n);
        EXPECT_EQ(unit->pitchEnvelopeEditor()->windowTitle(), QStringLiteral("OSC%1 Pitch Envelope").arg(n));
        EXPECT_EQ(unit->filterEnvelopeEditor()->windowTitle(),
                  QStringLiteral("OSC%1 Filter Envelope").arg(n));
        EXPECT_EQ(unit->ampEnvelopeEditor()->windowTitle(), QStringLiteral("OSC%1 Amp Envelope").arg(n));
        EXPECT_TRUE(unit->pitchEnvelopeEditor()->graph()->m_horzCenterLineExist);
        EXPECT_FALSE(unit->filterEnvelopeEditor()->graph()->m_horzCenterLineExist);
        EXPECT_FALSE(unit->ampEnvelopeEditor()->graph()->m_horzCenterLineExist);
        // Each editor is its own top-level window and starts hidden.
        EXPECT_TRUE(unit->pitchEnvelopeEditor()->isWindow());
        EXPECT_FALSE(unit->pitchEnvelopeEditor()->isVisible());
        EXPECT_EQ(unit->ampEnvelopeEditor()->boundParts().size(), 10);
        EXPECT_EQ(unit->ampEnvelopeEditor()->boundParts().first().row.id.id, 48u);
    }
    SynthEnvelopeEditorWidget *total = page->totalFilterEnvelopeEditor();
    EXPECT_EQ(total->windowTitle(), "Total-Filter Envelope");
    EXPECT_FALSE(total->graph()->m_horzCenterLineExist);
    // The total-filter editor belongs to the page rather than to one oscillator, so none of its
    // rows carry a block.
    for (const auto &row : total->boundParts())
        EXPECT_TRUE(row.row.block.isEmpty());
    EXPECT_EQ(total->boundParts().last().row.id.id, 88u);
}

TEST_F(SynthPageTest, EnvelopeLevelsAndTimesBecomeStepsAndTheClockTriggerDoesNotRedraw)
{
    SynthEnvelopeEditorWidget *amp = osc(2)->ampEnvelopeEditor();
    // Levels 0–127 map onto 0–12287: 1 gives 96 and 64 gives 6191, so 127 lands on 12287.
    const QList<QPair<unsigned, unsigned>> levels{{0, 0}, {1, 96}, {64, 6191}, {127, 12287}};
    for (const auto &l : levels)
        EXPECT_EQ(amp->fixLevel(l.first), l.second) << l.first;
    // Time maps onto rate in reverse: time 0 gives 1023 and time 127 gives 0, with 64 giving 507
    // and 100 giving 217.
    const QList<QPair<unsigned, unsigned>> rates{{0, 1023},  {1, 1014}, {64, 507},
                                                 {100, 217}, {126, 8},  {127, 0}};
    for (const auto &r : rates)
        EXPECT_EQ(amp->timeToRate(r.first), r.second) << r.first;

    const auto set = [this](PS::ParamId id, unsigned value) {
        container->setData(QString::number(value), id.id, {2}, 0, false);
    };
    set(SynthId::OscAmpEnvelopeInitLevel, 0);
    set(SynthId::OscAmpEnvelopeAttackLevel, 127);
    set(SynthId::OscAmpEnvelopeAttackTime, 10);
    set(SynthId::OscAmpEnvelopeSustainLevel, 64);
    set(SynthId::OscAmpEnvelopeDecayTime, 64);
    set(SynthId::OscAmpEnvelopeRelease1Level, 20);
    set(SynthId::OscAmpEnvelopeRelease1Time, 127);
    set(SynthId::OscAmpEnvelopeRelease2Level, 0);
    set(SynthId::OscAmpEnvelopeRelease2Time, 32);
    const QList<TvaEnvelopeStep> steps = amp->graph()->steps();
    ASSERT_EQ(steps.size(), 5);
    // Traced through the mappings above: init level 0 gives level 0 with rate 1023, the rate that
    // time 0 gives. Attack level 127 gives 12287, and time 10 gives 942. Sustain 64 gives 6191,
    // and decay time 64 gives 507. Release-1 level 20 gives 1934, and time 127 gives 0. Release-2
    // level 0 gives 0, and time 32 gives 765.
    const QList<QPair<unsigned, unsigned>> expected{
        {0, 1023}, {12287, 942}, {6191, 507}, {1934, 0}, {0, 765}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(steps.at(i).level, expected.at(i).first) << i;
        EXPECT_EQ(steps.at(i).rate, expected.at(i).second) << i;
    }

    // A sentinel list stays through a clock-trigger change and goes with a time change.
    amp->graph()->setSteps({TvaEnvelopeStep{7, 7}});
    auto *clock = child<kyv::ted::gui::PsLookupComboBox>(amp, "clockTrigger");
    // Row 3 of the clock-trigger list stores "1/2 beat". The graph still holding only the sentinel
    // step shows that this change did not rebuild the steps.
    clock->setCurrentIndex(3);
    EXPECT_EQ(stored(SynthId::OscAmpEnvelopeClockTrigger, {2}), "1/2 beat");
    ASSERT_EQ(amp->graph()->steps().size(), 1);
    // A time change rebuilds all five steps from the container, replacing the sentinel.
    child<EditorPartsDial2>(amp, "attackTime")->setValue(20);
    EXPECT_EQ(amp->graph()->steps().size(), 5);
}

TEST(SynthEnvelopeGraphTest, PointsOfTheWorkedExample)
{
    // The steps traced in the previous test. y runs from 200 at level 0 down to 0 at level 12287,
    // so 6191 gives 200 − 6191 × 200 / 12287 ≈ 99.227 and 1934 gives ≈ 168.520. The sustain
    // plateau and the release-1 segment are each 80 of the 400 pixels wide.
    const QList<TvaEnvelopeStep> steps{{0, 1023}, {12287, 942}, {6191, 507}, {1934, 0}, {0, 765}};
    const QList<QPointF> points = kyv::ted::gui::simpleEnvelopePoints(steps, 400, 200);
    const QList<QPointF> expected{{0, 200},          {6.334, 0},         {46.686, 99.227},
                                  {126.686, 99.227}, {206.686, 168.520}, {226.862, 200}};
    ASSERT_EQ(points.size(), expected.size());
    for (int i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points.at(i).x(), expected.at(i).x(), 0.001) << i;
        EXPECT_NEAR(points.at(i).y(), expected.at(i).y(), 0.001) << i;
    }
    // Four steps give no points at all rather than a partial line.
    EXPECT_TRUE(kyv::ted::gui::simpleEnvelopePoints(steps.mid(0, 4), 400, 200).isEmpty());
}

TEST(SynthEnvelopeGraphTest, PaintsNothingWithFewerThanFiveStepsAndTheCentreLineAtHalfHeight)
{
    // A colour the graph does not paint with, so an untouched pixel can be recognised.
    const QColor sentinel(1, 2, 3);
    kyv::ted::gui::TvaEnvelopeSimpleGraph graph;
    graph.m_horzCenterLineExist = true;
    graph.resize(400, 200);
    graph.setSteps({{0, 1023}, {12287, 942}, {6191, 507}, {1934, 0}});
    QImage image(400, 200, QImage::Format_ARGB32);
    image.fill(sentinel);
    graph.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // With four steps, rendering leaves even the background unpainted, both at the centre line's
    // spot and in a corner.
    EXPECT_EQ(image.pixelColor(200, 100), sentinel);
    EXPECT_EQ(image.pixelColor(5, 5), sentinel);

    // Flat steps at level 0 keep the middle free of the envelope.
    const QList<TvaEnvelopeStep> flat{{0, 1023}, {0, 1023}, {0, 1023}, {0, 1023}, {0, 1023}};
    // One even and one odd height: both must put the centre line on row 100, so the extra pixel in
    // 201 does not shift it.
    for (const int h : {200, 201}) {
        SCOPED_TRACE(h);
        graph.resize(400, h);
        graph.setSteps(flat);
        QImage painted(400, h, QImage::Format_ARGB32);
        painted.fill(sentinel);
        graph.render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());
        // The graph's background colour. Row 5 lies clear of both the level-0 envelope at the
        // bottom and the centre line.
        const QColor back(32, 32, 48);
        EXPECT_EQ(painted.pixelColor(300, 5), back);
        // A one-pixel antialiased line on the integer y = 100 shares rows 99 and 100.
        EXPECT_NE(painted.pixelColor(300, 99), back);
        EXPECT_NE(painted.pixelColor(300, 100), back);
        EXPECT_EQ(painted.pixelColor(300, 98), back);
        EXPECT_EQ(painted.pixelColor(300, 101), back);
    }
}

// --- LFO ------------------------------------------------------------------------------

TEST_F(SynthPageTest, LfoOneNeverOffersSyncToItselfAndUnitsWriteTheirOwnBlock)
{
    auto *sync0 = child<kyv::ted::gui::LookupComboBox>(lfo(0), "sync");
    auto *sync1 = child<kyv::ted::gui::LookupComboBox>(lfo(1), "sync");
    const auto items = [](QComboBox *box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list.append(box->itemText(i));
        return list;
    };
    const QStringList all{"OFF", "Sync to Tempo", "Sync to LFO1"};
    EXPECT_EQ(items(sync0), QStringList({"OFF", "Sync to Tempo"}));
    EXPECT_EQ(items(sync1), all);
    // Reloading twice checks that a reload neither gives "Sync to LFO1" back to LFO 1 nor adds it
    // a second time to LFO 2.
    page->reloadListItems();
    page->reloadListItems();
    EXPECT_EQ(items(sync0), QStringList({"OFF", "Sync to Tempo"}));
    EXPECT_EQ(items(sync1), all);
    EXPECT_EQ(child<QGroupBox>(lfo(0), "groupBox")->title(), "LFO 1");
    EXPECT_EQ(child<QGroupBox>(lfo(1), "groupBox")->title(), "LFO 2");

    clearSent();
    // Choosing the third item on LFO 2 sends one write for block 1 only, and LFO 1's stored sync
    // stays "OFF".
    sync1->setCurrentIndex(2);
    EXPECT_EQ(sentSynthParams(), (QList<SynthSentParam>{{SynthId::LfoSync.id, {1, 0, 0, 0}, 1}}));
    EXPECT_EQ(stored(SynthId::LfoSync, {0}), "OFF");
}

TEST_F(SynthPageTest, LfoCopyAndPasteMovesAllEightValues)
{
    // Each of the eight LFO parameters gets a distinct value, two of them list strings, so a value
    // landing in the wrong parameter fails.
    const QList<QPair<PS::ParamId, QString>> values{{SynthId::LfoWave, "Random"},
                                                    {SynthId::LfoSync, "Sync to Tempo"},
                                                    {SynthId::LfoRate, "90"},
                                                    {SynthId::LfoDepth, "80"},
                                                    {SynthId::LfoDelay, "70"},
                                                    {SynthId::LfoRise, "60"},
                                                    {SynthId::LfoClockTrigger, "3 beat"},
                                                    {SynthId::LfoModulationDepth, "50"}};
    for (const auto &v : values)
        container->setData(v.second, v.first.id, {0}, 0, false);
    QMetaObject::invokeMethod(lfo(0), "copyLfoBlock");
    clearSent();
    QMetaObject::invokeMethod(lfo(1), "pasteLfoBlock");
    for (const auto &v : values)
        EXPECT_EQ(stored(v.first, {1}), v.second) << v.first.id;
    // Exactly one send per copied value.
    EXPECT_EQ(sentSynthParams().size(), 8);
    EXPECT_EQ(child<EditorPartsDial2>(lfo(1), "rate")->value(), 90);
    EXPECT_EQ(child<QComboBox>(lfo(1), "wave")->currentText(), "Random");
}

// Writes pictures of the units when ZQ_GRAB_DIR names a folder, for looking at them.
TEST_F(SynthPageTest, GrabsOfTheUnits)
{
    // The test is skipped unless the variable is set, so ordinary runs write no files.
    const QString dir = qEnvironmentVariable("ZQ_GRAB_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set ZQ_GRAB_DIR to write the pictures";
    // Oscillator 0 is switched to Split before its picture is grabbed.
    container->setData(QStringLiteral("Split"), SynthId::OscSplitWaveSelect.id, {0}, 0, false);
    for (int n = 0; n < 6; ++n) {
        osc(n)->adjustSize();
        EXPECT_TRUE(osc(n)->grab().save(QStringLiteral("%1/synth_osc%2.png").arg(dir).arg(n)));
    }
    const auto set = [this](PS::ParamId id, unsigned value) {
        container->setData(QString::number(value), id.id, {0}, 0, false);
    };
    set(SynthId::OscPitchEnvelopeInitLevel, 64);
    set(SynthId::OscPitchEnvelopeAttackLevel, 127);
    set(SynthId::OscPitchEnvelopeAttackTime, 20);
    set(SynthId::OscPitchEnvelopeSustainLevel, 90);
    set(SynthId::OscPitchEnvelopeDecayTime, 60);
    set(SynthId::OscPitchEnvelopeRelease1Level, 40);
    set(SynthId::OscPitchEnvelopeRelease1Time, 90);
    set(SynthId::OscPitchEnvelopeRelease2Time, 40);
    SynthEnvelopeEditorWidget *pitch = osc(0)->pitchEnvelopeEditor();
    // The editor keeps its preferred width and is given a height of 260 for the picture.
    pitch->resize(pitch->sizeHint().width(), 260);
    EXPECT_TRUE(pitch->grab().save(dir + QStringLiteral("/synth_pitch_envelope.png")));
    page->adjustSize();
    EXPECT_TRUE(page->grab().save(dir + QStringLiteral("/synth_page_lfos.png")));
}

// Synced oscillators follow an edit in every control of the unit and of its envelope
// windows; oscillators whose group is off keep their values.
TEST_F(SynthPageTest, ActiveSyncGroupsFollowUnitAndEnvelopeEdits)
{
    // The synchronizer's groups are named "0" to "5", one per oscillator, and each case sets all
    // six on or off.
    kyv::ted::gui::PartsSynchronizer *sync = page->synchronizer();
    ASSERT_NE(sync, nullptr);
    struct Case {
        QStringList active;
        int source;
        QList<int> following;
    };
    // In the last case no group is active, so an edit on oscillator 1 changes only oscillator 1.
    const Case cases[] = {
        {{"0", "1", "2"}, 0, {1, 2}},
        {{"2", "3"}, 3, {2}},
        {{}, 1, {}},
    };
    // The value rises by one per case (41, 42, 43), so a value left over from an earlier case
    // cannot count as a follow.
    unsigned value = 40;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        for (int n = 0; n < 6; ++n)
            sync->setActive(QString::number(n), c.active.contains(QString::number(n)));
        ++value;
        child<EditorPartsDial2>(osc(c.source), "ampLevel")->setValue(int(value));
        // The attack time is edited in the pitch envelope window, so following must reach envelope
        // controls too.
        child<EditorPartsDial2>(osc(c.source)->pitchEnvelopeEditor(), "attackTime")->setValue(int(value));
        for (int n = 0; n < 6; ++n) {
            const bool follows = n == c.source || c.following.contains(n);
            const QVector<unsigned short> block{static_cast<unsigned short>(n)};
            // Every oscillator is checked: the source and its followers must hold the new value,
            // and all others must not.
            EXPECT_EQ(stored(SynthId::OscAmpLevel, block) == QString::number(value), follows) << n;
            EXPECT_EQ(stored(SynthId::OscPitchEnvelopeAttackTime, block) == QString::number(value), follows)
                << n;
        }
    }
}
