/*
 * Tests for the whole card audio page. They cover the remembered card folder in Settings, the
 * folder selector menu, the play-only card list, the computer's wave list, the capacity bar and
 * the reload button. SetUp installs a disk query that reports 100 MB free of 1000 MB and builds
 * two cards and one wave file on the computer side. Each test saves a remembered folder before
 * makePage constructs the page, because the page reads that setting when it is built. The ui
 * helper finds the page's parts by object name.
 */
#include "base/diskinformation.h"
#include "cardaudio/cardaudiowidget.h"
#include "cardaudiotesthelpers.h"
#include "messageboxrecorder.h"
#include "cardaudio/cardaudioplayonlytreeview.h"
#include "cardaudio/sddirselecttoolbutton.h"
#include "cardaudio/wavefiletreeview.h"
#include "ui/contentsonshow.h"

#include <QMenu>
#include <QProgressBar>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using cardaudiotest::entry;
using kyv::vyro::etc::Settings;
using kyv::vyro::gui::CardAudioWidget;

namespace {

constexpr quint64 kPageMegabyte = 1048576;

// Always succeeds, with 100 MB free out of 1000 MB, whatever path it is given.
bool cardAudioPageDisk(const QString &, quint64 *available, quint64 *total)
{
    *available = 100 * kPageMegabyte;
    *total = 1000 * kPageMegabyte;
    return true;
}

class CardAudioWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kyv::vyro::etc::DiskInformation::setQuery(&cardAudioPageDisk);
        // CARD_A has a recording plus a 3 MB song, so its progress bar runs to 100 + 3 = 103 with
        // a value of 3.
        cards.makeCard(QStringLiteral("CARD_A"), {entry("REC1", 0, 100, "Rec"),
                                                  entry("_AAAAAAA", 2, 3 * kPageMegabyte, "Alpha")});
        cards.makeCard(QStringLiteral("CARD_B"), {entry("_BBBBBBB", 2, 100, "Beta"), entry("_CCCCCCC", 2, 100, "Gamma")});
        // A single wave file, so the computer list starts with one row.
        ASSERT_TRUE(cardaudiotest::writeBytes(cards.pcPath() + QStringLiteral("/one.wav"), "x"));
    }
    void TearDown() override { kyv::vyro::etc::DiskInformation::setQuery(nullptr); }

    // Remembers a card folder as an earlier session saved it.
    void remember(const QString &path)
    {
        // Writes the setting into memory and saves it to file, as if an earlier session had left
        // it there.
        Settings::get()->m_sdCardDirectory = path;
        Settings::get()->save();
    }
    // Reads the settings file directly, bypassing the in-memory Settings object, to check what was
    // actually saved.
    static QString savedCard()
    {
        QSettings file(Settings::get()->m_settings->fileName(), QSettings::IniFormat);
        return file.value(QStringLiteral("SdCardDirectory")).toString();
    }
    void makePage()
    {
        page = std::make_unique<CardAudioWidget>();
        page->resize(961, 498);
        // Lets work the page has queued at construction run before the test inspects it.
        QCoreApplication::processEvents();
    }
    // The page's parts by their object names.
    struct Parts {
        kyv::vyro::gui::SdDirSelectToolButton *sdDirSelectButton;
        kyv::vyro::gui::CardAudioPlayOnlyTreeView *cardAudioPlayOnlyTreeView;
        kyv::vyro::gui::WaveFileTreeView *pcWaveFileTreeView;
        QProgressBar *sdProgressBar;
        QToolButton *audioReloadButton;
    };
    // Each missing part is reported as a test failure, but the struct is returned anyway.
    Parts ui() const
    {
        Parts parts{page->findChild<kyv::vyro::gui::SdDirSelectToolButton *>(QStringLiteral("sdDirSelectButton")),
                    page->findChild<kyv::vyro::gui::CardAudioPlayOnlyTreeView *>(
                        QStringLiteral("cardAudioPlayOnlyTreeView")),
                    page->findChild<kyv::vyro::gui::WaveFileTreeView *>(QStringLiteral("pcWaveFileTreeView")),
                    page->findChild<QProgressBar *>(QStringLiteral("sdProgressBar")),
                    page->findChild<QToolButton *>(QStringLiteral("audioReloadButton"))};
        EXPECT_TRUE(parts.sdDirSelectButton && parts.cardAudioPlayOnlyTreeView && parts.pcWaveFileTreeView
                    && parts.sdProgressBar && parts.audioReloadButton);
        return parts;
    }
    QStringList cardNames()
    {
        QStringList names;
        for (int row = 0; row < ui().cardAudioPlayOnlyTreeView->model()->rowCount(); ++row)
            names.append(ui().cardAudioPlayOnlyTreeView->model()->index(row, 1).data().toString().trimmed());
        return names;
    }
    // Refills the selector's menu from the mount root, then triggers every action whose text
    // matches the volume name.
    void chooseInMenu(const QString &volume)
    {
        ui().sdDirSelectButton->setSdDirToMenu();
        for (QAction *action : ui().sdDirSelectButton->menu()->actions()) {
            if (action->text() == volume)
                action->trigger();
        }
        QCoreApplication::processEvents();
    }

    cardaudiotest::CardFolders cards;
    zqtest::MessageBoxRecorder boxes;
    std::unique_ptr<CardAudioWidget> page;
};

}  // namespace

// The trailing slash makes the stored path differ in spelling from the one the page would write.
// The setting must keep that exact string both in memory and on disk.
TEST_F(CardAudioWidgetTest, TheRememberedCardIsShownAtStartWithoutRewritingTheSetting)
{
    // Written another way than the page would write it.
    const QString remembered = cards.cardPath(QStringLiteral("CARD_A")) + QStringLiteral("/");
    remember(remembered);

    makePage();

    // The button text is the volume name followed by two spaces.
    EXPECT_EQ(ui().sdDirSelectButton->text(), QStringLiteral("CARD_A  "));
    EXPECT_EQ(cardNames(), QStringList({"Alpha"}));
    EXPECT_TRUE(ui().cardAudioPlayOnlyTreeView->isEnabled());
    EXPECT_FALSE(ui().sdProgressBar->isHidden());
    EXPECT_EQ(ui().sdProgressBar->maximum(), 103);
    EXPECT_EQ(ui().sdProgressBar->value(), 3);
    EXPECT_EQ(ui().sdProgressBar->format(), QStringLiteral("%vMB / %mMB"));
    EXPECT_EQ(ui().pcWaveFileTreeView->model()->rowCount(), 1);
    EXPECT_EQ(Settings::get()->m_sdCardDirectory, remembered);
    EXPECT_EQ(savedCard(), remembered);
    // The computer list comes first in commandWidgets, then the card list.
    EXPECT_EQ(page->commandWidgets(),
              QList<QObject *>({ui().pcWaveFileTreeView, ui().cardAudioPlayOnlyTreeView}));
}

// A remembered folder that is not mounted leaves the button at "Select  ", the card list disabled
// and the bar hidden, but the setting is not cleared.
TEST_F(CardAudioWidgetTest, AnUnmountedRememberedCardLeavesTheSettingAndHidesTheBar)
{
    const QString remembered = cards.cardPath(QStringLiteral("UNPLUGGED"));
    remember(remembered);

    makePage();

    EXPECT_EQ(ui().sdDirSelectButton->text(), QStringLiteral("Select  "));
    EXPECT_FALSE(ui().cardAudioPlayOnlyTreeView->isEnabled());
    EXPECT_TRUE(ui().sdProgressBar->isHidden());
    EXPECT_EQ(Settings::get()->m_sdCardDirectory, remembered);
    EXPECT_EQ(savedCard(), remembered);

    // Reload with still no card: the remembered one stays remembered.
    ui().audioReloadButton->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Settings::get()->m_sdCardDirectory, remembered);
    EXPECT_EQ(savedCard(), remembered);
}

// Choosing from the menu writes the new folder to the settings file straight away, not only to
// memory.
TEST_F(CardAudioWidgetTest, ChoosingACardSavesItAtOnceAndShowsIt)
{
    remember(cards.cardPath(QStringLiteral("CARD_A")));
    makePage();

    chooseInMenu(QStringLiteral("CARD_B"));

    EXPECT_EQ(Settings::get()->m_sdCardDirectory, cards.cardPath(QStringLiteral("CARD_B")));
    EXPECT_EQ(savedCard(), cards.cardPath(QStringLiteral("CARD_B")));
    EXPECT_EQ(ui().sdDirSelectButton->text(), QStringLiteral("CARD_B  "));
    EXPECT_EQ(cardNames(), QStringList({"Beta", "Gamma"}));
    // The two 100-byte songs come to 200 bytes, which the bar shows as 1 MB.
    EXPECT_EQ(ui().sdProgressBar->value(), 1);
}

TEST_F(CardAudioWidgetTest, ReloadReadsBothListsAgainAndARemovedCardKeepsItsSetting)
{
    remember(cards.cardPath(QStringLiteral("CARD_A")));
    makePage();
    chooseInMenu(QStringLiteral("CARD_B"));
    QSignalSpy cardLoads(ui().cardAudioPlayOnlyTreeView, &kyv::vyro::gui::CardAudioTreeView::cardLoadSucceeded);

    // A second wave file is written so the reload can be seen in the computer list's row count.
    ASSERT_TRUE(cardaudiotest::writeBytes(cards.pcPath() + QStringLiteral("/two.wav"), "x"));
    page->reload();
    QCoreApplication::processEvents();
    // Once for the click, once more for the selector announcing its folder again.
    EXPECT_EQ(cardLoads.count(), 2);
    EXPECT_EQ(ui().pcWaveFileTreeView->model()->rowCount(), 2);
    EXPECT_EQ(cardNames(), QStringList({"Beta", "Gamma"}));

    // The chosen card is removed. The next reload finds nothing to select, yet the saved folder is
    // kept.
    ASSERT_TRUE(QDir(cards.cardPath(QStringLiteral("CARD_B"))).removeRecursively());
    ui().audioReloadButton->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ui().cardAudioPlayOnlyTreeView->isEnabled());
    EXPECT_TRUE(ui().sdProgressBar->isHidden());
    EXPECT_EQ(ui().sdDirSelectButton->text(), QStringLiteral("Select  "));
    EXPECT_EQ(Settings::get()->m_sdCardDirectory, cards.cardPath(QStringLiteral("CARD_B")));
    EXPECT_EQ(savedCard(), cards.cardPath(QStringLiteral("CARD_B")));
}

TEST_F(CardAudioWidgetTest, TheComputerListsErrorsReachThePagesSignal)
{
    remember(QString());
    makePage();
    QSignalSpy errors(page.get(), &CardAudioWidget::notifyError);
    // The page passes the list's error on through its own notifyError; argument 1 carries the
    // message.
    emit ui().pcWaveFileTreeView->notifyError(kyv::vyro::comm::CommandErrorCode::Format, QStringLiteral("x"));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.first().at(1).toString(), QStringLiteral("x"));

    // A grab for looking at the page by eye, when asked for.
    const QString grabDir = qEnvironmentVariable("ZQ_CARDAUDIO_GRAB_DIR");
    // Runs only when the environment variable is set. It builds a second page on CARD_A and saves
    // a picture of it.
    if (!grabDir.isEmpty()) {
        remember(cards.cardPath(QStringLiteral("CARD_A")));
        makePage();
        page->show();
        QCoreApplication::processEvents();
        page->grab().save(grabDir + QStringLiteral("/cardaudiowidget.png"));
    }
}

// A page made for a window that shows another page first leaves its contents until its
// first show; it then reads the remembered card as a page made complete does, once, and
// hands its lists the communicator it was given before.
TEST_F(CardAudioWidgetTest, APageMadeForLaterMakesItsContentsOnItsFirstShow)
{
    remember(cards.cardPath(QStringLiteral("CARD_A")));
    {
        // The guard exists only while the page is constructed. That is enough to make this page
        // defer its contents.
        const kyv::vyro::gui::ContentsOnShow later;
        page = std::make_unique<CardAudioWidget>();
    }
    // A marker address: the lists only keep the pointer until they run a command.
    auto *communicator = reinterpret_cast<kyv::vyro::comm::KeyboardCommunicator *>(page.get());
    // Set before the contents exist; the checks at the end show it reaching both lists once they
    // are made.
    page->setKeyboardCommunicator(communicator);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->hasContents());
    EXPECT_TRUE(page->commandWidgets().isEmpty());
    // Before the first show the page has none of its child widgets.
    EXPECT_FALSE(page->findChild<QToolButton *>(QStringLiteral("audioReloadButton")));

    QSignalSpy made(page.get(), &CardAudioWidget::contentsMade);
    page->show();
    QCoreApplication::processEvents();
    // Hiding and showing again must not build the contents a second time: contentsMade is emitted
    // once in total.
    page->hide();
    page->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(made.count(), 1);
    ASSERT_TRUE(page->hasContents());
    EXPECT_EQ(ui().sdDirSelectButton->text(), QStringLiteral("CARD_A  "));
    EXPECT_EQ(cardNames(), QStringList({"Alpha"}));
    EXPECT_EQ(page->commandWidgets(),
              QList<QObject *>({ui().pcWaveFileTreeView, ui().cardAudioPlayOnlyTreeView}));
    EXPECT_EQ(ui().pcWaveFileTreeView->m_communicator, communicator);
    EXPECT_EQ(ui().cardAudioPlayOnlyTreeView->m_communicator, communicator);
}
