// The instrument page: the pitch on two faders over one stored value, its bindings and
// the wave box's request for the wave editor.
#include "../../editor/bindingcheck.h"
#include "../../editor/editortesthelpers.h"
#include "pagetesthelpers.h"
#include "toneeditorpages.h"

#include "editor/editorpartscombobox.h"
#include "editor/pslookupcombobox.h"

#include "catalogue/psids.h"
#include "editor/simplefader.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "toneeditor/pages/insteditorwidget.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "formchild.h"
#include "widgetgrab.h"
#include <memory>

using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::InstEditorWidget;
using kyv::ted::gui::SimpleFader;
namespace PS = kyv::vyro::sysex::PS;
namespace InstId = kyv::PsId::Inst;

namespace {

// Fixture with an instrument container and page; the page gets its data without a reload and is
// then filled and initialized, and the sent list is cleared so that each test counts its own
// messages.
class InstEditorTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        kyv::ted::data::PsItemStringTable::s_instance.initialize();
        container = std::make_unique<PsDataContainer>(PS::Inst);
        container->unlock();
        page = std::make_unique<InstEditorWidget>();
        page->setPsDataWithoutReload(container.get());
        page->reloadListItems();
        page->initialize();
        clearSent();
    }
    SimpleFader *coarse() const { return formChild<SimpleFader>(page, "dcoCoarse"); }
    SimpleFader *fine() const { return formChild<SimpleFader>(page, "dcoFine"); }
    unsigned storedPitch() const
    {
        // The pitch is one 16-bit stored value that the coarse and fine faders share.
        return container->getDataAsUInt(InstId::PitchKeycentPitchKeyCent.id, {}, 0);
    }
    void storePitch(const QString &text)
    {
        container->setData(text, InstId::PitchKeycentPitchKeyCent.id, {}, 0, false);
        page->reload();
    }
    // The faders as the user sees them: semitones and 1/512 semitone steps.
    int shownCoarse() const { return int(coarse()->value()) - int(coarse()->displayOffset()); }
    int shownFine() const { return int(fine()->value()) - int(fine()->displayOffset()); }
    // A user's move of one fader to a shown value.
    void move(SimpleFader *fader, int shown)
    {
        // A shown value is turned back into raw by adding the offset: fine at -100 becomes raw
        // 412.
        const quint64 value = quint64(shown + int(fader->displayOffset()));
        pagetest::moveFader(fader, value);
    }

    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<InstEditorWidget> page;
};

}  // namespace

// Every registered page must bind without a failure, and the pages checked must be exactly the
// program pages, in the same order.
TEST_F(InstEditorTest, EveryRegisteredPageBindsWhatTheCatalogueHas)
{
    QStringList checked;
    EXPECT_EQ(zqtest::checkRegisteredPages(&checked), QStringList());
    EXPECT_EQ(zqtest::namesLine(checked), zqtest::namesLine(toneeditorpagestest::toneEditorProgramPages()));
}

TEST_F(InstEditorTest, PitchFadersHaveTheirOwnRanges)
{
    // With an offset of 64 the coarse fader shows -63 to 63; with an offset of 512 the fine fader
    // shows -512 to 511.
    EXPECT_EQ(coarse()->minimum(), 1u);  // key -64 cannot be chosen
    EXPECT_EQ(coarse()->maximum(), 127u);
    EXPECT_EQ(coarse()->displayOffset(), 64u);
    EXPECT_EQ(fine()->minimum(), 0u);
    EXPECT_EQ(fine()->maximum(), 1023u);
    EXPECT_EQ(fine()->displayOffset(), 512u);
    EXPECT_EQ(shownCoarse(), 0);
    EXPECT_EQ(shownFine(), 0);
}

TEST_F(InstEditorTest, StoredPitchShowsOnBothFaders)
{
    const struct {
        const char *stored;
        int coarse;
        int fine;
    } cases[] = {
        {"0", 0, 0},      {"924", 2, -100},     {"65535", 0, -1},     {"32767", 63, 511},     {"256", 0, 256},
        {"257", 1, -255}, {"32768", -63, -512}, {"33068", -63, -212}, {"not a number", 0, 0},
    };
    for (const auto &c : cases) {
        storePitch(QString::fromLatin1(c.stored));
        EXPECT_EQ(shownCoarse(), c.coarse) << c.stored;
        EXPECT_EQ(shownFine(), c.fine) << c.stored;
    }
}

TEST_F(InstEditorTest, EitherFaderStoresThePitchOfBothAndReadsBack)
{
    const struct {
        int coarse;
        int fine;
        unsigned stored;
    } cases[] = {
        {2, -100, 924}, {0, -1, 65535}, {-63, -512, 32768}, {63, 511, 32767}, {0, 0, 0}, {1, -255, 257},
    };
    for (const auto &c : cases) {
        // A different pitch is stored before each case, so a case cannot pass on the value the
        // case before left behind.
        storePitch(QStringLiteral("12345"));
        move(coarse(), c.coarse);
        move(fine(), c.fine);
        EXPECT_EQ(storedPitch(), c.stored) << c.coarse << " " << c.fine;
        page->reload();
        EXPECT_EQ(shownCoarse(), c.coarse) << c.stored;
        EXPECT_EQ(shownFine(), c.fine) << c.stored;
    }
}

TEST_F(InstEditorTest, BothFadersFollowTheStoredPitchAfterDefaultUndoAndEdits)
{
    // "Default" on either fader resets its own share of the one pitch, both faders show
    // the pitch stored, and its undo brings both back.
    const struct {
        SimpleFader *fader;
        unsigned stored;
        int coarse;
        int fine;
    } defaults[] = {{coarse(), 65436, 0, -100}, {fine(), 1024, 2, 0}};
    for (const auto &[fader, stored, shownCoarseAfter, shownFineAfter] : defaults) {
        storePitch(QStringLiteral("924"));  // +2 and -100
        clearSent();
        pagetest::chooseDefault(fader);
        EXPECT_EQ(storedPitch(), stored) << fader->objectName().toStdString();
        EXPECT_EQ(shownCoarse(), shownCoarseAfter) << fader->objectName().toStdString();
        EXPECT_EQ(shownFine(), shownFineAfter) << fader->objectName().toStdString();
        EXPECT_EQ(sendCount(), 1);
        page->undoCurrentData();
        EXPECT_EQ(storedPitch(), 924u);
        EXPECT_EQ(shownCoarse(), 2) << fader->objectName().toStdString();
        EXPECT_EQ(shownFine(), -100) << fader->objectName().toStdString();
    }
    // An edit of one fader that carries over into the other shows the pitch as stored.
    storePitch(QStringLiteral("1024"));  // +2 and 0
    move(fine(), -300);
    // 1024 − 300 = 724 = 1 × 512 + 212, so the coarse fader drops to 1 and the fine fader shows
    // 212.
    EXPECT_EQ(storedPitch(), 724u);
    EXPECT_EQ(shownCoarse(), 1);
    EXPECT_EQ(shownFine(), 212);
}

TEST_F(InstEditorTest, APitchEditIsSentAndUndoneAsOneStep)
{
    // A pitch edit sends what an edit of any other one value sends.
    move(formChild<SimpleFader>(page, "ampVolume"), 10);
    // An ampVolume edit sets the send count of one plain value, and each pitch edit must send
    // exactly that many.
    const int oneValue = sendCount();
    ASSERT_GT(oneValue, 0);
    clearSent();
    move(coarse(), 2);
    EXPECT_EQ(storedPitch(), 1024u);
    EXPECT_EQ(sendCount(), oneValue);
    move(fine(), -100);
    EXPECT_EQ(storedPitch(), 924u);
    clearSent();
    page->undoCurrentData();
    EXPECT_EQ(sendCount(), oneValue) << "the one value of both faders, once";
    EXPECT_EQ(storedPitch(), 1024u);
    EXPECT_EQ(shownCoarse(), 2);
    EXPECT_EQ(shownFine(), 0);
}

TEST_F(InstEditorTest, OpenEditorOnTheWaveAsksForTheWaveEditor)
{
    auto *wave = formChild<kyv::ted::gui::PsLookupComboBox>(page, "waveNumber");
    // An item is added if the list is empty, so that the box has a current text to pass with the
    // request.
    if (wave->count() == 0)
        wave->addItem(QStringLiteral("Piano A"));
    wave->setCurrentIndex(0);
    QSignalSpy spy(page.get(), &InstEditorWidget::otherEditorRequired);
    // Triggering the wave box must emit otherEditorRequired once, with WaveParam and the box's
    // current text.
    wave->onTrigger();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), int(PS::WaveParam));
    EXPECT_EQ(spy.at(0).at(1).toString(), wave->currentText());
}

TEST_F(InstEditorTest, GainListStoresItsSteps)
{
    auto *gain = formChild<kyv::ted::gui::EditorPartsComboBox>(page, "filterGain");
    ASSERT_EQ(gain->count(), 8);
    EXPECT_EQ(gain->itemText(0), QStringLiteral("-64 (-inf dB)"));
    // The list has eight items; a stored 96 selects the item whose text is "32 (+6 dB)".
    container->setData(96u, InstId::KffGain.id, {}, 0, false);
    page->reload();
    EXPECT_EQ(gain->currentText(), QStringLiteral("32 (+6 dB)"));
}

TEST_F(InstEditorTest, PageGrab)
{
    // The grab shows the pitch 924, which is +2 and −100 on the faders.
    storePitch(QStringLiteral("924"));
    page->resize(page->sizeHint());
    zqtest::grabWidget(page.get(), QStringLiteral("inst_editor_page.png"));
}
