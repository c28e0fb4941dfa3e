// The effect unit: the DSP number and its button, the twin on a second page kept equal
// without sending, the DSP chosen and undone through the DSP tab, and the master line's
// one undo step over the parts it moves.
#include "performancetesthelpers.h"

#include "base/datacategory.h"
#include "editor/dsplineselectbutton.h"
#include "editor/editorpartsdial2.h"
#include "editor/editorpartsslider.h"
#include "editor/lookupcombobox.h"
#include "editor/undobufferitem.h"
#include "editors/performance/masterlinelinkedstrip.h"
#include "editors/performance/patchetceffectunitwidget.h"

#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "formchild.h"
#include <stdexcept>

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;
using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::DspLineSelectButton;
using kyv::ted::gui::EditorPartsMixin;
using kyv::ted::gui::EditorPartsUndoBufferItem;
using kyv::ted::gui::EditorWidgetBase;
using kyv::ted::gui::PatchEtcEffectUnitWidget;
using kyv::vyro::data::DataCategory;

namespace effectunittest {

// A mixer strip as the effect unit knows it: volume, pan and reverb send of one part.
class EffectTestStrip : public EditorWidgetBase, public kyv::ted::gui::MasterLineLinkedStrip
{
public:
    // Builds a strip for one mixer part from a slider and two dials, all parented to the strip so
    // they are found by the unit's child searches.
    EffectTestStrip(int part, QWidget *parent)
        : EditorWidgetBase(parent)
        , m_part(part)
        , volume(new kyv::ted::gui::EditorPartsSlider(this))
        , pan(new kyv::ted::gui::EditorPartsDial2(this))
        , reverbSend(new kyv::ted::gui::EditorPartsDial2(this))
    {
        // The column layout only places the three widgets. The bindings are made later, in
        // initialize().
        auto *column = new QVBoxLayout(this);
        for (QWidget *w : std::initializer_list<QWidget *>{volume, pan, reverbSend})
            column->addWidget(w);
    }
    // The strip reports the patch category, the same as the page it is attached to.
    Category category() const override { return PS::Patch; }
    void initialize() override
    {
        // The part number becomes the block index, so strip 11 reads and writes block 11 of each
        // level parameter.
        const Block block{static_cast<unsigned short>(m_part)};
        // Volume, pan and reverb send are bound to the strip's block, so a write from the mixer
        // reaches the container at that part.
        setupParts({{volume, PatchId::SgPartVolume, block, 0},
                    {pan, PatchId::SgPartPan, block, 0},
                    {reverbSend, PatchId::SgPartRevSend, block, 0}});
    }
    // The effect unit orders strips by this number, not by the order they were attached to the
    // page.
    int linkedStripPart() const override { return m_part; }
    // These three parts are what the master line's undo step records for this strip, in this
    // order: volume, pan, reverb send.
    QList<EditorPartsMixin *> getMasterLineSelectLinkagePartsList() const override
    {
        return {volume, pan, reverbSend};
    }

    // The part number is fixed at construction, so a strip never changes which block it edits.
    const int m_part;
    kyv::ted::gui::EditorPartsSlider *volume;
    kyv::ted::gui::EditorPartsDial2 *pan;
    kyv::ted::gui::EditorPartsDial2 *reverbSend;
};

// The mixer page as far as the effect unit sees it: sixteen strips and the effect unit,
// attached in a scrambled order so that only the strips' part numbers give their order.
class EffectTestMixerPage : public EditorWidgetBase
{
public:
    // The mixer page uses the same patch category as the performance page, so both containers hold
    // the same keys.
    Category category() const override { return PS::Patch; }
    void initialize() override
    {
        // Parts 15 down to 8 are attached first, then the effect unit, then parts 0 to 7. Any
        // ordering that relied on attach order would put part 15 first.
        for (int part = 15; part >= 8; --part)
            attachStrip(part);
        // The effect unit is attached in the middle of the strips, so it is initialized while only
        // half of them exist.
        effect = new PatchEtcEffectUnitWidget(this);
        initializeSubUnit(effect);
        for (int part = 0; part < 8; ++part)
            attachStrip(part);
    }
    // QHash::value gives null for a part that was never attached.
    EffectTestStrip *strip(int part) const { return strips.value(part); }

    PatchEtcEffectUnitWidget *effect = nullptr;
    // Keyed by part number, so lookup does not depend on attach order.
    QHash<int, EffectTestStrip *> strips;

private:
    // Each strip is initialized as a sub-unit of the page before it is stored, so its bindings
    // exist once the page finishes initialize().
    void attachStrip(int part)
    {
        auto *s = new EffectTestStrip(part, this);
        initializeSubUnit(s);
        strips.insert(part, s);
    }
};

// Looks a child of the effect unit up by type and name. A missing one records a non-fatal failure
// naming it and returns null.
template<typename T> T *effectPart(PatchEtcEffectUnitWidget *unit, const char *name)
{
    T *part = unit->findChild<T *>(QLatin1String(name));
    EXPECT_NE(part, nullptr) << name;
    return part;
}

// The performance page with its effect unit, and a mixer page on a second copy of the
// performance whose effect unit is the twin. The DSP tab and the parameter editor are
// played by the test: a DSP request or an undone DSP number comes back to both units as
// the keyboard's new DSP number.
class PatchEffectUnitTest : public performancetest::PerformancePageTest
{
protected:
    void SetUp() override
    {
        // The base fixture builds the performance page and its container first. The mixer is built
        // beside them on a second container of the same category.
        PerformancePageTest::SetUp();
        mixerContainer = std::make_unique<PsDataContainer>(PS::Patch);
        // The container is unlocked before the page is given it.
        mixerContainer->unlock();
        mixer = std::make_unique<EffectTestMixerPage>();
        mixer->setPsData(mixerContainer.get());
        // The mixer follows the page's setup order: data, list items, initialize(), then reload().
        mixer->reloadListItems();
        mixer->initialize();
        mixer->reload();
        // Twinning is set in both directions, so an edit on either unit mirrors into the other's
        // container.
        perf()->setTwin(mix());
        mix()->setTwin(perf());
        // Part 1 plays a melody tone: the line lamps follow what they are told.
        for (PatchEtcEffectUnitWidget *unit : {perf(), mix()})
            lineSelect(unit)->setTimbreQuery([] { return 0; });

        for (PatchEtcEffectUnitWidget *unit : {perf(), mix()}) {
            // A request is answered only when chooseOnRequest is 0 or more. At the default of -1
            // the request goes unanswered and nothing changes.
            QObject::connect(unit, &PatchEtcEffectUnitWidget::dspSelectRequired, unit, [this] {
                if (chooseOnRequest >= 0)
                    dspAreaChanged(chooseOnRequest);
            });
            // A DSP selection is appended before the optional throw, so a failed selection still
            // appears in the list.
            QObject::connect(unit, &PatchEtcEffectUnitWidget::dspSelected, unit,
                             [this](PS::Category category, PS::MemType memType, int area) {
                                 selections.append({int(category), int(memType), area});
                                 if (throwOnSelect)
                                     throw std::runtime_error("the DSP tab failed");
                                 // This is the inverse of dspNumberToMemTypeAndArea. MemTypeNone
                                 // becomes 0, Preset area a becomes a + 1, and Store area a
                                 // becomes a + 101. For example, Preset area 56 gives 57 and Store
                                 // area 49 gives 150.
                                 const int number = memType == PS::MemTypeNone ? 0
                                     : memType == PS::Preset                   ? area + 1
                                                                               : area + 101;
                                 dspAreaChanged(number);
                             });
        }
        // Building and twinning the units may send or record. Clearing here lets each test start
        // at zero sends and zero steps on both histories.
        clearSent();
        history()->clear();
        mixerHistory()->clear();
    }
    void TearDown() override
    {
        // The mixer page is destroyed before the container it was given a raw pointer to, and both
        // before the base fixture destroys the performance page it is twinned with.
        mixer.reset();
        mixerContainer.reset();
        PerformancePageTest::TearDown();
    }

    // What the parameter editor does when the keyboard's current DSP changes.
    void dspAreaChanged(int number)
    {
        // The performance unit hears the new number through the page's signal. The mixer has no
        // such relay here, so its unit is set directly, without sending.
        emit page->dspNumberChangedFromExternal(number);
        mix()->setDspNumberWithoutSend(number);
    }

    PatchEtcEffectUnitWidget *perf() const { return page->effectUnit(); }
    PatchEtcEffectUnitWidget *mix() const { return mixer->effect; }
    static DspLineSelectButton *lineSelect(PatchEtcEffectUnitWidget *unit)
    {
        return effectPart<DspLineSelectButton>(unit, "lineSelect");
    }
    static QComboBox *dspSetup(PatchEtcEffectUnitWidget *unit)
    {
        return effectPart<QComboBox>(unit, "dspSetup");
    }
    static QToolButton *dspSelect(PatchEtcEffectUnitWidget *unit)
    {
        return effectPart<QToolButton>(unit, "dspSelect");
    }
    kyv::ted::gui::UndoBuffer *mixerHistory() const { return mixer->getCurrentUndoBuffer(); }
    // Reads a stored value from the performance container. With no block given, the empty block is
    // used.
    unsigned int perfValue(PS::ParamId id, const EditorWidgetBase::Block &block = {}) const
    {
        return container->getDataAsPsValue(id.id, block, 0);
    }
    unsigned int mixValue(PS::ParamId id, const EditorWidgetBase::Block &block = {}) const
    {
        return mixerContainer->getDataAsPsValue(id.id, block, 0);
    }
    // Lists every key whose value differs between the two containers, as "key=perf / mixer", plus
    // keys found only on the mixer. A key found only on the performance side shows with an empty
    // right side, so an empty result means the containers match.
    QString containersDiffer() const
    {
        QStringList diff;
        const auto &a = container->data();
        const auto &b = mixerContainer->data();
        for (auto it = a.constBegin(); it != a.constEnd(); ++it)
            if (b.value(it.key()) != it.value())
                diff << it.key() + QLatin1Char('=') + it.value() + QLatin1String(" / ") + b.value(it.key());
        for (auto it = b.constBegin(); it != b.constEnd(); ++it)
            if (!a.contains(it.key()))
                diff << it.key() + QLatin1String(" only on the mixer");
        return diff.join(QLatin1Char('\n'));
    }

    struct Selection {
        int category;
        int memType;
        int area;
        // The defaulted comparison lets whole QLists of selections be compared in EXPECT_EQ.
        bool operator==(const Selection &) const = default;
    };

    std::unique_ptr<PsDataContainer> mixerContainer;
    std::unique_ptr<EffectTestMixerPage> mixer;
    // A value of -1 leaves DSP requests unanswered. Zero or more is the number the DSP tab
    // "chooses".
    int chooseOnRequest = -1;
    bool throwOnSelect = false;
    QList<Selection> selections;
};

}  // namespace effectunittest

using effectunittest::effectPart;
using effectunittest::PatchEffectUnitTest;

TEST(PatchEffectUnitEncodingTest, DspNumbersMapToMemoryTypeAndArea)
{
    // Each case gives the expected return and outputs. For invalid numbers the outputs stay at the
    // sentinel 7, proving they are left untouched.
    const struct {
        int number;
        bool valid;
        int memType;
        int area;
    } cases[] = {
        {0, true, PS::MemTypeNone, 0},
        {1, true, PS::Preset, 0},
        {100, true, PS::Preset, 99},
        {101, true, PS::Store, 0},
        {200, true, PS::Store, 99},
        {-1, false, 7, 7},
        {201, false, 7, 7},
    };
    // The outputs are preset to 7 on every pass, so an invalid number that wrote either output
    // would show up.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        PS::MemType memType = PS::MemType(7);
        int area = 7;
        EXPECT_EQ(PatchEtcEffectUnitWidget::dspNumberToMemTypeAndArea(c.number, memType, area), c.valid);
        EXPECT_EQ(int(memType), c.memType);
        EXPECT_EQ(area, c.area);
    }
}

TEST_F(PatchEffectUnitTest, BindingsAndTheSelectButtonText)
{
    // The effect unit binds seventeen parts.
    EXPECT_EQ(perf()->boundParts().size(), 17);
    // The DSP number combo is hidden. The select button's text is what shows the number.
    EXPECT_TRUE(dspSetup(perf())->isHidden());
    // Number 0 means the tone's own DSP and shows "ton" rather than an area.
    EXPECT_EQ(dspSelect(perf())->text(), QStringLiteral("ton")) << "the stored default, number 0";

    const DataCategory *dsp = DataCategory::fromPsId(PS::Dsp, 0);
    // Store area 99 is given a user name. Store numbers show the name held on the keyboard, not a
    // preset list entry.
    keyboard->setArea(dsp->areaDataCategory(), PS::Store, quint32(dsp->uiStoreAreaToBaseArea(99)),
                      QByteArray(16, '\0'), QStringLiteral("My Rotary"));
    const QStringList presets = kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->getPresetDataList(dsp);
    // Number 100 reads presets.at(99), so at least a hundred preset names are needed.
    ASSERT_GE(presets.size(), 100);
    const struct {
        unsigned int number;
        QString text;
    } cases[] = {
        {1, QStringLiteral("P:0-0\n") + presets.at(0)},
        {100, QStringLiteral("P:9-9\n") + presets.at(99)},
        {200, QStringLiteral("U:9-9\nMy Rotary")},
        {0, QStringLiteral("ton")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        // Loaded, as a performance read from the keyboard is: shown, neither sent nor recorded.
        container->setData(c.number, PatchId::SgDspSetupNumber.id, {}, 0, false);
        page->reload();
        EXPECT_EQ(dspSelect(perf())->text(), c.text);
    }
    EXPECT_TRUE(sentPatchParams().isEmpty()) << "only the user name was asked for";
    EXPECT_EQ(steps(), 0);
    // A reload changes the number without going through undo, so the DSP tab is never asked to
    // select.
    EXPECT_TRUE(selections.isEmpty()) << "a load is no undo";
}

TEST_F(PatchEffectUnitTest, ADspChosenOnOneUnitIsOneStepThereAndNoneOnItsTwin)
{
    chooseOnRequest = 57;
    QSignalSpy requests(page.get(), &kyv::ted::gui::PatchEditorWidget::dspSelectRequired);
    dspSelect(perf())->click();

    EXPECT_EQ(requests.count(), 1) << "the page relays the request";
    // The number reaches both containers. The mixer's combo and button follow too: 57 is area 56,
    // shown as "P:5-6".
    EXPECT_EQ(perfValue(PatchId::SgDspSetupNumber), 57u);
    EXPECT_EQ(mixValue(PatchId::SgDspSetupNumber), 57u);
    EXPECT_EQ(dspSetup(mix())->currentIndex(), 57);
    EXPECT_TRUE(dspSelect(mix())->text().startsWith(QLatin1String("P:5-6")));
    // The choice is one undo step on the performance page and none on the mixer, whose history
    // stays at 0.
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(mixerHistory()->position(), 0);
    // Nothing is sent, because the DSP tab has already switched the keyboard.
    EXPECT_TRUE(sentPatchParams().isEmpty()) << "the DSP tab has switched the keyboard already";
    // The "DSP-SELECTING" property is cleared once the chosen number has come back.
    EXPECT_FALSE(perf()->property("DSP-SELECTING").toBool());

    // A DSP chosen on the DSP tab itself is no step on either page.
    dspAreaChanged(120);
    EXPECT_EQ(perfValue(PatchId::SgDspSetupNumber), 120u);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(mixerHistory()->position(), 0);

    // The mixer's button: a step on the mixer only.
    chooseOnRequest = 3;
    // Clicking the mixer's button records the step in the mixer's history only. Afterwards the
    // containers still match.
    dspSelect(mix())->click();
    EXPECT_EQ(mixValue(PatchId::SgDspSetupNumber), 3u);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(mixerHistory()->position(), 1);
    EXPECT_TRUE(containersDiffer().isEmpty()) << containersDiffer().toStdString();
    EXPECT_TRUE(sentPatchParams().isEmpty());
}

TEST_F(PatchEffectUnitTest, UndoingTheDspNumberAsksTheDspTabOnce)
{
    // Two choices give two steps, 0 to 57 and 57 to 150.
    chooseOnRequest = 57;
    dspSelect(perf())->click();
    chooseOnRequest = 150;
    dspSelect(perf())->click();
    ASSERT_EQ(steps(), 2);
    clearSent();

    // Undoing 150 back to 57 asks the DSP tab to select Preset area 56. It asks once, even though
    // both twin units hold the number.
    page->undoCurrentData();
    EXPECT_EQ(selections, (QList<Selection>{{PS::Dsp, PS::Preset, 56}})) << "one request for both units";
    EXPECT_EQ(perfValue(PatchId::SgDspSetupNumber), 57u);
    EXPECT_EQ(mixValue(PatchId::SgDspSetupNumber), 57u);

    // A second undo goes back to number 0, which is requested as MemTypeNone area 0, and the
    // button shows "ton" again.
    page->undoCurrentData();
    EXPECT_EQ(selections.size(), 2);
    EXPECT_EQ(selections.last(), (Selection{PS::Dsp, PS::MemTypeNone, 0})) << "back to the tone's DSP";
    EXPECT_EQ(dspSelect(perf())->text(), QStringLiteral("ton"));

    // Redo asks for area 56 again, and the mirrored container ends equal.
    page->redoCurrentData();
    EXPECT_EQ(selections.last(), (Selection{PS::Dsp, PS::Preset, 56}));
    EXPECT_TRUE(containersDiffer().isEmpty()) << containersDiffer().toStdString();
}

TEST_F(PatchEffectUnitTest, AFailedDspSelectionDoesNotSilenceTheNextUndo)
{
    chooseOnRequest = 10;
    dspSelect(perf())->click();
    chooseOnRequest = 20;
    dspSelect(perf())->click();

    throwOnSelect = true;
    EXPECT_THROW(page->undoCurrentData(), std::runtime_error);
    EXPECT_EQ(selections.size(), 1);
    // The assigning guard is released even though the step threw. A guard left set would make the
    // next undo silently skip its DSP request.
    EXPECT_FALSE(EditorPartsUndoBufferItem::isAssigning());

    throwOnSelect = false;
    // The next undo still reaches the DSP tab, and it asks for number 0 (MemTypeNone, area 0).
    page->undoCurrentData();
    EXPECT_EQ(selections.size(), 2) << "the guard was given back when the step failed";
    EXPECT_EQ(selections.last(), (Selection{PS::Dsp, PS::MemTypeNone, 0}));
}

TEST_F(PatchEffectUnitTest, NumbersOutsideTheEncodingAreNeitherStoredSentNorMirrored)
{
    // A valid number, 42, is set first, and the spies start after it, so only the out-of-range
    // numbers are measured.
    dspAreaChanged(42);
    clearSent();
    QSignalSpy perfChanges(container.get(), qOverload<QString>(&PsDataContainer::changed));
    QSignalSpy mixChanges(mixerContainer.get(), qOverload<QString>(&PsDataContainer::changed));
    // The valid range is 0 to 200. Each of these numbers must leave the combo, both containers and
    // both histories exactly as 42 left them.
    for (int number : {-1, 201, 255, 100000}) {
        SCOPED_TRACE(number);
        dspAreaChanged(number);
        EXPECT_EQ(dspSetup(perf())->currentIndex(), 42);
        EXPECT_EQ(perfValue(PatchId::SgDspSetupNumber), 42u);
        EXPECT_EQ(mixValue(PatchId::SgDspSetupNumber), 42u);
    }
    // No container emitted a change, so nothing listening for changes was woken either.
    EXPECT_EQ(perfChanges.count(), 0);
    EXPECT_EQ(mixChanges.count(), 0);
    EXPECT_EQ(sendCount(), 0);
    EXPECT_EQ(steps(), 0);
}

TEST_F(PatchEffectUnitTest, TheTwinsContainerFollowsEveryEditWithoutSending)
{
    auto *revLevel = effectPart<kyv::ted::gui::EditorPartsDial2>(perf(), "revLevel");
    auto *mixRevLevel = effectPart<kyv::ted::gui::EditorPartsDial2>(mix(), "revLevel");
    auto *mixLowFreq = effectPart<QComboBox>(mix(), "lowFreq");
    // The edits alternate between the pages and cover a zone strip, an effect dial, an EQ combo, a
    // mixer strip and the master line.
    const struct {
        const char *name;
        std::function<void()> edit;
    } edits[] = {
        {"zone 2 volume on the performance page",
         [&] { formChild<kyv::ted::gui::EditorPartsSlider>(unit(2), "volume")->setValue(90); }},
        {"reverb level on the performance page", [&] { revLevel->setValue(33); }},
        {"EQ low frequency on the mixer", [&] { mixLowFreq->setCurrentIndex(2); }},
        {"part 12 pan on the mixer", [&] { mixer->strip(11)->pan->setValue(20); }},
        {"master line on the mixer", [&] { lineSelect(mix())->click(); }},
    };
    int sends = 0;
    for (const auto &e : edits) {
        SCOPED_TRACE(e.name);
        // After each edit the two containers are compared in full, and the send count must rise by
        // exactly one. The mirrored write on the twin sends nothing.
        e.edit();
        ++sends;
        EXPECT_TRUE(containersDiffer().isEmpty()) << containersDiffer().toStdString();
        EXPECT_EQ(sendCount(), sends) << "each edit reaches the keyboard once";
    }
    // The twin unit's own widgets are reloaded from the mirrored values.
    EXPECT_EQ(mixRevLevel->value(), 33) << "the twin shows its own parts' new values";
    EXPECT_EQ(effectPart<QComboBox>(perf(), "lowFreq")->currentIndex(), 2);
    EXPECT_TRUE(lineSelect(perf())->isOn());
    // The mixer's strip widget for part 1 still shows 100 although its container holds 90. The
    // mirroring reloads only the twin effect unit's parts.
    EXPECT_EQ(mixer->strip(1)->volume->value(), 100) << "parts of other units are not reloaded";
    EXPECT_EQ(mixValue(PatchId::SgPartVolume, {1}), 90u);
    // Three edits were made on the mixer (low frequency, pan and master line). The two mirrored
    // from the performance page are no steps there.
    EXPECT_EQ(mixerHistory()->position(), 3) << "mirrored values are no steps on the twin";

    // A twin that is gone is no longer written.
    mixer.reset();
    revLevel->setValue(50);
    EXPECT_EQ(perfValue(PatchId::SgSysRevLevel), 50u);
    EXPECT_EQ(mixValue(PatchId::SgSysRevLevel), 33u);
}

TEST_F(PatchEffectUnitTest, AMasterLineFromOutsideIsStoredButNeitherSentNorRecorded)
{
    // The page's signal covers the performance unit. The mixer unit is set directly, the way
    // dspAreaChanged does it.
    emit page->masterDspLineChangedFromExternal(true);
    mix()->setDspLineWithoutSend(true);
    EXPECT_TRUE(lineSelect(perf())->isOn());
    EXPECT_EQ(perfValue(PatchId::SgMasterLineSelect), 1u);
    EXPECT_EQ(mixValue(PatchId::SgMasterLineSelect), 1u);
    EXPECT_EQ(sendCount(), 0);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(mixerHistory()->position(), 0);
    // The send-enable count stays at 0, which shows the store happened without sending.
    EXPECT_EQ(container->sendEnableCount(), 0);

    // Part 1 plays a solo-synth tone: the line stays on; no answer: the lamp stays as it was.
    lineSelect(perf())->setTimbreQuery([] { return 5; });
    emit page->masterDspLineChangedFromExternal(false);
    EXPECT_TRUE(lineSelect(perf())->isOn());
    lineSelect(perf())->setTimbreQuery([] { return -1; });
    emit page->masterDspLineChangedFromExternal(false);
    EXPECT_TRUE(lineSelect(perf())->isOn());
    EXPECT_EQ(perfValue(PatchId::SgMasterLineSelect), 1u);
}

TEST_F(PatchEffectUnitTest, OneMasterLineStepRestoresTheLevelsItMovedOnEitherPage)
{
    // The pages move the parts' levels when the line switches, as the mixer does.
    const auto moveLevelsWithTheLine = [](PsDataContainer *c, int parts) {
        c->watch({PatchId::SgMasterLineSelect}, c, [c, parts](const PsDataContainer::Change &) {
            for (unsigned short p = 0; p < parts; ++p) {
                c->setData(10u + p, PatchId::SgPartVolume.id, {p}, 0, false);
                c->setData(20u + p, PatchId::SgPartPan.id, {p}, 0, false);
                c->setData(30u + p, PatchId::SgPartRevSend.id, {p}, 0, false);
            }
        });
    };
    moveLevelsWithTheLine(mixerContainer.get(), 16);
    // Untwinning keeps the performance container and history out of the mixer half of this test.
    mix()->setTwin(nullptr);

    lineSelect(mix())->click();
    ASSERT_EQ(mixerHistory()->position(), 1);
    const auto *step = dynamic_cast<const EditorPartsUndoBufferItem *>(mixerHistory()->peek(1));
    ASSERT_NE(step, nullptr);
    // One step holds the line's transition plus three per strip: 1 + 3 × 16 = 49.
    ASSERT_EQ(step->transitions.size(), 1 + 3 * 16);
    EXPECT_EQ(step->transitions.at(0).part, static_cast<EditorPartsMixin *>(lineSelect(mix())));
    for (int p = 0; p < 16; ++p) {
        SCOPED_TRACE(p);
        // Strip p's volume sits at index 1 + 3p, in part order even though strips 15 to 8 were
        // attached first. Part 5's volume, for example, is at index 16 with new value "15".
        EXPECT_EQ(step->transitions.at(1 + 3 * p).part,
                  static_cast<EditorPartsMixin *>(mixer->strip(p)->volume))
            << "strips in part order";
        EXPECT_EQ(step->transitions.at(1 + 3 * p).newValue, QString::number(10 + p));
    }
    // Undoing the one step turns the line off and puts all 48 levels back to their defaults of
    // 100, 64 and 40. The strip widgets show the restored volume too.
    mixer->undoCurrentData();
    EXPECT_TRUE(lineSelect(mix())->isOff());
    for (unsigned short p = 0; p < 16; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(mixValue(PatchId::SgPartVolume, {p}), 100u);
        EXPECT_EQ(mixValue(PatchId::SgPartPan, {p}), 64u);
        EXPECT_EQ(mixValue(PatchId::SgPartRevSend, {p}), 40u);
        EXPECT_EQ(mixer->strip(p)->volume->value(), 100);
    }

    // The performance page: the four zones.
    moveLevelsWithTheLine(container.get(), 4);
    lineSelect(perf())->click();
    ASSERT_EQ(steps(), 1);
    step = dynamic_cast<const EditorPartsUndoBufferItem *>(history()->peek(1));
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->transitions.size(), 1 + 3 * 4);
    // Index 1 + 3 × 2 = 7 is the third part's volume, which is zone 3, one-based, in unit(3).
    EXPECT_EQ(
        step->transitions.at(1 + 3 * 2).part,
        static_cast<EditorPartsMixin *>(formChild<kyv::ted::gui::EditorPartsSlider>(unit(3), "volume")));
    page->undoCurrentData();
    EXPECT_TRUE(lineSelect(perf())->isOff());
    for (unsigned short p = 0; p < 4; ++p) {
        EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsSlider>(unit(p + 1), "volume")->value(), 100) << p;
        EXPECT_EQ(perfValue(PatchId::SgPartPan, {p}), 64u) << p;
        EXPECT_EQ(perfValue(PatchId::SgPartRevSend, {p}), 40u) << p;
    }

    // Any other part of the unit is recorded alone; a unit on a page without strips
    // records the line alone.
    EditorPartsMixin *revTime = effectPart<kyv::ted::gui::EditorPartsDial2>(perf(), "revTime");
    // Only the master line brings the strips' parts into its undo step. Any other effect part is
    // recorded alone.
    EXPECT_EQ(perf()->getLinkagePartsListForUndo(revTime), QList<EditorPartsMixin *>{revTime});
    // A unit on a page with no strips has nothing to link, so its line is recorded alone.
    zqtest::TestPage plain(PS::Patch);
    plain.setPsData(container.get());
    auto *lone = new PatchEtcEffectUnitWidget(&plain);
    plain.initializeSubUnit(lone);
    EXPECT_EQ(lone->getLinkagePartsListForUndo(lineSelect(lone)),
              QList<EditorPartsMixin *>{lineSelect(lone)});
}
