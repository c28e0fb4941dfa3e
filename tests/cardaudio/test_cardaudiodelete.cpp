/*
 * Checks deletion from the play-only card list: the selected rows become one delete command on the
 * communicator, which removes their audio files and directory entries and leaves the directory
 * file write-protected. The fixture card lists a type-0 recording second among four entries, so
 * the list's three rows (_AAAAAAA, _BBBBBBB, _CCCCCCC) do not match the directory positions.
 * Further tests queue a deletion behind a running copy, break the directory file, plant a name
 * that climbs out of the music folder and let a failed copy run before a deletion.
 */
#include "cardaudio/cardaudioplayonlytreeview.h"
#include "cardaudiotesthelpers.h"
#include "comm/keyboardcommunicator.h"
#include "files/cardaudiodeletecommand.h"
#include "files/mimedata.h"
#include "messageboxrecorder.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using cardaudiotest::entry;
using kyv::vyro::comm::CardAudioDeleteCommandResult;
using kyv::vyro::comm::CommandErrorCode;
using kyv::vyro::comm::KeyboardCommunicator;
using kyv::vyro::gui::CardAudioPlayOnlyTreeView;

namespace {

// A card with recordings and play-only audio in mixed order, the card list on it.
class CardAudioDeleteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cards.makeCard(QStringLiteral("CARD"),
                       {entry("_AAAAAAA", 2, 100, "First"), entry("REC1", 0, 100, "Rec"),
                        entry("_BBBBBBB", 2, 100, "Second"), entry("_CCCCCCC", 1, 100, "Third")});
        comm = std::make_unique<KeyboardCommunicator>();
        list.m_communicator = comm.get();
        list.reload(QDir(cards.cardPath(QStringLiteral("CARD"))));
        // Four entries minus the type-0 recording REC1 give three rows.
        ASSERT_EQ(list.model()->rowCount(), 3);
    }
    void TearDown() override { comm.reset(); }

    void select(const QList<int> &rows)
    {
        // Clears first so that only the given rows are selected.
        list.clearSelection();
        for (int row : rows)
            list.selectionModel()->select(list.model()->index(row, 0), QItemSelectionModel::Select);
    }
    // Deletes the selected rows and waits for the command's end.
    CardAudioDeleteCommandResult trash(const QList<int> &rows)
    {
        select(rows);
        QSignalSpy finished(&list, &CardAudioPlayOnlyTreeView::commandFinished);
        list.sendToTrash();
        // Waits for the single finish, then lets queued events such as message boxes run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 60000));
        QCoreApplication::processEvents();
        // An empty result is returned when nothing finished, so the caller's checks fail instead
        // of reading a missing signal.
        return finished.isEmpty() ? CardAudioDeleteCommandResult()
                                  : finished.first().at(0).value<CardAudioDeleteCommandResult>();
    }
    QStringList entryNames() const
    {
        QStringList names;
        for (const auto &info : cards.entriesOf(QStringLiteral("CARD")))
            names.append(info.m_fileName);
        return names;
    }
    // Names are relative to the card's MUSICDAT folder.
    bool cardHas(const QString &file) const { return cards.musicDir(QStringLiteral("CARD")).exists(file); }

    cardaudiotest::CardFolders cards;
    zqtest::MessageBoxRecorder boxes;
    std::unique_ptr<KeyboardCommunicator> comm;
    CardAudioPlayOnlyTreeView list;
};

}  // namespace

TEST_F(CardAudioDeleteTest, DeletingSelectedRowsRemovesTheirFilesAndEntries)
{
    QSignalSpy registered(&list, &CardAudioPlayOnlyTreeView::newCommandRegistered);
    QSignalSpy reloads(&list, &CardAudioPlayOnlyTreeView::allReloadRequired);
    // Selected bottom-up: positions in the file do not matter.
    const CardAudioDeleteCommandResult result = trash({2, 0});

    EXPECT_EQ(registered.count(), 1);
    EXPECT_EQ(reloads.count(), 1);
    EXPECT_EQ(result.errorCode, CommandErrorCode::None);
    // Rows 2 and 0 are _CCCCCCC and _AAAAAAA; the remaining entries keep their directory order.
    EXPECT_EQ(result.deletedCount, 2);
    EXPECT_EQ(entryNames(), QStringList({"REC1", "_BBBBBBB"}));
    EXPECT_FALSE(cardHas(QStringLiteral("_AAAAAAA.WV7")));
    EXPECT_FALSE(cardHas(QStringLiteral("_CCCCCCC.WV7")));
    EXPECT_TRUE(cardHas(QStringLiteral("_BBBBBBB.WV7")));
    EXPECT_TRUE(cardHas(QStringLiteral("REC1.WV7")));
    EXPECT_TRUE(boxes.shown.isEmpty());
    // The directory file is protected again after the save.
    // (The "user" bits are the running user's, who may be the administrator.)
    const QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    EXPECT_EQ(QFile::permissions(cards.directoryPath(QStringLiteral("CARD"))) & writable, QFile::Permissions());
}

TEST_F(CardAudioDeleteTest, ADeletionQueuedBehindACopyLosesNeitherEntry)
{
    const QString wave = cards.pcPath() + QStringLiteral("/new.wav");
    // Mono 22050 Hz needs converting, and 200000 frames keep the copy running while the deletion
    // is queued.
    ASSERT_TRUE(cardaudiotest::writeBytes(wave, cardaudiotest::wavBytes(22050, 1, 200000)));
    QSignalSpy finished(&list, &CardAudioPlayOnlyTreeView::commandFinished);
    kyv::vyro::data::MimeData payload(nullptr);
    payload.m_filePaths = {wave};

    // The copy is still converting when the deletion is asked for.
    list.dropEventProc(QModelIndex(), &payload);
    // Row 1 is _BBBBBBB.
    select({1});
    list.sendToTrash();

    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 2; }, 60000));
    const QStringList names = entryNames();
    ASSERT_EQ(names.size(), 4);
    // The deletion ran behind the copy and kept the entries around B in order; the copy's entry
    // comes last.
    EXPECT_EQ(names.mid(0, 3), QStringList({"_AAAAAAA", "REC1", "_CCCCCCC"}));
    EXPECT_TRUE(names.at(3).startsWith(QLatin1Char('_')));
    EXPECT_TRUE(cardHas(names.at(3) + QStringLiteral(".WV7")));
    EXPECT_FALSE(cardHas(QStringLiteral("_BBBBBBB.WV7")));
}

TEST_F(CardAudioDeleteTest, AnUnreadableDirectoryStopsTheDeletionWithAReadError)
{
    const QString directory = cards.directoryPath(QStringLiteral("CARD"));
    // The card changed after the list read it: its directory file is broken now.
    ASSERT_TRUE(QFile::remove(directory));
    const QByteArray broken(45, '\x01');
    // The card list was loaded earlier, so the rows still show the old entries while the file on
    // disk no longer reads.
    ASSERT_TRUE(cardaudiotest::writeBytes(directory, broken));

    const CardAudioDeleteCommandResult result = trash({0});

    EXPECT_EQ(result.step, CardAudioDeleteCommandResult::DirectoryRead);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("File Read Error\nVALKOWAV.DIR")}));
    // The file is unchanged, so the failed deletion saved nothing over it.
    EXPECT_EQ(cardaudiotest::readBytes(directory), broken);
    EXPECT_TRUE(cardHas(QStringLiteral("_AAAAAAA.WV7")));
}

TEST_F(CardAudioDeleteTest, AHostileNameDeletesNothingOutsideTheMusicFolder)
{
    // "../../x" from the music folder is the mount root's "x".
    const QString outside = cards.mountRoot() + QStringLiteral("/x");
    ASSERT_TRUE(cardaudiotest::writeBytes(outside, "keep me"));
    // The empty extension keeps the planted name exactly as written.
    cards.makeCard(QStringLiteral("EVIL"), {entry("../../x", 2, 100, "Evil", QString()),
                                            entry("_AAAAAAA", 2, 100, "Fine")});
    list.reload(QDir(cards.cardPath(QStringLiteral("EVIL"))));
    // Both entries are type 2, so both show as rows.
    ASSERT_EQ(list.model()->rowCount(), 2);

    select({0, 1});
    QSignalSpy finished(&list, &CardAudioPlayOnlyTreeView::commandFinished);
    list.sendToTrash();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 60000));
    QCoreApplication::processEvents();

    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_EQ(cardaudiotest::readBytes(outside), QByteArray("keep me"));
    // The refused name stops the deletion as a failed one.
    EXPECT_EQ(finished.first().at(0).value<CardAudioDeleteCommandResult>().step,
              CardAudioDeleteCommandResult::FileDelete);
    // Only a generic write error is shown, with no file name.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("File Write Error")}));
}

TEST_F(CardAudioDeleteTest, AFailedCopyBeforeItDoesNotCancelTheDeletion)
{
    // A failed transfer cancels the transfers queued behind it; a deletion the user asked
    // for is no part of that series.
    const QString notWave = cards.pcPath() + QStringLiteral("/notes.wav");
    // Copied through the payload, this file fails, and its failure must not reach the deletion
    // queued behind it.
    ASSERT_TRUE(cardaudiotest::writeBytes(notWave, "no wave"));
    kyv::vyro::data::MimeData payload(nullptr);
    payload.m_filePaths = {notWave};
    QSignalSpy finished(&list, &CardAudioPlayOnlyTreeView::commandFinished);

    list.dropEventProc(QModelIndex(), &payload);
    select({0});
    list.sendToTrash();

    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 2; }, 60000));
    // The second finish is the deletion's, and it succeeded.
    EXPECT_EQ(finished.at(1).at(0).value<CardAudioDeleteCommandResult>().errorCode, CommandErrorCode::None);
    // Row 0 was _AAAAAAA; the other three entries remain.
    EXPECT_EQ(entryNames(), QStringList({"REC1", "_BBBBBBB", "_CCCCCCC"}));
}
