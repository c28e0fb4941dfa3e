// The split page: the fine pitch in cents around the fader's centre, the wave-split
// window and its button, and the wave editor request coming up from a wave split.
#include "../../editor/editortesthelpers.h"
#include "pagetesthelpers.h"

#include "editor/editorpartscombobox.h"
#include "editor/keysplitview.h"
#include "editor/pslookupcombobox.h"

#include "catalogue/psids.h"
#include "editor/simplefader.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "toneeditor/pages/spliteditorwidget.h"
#include "toneeditor/pages/wavespliteditorwidget.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "formchild.h"
#include "widgetgrab.h"
#include <memory>

using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::SplitEditorWidget;
namespace PS = kyv::vyro::sysex::PS;
namespace SplitId = kyv::PsId::Split;

namespace {

class SplitEditorTest : public zqtest::EditorKeyboardTest
{
protected:
    // Builds the page on an unlocked Split set and clears the sent log, so later counts start at
    // zero.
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
    kyv::ted::gui::SimpleFader *fine() const
    {
        return formChild<kyv::ted::gui::SimpleFader>(page, "dcoFine");
    }
    // The fine pitch is held as the text of an unsigned 16-bit number read as signed cents, so -1
    // is stored as "65535".
    QString storedFine() const { return container->getData(SplitId::PitchKeycentPitchCent.id, {}, 0); }
    // Writes the text into the set without going through the fader, then reloads the whole page so
    // the fader picks it up.
    void storeFine(const QString &text)
    {
        container->setData(text, SplitId::PitchKeycentPitchCent.id, {}, 0, false);
        page->reload();
    }

    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<SplitEditorWidget> page;
};

}  // namespace

TEST_F(SplitEditorTest, FinePitchShowsTheSignedCentsClampedToTheFader)
{
    // The fader runs 0..1023 and shows its value - 512, so cents -512..+511 fit it.
    EXPECT_EQ(fine()->minimum(), 0u);
    EXPECT_EQ(fine()->maximum(), 1023u);
    EXPECT_EQ(fine()->displayOffset(), 512u);
    // Read as signed cents, "65535" is -1 and shows at 511. "600" and "65023" (-513) lie past the
    // ends and clamp to 1023 and 0. "32768" is -32768 and clamps to 0. Text that is not a number
    // shows as 0 cents at 512.
    const struct {
        const char *stored;
        quint64 fader;  // shown as fader - 512
    } cases[] = {
        {"0", 512},    {"65535", 511}, {"511", 1023}, {"65024", 0},
        {"600", 1023}, {"65023", 0},   {"32768", 0},  {"not a number", 512},
    };
    // The first change fills the wave splits' key ranges the set did not hold yet.
    storeFine(QStringLiteral("1"));
    clearSent();
    for (const auto &c : cases) {
        storeFine(QString::fromLatin1(c.stored));
        EXPECT_EQ(fine()->value(), c.fader) << c.stored;
        // A value past the fader's ends is shown clamped, never written back.
        EXPECT_EQ(storedFine(), QString::fromLatin1(c.stored));
    }
    // Reloads only read the set, so none of the stores above sends a message.
    EXPECT_EQ(sendCount(), 0);
}

TEST_F(SplitEditorTest, FineFaderStoresSignedCents)
{
    // Each fader position is stored as its signed cents in 16 bits: position 0 is -512, written as
    // 65536 - 512 = 65024. A reload must then bring the fader back to the same position.
    const struct {
        quint64 fader;
        const char *stored;
    } cases[] = {{0, "65024"}, {1023, "511"}, {511, "65535"}, {512, "0"}, {612, "100"}};
    for (const auto &c : cases) {
        pagetest::moveFader(fine(), c.fader);
        EXPECT_EQ(storedFine(), QString::fromLatin1(c.stored)) << c.fader;
        page->reload();
        EXPECT_EQ(fine()->value(), c.fader);
    }
}

TEST_F(SplitEditorTest, DefaultFinePitchIsNoOffset)
{
    storeFine(QStringLiteral("300"));
    // Defaulting the fader stores "0" cents, which puts the fader back at its centre of 512.
    page->partsToDefault(fine());
    EXPECT_EQ(storedFine(), QStringLiteral("0"));
    EXPECT_EQ(fine()->value(), 512u);
}

TEST_F(SplitEditorTest, SplitButtonIsGreyedWhileTheWaveSplitWindowIsOpen)
{
    auto *editor = page->waveSplitEditor();
    QPushButton *button = formChild<QPushButton>(page, "waveSplitButton");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(button->isEnabled());
    // The wave-split editor is its own top-level window. The page's button opens it and stays
    // disabled until it closes.
    EXPECT_TRUE(editor->isWindow());
    button->click();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(button->isEnabled());
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(SplitEditorTest, WaveSplitsWorkOnThePagesSetAndAskThroughThePage)
{
    auto *editor = page->waveSplitEditor();
    ASSERT_EQ(editor->units().size(), 4);
    // The window's edits land in the page's set.
    auto *cutoff = formChild<kyv::ted::gui::SimpleFader>(editor->units().at(1), "cutoff");
    pagetest::moveFader(cutoff, 70);
    EXPECT_EQ(container->getDataAsUInt(SplitId::WaveSplitsCutoffOffset.id, {1}, 0), 70u);

    auto *wave = formChild<kyv::ted::gui::PsLookupComboBox>(editor->units().at(0), "waveNumber");
    // An empty wave list gets one name so the combo box has a current text to request.
    if (wave->count() == 0)
        wave->addItem(QStringLiteral("Brass"));
    wave->setCurrentIndex(0);
    // The request to open the wave editor comes out of the page as otherEditorRequired, carrying
    // the WaveParam category and the chosen wave's text.
    QSignalSpy spy(page.get(), &SplitEditorWidget::otherEditorRequired);
    wave->onTrigger();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), int(PS::WaveParam));
    EXPECT_EQ(spy.at(0).at(1).toString(), wave->currentText());
}

TEST_F(SplitEditorTest, PageGrab)
{
    // Stores -1 cents, so the grab shows the fine fader one step below its centre.
    storeFine(QStringLiteral("65535"));
    page->resize(page->sizeHint());
    zqtest::grabWidget(page.get(), QStringLiteral("split_editor_page.png"));
}
