// The performance page against the simulated keyboard: what one edit stores, sends and
// records, zones that follow each other, values that arrive from other pages, tabs.
#include "performancetesthelpers.h"

#include "../../editor/bindingcheck.h"

#include "editor/partssyncbutton.h"
#include "editor/undobufferitem.h"
#include "editors/performance/patchetccontrollerunitwidget.h"
#include "editors/performance/patchetcmidiunitcontainerwidget.h"
#include "editors/performance/patchetcsequencesunitwidget.h"
#include "editors/performance/patchpartssynchronizer.h"
#include "psdata/psdataconverter.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;
using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::EditorPartsMixin;
using kyv::ted::gui::EditorPartsUndoBufferItem;
using kyv::ted::gui::PatchEditorWidget;
using kyv::ted::gui::PatchPartUnitWidget;
using performancetest::PerformancePageTest;
using performancetest::PerformanceSentParam;

namespace patchpagetest {

// Tab labels in display order, for comparing whole tab lists at once.
QStringList patchPageTabTexts(QTabWidget *tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// A publishing-style unit with the tone-area slot the plain unit lacks.
class PatchPageToneAreaUnit : public PatchPartUnitWidget
{
    Q_OBJECT

public:
    using PatchPartUnitWidget::PatchPartUnitWidget;
    // Every area the slot received, in call order.
    QList<int> areas;

public slots:
    // The name must match exactly, because the setup test looks for this slot's name in the
    // warnings.
    void setPart1ToneAreaWithoutSend(int area) { areas.append(area); }
};

class PatchPageWithToneAreaUnits : public PatchEditorWidget
{
public:
    // The page builds this subclass for every zone. Giving the page as parent makes the page own
    // each unit.
    PatchPartUnitWidget *createPartUnitWidget(int part) override
    {
        return new PatchPageToneAreaUnit(part, this);
    }
};

// Collects the warnings written while it lives.
class PatchPageWarnings
{
public:
    PatchPageWarnings()
    {
        // The pointer is set before the handler is installed, so the first warning is already
        // captured.
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(&PatchPageWarnings::handler);
    }
    ~PatchPageWarnings()
    {
        // The saved handler is restored before the pointer is cleared. s_lines is static, so only
        // one collector can be live at a time; the setup test ends its first collector before
        // creating the second.
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    QString all() const { return m_lines.join(QLatin1Char('\n')); }

private:
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        // Only warnings are kept. Nothing is passed on to the previous handler while this one is
        // installed.
        if (type == QtWarningMsg && s_lines)
            s_lines->append(message);
    }
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace patchpagetest

using patchpagetest::patchPageTabTexts;
using patchpagetest::PatchPageToneAreaUnit;
using patchpagetest::PatchPageWarnings;
using patchpagetest::PatchPageWithToneAreaUnits;

TEST_F(PerformancePageTest, EveryRegisteredPageBindsParametersOfItsCategory)
{
    QStringList checked;
    // The check fills checked with every page it examined; only PatchEditorWidget is expected.
    // Zone 1's unit binds 23 parts.
    const QStringList faults = zqtest::checkRegisteredPages(&checked);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(zqtest::namesLine(checked), zqtest::namesLine({QStringLiteral("PatchEditorWidget")}));
    EXPECT_EQ(page->partUnits().size(), 4);
    EXPECT_EQ(unit(1)->boundParts().size(), 23);
}

TEST_F(PerformancePageTest, TheCheckWalksTheRowsOfEveryTabsUnits)
{
    PsDataContainer performance(PS::Patch);
    PatchEditorWidget fresh;
    // This uses a separate page on its own container, not the fixture's. The controller unit is
    // already present here, though on the fixture page it appears only when its tab first shows.
    // The 316 rows span all tabs.
    const QStringList faults = zqtest::buildAndCheckPage(&fresh, &performance);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(fresh.controllerUnit(), nullptr);
    EXPECT_EQ(zqtest::countBoundRows(&fresh), 316)
        << "zones, effect, controller, sequencers, MIDI and MF-key tabs";
}

TEST_F(PerformancePageTest, OneVolumeChangeIsOneStoreOneMessageAndOneStep)
{
    // This counts every changed(QString) emission from the container during the single edit.
    QSignalSpy stores(container.get(), qOverload<QString>(&PsDataContainer::changed));
    formChild<kyv::ted::gui::EditorPartsSlider>(unit(2), "volume")->setValue(90);

    EXPECT_EQ(stores.count(), 1);
    // Zone 2 is part 1, so its volume is stored at block 1 and sent with block 1.
    EXPECT_EQ(stored(PatchId::SgPartVolume, 1), QStringLiteral("90"));
    EXPECT_EQ(sentPatchParams(), (QList<PerformanceSentParam>{{PatchId::SgPartVolume.id, 1, 90}}));
    ASSERT_EQ(steps(), 1);
    const auto *step = dynamic_cast<const EditorPartsUndoBufferItem *>(history()->peek(1));
    ASSERT_NE(step, nullptr);
    // A single slider edit records the volumes of all four zones, in zone order, as one step.
    ASSERT_EQ(step->transitions.size(), 4) << "the volumes of all four zones";
    for (int zone = 1; zone <= 4; ++zone)
        EXPECT_EQ(step->transitions.at(zone - 1).part,
                  static_cast<EditorPartsMixin *>(
                      formChild<kyv::ted::gui::EditorPartsSlider>(unit(zone), "volume")));

    clearSent();
    page->undoCurrentData();
    // 100 is the default volume the page held before the edit.
    EXPECT_EQ(stored(PatchId::SgPartVolume, 1), QStringLiteral("100"));
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsSlider>(unit(2), "volume")->value(), 100);
    const QList<PerformanceSentParam> back = sentPatchParams();
    EXPECT_TRUE(back.contains(PerformanceSentParam{PatchId::SgPartVolume.id, 1, 100}));
    // Undo writes back every recorded zone, so four messages go out even though only one value
    // changed.
    EXPECT_EQ(back.size(), 4) << "each recorded zone's volume is written back";
}

TEST_F(PerformancePageTest, PanAndReverbStepsRecordEveryZoneAndTheDspLineItsOwnLevels)
{
    formChild<kyv::ted::gui::EditorPartsDial2>(unit(2), "pan")->setValue(30);
    ASSERT_EQ(steps(), 1);
    // peek takes a 1-based step position here: 1 is the pan step, and 2 below is the reverb step.
    auto *step = dynamic_cast<const EditorPartsUndoBufferItem *>(history()->peek(1));
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->transitions.size(), 4);
    for (int zone = 1; zone <= 4; ++zone)
        EXPECT_EQ(
            step->transitions.at(zone - 1).part,
            static_cast<EditorPartsMixin *>(formChild<kyv::ted::gui::EditorPartsDial2>(unit(zone), "pan")));

    formChild<kyv::ted::gui::EditorPartsDial2>(unit(3), "reverbSend")->setValue(10);
    step = dynamic_cast<const EditorPartsUndoBufferItem *>(history()->peek(2));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->transitions.size(), 4);
    EXPECT_EQ(
        step->transitions.at(0).part,
        static_cast<EditorPartsMixin *>(formChild<kyv::ted::gui::EditorPartsDial2>(unit(1), "reverbSend")));

    // A DSP line button links to itself plus its own unit's volume, pan and reverb send, in that
    // order.
    const QList<EditorPartsMixin *> dspLinked =
        unit(2)->getLinkagePartsListForUndo(formChild<kyv::ted::gui::DspLineSelectButton>(unit(2), "dsp"));
    EXPECT_EQ(dspLinked,
              (QList<EditorPartsMixin *>{formChild<kyv::ted::gui::DspLineSelectButton>(unit(2), "dsp"),
                                         formChild<kyv::ted::gui::EditorPartsSlider>(unit(2), "volume"),
                                         formChild<kyv::ted::gui::EditorPartsDial2>(unit(2), "pan"),
                                         formChild<kyv::ted::gui::EditorPartsDial2>(unit(2), "reverbSend")}));
    // A control without linkage records only itself.
    EXPECT_EQ(
        unit(2)->getLinkagePartsListForUndo(formChild<kyv::ted::gui::EditorPartsDial2>(unit(2), "transpose")),
        (QList<EditorPartsMixin *>{formChild<kyv::ted::gui::EditorPartsDial2>(unit(2), "transpose")}));
    // The master-line list holds the same three levels, without the button itself.
    EXPECT_EQ(unit(4)->getMasterLineSelectLinkagePartsList(),
              (QList<EditorPartsMixin *>{formChild<kyv::ted::gui::EditorPartsSlider>(unit(4), "volume"),
                                         formChild<kyv::ted::gui::EditorPartsDial2>(unit(4), "pan"),
                                         formChild<kyv::ted::gui::EditorPartsDial2>(unit(4), "reverbSend")}));
}

TEST_F(PerformancePageTest, AValueFromOutsideChangesOnlyItsZoneAndIsNotSent)
{
    // Sync-all is switched on to show that an external value ignores it.
    page->setAllSyncButtonState(true);
    // The first argument is the zero-based part, so 2 lands in zone 3's unit.
    emit page->part1234ChangedFromExternal(2, PatchId::SgPartVolume.id, QStringLiteral("77"));
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsSlider>(unit(3), "volume")->value(), 77);
    EXPECT_EQ(stored(PatchId::SgPartVolume, 2), QStringLiteral("77"));
    for (int zone : {1, 2, 4})
        EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsSlider>(unit(zone), "volume")->value(), 100)
            << "zone " << zone;
    // An external value is shown and stored, but never sent or recorded.
    EXPECT_EQ(sendCount(), 0);
    EXPECT_EQ(steps(), 0);

    // Only the zone parameters the mixer shares are taken.
    emit page->part1234ChangedFromExternal(1, PatchId::EtcZoneZoneEnable.id, QStringLiteral("0"));
    EXPECT_EQ(stored(PatchId::EtcZoneZoneEnable, 1), QStringLiteral("1"));
    EXPECT_TRUE(formChild<kyv::ted::gui::EditorPartsIlluminatedSwitchButton>(unit(2), "zoneEnable")->isOn());
    // A tone number is shared: part 1 reaches zone 2's combo, and zone 1 keeps tone 0.
    emit page->part1234ChangedFromExternal(1, PatchId::SgPartToneNum.id, QStringLiteral("123"));
    EXPECT_EQ(formChild<kyv::ted::gui::PsLookupComboBox>(unit(2), "tone")->currentText(),
              QStringLiteral("123"));
    EXPECT_EQ(formChild<kyv::ted::gui::PsLookupComboBox>(unit(1), "tone")->currentText(),
              QStringLiteral("0"));
    EXPECT_EQ(sendCount(), 0);
    // The sync-all state survives these external values.
    EXPECT_TRUE(kyv::ted::gui::PartsSynchronizer::isAllSyncEnabled());
}

TEST_F(PerformancePageTest, SyncedZonesFollowWithOneMessageEachAndOneStep)
{
    unit(1)->setSyncButtonState(true);
    unit(3)->setSyncButtonState(true);
    // Only zones 1 and 3 are synced. Zone 2 keeps 100, but its block 1 is zone 2 and holds...
    formChild<kyv::ted::gui::EditorPartsSlider>(unit(1), "volume")->setValue(64);

    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsSlider>(unit(3), "volume")->value(), 64);
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsSlider>(unit(2), "volume")->value(), 100);
    // Part 2 is zone 3, so the stored 64 is the follower's copy.
    EXPECT_EQ(stored(PatchId::SgPartVolume, 2), QStringLiteral("64"));
    QList<PerformanceSentParam> sentParams = sentPatchParams();
    // One message per synced zone, with blocks 0 and 2, while the copy and the edit together make
    // one undo step.
    EXPECT_EQ(sentParams.size(), 2);
    EXPECT_TRUE(sentParams.contains(PerformanceSentParam{PatchId::SgPartVolume.id, 0, 64}));
    EXPECT_TRUE(sentParams.contains(PerformanceSentParam{PatchId::SgPartVolume.id, 2, 64}));
    EXPECT_EQ(steps(), 1);

    // Undo of that single step restores both zones.
    page->undoCurrentData();
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsSlider>(unit(1), "volume")->value(), 100);
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsSlider>(unit(3), "volume")->value(), 100);
}

TEST_F(PerformancePageTest, AToneThatNeedsTheWholeEngineStaysInZoneOne)
{
    unit(1)->setSyncButtonState(true);
    unit(2)->setSyncButtonState(true);
    // Tone 0 is a solo-synth tone and tone 100 a melody tone of the model.
    formChild<kyv::ted::gui::PsLookupComboBox>(unit(1), "tone")->setCurrentIndex(100);
    EXPECT_EQ(formChild<kyv::ted::gui::PsLookupComboBox>(unit(2), "tone")->currentText(),
              QStringLiteral("100"))
        << "a melody tone is copied";

    // Zone 1 moves to tone 0, and zone 2 keeps 100.
    formChild<kyv::ted::gui::PsLookupComboBox>(unit(1), "tone")->setCurrentIndex(0);
    EXPECT_EQ(formChild<kyv::ted::gui::PsLookupComboBox>(unit(1), "tone")->currentText(),
              QStringLiteral("0"));
    EXPECT_EQ(formChild<kyv::ted::gui::PsLookupComboBox>(unit(2), "tone")->currentText(),
              QStringLiteral("100"))
        << "a solo-synth tone from zone 1 is not";

    // A non-tone parameter from zone 1 still follows.
    formChild<kyv::ted::gui::EditorPartsDial2>(unit(1), "fineTune")->setValue(10);
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsDial2>(unit(2), "fineTune")->value(), 10)
        << "zone 1's fine tune is";
    // The dial shows cents, while the container stores the converter's raw value for them.
    EXPECT_EQ(stored(PatchId::SgPartFineTune, 1),
              QString::number(kyv::ted::data::PsDataConverter::OzvCentPitch::toPs(10)));

    // Zone 2 is now the source, and its tone is copied to zone 1 whatever its kind.
    formChild<kyv::ted::gui::PsLookupComboBox>(unit(2), "tone")->setCurrentIndex(0);
    EXPECT_EQ(formChild<kyv::ted::gui::PsLookupComboBox>(unit(1), "tone")->currentText(),
              QStringLiteral("0"));
    formChild<kyv::ted::gui::PsLookupComboBox>(unit(2), "tone")->setCurrentIndex(5);
    EXPECT_EQ(formChild<kyv::ted::gui::PsLookupComboBox>(unit(1), "tone")->currentText(), QStringLiteral("5"))
        << "a zone 2 -> zone 1 tone is copied";

    // The rule itself: only zone 1's tone number is looked at.
    using kyv::ted::gui::PatchPartsSynchronizer;
    // isSkip takes the container, a source part and a target part. With zone 1's tone combo as the
    // source it reports a skip for the values stored now. With zone 2 as the source, with a volume
    // slider, or with no container, it does not.
    EXPECT_TRUE(PatchPartsSynchronizer::isSkip(container.get(),
                                               formChild<kyv::ted::gui::PsLookupComboBox>(unit(1), "tone"),
                                               formChild<kyv::ted::gui::PsLookupComboBox>(unit(3), "tone")));
    EXPECT_FALSE(PatchPartsSynchronizer::isSkip(container.get(),
                                                formChild<kyv::ted::gui::PsLookupComboBox>(unit(2), "tone"),
                                                formChild<kyv::ted::gui::PsLookupComboBox>(unit(1), "tone")));
    EXPECT_FALSE(PatchPartsSynchronizer::isSkip(
        container.get(), formChild<kyv::ted::gui::EditorPartsSlider>(unit(1), "volume"),
        formChild<kyv::ted::gui::EditorPartsSlider>(unit(2), "volume")));
    EXPECT_FALSE(PatchPartsSynchronizer::isSkip(nullptr,
                                                formChild<kyv::ted::gui::PsLookupComboBox>(unit(1), "tone"),
                                                formChild<kyv::ted::gui::PsLookupComboBox>(unit(2), "tone")));
}

TEST_F(PerformancePageTest, KeyRangeKeepsLowBelowHigh)
{
    const QObject *form = unit(1);
    // Index 60 of the key list reads "C  4". The history and sends of this preparation are then
    // cleared.
    formChild<kyv::ted::gui::LookupComboBox>(form, "keyRangeHigh")->setCurrentIndex(60);
    ASSERT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "keyRangeHigh")->currentText(),
              QStringLiteral("C  4"));
    history()->clear();
    clearSent();

    // Low 62 would lie above high 60, so it is corrected to 59, one below the high note. Only 59
    // is stored and sent.
    formChild<kyv::ted::gui::LookupComboBox>(form, "keyRangeLow")->setCurrentIndex(62);
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "keyRangeLow")->currentIndex(), 59);
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "keyRangeLow")->currentText(),
              QStringLiteral("B  3"));
    EXPECT_EQ(container->getDataAsPsValue(PatchId::EtcZoneKeyrangeLow.id, {0}, 0), 59u);
    EXPECT_EQ(sentPatchParams(), (QList<PerformanceSentParam>{{PatchId::EtcZoneKeyrangeLow.id, 0, 59}}));
    // The requested value and its correction do not make two steps.
    EXPECT_EQ(steps(), 1) << "the correction is the edit's one step";

    // A high note below the low 59 is refused rather than corrected, so high stays at 60.
    formChild<kyv::ted::gui::LookupComboBox>(form, "keyRangeHigh")->setCurrentIndex(57);
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "keyRangeHigh")->currentIndex(), 60);
    EXPECT_EQ(container->getDataAsPsValue(PatchId::EtcZoneKeyrangeHi.id, {0}, 0), 60u);

    // Low equal to high is corrected as well, so the range is never a single note.
    formChild<kyv::ted::gui::LookupComboBox>(form, "keyRangeLow")->setCurrentIndex(60);
    EXPECT_LT(formChild<kyv::ted::gui::LookupComboBox>(form, "keyRangeLow")->currentIndex(),
              formChild<kyv::ted::gui::LookupComboBox>(form, "keyRangeHigh")->currentIndex())
        << "never equal";
}

TEST_F(PerformancePageTest, SyncedKeyRangesAreCorrectedInEveryZone)
{
    unit(1)->setSyncButtonState(true);
    unit(2)->setSyncButtonState(true);
    // Zone 2 follows the high note to 60, so both zones start from the same range.
    formChild<kyv::ted::gui::LookupComboBox>(unit(1), "keyRangeHigh")->setCurrentIndex(60);
    ASSERT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(2), "keyRangeHigh")->currentIndex(), 60);
    history()->clear();
    clearSent();

    // The correction from 62 to 59 happens in both zones: two messages, on blocks 0 and 1, and a
    // single step.
    formChild<kyv::ted::gui::LookupComboBox>(unit(1), "keyRangeLow")->setCurrentIndex(62);
    for (int zone : {1, 2}) {
        SCOPED_TRACE(zone);
        EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(zone), "keyRangeLow")->currentIndex(), 59);
        EXPECT_EQ(container->getDataAsPsValue(PatchId::EtcZoneKeyrangeLow.id,
                                              {static_cast<unsigned short>(zone - 1)}, 0),
                  59u);
    }
    const QList<PerformanceSentParam> sentParams = sentPatchParams();
    EXPECT_EQ(sentParams.size(), 2);
    EXPECT_TRUE(sentParams.contains(PerformanceSentParam{PatchId::EtcZoneKeyrangeLow.id, 0, 59}));
    EXPECT_TRUE(sentParams.contains(PerformanceSentParam{PatchId::EtcZoneKeyrangeLow.id, 1, 59}));
    EXPECT_EQ(steps(), 1);
    // Undo returns both lows to index 0, the value before the edit.
    page->undoCurrentData();
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(1), "keyRangeLow")->currentIndex(), 0);
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(2), "keyRangeLow")->currentIndex(), 0);
}

TEST_F(PerformancePageTest, KeyRangeAtTheEndsOfTheListIsRefused)
{
    // A performance whose range is already out of order at either end of the list.
    const struct {
        const char *name;
        unsigned int low;
        unsigned int high;
        bool changeLow;
        int chosen;
    } cases[] = {
        {"high note at the bottom, low changed", 0, 0, true, 5},
        {"low note at the top, high changed", 127, 127, false, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The range is written straight into the container. reload then pushes it into the combos
        // before counting starts.
        container->setData(c.low, PatchId::EtcZoneKeyrangeLow.id, {0}, 0, false);
        container->setData(c.high, PatchId::EtcZoneKeyrangeHi.id, {0}, 0, false);
        page->reload();
        history()->clear();
        clearSent();

        const QObject *form = unit(1);
        (c.changeLow ? formChild<kyv::ted::gui::LookupComboBox>(form, "keyRangeLow")
                     : formChild<kyv::ted::gui::LookupComboBox>(form, "keyRangeHigh"))
            ->setCurrentIndex(c.chosen);
        // The refused choice is taken back in the combo, so both lists show the stored range
        // again.
        EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "keyRangeLow")->currentIndex(), int(c.low))
            << "both lists show the stored range";
        EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "keyRangeHigh")->currentIndex(),
                  int(c.high));
        EXPECT_EQ(container->getDataAsPsValue(PatchId::EtcZoneKeyrangeLow.id, {0}, 0), c.low);
        EXPECT_EQ(container->getDataAsPsValue(PatchId::EtcZoneKeyrangeHi.id, {0}, 0), c.high);
        // A refused edit stores, sends and records nothing.
        EXPECT_EQ(sendCount(), 0);
        EXPECT_EQ(steps(), 0);
    }
}

TEST_F(PerformancePageTest, FineTuneInCentsRoundTripsEveryValueOfTheDial)
{
    using kyv::ted::data::PsDataConverter::OzvCentPitch;
    auto *dial = formChild<kyv::ted::gui::EditorPartsDial2>(unit(2), "fineTune");
    ASSERT_EQ(dial->minimum(), -99);
    ASSERT_EQ(dial->maximum(), 99);
    // The dial's start value is the raw value 512 converted to cents.
    EXPECT_EQ(dial->value(), OzvCentPitch::fromPs(512)) << "the default raw value shows as cents";
    for (int cents = -99; cents <= 99; ++cents) {
        SCOPED_TRACE(cents);
        // Each pass converts cents to raw through the dial, then moves the dial away, using 1 when
        // cents is 0 so that the dial really changes. It then writes the raw value back and
        // reloads only that widget, which must again show the same cents.
        dial->setValue(cents);
        const QString raw = stored(PatchId::SgPartFineTune, 1);
        EXPECT_EQ(raw, QString::number(OzvCentPitch::toPs(cents)));
        dial->setValue(cents == 0 ? 1 : 0);
        container->setData(raw, PatchId::SgPartFineTune.id, {1}, 0, false);
        page->reloadSpecificWidget(container->getKey(PatchId::SgPartFineTune.id, {1}, 0));
        EXPECT_EQ(dial->value(), cents);
    }
    clearSent();
    history()->clear();
    // After the loop the dial shows 99, so this edit sends one message, and undo returns to 99.
    dial->setValue(-99);
    EXPECT_EQ(sentPatchParams(),
              (QList<PerformanceSentParam>{{PatchId::SgPartFineTune.id, 1, OzvCentPitch::toPs(-99)}}));
    page->undoCurrentData();
    EXPECT_EQ(dial->value(), 99);
    EXPECT_EQ(stored(PatchId::SgPartFineTune, 1), QString::number(OzvCentPitch::toPs(99)));
}

TEST_F(PerformancePageTest, TabsAndTheZoneMidiTab)
{
    auto *tabs = page->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    ASSERT_NE(tabs, nullptr);
    // The tab widget carries an ID property that names the page.
    EXPECT_EQ(tabs->property("ID").toString(), QStringLiteral("PerformanceEdit"));
    const QStringList plain{"Zone", "Controller", "Sequencers", "Effect", "MIDI", "MF-Key"};
    EXPECT_EQ(patchPageTabTexts(tabs), plain);
    EXPECT_EQ(tabs->currentIndex(), 0);

    // Tab 4 is made current first, to show that the Zone MIDI tab is placed second regardless of
    // the current tab.
    tabs->setCurrentIndex(4);
    // Each call is repeated to show that showing or hiding twice is the same as once.
    page->changeZoneMidiTabVisible(true);
    page->changeZoneMidiTabVisible(true);
    QStringList withZoneMidi = plain;
    withZoneMidi.insert(1, QStringLiteral("Zone MIDI"));
    EXPECT_EQ(patchPageTabTexts(tabs), withZoneMidi) << "one Zone MIDI tab, second, whichever tab is current";
    page->changeZoneMidiTabVisible(false);
    page->changeZoneMidiTabVisible(false);
    EXPECT_EQ(patchPageTabTexts(tabs), plain);
}

// Only the Zone and Effect tabs are filled when the page opens; each other tab's unit
// comes when its tab first shows, visible with it, storing and recording nothing (the
// Sequencers tab asks the keyboard for the names it shows, as it did with the page).
TEST_F(PerformancePageTest, TheOtherTabsUnitsAreMadeWhenTheirTabFirstShows)
{
    auto *tabs = page->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    ASSERT_NE(tabs, nullptr);
    // Tabs 1, 2 and 4 of the plain list are Controller, Sequencers and MIDI.
    const struct {
        int tab;
        const char *unitClass;
    } cases[] = {
        {1, "kyv::ted::gui::PatchEtcControllerUnitWidget"},
        {2, "kyv::ted::gui::PatchEtcSequencesUnitWidget"},
        {4, "kyv::ted::gui::PatchEtcMidiUnitContainerWidget"},
    };
    // Matches by Qt class name, which includes the namespace, and returns the first such child or
    // null.
    const auto made = [this](const char *unitClass) -> kyv::ted::gui::EditorWidgetBase * {
        for (auto *unit : page->findChildren<kyv::ted::gui::EditorWidgetBase *>())
            if (unit->inherits(unitClass))
                return unit;
        return nullptr;
    };
    for (const auto &c : cases)
        EXPECT_EQ(made(c.unitClass), nullptr) << c.unitClass;
    // This snapshot proves below that making the units stores nothing.
    const QMap<QString, QString> before = container->data();
    // The page must be shown for tab changes to show their units.
    page->show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unitClass);
        tabs->setCurrentIndex(c.tab);
        kyv::ted::gui::EditorWidgetBase *unit = made(c.unitClass);
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(tabs->widget(c.tab)->isAncestorOf(unit));
        EXPECT_TRUE(unit->isVisible());
        // The lazily made unit is also registered with the page and returned by its accessor.
        EXPECT_TRUE(page->subUnits().contains(unit));
    }
    EXPECT_EQ(page->controllerUnit(), made(cases[0].unitClass));
    EXPECT_EQ(page->sequencesUnit(), made(cases[1].unitClass));
    EXPECT_EQ(page->midiUnitContainer(), made(cases[2].unitClass));
    EXPECT_EQ(container->data(), before);
    EXPECT_EQ(steps(), 0);
}

TEST_F(PerformancePageTest, SyncButtonsTitlesAndTheHiddenNameEditor)
{
    const QList<kyv::ted::gui::PartsSyncButton *> buttons = page->syncButtons();
    ASSERT_EQ(buttons.size(), 4);
    for (int zone = 1; zone <= 4; ++zone) {
        EXPECT_EQ(buttons.at(zone - 1), unit(zone)->syncButton());
        // Each button's group is its zero-based zone number as text.
        EXPECT_EQ(buttons.at(zone - 1)->group(), QString::number(zone - 1));
        EXPECT_EQ(formChild<QGroupBox>(unit(zone), "partGroupBox")->title(),
                  QStringLiteral("Zone %1").arg(zone));
        EXPECT_TRUE(buttons.at(zone - 1)->isOff());
    }
    // "Sync All On" on any zone's button switches all four.
    emit buttons.at(2)->allSyncStateChangeRequired(true);
    for (auto *button : buttons)
        EXPECT_TRUE(button->isOn());
    page->setAllSyncButtonState(false);
    for (auto *button : buttons)
        EXPECT_TRUE(button->isOff());

    // Visibility is only meaningful on a shown page.
    page->show();
    QLineEdit *name = page->nameLineEdit();
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->isVisible());
    // The name editor is hidden but still bound to the performance name.
    EXPECT_EQ(name->property("PSID").toUInt(), PatchId::EtcName.id);
    EXPECT_FALSE(formChild<QToolButton>(unit(1), "toneSelect")->isVisible());
    EXPECT_TRUE(formChild<kyv::ted::gui::PsLookupComboBox>(unit(1), "tone")->isVisible());
}

TEST_F(PerformancePageTest, ZoneOnesDspLineFromOutsideIsNeitherSentNorRecorded)
{
    unit(1)->setSyncButtonState(true);
    unit(2)->setSyncButtonState(true);
    // Zone 1's DSP line arrives from outside while zones 1 and 2 are synced.
    emit page->part1DspLineChangedFromExternal(true);
    EXPECT_TRUE(formChild<kyv::ted::gui::DspLineSelectButton>(unit(1), "dsp")->isOn());
    // It is stored only at block 0, with no send, no step and no send enabling.
    EXPECT_EQ(stored(PatchId::SgPartLineSelect, 0), QStringLiteral("1"));
    EXPECT_TRUE(formChild<kyv::ted::gui::DspLineSelectButton>(unit(2), "dsp")->isOff())
        << "other zones do not follow";
    EXPECT_EQ(stored(PatchId::SgPartLineSelect, 1), QStringLiteral("0"));
    EXPECT_EQ(sendCount(), 0);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(container->sendEnableCount(), 0);

    // Other zones ignore this call even when it is made on them directly.
    unit(2)->setPart1DspLineWithoutSend(true);
    EXPECT_TRUE(formChild<kyv::ted::gui::DspLineSelectButton>(unit(2), "dsp")->isOff())
        << "only zone 1 takes it";
}

TEST_F(PerformancePageTest, CopyAndPasteOfAZone)
{
    formChild<kyv::ted::gui::EditorPartsSlider>(unit(1), "volume")->setValue(33);
    formChild<kyv::ted::gui::EditorPartsDial2>(unit(1), "transpose")->setValue(70);
    // Copy and paste are slots, reached by name through the meta-object system.
    QMetaObject::invokeMethod(unit(1), "copyCurrentPart");
    QMetaObject::invokeMethod(unit(4), "pasteCurrentPart");
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsSlider>(unit(4), "volume")->value(), 33);
    EXPECT_EQ(stored(PatchId::SgPartVolume, 3), QStringLiteral("33"));
    // Transpose keeps its default 64 in zone 4, though zone 1 holds 70.
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsDial2>(unit(4), "transpose")->value(), 64)
        << "only the part sound parameters are copied";
}

// The page's own units have no tone-area slot: they are not connected to it, and the page
// is built without a warning.
TEST(PerformancePageSetupTest, TheToneAreaReachesOnlyAUnitWithItsSlotAndThePlainPageWarnsOfNothing)
{
    // This test has no fixture, so the guard stands in for the fixture's process setup. The
    // container is never unlocked.
    zqtest::ProcessStateGuard guard;
    PsDataContainer container(PS::Patch);
    {
        // This collector lives only inside the block, so it is gone before the second one installs
        // itself.
        PatchPageWarnings warnings;
        PatchEditorWidget plain;
        // The page is attached without a reload, then built in the usual order.
        plain.setPsDataWithoutReload(&container);
        plain.reloadListItems();
        plain.initialize();
        // A plain unit lacks the slot, so the page must not try to connect it and warn.
        EXPECT_FALSE(warnings.all().contains(QLatin1String("setPart1ToneAreaWithoutSend")))
            << warnings.all().toStdString();
        emit plain.part1ToneAreaChangedFromExternal(7);  // reaches no unit, harms nothing
    }
    PatchPageWarnings warnings;
    PatchPageWithToneAreaUnits publishing;
    publishing.setPsDataWithoutReload(&container);
    publishing.reloadListItems();
    publishing.initialize();
    // With the slot present, the page connects it and still warns of nothing.
    EXPECT_FALSE(warnings.all().contains(QLatin1String("setPart1ToneAreaWithoutSend")));
    emit publishing.part1ToneAreaChangedFromExternal(7);
    // Only zone 1's unit receives the tone area; zone 2's stays empty.
    EXPECT_EQ(static_cast<PatchPageToneAreaUnit *>(publishing.partUnits().at(0))->areas, QList<int>{7});
    EXPECT_TRUE(static_cast<PatchPageToneAreaUnit *>(publishing.partUnits().at(1))->areas.isEmpty());
}

// Run with ZQ_GRAB_DIR set to look at the page at the main window's size, with a few
// zones edited and two synced.
TEST_F(PerformancePageTest, GrabForALook)
{
    const QByteArray dir = qgetenv("ZQ_GRAB_DIR");
    // Without the variable set, the test does nothing.
    if (dir.isEmpty())
        GTEST_SKIP();
    const QString out = QString::fromLocal8Bit(dir);
    // Zone 1 ends at index 59 and zone 2 starts at 60, which splits the keyboard between them.
    formChild<kyv::ted::gui::LookupComboBox>(unit(1), "keyRangeHigh")->setCurrentIndex(59);
    formChild<kyv::ted::gui::LookupComboBox>(unit(2), "keyRangeLow")->setCurrentIndex(60);
    formChild<kyv::ted::gui::PsLookupComboBox>(unit(2), "tone")->setCurrentIndex(112);
    formChild<kyv::ted::gui::EditorPartsDial2>(unit(3), "pan")->setValue(20);
    formChild<kyv::ted::gui::EditorPartsDial2>(unit(3), "fineTune")->setValue(-12);
    unit(3)->setSyncButtonState(true);
    unit(4)->setSyncButtonState(true);
    page->resize(702, 504);
    page->show();
    page->grab().save(out + QStringLiteral("/performance.png"));
    page->changeZoneMidiTabVisible(true);
    // With Zone MIDI inserted at index 1, the other tabs shift by one: Controller is 2, Sequencers
    // 3, Effect 4 and MIDI 5.
    page->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(2);
    page->grab().save(out + QStringLiteral("/performance-controller.png"));
    const struct {
        int tab;
        const char *file;
    } tabs[] = {
        {3, "/performance-sequencers.png"}, {4, "/performance-effect.png"}, {5, "/performance-midi.png"}};
    for (const auto &t : tabs) {
        page->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(t.tab);
        page->grab().save(out + QLatin1String(t.file));
    }
}

#include "formchild.h"
#include "test_patcheditorwidget.moc"
