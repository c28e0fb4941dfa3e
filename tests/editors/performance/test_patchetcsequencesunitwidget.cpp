// The sequencers unit: number lists shown as area buttons, the data selector's answer
// turned back into a number, and the key range pairs kept in order.
#include "performancetesthelpers.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "editor/editdataselector.h"
#include "editor/lookupcombobox.h"
#include "editors/performance/patchetcsequencesunitwidget.h"
#include "formchild.h"
#include "ui/modaldialogrunner.h"

#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;
using kyv::ped::gui::EditDataSelector;
using kyv::ted::gui::PatchEtcSequencesUnitWidget;
using kyv::vyro::data::DataCategory;
using kyv::vyro::gui::ModalDialogRunner;

namespace sequencesunittest {

// What a data selector was opened with, and the answer the test gives it.
struct SequencesSelectorVisit {
    QString title;
    bool memTypeChoiceShown = false;
    bool userChecked = false;
    // This is the list row that was current when the selector opened. It is -1 when no row was
    // current.
    int currentRow = -1;
};

class PatchSequencesUnitTest : public performancetest::PerformancePageTest
{
protected:
    void TearDown() override
    {
        // The runner is reset so that no later test opens a selector into this fixture's lambda
        // after the fixture is gone.
        ModalDialogRunner::setRunnerFor<EditDataSelector>({});
        PerformancePageTest::TearDown();
    }

    PatchEtcSequencesUnitWidget *seq() const { return page->sequencesUnit(); }
    // Children default to LookupComboBox, the type of the hidden number lists and key range lists.
    template<typename T = kyv::ted::gui::LookupComboBox> T *child(const char *name) const
    {
        T *w = seq()->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QToolButton *button(const char *name) const { return child<QToolButton>(name); }
    unsigned int value(PS::ParamId id) const { return container->getDataAsPsValue(id.id, {}, 0); }
    // Loads a value as a performance read from the keyboard is loaded.
    void load(PS::ParamId id, unsigned int raw)
    {
        container->setData(raw, id.id, {}, 0, false);
        page->reload();
    }
    void nameStoreArea(PS::Category category, int area, const QString &name)
    {
        // A store area's name is held on the keyboard at the base area derived from the UI area
        // number.
        const DataCategory *dataCategory = DataCategory::fromPsId(category, 0);
        keyboard->setArea(dataCategory->areaDataCategory(), PS::Store,
                          quint32(dataCategory->uiStoreAreaToBaseArea(area)), QByteArray(16, '\0'), name);
    }
    // Returns an empty string for an area past the end of the preset list.
    static QString preset(PS::Category category, int area)
    {
        return kyv::vyro::data::KeyboardInfo::sm_nowKeyboard
            ->getPresetDataList(DataCategory::fromPsId(category, 0))
            .value(area);
    }
    // Answers the next selectors: records what each showed, then picks `row` of the
    // memory type asked for (Preset 1, Store 2), or cancels when row is negative.
    void answerSelector(int memType, int row)
    {
        ModalDialogRunner::setRunnerFor<EditDataSelector>([this, memType, row](EditDataSelector &d) {
            // The visit is recorded before any answer is given, so it shows the selector's state
            // as it opened.
            visits.append({d.windowTitle(), !formChild<QGroupBox>(d, "memTypeGroupBox")->isHidden(),
                           formChild<QRadioButton>(d, "user")->isChecked(),
                           formChild<QTreeWidget>(d, "dataList")
                               ->indexOfTopLevelItem(formChild<QTreeWidget>(d, "dataList")->currentItem())});
            if (row < 0) {
                d.on_cancel_clicked();
                return d.result();
            }
            // Only Store and Preset are told apart, and anything other than Store picks the preset
            // radio. The radio is clicked only when it is unchecked and its group is shown; the
            // looper selector hides the group, so its list is used as it opened.
            QRadioButton *choice = memType == PS::Store ? formChild<QRadioButton>(d, "user")
                                                        : formChild<QRadioButton>(d, "preset");
            if (!choice->isChecked() && !formChild<QGroupBox>(d, "memTypeGroupBox")->isHidden())
                choice->click();
            formChild<QTreeWidget>(d, "dataList")
                ->setCurrentItem(formChild<QTreeWidget>(d, "dataList")->topLevelItem(row));
            // The chosen row is made current and OK is pressed. The dialog's result is returned as
            // the runner's answer.
            d.on_ok_clicked();
            return d.result();
        });
    }

    QList<SequencesSelectorVisit> visits;
};

}  // namespace sequencesunittest

using sequencesunittest::PatchSequencesUnitTest;

TEST(PatchSequencesUnitIndexTest, IndexesArePresetsFirstThenStoreAreas)
{
    const struct {
        PS::Category category;
        int index;
        int area;
        int memType;
    } cases[] = {
        {PS::StepSeq, 0, 0, PS::Preset},     {PS::StepSeq, 99, 99, PS::Preset},
        {PS::StepSeq, 100, 0, PS::Store},    {PS::ArpeggioDir, 199, 99, PS::Store},
        {PS::PhraseDir, 142, 42, PS::Store}, {PS::Sampling, 0, 0, PS::Store},
        {PS::Sampling, 9, 9, PS::Store},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.category) << " " << c.index);
        int area = -7;
        PS::MemType memType = PS::MemTypeNone;
        PatchEtcSequencesUnitWidget::indexToAreaAndMemType(c.category, c.index, area, memType);
        EXPECT_EQ(area, c.area);
        EXPECT_EQ(int(memType), c.memType);
    }
}

TEST_F(PatchSequencesUnitTest, BindingsHiddenNumbersAndTheButtonsAreaTexts)
{
    EXPECT_EQ(seq()->boundParts().size(), 17);
    page->show();
    // The number lists stay hidden while the page is shown. Their area buttons are what the user
    // sees.
    for (const char *hidden : {"stepSeqNumber", "arpeggioType", "phraseNumber", "looperNumber"})
        EXPECT_FALSE(child(hidden)->isVisible()) << hidden;
    // With nothing loaded, the tempo shows the parameter's default of 120.
    EXPECT_EQ(child<QWidget>("tempo")->property("value").toInt(), 120) << "the attribute's default";

    nameStoreArea(PS::StepSeq, 0, QStringLiteral("Groove A"));
    nameStoreArea(PS::PhraseDir, 99, QStringLiteral("RiffZed 2"));
    nameStoreArea(PS::Sampling, 3, QStringLiteral("LoopWave"));
    const struct {
        PS::ParamId id;
        const char *button;
        unsigned int raw;
        QString text;
    } cases[] = {
        {PatchId::EtcStepseqNumber, "stepSeqNumberButton", 99, "P:9-9\n" + preset(PS::StepSeq, 99)},
        {PatchId::EtcStepseqNumber, "stepSeqNumberButton", 100, QStringLiteral("U:0-0\nGroove A")},
        {PatchId::EtcArpeggioNumber, "arpeggioTypeButton", 42, "P:4-2\n" + preset(PS::ArpeggioDir, 42)},
        {PatchId::EtcArpeggioNumber, "arpeggioTypeButton", 107, QStringLiteral("U:0-7\n")},
        {PatchId::EtcPhraseNumber, "phraseNumberButton", 199, QStringLiteral("U:9-9\nRiffZed 2")},
        {PatchId::EtcSamplingNumber, "looperNumberButton", 3, QStringLiteral("U:3\nLoopWave")},
        {PatchId::EtcSamplingNumber, "looperNumberButton", 9, QStringLiteral("U:9\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " " << c.raw);
        load(c.id, c.raw);
        EXPECT_EQ(button(c.button)->text(), c.text);
    }
    EXPECT_TRUE(sentPatchParams().isEmpty());
    EXPECT_EQ(steps(), 0);
}

TEST_F(PatchSequencesUnitTest, TheSelectorsChoiceBecomesTheNumber)
{
    const struct {
        const char *name;
        const char *button;
        PS::ParamId id;
        int memType;
        int row;
        unsigned int stored;
    } cases[] = {
        {"phrase store area 5", "phraseNumberButton", PatchId::EtcPhraseNumber, PS::Store, 5, 105},
        {"phrase preset area 5", "phraseNumberButton", PatchId::EtcPhraseNumber, PS::Preset, 5, 5},
        {"arpeggio store area 99", "arpeggioTypeButton", PatchId::EtcArpeggioNumber, PS::Store, 99, 199},
        {"looper area 7", "looperNumberButton", PatchId::EtcSamplingNumber, PS::Store, 7, 7},
    };
    int step = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clearSent();
        answerSelector(c.memType, c.row);
        button(c.button)->click();
        EXPECT_EQ(value(c.id), c.stored);
        // Each choice sends one value on block 0 and adds one undo step.
        EXPECT_EQ(sentPatchParams(), (QList<performancetest::PerformanceSentParam>{{c.id.id, 0, c.stored}}));
        EXPECT_EQ(steps(), ++step);
    }
    // The fourth selector was the looper's, which opens without the memory type choice.
    EXPECT_TRUE(visits.at(3).title == QStringLiteral("Looper Data Selector"));
    EXPECT_FALSE(visits.at(3).memTypeChoiceShown);

    // Cancelling, or choosing what is chosen already, changes nothing.
    clearSent();
    // A cancelled selector leaves the number alone. Choosing Preset 5 while 5 is already stored
    // sends nothing and adds no step.
    answerSelector(PS::Store, -1);
    button("phraseNumberButton")->click();
    answerSelector(PS::Preset, 5);
    button("phraseNumberButton")->click();
    EXPECT_EQ(value(PatchId::EtcPhraseNumber), 5u);
    EXPECT_EQ(sendCount(), 0);
    EXPECT_EQ(steps(), step);

    // The last recorded step was the looper choice, so undo returns it from 7 to 0 and the button
    // shows "U:0" with no name.
    page->undoCurrentData();
    EXPECT_EQ(value(PatchId::EtcSamplingNumber), 0u);
    EXPECT_EQ(button("looperNumberButton")->text(), QStringLiteral("U:0\n"));
}

TEST_F(PatchSequencesUnitTest, TheSelectorOpensOnTheCurrentNumber)
{
    const struct {
        const char *button;
        PS::ParamId id;
        unsigned int raw;
        QString title;
        bool user;
        int row;
    } cases[] = {
        {"stepSeqNumberButton", PatchId::EtcStepseqNumber, 130, QStringLiteral("Step Sequence Data Selector"),
         true, 30},
        {"stepSeqNumberButton", PatchId::EtcStepseqNumber, 64, QStringLiteral("Step Sequence Data Selector"),
         false, 64},
        {"arpeggioTypeButton", PatchId::EtcArpeggioNumber, 100, QStringLiteral("Arpeggio Data Selector"),
         true, 0},
        {"looperNumberButton", PatchId::EtcSamplingNumber, 6, QStringLiteral("Looper Data Selector"), true,
         6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raw);
        load(c.id, c.raw);
        visits.clear();
        // Every selector here is cancelled, so the stored number must be unchanged afterwards.
        answerSelector(PS::Store, -1);
        button(c.button)->click();
        ASSERT_EQ(visits.size(), 1);
        EXPECT_EQ(visits.first().title, c.title);
        EXPECT_EQ(visits.first().userChecked, c.user);
        EXPECT_EQ(visits.first().currentRow, c.row);
        EXPECT_EQ(value(c.id), c.raw);
    }
}

TEST_F(PatchSequencesUnitTest, KeyRangePairsKeepLowBelowHigh)
{
    const struct {
        const char *low;
        const char *high;
        PS::ParamId lowId;
        PS::ParamId highId;
    } pairs[] = {
        {"arpeggioKeyRangeLow", "arpeggioKeyRangeHigh", PatchId::EtcArpeggioKeyrangeLow,
         PatchId::EtcArpeggioKeyrangeHi},
        {"phraseKeyRangeLow", "phraseKeyRangeHigh", PatchId::EtcPhraseKeyrangeLow,
         PatchId::EtcPhraseKeyrangeHi},
    };
    const struct {
        const char *name;
        unsigned int low;
        unsigned int high;
        bool changeLow;
        int chosen;
        unsigned int storedLow;
        unsigned int storedHigh;
        bool refused;
    } cases[] = {
        {"in order", 60, 72, false, 80, 60, 80, false},
        {"high below low", 60, 72, false, 50, 60, 61, false},
        {"low above high", 60, 72, true, 80, 71, 72, false},
        {"high equal to low", 60, 72, false, 60, 60, 61, false},
        {"low at the top", 0, 127, true, 127, 126, 127, false},
        {"high note at the bottom, low changed", 0, 0, true, 5, 0, 0, true},
        {"low note at the top, high changed", 127, 127, false, 3, 127, 127, true},
    };
    for (const auto &pair : pairs) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << pair.low << ": " << c.name);
            // Both notes are loaded without sending, and the history and send log are cleared, so
            // each case starts from a known pair with nothing counted.
            container->setData(c.low, pair.lowId.id, {}, 0, false);
            container->setData(c.high, pair.highId.id, {}, 0, false);
            page->reload();
            history()->clear();
            clearSent();

            child(c.changeLow ? pair.low : pair.high)->setCurrentIndex(c.chosen);
            EXPECT_EQ(value(pair.lowId), c.storedLow);
            EXPECT_EQ(value(pair.highId), c.storedHigh);
            // After a correction or a refusal, both lists are reloaded to show exactly what is
            // stored.
            EXPECT_EQ(child(pair.low)->currentIndex(), int(c.storedLow)) << "the lists show what is stored";
            EXPECT_EQ(child(pair.high)->currentIndex(), int(c.storedHigh));
            const QList<performancetest::PerformanceSentParam> sentParams = sentPatchParams();
            if (c.refused) {
                EXPECT_TRUE(sentParams.isEmpty());
                EXPECT_EQ(steps(), 0);
            } else {
                // Only the edited note is sent, with its corrected value, and the correction is
                // part of the same single undo step.
                const PS::ParamId moved = c.changeLow ? pair.lowId : pair.highId;
                const unsigned int movedValue = c.changeLow ? c.storedLow : c.storedHigh;
                EXPECT_EQ(sentParams,
                          (QList<performancetest::PerformanceSentParam>{{moved.id, 0, movedValue}}));
                EXPECT_EQ(steps(), 1) << "the correction is the edit's one step";
            }
        }
    }
}
