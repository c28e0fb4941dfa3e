// The rate-level envelope windows as the split and instrument pages host them: envelope
// choice, level scaling, the all-level shift and the graph.
#include "../../editor/editortesthelpers.h"
#include "pagetesthelpers.h"

#include "editor/editorpartscombobox.h"
#include "editor/pslookupcombobox.h"

#include "catalogue/psids.h"
#include "editor/simplefader.h"
#include "editor/tvaenvelopegraph.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "toneeditor/pages/envelopeeditorwidget.h"
#include "toneeditor/pages/insteditorwidget.h"
#include "toneeditor/pages/spliteditorwidget.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "formchild.h"
#include "widgetgrab.h"
#include <memory>

using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::EnvelopeEditorWidget;
using kyv::ted::gui::EnvelopeStepUnitWidget;
using kyv::ted::gui::InstEditorWidget;
using kyv::ted::gui::SplitEditorWidget;
namespace PS = kyv::vyro::sysex::PS;
namespace SplitId = kyv::PsId::Split;

// All five cases fit stored × 12287 / 16383 rounded down: 8192 gives 6143.99, shown as 6143; 128
// gives 95.99, shown as 95; the top value 16383 gives 12287.
TEST(EnvelopeGraphLevel, StoredLevelsScaleToTheGraph)
{
    const struct {
        unsigned stored;
        quint32 graph;
    } cases[] = {{0, 0}, {16256, 12191}, {16383, 12287}, {128, 95}, {8192, 6143}};
    for (const auto &c : cases)
        EXPECT_EQ(EnvelopeEditorWidget::graphLevel(c.stored, 16383), c.graph) << c.stored;
}

namespace {

// Fixture with a split container and a fully initialized split page; the sent list is cleared so
// that each test counts only its own messages.
class SplitEnvelopeTest : public zqtest::EditorKeyboardTest
{
protected:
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
    EnvelopeEditorWidget *tva() const
    {
        // The amplitude envelope window that the split page hosts.
        return reinterpret_cast<EnvelopeEditorWidget *>(page->tvaEnvelopeEditor());
    }
    kyv::ted::gui::SimpleFader *level(int step) const
    {
        // The level fader inside the step unit of the given step.
        return formChild<kyv::ted::gui::SimpleFader>(tva()->stepUnits().at(step), "level");
    }
    // Step parameters are addressed by a two-index block, envelope first and step second.
    static QVector<unsigned short> block(int envelope, int step)
    {
        return {static_cast<unsigned short>(envelope), static_cast<unsigned short>(step)};
    }
    unsigned storedLevel(int envelope, int step) const
    {
        // Reads the raw stored level, which is 128 times the fader value.
        return container->getDataAsUInt(SplitId::TvaEnvStepRateLevelLevel.id, block(envelope, step), 0);
    }
    void storeLevel(PS::ParamId id, int envelope, int step, unsigned value)
    {
        container->setData(value, id.id, block(envelope, step), 0, false);
    }
    void move(kyv::ted::gui::SimpleFader *fader, quint64 value) { pagetest::moveFader(fader, value); }

    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<SplitEditorWidget> page;
};

}  // namespace

// Choosing envelope 2 moves the loop fader to block {2} and every rate and level fader to {2,
// step}. The stored 16256 shows as 127, which is 16256 >> 7, and it is drawn at 12191, as
// graphLevel gives.
TEST_F(SplitEnvelopeTest, TheSelectorRebindsLoopAndStepsToTheChosenEnvelope)
{
    const QObject *form = tva();
    // Four envelopes are listed, and item 3 reads "3".
    ASSERT_EQ(formChild<QComboBox>(form, "envelopeNumber")->count(), 4);
    EXPECT_EQ(formChild<QComboBox>(form, "envelopeNumber")->itemText(3), QStringLiteral("3"));
    ASSERT_EQ(tva()->stepUnits().size(), 7);
    storeLevel(SplitId::TvaEnvStepRateLevelLevel, 2, 1, 16256);
    container->setData(5u, SplitId::LoopEnvControlTvaStepNumber.id, {2}, 0, false);

    formChild<QComboBox>(form, "envelopeNumber")->setCurrentIndex(2);
    EXPECT_EQ(formChild<kyv::ted::gui::SimpleFader>(form, "loopEnvelopeControl")->getPsBlock(),
              (QVector<unsigned short>{2}));
    EXPECT_EQ(formChild<kyv::ted::gui::SimpleFader>(form, "loopEnvelopeControl")->value(), 5u);
    for (int step = 0; step < 7; ++step) {
        EXPECT_EQ(level(step)->getPsBlock(), block(2, step));
        EXPECT_EQ(formChild<kyv::ted::gui::SimpleFader>(tva()->stepUnits().at(step), "rate")->getPsBlock(),
                  block(2, step));
    }
    EXPECT_EQ(level(1)->value(), 127u);
    EXPECT_EQ(formChild<kyv::ted::gui::TvaEnvelopeGraph>(form, "graphWidget")->steps().size(), 7);
    EXPECT_EQ(formChild<kyv::ted::gui::TvaEnvelopeGraph>(form, "graphWidget")->steps().at(1).level, 12191u);

    // Edits go to the chosen envelope only.
    move(level(3), 100);
    // Level 100 is stored as 100 << 7 = 12800, in envelope 2 only; envelope 0 stays at 0.
    EXPECT_EQ(storedLevel(2, 3), 12800u);
    EXPECT_EQ(storedLevel(0, 3), 0u);
}

// The fader shows stored >> 7: 16383 shows 127, 200 shows 1, 127 shows 0, 12800 shows 100. Moving
// it to 100 stores 12800, and the fader's top is 127.
TEST_F(SplitEnvelopeTest, LevelFaderShowsStoredLevelIn128ths)
{
    const struct {
        unsigned stored;
        quint64 shown;
    } cases[] = {{16383, 127}, {200, 1}, {127, 0}, {12800, 100}, {0, 0}};
    for (const auto &c : cases) {
        storeLevel(SplitId::TvaEnvStepRateLevelLevel, 0, 2, c.stored);
        tva()->reload();
        EXPECT_EQ(level(2)->value(), c.shown) << c.stored;
    }
    move(level(2), 100);
    EXPECT_EQ(storedLevel(0, 2), 12800u);
    EXPECT_EQ(level(2)->maximum(), 127u);
}

TEST_F(SplitEnvelopeTest, AllLevelShiftMovesEveryStepWithinRange)
{
    // In 128ths the start levels are 0, 50, 127, 5, 127 (16383 shifted down by 7), 1 and 0.
    const unsigned start[7] = {0, 50 << 7, 127 << 7, 5 << 7, 16383, 1 << 7, 0};
    for (int step = 0; step < 7; ++step)
        storeLevel(SplitId::TvaEnvStepRateLevelLevel, 0, step, start[step]);
    tva()->reload();
    clearSent();

    // One request per step, a step at the top asking for the top again.
    formChild<QToolButton>(tva(), "allLevelUp")->click();
    // Each step rises by one, capped at 127. The step holding 16383 is stored back as 127 << 7 =
    // 16256, not 16383. All seven steps send a message, the capped ones too.
    const unsigned up[7] = {1, 51, 127, 6, 127, 2, 1};
    for (int step = 0; step < 7; ++step) {
        EXPECT_EQ(level(step)->value(), up[step]) << step;
        EXPECT_EQ(storedLevel(0, step), up[step] << 7) << step;
    }
    EXPECT_EQ(sendCount(), 7);

    for (int step = 0; step < 7; ++step)
        storeLevel(SplitId::TvaEnvStepRateLevelLevel, 0, step, start[step]);
    tva()->reload();
    clearSent();
    formChild<QToolButton>(tva(), "allLevelDown")->click();
    // Each step falls by one, with a floor at 0; the two steps already at 0 keep their stored 0
    // and send nothing, so five messages go out.
    const unsigned down[7] = {0, 49, 126, 4, 126, 0, 0};
    for (int step = 0; step < 7; ++step) {
        EXPECT_EQ(level(step)->value(), down[step]) << step;
        EXPECT_EQ(storedLevel(0, step), start[step] == 0 ? 0u : down[step] << 7) << step;
    }
    EXPECT_EQ(sendCount(), 5);  // the two steps at 0 ask for nothing
}

TEST_F(SplitEnvelopeTest, OnlyItsOwnLevelsAndRatesRedrawTheGraph)
{
    auto *graph = formChild<kyv::ted::gui::TvaEnvelopeGraph>(tva(), "graphWidget");
    // The graph is emptied first, so that any redraw shows up as a non-empty step list.
    graph->setSteps({});
    storeLevel(SplitId::TvfEnvStepRateLevelLevel, 0, 1, 16383);  // the filter envelope
    EXPECT_TRUE(graph->steps().isEmpty());
    // A store to amplitude envelope 3 refills the graph, but it draws envelope 0, the one chosen,
    // whose step 1 is still 0.
    storeLevel(SplitId::TvaEnvStepRateLevelLevel, 3, 1, 16383);  // another amplitude envelope
    ASSERT_EQ(graph->steps().size(), 7);
    EXPECT_EQ(graph->steps().at(1).level, 0u);  // envelope 0 is shown, unchanged
    storeLevel(SplitId::TvaEnvStepRateLevelRate, 0, 0, 300);
    EXPECT_EQ(graph->steps().at(0).rate, 300u);  // the initial step's hidden rate is drawn too
}

TEST_F(SplitEnvelopeTest, OnlyTheInitialStepLabelsTheRowsAndHasNoRate)
{
    // Only step 0 shows the row labels and hides its rate fader, yet its rate is still drawn on
    // the graph.
    for (int step = 0; step < 7; ++step) {
        const QObject *form = tva()->stepUnits().at(step);
        EXPECT_EQ(formChild<QLabel>(form, "label")->text(), EnvelopeStepUnitWidget::stepNames().at(step));
        EXPECT_EQ(formChild<kyv::ted::gui::SimpleFader>(form, "rate")->isVisibleTo(tva()), step != 0) << step;
        EXPECT_EQ(formChild<QLabel>(form, "levelLabel")->isVisibleTo(tva()), step == 0) << step;
        EXPECT_EQ(formChild<QLabel>(form, "rateLabel")->isVisibleTo(tva()), step == 0) << step;
    }
    EXPECT_EQ(tva()->windowTitle(), QStringLiteral("SplitTvaEnvelopeEditor"));
}

// Each envelope button is disabled while its window is open and enabled again once the window
// closes.
TEST_F(SplitEnvelopeTest, EnvelopeButtonsAreGreyedWhileTheirWindowsAreOpen)
{
    const struct {
        QPushButton *button;
        QWidget *window;
    } cases[] = {{formChild<QPushButton>(page, "tvaEnvButton"),
                  reinterpret_cast<QWidget *>(page->tvaEnvelopeEditor())},
                 {formChild<QPushButton>(page, "tvfEnvButton"),
                  reinterpret_cast<QWidget *>(page->tvfEnvelopeEditor())}};
    for (const auto &c : cases) {
        EXPECT_TRUE(c.button->isEnabled());
        EXPECT_FALSE(c.window->isVisible());
        c.button->click();
        EXPECT_TRUE(c.window->isVisible());
        EXPECT_FALSE(c.button->isEnabled());
        c.window->close();
        EXPECT_TRUE(c.button->isEnabled());
    }
}

TEST_F(SplitEnvelopeTest, WheelOverTheArrowsShiftsEveryLevel)
{
    for (int step = 0; step < 7; ++step)
        storeLevel(SplitId::TvaEnvStepRateLevelLevel, 0, step, 10 << 7);
    tva()->reload();
    tva()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tva()));
    auto wheel = [this](QWidget *over, int delta) {
        // The wheel is sent to the window itself at the centre of the target widget, mapped into
        // the window's coordinates, so the window decides by position what a turn does.
        const QPointF at = over->mapTo(tva(), QPointF(over->width() / 2.0, over->height() / 2.0));
        QWheelEvent event(at, tva()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(tva(), &event);
    };
    // Each turn over an arrow is one parameter message per step.
    const struct {
        const char *what;
        QWidget *over;
        int delta;
        quint64 level;
        int messages;
    } cases[] = {
        {"up over the up arrow", formChild<QToolButton>(tva(), "allLevelUp"), 120, 11, 7},
        {"up over the down arrow", formChild<QToolButton>(tva(), "allLevelDown"), 120, 12, 7},
        {"down over the up arrow", formChild<QToolButton>(tva(), "allLevelUp"), -120, 11, 7},
        {"over a label", formChild<QLabel>(tva(), "label_4"), 120, 11, 0},
        {"over the tool row", formChild<QWidget>(tva(), "widget_2"), -120, 11, 0},
    };
    for (const auto &c : cases) {
        clearSent();
        wheel(c.over, c.delta);
        for (int step = 0; step < 7; ++step)
            EXPECT_EQ(level(step)->value(), c.level) << c.what << " step " << step;
        EXPECT_EQ(sendCount(), c.messages) << c.what;
    }
    tva()->close();
}

TEST_F(SplitEnvelopeTest, WindowGrab)
{
    for (int step = 0; step < 7; ++step) {
        // Levels spread over 0 to 127 through step × 37 % 128, then shifted into the stored scale;
        // rates rise by 90 per step.
        storeLevel(SplitId::TvaEnvStepRateLevelLevel, 0, step, unsigned((step * 37 % 128) << 7));
        storeLevel(SplitId::TvaEnvStepRateLevelRate, 0, step, unsigned(100 + step * 90));
    }
    tva()->reload();
    tva()->resize(tva()->sizeHint());
    zqtest::grabWidget(tva(), QStringLiteral("split_tva_envelope.png"));
}

// The instrument page lists a single envelope. Unlike on the split page, a second click on its
// button leaves the window open and the button enabled.
TEST(InstEnvelope, InstrumentWindowsHaveOneEnvelopeAndStayOpenOnASecondClick)
{
    zqtest::ProcessStateGuard guard;
    kyv::ted::data::PsItemStringTable::s_instance.initialize();
    PsDataContainer container(PS::Inst);
    container.unlock();
    InstEditorWidget page;
    page.setPsData(&container);
    page.reloadListItems();
    page.initialize();
    auto *tva = reinterpret_cast<EnvelopeEditorWidget *>(page.tvaEnvelopeEditor());
    ASSERT_EQ(formChild<QComboBox>(tva, "envelopeNumber")->count(), 1);
    EXPECT_EQ(tva->windowTitle(), QStringLiteral("InstTvaEnvelopeEditor"));
    formChild<QPushButton>(page, "tvaEnvButton")->click();
    formChild<QPushButton>(page, "tvaEnvButton")->click();
    EXPECT_TRUE(tva->isVisible());
    EXPECT_TRUE(formChild<QPushButton>(page, "tvaEnvButton")->isEnabled());
    tva->close();
}
