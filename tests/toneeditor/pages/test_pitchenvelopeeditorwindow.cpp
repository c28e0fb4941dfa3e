// The pitch envelope window as the split page hosts it: one level on a semitone and a
// fine fader per step, and the graph's four points.
#include "../../editor/editortesthelpers.h"
#include "pagetesthelpers.h"

#include "editor/editorpartscombobox.h"
#include "editor/pitchenvelopegraph.h"

#include "catalogue/psids.h"
#include "editor/simplefader.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "toneeditor/pages/pitchenvelopeeditorwindow.h"
#include "toneeditor/pages/spliteditorwidget.h"

#include <QDir>
#include <QPushButton>

#include <gtest/gtest.h>

#include "formchild.h"
#include "widgetgrab.h"
#include <memory>

using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::PitchEnvelopeEditorWindow;
using kyv::ted::gui::SimpleFader;
using kyv::ted::gui::SplitEditorWidget;
namespace PS = kyv::vyro::sysex::PS;
namespace SplitId = kyv::PsId::Split;

namespace {

// The stored level at which both faders show zero. A level is this centre plus 512 per semitone
// plus the fine offset, so kCentre + 612 shows +1 and +100.
constexpr unsigned kCentre = 32768;

class SplitPitchEnvelopeTest : public zqtest::EditorKeyboardTest
{
protected:
    // Builds the split page around an unlocked Split container, loads its lists and initializes
    // it. It then clears the sent log so each test counts only the messages its own edits cause.
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        kyv::ted::data::PsItemStringTable::s_instance.initialize();
        container = std::make_unique<PsDataContainer>(PS::Split);
        container->unlock();
        page = std::make_unique<SplitEditorWidget>();
        page->setPsData(container.get());
        page->reloadListItems();
        page->initialize();
        clearSent();
    }
    PitchEnvelopeEditorWindow *window() const
    {
        return reinterpret_cast<PitchEnvelopeEditorWindow *>(page->pitchEnvelopeEditor());
    }
    SimpleFader *coarse(int step) const
    {
        return formChild<SimpleFader>(window()->stepUnits().at(step), "coarse");
    }
    SimpleFader *fine(int step) const
    {
        return formChild<SimpleFader>(window()->stepUnits().at(step), "fine");
    }
    // A fader's value less its display offset, as the fader shows it: coarse value 64 with offset
    // 64 shows 0, and fine value 512 with offset 512 shows 0.
    int shownCoarse(int step) const
    {
        return int(coarse(step)->value()) - int(coarse(step)->displayOffset());
    }
    int shownFine(int step) const { return int(fine(step)->value()) - int(fine(step)->displayOffset()); }
    unsigned storedLevel(int step) const
    {
        return container->getDataAsUInt(SplitId::PitchEnvLevel.id, {static_cast<unsigned short>(step)}, 0);
    }
    // Writes the level straight into the container rather than through a fader, so the window
    // shows it only after reload().
    void storeLevel(int step, unsigned level)
    {
        container->setData(level, SplitId::PitchEnvLevel.id, {static_cast<unsigned short>(step)}, 0, false);
        window()->reload();
    }
    // Takes a shown value and adds the fader's offset before moving it, so move(coarse(2), 1) sets
    // the coarse fader's raw value to 65.
    void move(SimpleFader *fader, int shown)
    {
        const quint64 value = quint64(shown + int(fader->displayOffset()));
        pagetest::moveFader(fader, value);
    }

    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<SplitEditorWidget> page;
};

}  // namespace

TEST_F(SplitPitchEnvelopeTest, StoredLevelShowsOnTheTwoFaders)
{
    // There are three step units. Coarse 1..127 shows -63..+63 around 64, and fine 0..1023 shows
    // -512..+511 around 512.
    ASSERT_EQ(window()->stepUnits().size(), 3);
    EXPECT_EQ(coarse(1)->minimum(), 1u);
    EXPECT_EQ(coarse(1)->maximum(), 127u);
    EXPECT_EQ(fine(1)->maximum(), 1023u);
    // Each level splits into its nearest semitone and the remainder. kCentre + 257 rounds up to +1
    // and -255, while kCentre + 256 stays at 0 and +256. Level 0 lies at -64 semitones and 65535
    // at +64 and -1; both are past the coarse fader, which shows its end.
    const struct {
        unsigned level;
        int coarse;
        int fine;
    } cases[] = {
        {kCentre, 0, 0},          {kCentre + 256, 0, 256},  {kCentre + 257, 1, -255},
        {kCentre - 256, 0, -256}, {kCentre - 257, -1, 255}, {0, -63, 0},
        {kCentre + 612, 1, 100},  {65535, 63, -1},
    };
    for (const auto &c : cases) {
        storeLevel(1, c.level);
        EXPECT_EQ(shownCoarse(1), c.coarse) << c.level;
        EXPECT_EQ(shownFine(1), c.fine) << c.level;
    }
    storeLevel(1, kCentre);
    EXPECT_EQ(coarse(1)->value(), 64u);
    EXPECT_EQ(fine(1)->value(), 512u);
}

TEST_F(SplitPitchEnvelopeTest, EitherFaderStoresTheLevelOfBoth)
{
    storeLevel(2, kCentre);
    // From the centre, one semitone up adds 512. The fine fader then adds its own 100 while the
    // semitone is kept.
    move(coarse(2), 1);
    EXPECT_EQ(storedLevel(2), kCentre + 512);
    move(fine(2), 100);
    EXPECT_EQ(storedLevel(2), kCentre + 612);
    // A level below the faders' reach is stored as the faders show it on the first edit.
    storeLevel(2, 0);
    // Level 0 shows -63 and 0, so moving fine to 0 stores 32768 - 63 * 512 = 512.
    move(fine(2), 0);
    EXPECT_EQ(storedLevel(2), 512u);
    EXPECT_EQ(storedLevel(1), kCentre);  // the other steps keep theirs
}

TEST_F(SplitPitchEnvelopeTest, BothFadersFollowTheStoredLevelAfterDefaultUndoAndEdits)
{
    // "Default" on either fader resets its own share of the one level, both faders show
    // the level stored, and its undo brings both back.
    const struct {
        SimpleFader *fader;
        unsigned level;
        int coarse;
        int fine;
    } defaults[] = {{coarse(1), kCentre - 100, 0, -100}, {fine(1), kCentre + 512, 1, 0}};
    // Defaulting coarse keeps fine's -100 and drops the semitone, giving kCentre - 100. Defaulting
    // fine keeps the +1 semitone, giving kCentre + 512.
    for (const auto &[fader, level, shownCoarseAfter, shownFineAfter] : defaults) {
        storeLevel(1, kCentre + 412);  // +1 and -100
        clearSent();
        pagetest::chooseDefault(fader);
        EXPECT_EQ(storedLevel(1), level) << fader->objectName().toStdString();
        EXPECT_EQ(shownCoarse(1), shownCoarseAfter) << fader->objectName().toStdString();
        EXPECT_EQ(shownFine(1), shownFineAfter) << fader->objectName().toStdString();
        EXPECT_EQ(sendCount(), 1);
        // Undo restores kCentre + 412, and both faders, not only the defaulted one, show +1 and
        // -100 again.
        window()->undoCurrentData();
        EXPECT_EQ(storedLevel(1), kCentre + 412);
        EXPECT_EQ(shownCoarse(1), 1) << fader->objectName().toStdString();
        EXPECT_EQ(shownFine(1), -100) << fader->objectName().toStdString();
    }
    // An edit of one fader that carries over into the other shows the level as stored.
    storeLevel(2, kCentre + 512);  // +1 and 0
    // kCentre + 512 - 300 = kCentre + 212, whose nearest semitone is 0. So coarse falls from +1 to
    // 0, and fine shows 212 rather than the -300 moved to.
    move(fine(2), -300);
    EXPECT_EQ(storedLevel(2), kCentre + 212);
    EXPECT_EQ(shownCoarse(2), 0);
    EXPECT_EQ(shownFine(2), 212);
}

TEST_F(SplitPitchEnvelopeTest, TheGraphHoldsTheAttackLevelBeforeTheRelease)
{
    // The levels and rates go straight into the container, and the graph is read without a reload
    // of the window.
    container->setData(kCentre + 1000, SplitId::PitchEnvLevel.id, {1}, 0, false);
    container->setData(400u, SplitId::PitchEnvRate.id, {1}, 0, false);
    container->setData(700u, SplitId::PitchEnvRate.id, {2}, 0, false);
    const auto &points = formChild<kyv::ted::gui::PitchEnvelopeGraph>(window(), "graphWidget")->m_steps;
    // Three steps give four points. Step 1 gives point 1 its level and rate, point 2 repeats that
    // level with rate 0, and step 2's rate goes to point 3. Point 0 starts at the centre.
    ASSERT_EQ(points.size(), 4);
    EXPECT_EQ(points.at(1).level, double(kCentre + 1000));
    EXPECT_EQ(points.at(1).rate, 400.0);
    EXPECT_EQ(points.at(2).level, double(kCentre + 1000));
    EXPECT_EQ(points.at(2).rate, 0.0);
    EXPECT_EQ(points.at(3).rate, 700.0);
    EXPECT_EQ(points.at(0).level, double(kCentre));
}

TEST_F(SplitPitchEnvelopeTest, OnlyTheInitialStepLabelsTheRowsAndHasNoRate)
{
    // Step 0 has no rate fader, and only its form shows the coarse row label.
    for (int step = 0; step < 3; ++step) {
        const QObject *form = window()->stepUnits().at(step);
        EXPECT_EQ(formChild<SimpleFader>(form, "rate")->isVisibleTo(window()), step != 0) << step;
        EXPECT_EQ(formChild<QLabel>(form, "coarseLabel")->isVisibleTo(window()), step == 0) << step;
    }
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("SplitPitchEnvelopeEditor"));
    QPushButton *button = formChild<QPushButton>(page, "dcoPitchEnvButton");
    // The page's button opens the window and stays disabled until the window closes.
    button->click();
    EXPECT_TRUE(window()->isVisible());
    EXPECT_FALSE(button->isEnabled());
    window()->close();
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(SplitPitchEnvelopeTest, WindowGrab)
{
    // A raised step 1 and a nonzero rate make the grab show the envelope away from the centre.
    container->setData(kCentre + 3000, SplitId::PitchEnvLevel.id, {1}, 0, false);
    container->setData(300u, SplitId::PitchEnvRate.id, {1}, 0, false);
    window()->reload();
    window()->resize(window()->sizeHint());
    zqtest::grabWidget(window(), QStringLiteral("split_pitch_envelope.png"));
}
