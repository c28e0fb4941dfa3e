// The synth page of the Parameter Edit page: ten tabs in one detachable tab widget, a
// sync button on each oscillator tab, and the companion tone page on "Common".
#include "../../editor/editortesthelpers.h"
#include "currentmodelguard.h"

#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/lookupcombobox.h"
#include "paramedit/syntheditorwidgetforpublish.h"
#include "paramedit/synthoscunitwidgetforpublish.h"

#include "base/keyboardinfo.h"
#include "base/mx851info.h"
#include "base/mx852info.h"
#include "catalogue/psids.h"
#include "editor/editorpartsdial2.h"
#include "editor/partssyncbutton.h"
#include "editor/undobuffer.h"
#include "editors/synth/synthenvelopeeditorwidget.h"
#include "editors/synth/synthlfounitwidget.h"
#include "editors/synth/synthvirtualcontrollerunitwidget.h"
#include "editors/tone/toneeditorwidget.h"
#include "psdata/psdatacontainer.h"
#include "ui/detachabletabwidget.h"
#include "ui/detachablewindow.h"

#include <QDir>
#include <QMenu>
#include <QTabBar>

#include <gtest/gtest.h>

#include "formchild.h"
#include <memory>

using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::SynthEditorWidgetForPublish;
namespace PS = kyv::vyro::sysex::PS;
namespace SynthId = kyv::PsId::Synth;

namespace {

class PublishSynthPageTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
        container = std::make_unique<PsDataContainer>(PS::Synth);
        container->unlock();
        page = std::make_unique<SynthEditorWidgetForPublish>();
        page->setPsData(container.get());
        page->reloadListItems();
        page->initialize();
        page->setupForPublish();
        clearSent();
    }
    void TearDown() override
    {
        page.reset();
        container.reset();
        EditorKeyboardTest::TearDown();
    }
    kyv::ted::gui::EditorPartsDial2 *oscDial(int oscillator, const char *name) const
    {
        return page->oscUnit(oscillator)
            ->findChild<kyv::ted::gui::EditorPartsDial2 *>(QString::fromLatin1(name));
    }

    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<SynthEditorWidgetForPublish> page;
};

}  // namespace

TEST_F(PublishSynthPageTest, TenTabsWithSyncButtonsOnTheOscillatorTabsOnly)
{
    auto *tabs = page->tabWidget();
    EXPECT_EQ(tabs->property("ID").toString(), QStringLiteral("SynthEdit"));
    const QStringList titles{"Synth1", "Synth2", "PCM1",     "PCM2",   "EXT",
                             "Noise",  "LFO",    "T-Filter", "V-Ctrl", "Common"};
    ASSERT_EQ(tabs->count(), titles.size());
    ASSERT_EQ(page->syncButtons().size(), 6);
    for (int i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tabs->tabText(i), titles.at(i));
        QWidget *button = tabs->tabBar()->tabButton(i, QTabBar::RightSide);
        if (i < 6) {
            EXPECT_EQ(button, page->syncButtons().at(i));
            EXPECT_EQ(page->syncButtons().at(i)->group(), QString::number(i));
            // Each oscillator sits on its tab, no longer a window of its own.
            auto *unit = page->oscUnit(i);
            EXPECT_NE(qobject_cast<kyv::ted::gui::SynthOscUnitWidgetForPublish *>(unit), nullptr);
            EXPECT_TRUE(tabs->widget(i)->isAncestorOf(unit));
            EXPECT_FALSE(unit->isWindow());
        } else {
            EXPECT_EQ(button, nullptr);
        }
    }
    EXPECT_EQ(page->commonPage(), tabs->widget(9));
    for (auto *lfo : page->lfoUnits())
        EXPECT_TRUE(tabs->widget(6)->isAncestorOf(lfo));
    EXPECT_TRUE(tabs->widget(7)->isAncestorOf(formChild<QGroupBox>(page, "totalFilterParams")));
    EXPECT_TRUE(tabs->widget(7)->isAncestorOf(page->totalFilterEnvelopeEditor()));
    EXPECT_FALSE(page->totalFilterEnvelopeEditor()->isWindow());
    EXPECT_TRUE(tabs->widget(8)->isAncestorOf(page->virtualControllerWindow()));
    EXPECT_FALSE(page->virtualControllerWindow()->isWindow());
    EXPECT_FALSE(formChild<QWidget>(page, "widgetForToneEditor")->isVisibleTo(page.get()));
    EXPECT_FALSE(formChild<QPushButton>(page, "totalFilterEnvelope")->isVisibleTo(page.get()));
}

// Only the first oscillator comes with the page: the other oscillators and the virtual
// controllers come when their tab is first shown, set up as the first one was, showing
// the tone's values, and what they load is no change of the tone.
TEST_F(PublishSynthPageTest, TheOtherTabsAreMadeWhenFirstShown)
{
    zqtest::CurrentModelGuard modelGuard;
    ASSERT_NE(page->oscUnits().at(0), nullptr);
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(page->oscUnits().at(i), nullptr) << i;
    EXPECT_TRUE(page->virtualControllerUnits().isEmpty());
    container->setData(77u, SynthId::OscAmpLevel.id, {3}, 0, false);
    // A keyboard that connected before the controllers were made still decides their menu.
    kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx851Info();
    emit page->keyboardConnected();
    const QSize minimumBefore = page->minimumSize();
    page->resize(900, 700);
    page->show();
    clearSent();
    const int undoSteps = page->getCurrentUndoBuffer()->count();

    page->tabWidget()->setCurrentIndex(3);
    auto *unit = qobject_cast<kyv::ted::gui::SynthOscUnitWidgetForPublish *>(page->oscUnits().at(3));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(page->oscUnit(3), unit);
    EXPECT_TRUE(page->tabWidget()->widget(3)->isAncestorOf(unit));
    EXPECT_TRUE(unit->isVisible());
    EXPECT_NE(unit->tabWidget(), nullptr);  // set up for publishing, as the first
    EXPECT_EQ(unit->minimumSize(), page->oscUnits().at(0)->minimumSize());
    EXPECT_EQ(oscDial(3, "ampLevel")->value(), 77);
    EXPECT_EQ(page->oscUnits().at(2), nullptr);

    page->tabWidget()->setCurrentIndex(8);
    ASSERT_EQ(page->virtualControllerUnits().size(), 8);
    for (auto *controller : page->virtualControllerUnits()) {
        EXPECT_TRUE(controller->isVisible());
        EXPECT_FALSE(controller->allOscMenu()->menuAction()->isVisible());
    }
    EXPECT_EQ(sendCount(), 0);
    EXPECT_EQ(page->getCurrentUndoBuffer()->count(), undoSteps);
    EXPECT_EQ(page->minimumSize().expandedTo(minimumBefore), page->minimumSize());

    // An edit on an oscillator made late is one message and one step, as on the first.
    oscDial(3, "ampLevel")->setValue(40);
    EXPECT_EQ(container->getDataAsPsValue(SynthId::OscAmpLevel.id, {3}, 0), 40u);
    EXPECT_EQ(sendCount(), 1);
    EXPECT_EQ(page->getCurrentUndoBuffer()->count(), undoSteps + 1);
}

// A detached tab's page is never shown: what it holds is made before it leaves.
TEST_F(PublishSynthPageTest, ATabDetachedBeforeItWasShownTakesItsUnitsAlong)
{
    page->resize(900, 700);
    page->show();
    auto *tabs = page->tabWidget();
    tabs->detachTab(4, true);
    kyv::ted::gui::SynthOscUnitWidget *ext = page->oscUnits().at(4);
    ASSERT_NE(ext, nullptr);
    EXPECT_TRUE(tabs->getWidget(4)->isAncestorOf(ext));
    EXPECT_TRUE(ext->isVisible());

    tabs->detachTab(8, true);
    ASSERT_EQ(page->virtualControllerUnits().size(), 8);
    for (auto *controller : page->virtualControllerUnits()) {
        EXPECT_TRUE(tabs->getWidget(8)->isAncestorOf(controller));
        EXPECT_TRUE(controller->isVisible());
    }
    for (int tab : {4, 8})
        tabs->detachedWindow(tab)->close();
}

TEST_F(PublishSynthPageTest, ATabsSyncButtonLinksItsOscillator)
{
    page->syncButtons().at(0)->setOnOff(true);
    // Switching the sync on makes an oscillator not shown yet: it takes the linked edits.
    page->syncButtons().at(2)->setOnOff(true);
    EXPECT_NE(page->oscUnits().at(2), nullptr);
    oscDial(0, "ampLevel")->setValue(20);
    EXPECT_EQ(container->getDataAsPsValue(SynthId::OscAmpLevel.id, {2}, 0), 20u);
    EXPECT_NE(container->getDataAsPsValue(SynthId::OscAmpLevel.id, {1}, 0), 20u);

    page->setAllSyncButtonState(false);
    for (auto *button : page->syncButtons())
        EXPECT_FALSE(button->isOn());
}

TEST_F(PublishSynthPageTest, TheCommonTabShowsTheTonePagesControlsWithoutChorusAndLine)
{
    kyv::ted::gui::ToneEditorWidget tone;
    page->assignToneEditorWidget(&tone);
    EXPECT_TRUE(page->commonPage()->isAncestorOf(tone.commonBase()));
    for (const char *hidden : {"chorusSendBase", "lineSelect"}) {
        QWidget *w = tone.commonBase()->findChild<QWidget *>(QString::fromLatin1(hidden));
        ASSERT_NE(w, nullptr) << hidden;
        EXPECT_FALSE(w->isVisibleTo(tone.commonBase())) << hidden;
    }
    // The tone page's controls go back to it before it is destroyed.
    tone.commonBase()->setParent(&tone);
}

// Writes pictures of the tabs when ZQ_GRAB_DIR names a folder, for looking at them.
TEST_F(PublishSynthPageTest, GrabOfEachOscillatorKindForALook)
{
    const QString folder = qEnvironmentVariable("ZQ_GRAB_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set ZQ_GRAB_DIR to write the pictures";
    kyv::ted::gui::ToneEditorWidget tone;
    page->assignToneEditorWidget(&tone);
    page->resize(900, 700);
    page->show();
    for (int tab : {0, 2, 4, 5, 6, 7, 9}) {
        page->tabWidget()->setCurrentIndex(tab);
        const QPixmap shot = page->grab();
        EXPECT_FALSE(shot.isNull());
        shot.save(QDir(folder).filePath(QStringLiteral("synth-%1.png").arg(page->tabWidget()->tabText(tab))));
    }
    tone.commonBase()->setParent(&tone);
}
