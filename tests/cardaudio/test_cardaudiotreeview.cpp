/*
 * Tests for the two card lists. Each test builds card folders with the CardFolders helpers, calls
 * reload on a CardAudioPlayOnlyTreeView or a CardAudioRecordableTreeView, and checks the resulting
 * rows, item flags, signals and drag payloads. Free space comes from CardListDisk, which is
 * installed through DiskInformation::setQuery in place of a real volume query. SetUp fixes the
 * default locale so that number grouping in size strings is predictable. TearDown clears the query
 * and restores the system locale, so later tests do not inherit either setting.
 */
#include "base/diskinformation.h"
#include "cardaudio/cardaudioplayonlytreeview.h"
#include "cardaudio/cardaudiorecordabletreeview.h"
#include "cardaudiotesthelpers.h"
#include "files/mimedata.h"

#include <QLocale>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <memory>

using cardaudiotest::entry;
using kyv::vyro::etc::DiskInformation;
using kyv::vyro::gui::CardAudioPlayOnlyTreeView;
using kyv::vyro::gui::CardAudioRecordableTreeView;

namespace {

// One binary megabyte (2^20 bytes). The free space, the entry sizes and the expected megabyte
// counts are all expressed in this unit.
constexpr quint64 kCardListMegabyte = 1048576;

// The card's volume as the list sees it: 10 MB free of 64 MB, or a failing query.
struct CardListDisk {
    // A single flag shared by every test in the binary. SetUp clears it, and the unusable-card
    // test sets it for one case at a time.
    static inline bool fail = false;
    // Matches the callback that DiskInformation::setQuery takes and ignores the path. On failure
    // it returns false without touching either output.
    static bool query(const QString &, quint64 *available, quint64 *total)
    {
        if (fail)
            return false;
        *available = 10 * kCardListMegabyte;
        *total = 64 * kCardListMegabyte;
        return true;
    }
};

class CardAudioTreeViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before the query is installed, so a test that stopped while the flag was set
        // cannot make the next one fail.
        CardListDisk::fail = false;
        DiskInformation::setQuery(&CardListDisk::query);
        // With an English (US) locale, 1500 MB is written with a comma as "1,500 MB" in the size
        // test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        DiskInformation::setQuery(nullptr);
        QLocale::setDefault(QLocale::system());
    }

    // Reads the display text of every column of one row, in column order.
    QStringList rowTexts(int row) const
    {
        QStringList texts;
        for (int column = 0; column < list.model()->columnCount(); ++column)
            texts.append(list.model()->index(row, column).data().toString());
        return texts;
    }
    // Replaces any earlier selection with the column-0 index of each given row. createMimeData
    // then receives exactly those indexes.
    void selectRows(const QList<int> &rows)
    {
        list.clearSelection();
        for (int row : rows)
            list.selectionModel()->select(list.model()->index(row, 0), QItemSelectionModel::Select);
    }

    // Declared before the list, so the card folders outlive the view that reads them.
    cardaudiotest::CardFolders cards;
    CardAudioPlayOnlyTreeView list;
};

}  // namespace

// Three recordings come before two play-only entries. Only the play-only entries are listed, and
// each is numbered by its 1-based position among all five entries: 4 and 5.
TEST_F(CardAudioTreeViewTest, PlayOnlyRowsAreNumberedByTheirPositionAmongAllEntries)
{
    cards.makeCard(QStringLiteral("CARD"),
                   {entry("REC1", 0, 100, "Rec 1"), entry("REC2", 0, 200, "Rec 2"), entry("REC3", 0, 0, "Rec 3"),
                    entry("_AAAAAAA", 2, 2 * kCardListMegabyte, "Song"), entry("_BBBBBBB", 1, 1, "Take")});
    // The spies are attached before reload so they catch the signals that reload emits.
    QSignalSpy succeeded(&list, &CardAudioPlayOnlyTreeView::cardLoadSucceeded);
    QSignalSpy total(&list, &CardAudioPlayOnlyTreeView::notifyAudioSizeTotal);
    QSignalSpy current(&list, &CardAudioPlayOnlyTreeView::notifyAudioSizeCurrent);

    list.reload(QDir(cards.cardPath(QStringLiteral("CARD"))));

    EXPECT_EQ(succeeded.count(), 1);
    EXPECT_TRUE(list.isEnabled());
    // ASSERT rather than EXPECT, so rowTexts is never asked for a row that does not exist.
    ASSERT_EQ(list.model()->rowCount(), 2);
    // Display names are padded with spaces to twelve characters, and sizes are written in whole
    // megabytes.
    EXPECT_EQ(rowTexts(0), QStringList({"4", "Song        ", "2 MB"}));
    EXPECT_EQ(rowTexts(1), QStringList({"5", "Take        ", "1 MB"}));
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Data Name"));
    // 10 MB free plus the 2 MB + 1 byte the list shows.
    ASSERT_EQ(total.count(), 1);
    EXPECT_EQ(total.first().at(0).toInt(), 12);
    ASSERT_EQ(current.count(), 1);
    // The 1-byte entry adds nothing to this whole-megabyte count, although its own row shows 1 MB.
    EXPECT_EQ(current.first().at(0).toInt(), 2);
    // Only the handle columns take part in dragging.
    auto *items = qobject_cast<QStandardItemModel *>(list.model());
    EXPECT_TRUE(items->item(0, 0)->isSelectable());
    EXPECT_FALSE(items->item(0, 2)->isSelectable());
}

// Display names the keyboard wrote with characters it cannot show are listed as its
// name rules show them.
TEST_F(CardAudioTreeViewTest, DisplayNamesShowOnlyWhatTheKeyboardShows)
{
    // A table of stored names and the text expected in the name column. Each stored name goes into
    // a play-only entry of its own.
    const struct {
        const char *what;
        QString stored;
        QString shown;
    } rows[] = {
        {"plain", "Song", "Song        "},
        {"control characters", QString::fromUtf8("A\x01" "B\tC\x7F"), "A_B_C_      "},
        {"non-ASCII", QString::fromUtf8("Caf\u00e9"), "Caf_        "},
    };
    QList<cardaudiotest::CardAudioInfo> entries;
    int n = 0;
    for (const auto &row : rows)
        entries.append(entry(QStringLiteral("_AAAAAA%1").arg(n++), 2, 100, row.stored));
    cards.makeCard(QStringLiteral("CARD"), entries);
    list.reload(QDir(cards.cardPath(QStringLiteral("CARD"))));
    ASSERT_EQ(list.model()->rowCount(), int(std::size(rows)));
    for (int i = 0; i < int(std::size(rows)); ++i)
        EXPECT_EQ(rowTexts(i).at(1), rows[i].shown) << rows[i].what;
}

// Sizes are truncated to whole megabytes, except that any nonzero size below one megabyte shows as
// 1.
TEST_F(CardAudioTreeViewTest, SizesShowWholeMegabytesButAnyDataAtLeastOne)
{
    const struct {
        qint32 bytes;
        const char *text;
    } cases[] = {{1, "1 MB"}, {1048576, "1 MB"}, {0, "0 MB"}, {3 * 1048576 - 1, "2 MB"}, {1048577 * 3, "3 MB"}};
    QList<cardaudiotest::CardAudioInfo> entries;
    int n = 0;
    for (const auto &c : cases)
        entries.append(entry(QStringLiteral("_SIZE%1").arg(n++), 2, c.bytes, QStringLiteral("S")));
    cards.makeCard(QStringLiteral("CARD"), entries);

    list.reload(QDir(cards.cardPath(QStringLiteral("CARD"))));

    ASSERT_EQ(list.model()->rowCount(), int(std::size(cases)));
    for (int row = 0; row < int(std::size(cases)); ++row) {
        SCOPED_TRACE(cases[row].bytes);
        EXPECT_EQ(rowTexts(row).at(2), QString::fromLatin1(cases[row].text));
    }
    // The larger sizes go through dataSizeString and pick up the locale's thousands separator.
    EXPECT_EQ(list.dataSizeString(1500ull * 1048576), QStringLiteral("1,500 MB"));
}

// A card that holds only a recording gets one placeholder row. The 5 MB recording is left out of
// both counts: the total is the free space alone and the current count is 0.
TEST_F(CardAudioTreeViewTest, ACardWithoutPlayOnlyAudioShowsNoDataAndOnlyItsFreeSpace)
{
    cards.makeCard(QStringLiteral("CARD"), {entry("REC1", 0, 5 * kCardListMegabyte, "Rec 1")});
    QSignalSpy total(&list, &CardAudioPlayOnlyTreeView::notifyAudioSizeTotal);
    QSignalSpy current(&list, &CardAudioPlayOnlyTreeView::notifyAudioSizeCurrent);

    list.reload(QDir(cards.cardPath(QStringLiteral("CARD"))));

    ASSERT_EQ(list.model()->rowCount(), 1);
    EXPECT_EQ(rowTexts(0), QStringList({"-", "No Data", "-"}));
    auto *items = qobject_cast<QStandardItemModel *>(list.model());
    // None of the placeholder's cells can be selected, so nothing on that row can be dragged.
    for (int column = 0; column < 3; ++column)
        EXPECT_FALSE(items->item(0, column)->isSelectable());
    ASSERT_EQ(total.count(), 1);
    EXPECT_EQ(total.first().at(0).toInt(), 10);
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.first().at(0).toInt(), 0);
}

// Each case first loads a good card and then one that cannot be used. The checks show that a
// failure clears a working list instead of leaving the earlier rows in place.
TEST_F(CardAudioTreeViewTest, AnUnusableCardFailsWithoutCapacitySignals)
{
    cards.makeCard(QStringLiteral("GOOD"), {entry("_AAAAAAA", 2, 10, "Song")});
    cards.makeCard(QStringLiteral("BROKEN"), {});
    // The directory file is overwritten with 33 bytes of 0x01, which the list cannot read as a
    // directory.
    ASSERT_TRUE(cardaudiotest::writeBytes(cards.directoryPath(QStringLiteral("BROKEN")), QByteArray(33, '\x01')));
    // A card folder that has no directory file at all.
    ASSERT_TRUE(QDir(cards.mountRoot()).mkpath(QStringLiteral("EMPTY")));
    const struct {
        const char *name;
        QDir dir;
        bool diskFails;
    } cases[] = {
        {"no such folder", QDir(cards.cardPath(QStringLiteral("GONE"))), false},
        {"nothing selected", QDir(QString()), false},
        {"no directory file", QDir(cards.cardPath(QStringLiteral("EMPTY"))), false},
        {"malformed directory file", QDir(cards.cardPath(QStringLiteral("BROKEN"))), false},
        {"no disk information", QDir(cards.cardPath(QStringLiteral("GOOD"))), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case an enabled list with real rows before the failing reload.
        list.reload(QDir(cards.cardPath(QStringLiteral("GOOD"))));
        ASSERT_TRUE(list.isEnabled());
        CardListDisk::fail = c.diskFails;
        // The spies are created after the good reload, so they count only the signals of the
        // failing one.
        QSignalSpy failed(&list, &CardAudioPlayOnlyTreeView::cardLoadFailed);
        QSignalSpy reset(&list, &CardAudioPlayOnlyTreeView::requireAudioSizeReset);
        QSignalSpy total(&list, &CardAudioPlayOnlyTreeView::notifyAudioSizeTotal);

        list.reload(c.dir);

        EXPECT_EQ(failed.count(), 1);
        EXPECT_EQ(reset.count(), 1);
        EXPECT_EQ(total.count(), 0);
        EXPECT_FALSE(list.isEnabled());
        ASSERT_EQ(list.model()->rowCount(), 1);
        // After a failure the list keeps a single row of empty cells.
        EXPECT_EQ(rowTexts(0), QStringList({"", "", ""}));
        // Cleared so the next case's good reload can query the disk again.
        CardListDisk::fail = false;
    }
}

// The first entry is a recording, so the rows are the song, the entry with a path-like name, and
// the take.
TEST_F(CardAudioTreeViewTest, TheDragPayloadCarriesPathsInsideTheMusicFolderAndTheEntries)
{
    cards.makeCard(QStringLiteral("CARD"), {entry("REC1", 0, 10, "Rec"), entry("_AAAAAAA", 2, 10, "Song"),
                                            entry("../../x", 2, 10, "Hostile", QString()),
                                            entry("_BBBBBBB", 1, 10, "Take")});
    list.reload(QDir(cards.cardPath(QStringLiteral("CARD"))));
    ASSERT_EQ(list.model()->rowCount(), 3);

    // All three rows are selected, but the payload is expected to carry a file path and an entry
    // for the song and the take only.
    selectRows({0, 1, 2});
    // The payload returned by createMimeData is held by the test and freed when the test ends.
    std::unique_ptr<kyv::vyro::data::MimeData> payload(list.createMimeData(list.selectionModel()->selectedIndexes()));

    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->m_sourceWidget, &list);
    EXPECT_TRUE(payload->m_deletable);
    const QDir music = cards.musicDir(QStringLiteral("CARD"));
    // The hostile name names no file at all.
    EXPECT_EQ(payload->m_filePaths, QStringList({music.absoluteFilePath(QStringLiteral("_AAAAAAA.WV7")),
                                                 music.absoluteFilePath(QStringLiteral("_BBBBBBB.WV7"))}));
    ASSERT_EQ(payload->m_audioInfos.size(), 2);
    // The entries follow the same order as the paths, so index 1 is the take.
    EXPECT_EQ(payload->m_audioInfos.at(1).m_fileName, QStringLiteral("_BBBBBBB"));

    selectRows({1});
    // A selection made only of the path-like entry gives no payload at all.
    EXPECT_EQ(list.createMimeData(list.selectionModel()->selectedIndexes()), nullptr);
}

// Not a fixture test, so it installs the disk query itself and clears the shared failure flag
// first. The recordable list shows only the recordings, REC1 and REC2, numbered 1 and 2, and has a
// fixed height.
TEST(CardAudioRecordableTreeViewTest, RecordingsWithDataAreNotDeletableAndEmptySlotsAreNotDragged)
{
    cardaudiotest::CardFolders cards;
    CardListDisk::fail = false;
    DiskInformation::setQuery(&CardListDisk::query);
    cards.makeCard(QStringLiteral("CARD"), {entry("REC1", 0, 10, "Rec 1"), entry("REC2", 0, 0, "Rec 2"),
                                            entry("_AAAAAAA", 2, 10, "Song")});
    CardAudioRecordableTreeView list;
    list.reload(QDir(cards.cardPath(QStringLiteral("CARD"))));
    ASSERT_EQ(list.model()->rowCount(), 2);
    EXPECT_EQ(list.model()->index(1, 0).data().toString(), QStringLiteral("2"));
    EXPECT_EQ(list.minimumHeight(), list.maximumHeight());

    // Only REC2 is selected. It holds 0 bytes and yields no payload.
    list.selectionModel()->select(list.model()->index(1, 0), QItemSelectionModel::Select);
    EXPECT_EQ(list.createMimeData(list.selectionModel()->selectedIndexes()), nullptr);

    // Row 0 is added to the existing selection, so both recordings are selected. The payload still
    // holds one path because the empty slot is left out.
    list.selectionModel()->select(list.model()->index(0, 0), QItemSelectionModel::Select);
    std::unique_ptr<kyv::vyro::data::MimeData> payload(list.createMimeData(list.selectionModel()->selectedIndexes()));
    ASSERT_TRUE(payload);
    // The recordable list marks its payload as not deletable, while the play-only list's payload
    // is deletable.
    EXPECT_FALSE(payload->m_deletable);
    EXPECT_EQ(payload->m_filePaths.size(), 1);
    // Restores the real disk query for later tests.
    DiskInformation::setQuery(nullptr);
}
