/*
 * Tests for the card folder selector button. The fixture spies on both overloads of the selected
 * signal, one carrying the folder name and one carrying the QDir. It connects the name overload to
 * setButtonText, so the button text can be checked after each announcement. Folders are listed
 * only when setSdDirToMenu fills the menu. selectSpecifiedPathItem and selectLastSelectedItem
 * choose among the folders listed at that point and announce an empty selection when no listed
 * folder matches.
 */
#include "cardaudio/sddirselecttoolbutton.h"
#include "cardaudiotesthelpers.h"

#include <QFile>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

using kyv::vyro::gui::SdDirSelectToolButton;

namespace {

// The button as the page wires it: the announced name becomes the button text.
class SdDirSelectToolButtonTest : public ::testing::Test
{
protected:
    // qOverload picks one of the two selected signals. The spies are constructed after the button
    // because members are initialized in declaration order: cards, button, names, folders.
    SdDirSelectToolButtonTest()
        : names(&button, qOverload<QString>(&SdDirSelectToolButton::selected))
        , folders(&button, qOverload<QDir>(&SdDirSelectToolButton::selected))
    {
        QObject::connect(&button, qOverload<QString>(&SdDirSelectToolButton::selected), &button,
                         &SdDirSelectToolButton::setButtonText);
    }

    QStringList menuTexts() const
    {
        QStringList texts;
        for (QAction *action : button.menu()->actions())
            texts.append(action->text());
        return texts;
    }

    // Expects exactly one announcement on each signal: an empty name and a relative QDir. The
    // button text must read "Select  ". takeFirst empties the spies for the next check.
    void expectNothingSelected()
    {
        ASSERT_EQ(names.count(), 1);
        EXPECT_EQ(names.takeFirst().at(0).toString(), QString());
        ASSERT_EQ(folders.count(), 1);
        const QDir dir = folders.takeFirst().at(0).value<QDir>();
        EXPECT_TRUE(dir.isRelative());
        EXPECT_EQ(button.text(), QStringLiteral("Select  "));
    }

    cardaudiotest::CardFolders cards;
    SdDirSelectToolButton button;
    QSignalSpy names;
    QSignalSpy folders;
};

}  // namespace

// The menu is sorted by name. It includes a symbolic link to a folder outside the mount root and
// leaves out the hidden folder and the plain file.
TEST_F(SdDirSelectToolButtonTest, MenuListsTheFoldersOfTheMountRootIncludingLinksButNotHiddenOnes)
{
    QDir root(cards.mountRoot());
    ASSERT_TRUE(root.mkpath(QStringLiteral("CARD_B")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("CARD_A")));
    ASSERT_TRUE(root.mkpath(QStringLiteral(".hidden")));
    ASSERT_TRUE(QDir().mkpath(cards.pcPath() + QStringLiteral("/elsewhere")));
    ASSERT_TRUE(QFile::link(cards.pcPath() + QStringLiteral("/elsewhere"), root.filePath(QStringLiteral("LINKED"))));
    ASSERT_TRUE(cardaudiotest::writeBytes(root.filePath(QStringLiteral("plainfile")), "x"));

    button.setSdDirToMenu();

    EXPECT_EQ(menuTexts(), QStringList({"CARD_A", "CARD_B", "LINKED"}));
    ASSERT_EQ(button.folders().size(), 3);
    // The first folder has the path inside the mount root, in the same order as the menu.
    EXPECT_EQ(button.folders().at(0).absolutePath(), root.filePath(QStringLiteral("CARD_A")));
}

// With an empty mount root, the menu holds one placeholder action, and triggering it emits neither
// signal.
TEST_F(SdDirSelectToolButtonTest, WithoutVolumesTheMenuShowsNotFoundAndChoosingItAnnouncesNothing)
{
    button.setSdDirToMenu();
    ASSERT_EQ(menuTexts(), QStringList({"<Not Found>"}));
    EXPECT_TRUE(button.folders().isEmpty());

    button.menu()->actions().first()->trigger();

    EXPECT_EQ(names.count(), 0);
    EXPECT_EQ(folders.count(), 0);
}

TEST_F(SdDirSelectToolButtonTest, ChoosingAVolumeAnnouncesItsNameAndFolderAndRemembersIt)
{
    // A volume name that contains a space.
    ASSERT_TRUE(QDir(cards.mountRoot()).mkpath(QStringLiteral("NO NAME")));
    button.setSdDirToMenu();

    button.menu()->actions().first()->trigger();

    ASSERT_EQ(names.count(), 1);
    EXPECT_EQ(names.takeFirst().at(0).toString(), QStringLiteral("NO NAME"));
    ASSERT_EQ(folders.count(), 1);
    EXPECT_EQ(folders.takeFirst().at(0).value<QDir>().absolutePath(), cards.cardPath(QStringLiteral("NO NAME")));
    EXPECT_EQ(button.text(), QStringLiteral("NO NAME  "));
    // The chosen path is kept so that selectLastSelectedItem can choose it again later.
    EXPECT_EQ(button.lastSelectedPath(), cards.cardPath(QStringLiteral("NO NAME")));
}

// Every spelling here is canonically equal to the listed CARD folder. Each selection must announce
// the listed path, not the spelling that was passed in.
TEST_F(SdDirSelectToolButtonTest, SelectingByPathMatchesTheSameFolderHoweverItIsWritten)
{
    QDir root(cards.mountRoot());
    ASSERT_TRUE(root.mkpath(QStringLiteral("CARD")));
    // The same card reached through a link to the mount root: equal only canonically.
    ASSERT_TRUE(QFile::link(cards.mountRoot(), cards.pcPath() + QStringLiteral("/mountlink")));
    button.setSdDirToMenu();

    const QStringList spellings = {cards.cardPath(QStringLiteral("CARD")),
                                   cards.cardPath(QStringLiteral("CARD")) + QStringLiteral("/"),
                                   cards.mountRoot() + QStringLiteral("/./CARD"),
                                   cards.pcPath() + QStringLiteral("/mountlink/CARD")};
    for (const QString &path : spellings) {
        SCOPED_TRACE(path.toStdString());
        button.selectSpecifiedPathItem(path);
        ASSERT_EQ(folders.count(), 1);
        EXPECT_EQ(folders.takeFirst().at(0).value<QDir>().absolutePath(), cards.cardPath(QStringLiteral("CARD")));
        ASSERT_EQ(names.count(), 1);
        EXPECT_EQ(names.takeFirst().at(0).toString(), QStringLiteral("CARD"));
    }
}

TEST_F(SdDirSelectToolButtonTest, APathThatIsNotListedSelectsNothing)
{
    ASSERT_TRUE(QDir(cards.mountRoot()).mkpath(QStringLiteral("CARD")));
    // Before the menu was ever filled nothing is listed.
    button.selectSpecifiedPathItem(cards.cardPath(QStringLiteral("CARD")));
    expectNothingSelected();

    button.setSdDirToMenu();
    // Covers a folder that does not exist, a folder outside the mount root, and an empty path.
    // Each selects nothing.
    for (const QString &path : {cards.cardPath(QStringLiteral("OTHER")), cards.pcPath(), QString()}) {
        SCOPED_TRACE(path.toStdString());
        button.selectSpecifiedPathItem(path);
        expectNothingSelected();
    }
}

TEST_F(SdDirSelectToolButtonTest, ARemovedCardIsNotReselectedWhetherOrNotTheMenuWasOpenedAgain)
{
    // The card folder is created again on each pass because the previous pass removed it.
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "menu opened again" : "menu as it was");
        ASSERT_TRUE(QDir(cards.mountRoot()).mkpath(QStringLiteral("CARD")));
        button.setSdDirToMenu();
        button.menu()->actions().first()->trigger();
        // The spies are cleared after the choice, so only the reselection is checked.
        names.clear();
        folders.clear();

        ASSERT_TRUE(QDir(cards.cardPath(QStringLiteral("CARD"))).removeRecursively());
        if (reopen)
            button.setSdDirToMenu();
        button.selectLastSelectedItem();
        expectNothingSelected();
    }
}
