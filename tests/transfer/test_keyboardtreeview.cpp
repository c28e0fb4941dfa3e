/*
 * Tests KeyboardTreeView against a simulated keyboard provided by SimKeyboardTest. The fixture
 * wires the list to the simulator's communicator, answers every replace question Yes, records
 * message boxes, and supplies a PcTreeView whose payloads count as drops from another list. Most
 * tests reload a category, wait until the visible rows stop showing the loading placeholder, and
 * then drop files with sendDrag. They check the parameter messages sent, the area data the
 * simulator holds, the list's signals and the message boxes shown. Faults injected into the
 * simulator drive the error paths. A second anonymous namespace checks, through a recording proxy
 * style, that KeyboardTreeViewDelegate paints cells as progress bars.
 */
#include "../files/phrase/smfwriter.h"
#include "base/datacategories.h"
#include "base/keyboardinfo.h"
#include "base/settings.h"
#include "files/bulkdumpdatalist.h"
#include "files/mimedata.h"
#include "files/zqdatafilefactory.h"
#include "files/zqfile.h"
#include "messageboxrecorder.h"
#include "midi/sysex.h"
#include "packagetesthelpers.h"
#include "simkeyboardtest.h"
#include "transfer/keyboardtreeview.h"
#include "transfer/keyboardtreeviewdelegate.h"
#include "transfer/pctreeview.h"
#include "transfer/trashlabel.h"
#include "transfertesthelpers.h"
#include "ui/datareplaceuserconfirmchecker.h"
#include "unreadablefiles.h"

#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionProgressBar>
#include <QTreeView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

using namespace kyv::vyro;
namespace PS = sysex::PS;
using gui::KeyboardTreeView;
using zqtest::DragStep;
using zqtest::sendDrag;

namespace {

// Together with NumberId, this picks out the sent parameter messages that queriedAreas reads; the
// value of each such message is an area number.
constexpr unsigned SystemCategory = 0;
constexpr unsigned NumberId = 27;  // the selection parameter a query sets first

class KeyboardListTest : public zqtest::SimKeyboardTest
{
protected:
    // The base SetUp has to run first so that m_keyboard and m_comm exist before the list is wired
    // to them; a failed ASSERT here stops the test before its body runs.
    void SetUp() override
    {
        SimKeyboardTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_keyboard->setEmptySets(data::clearingBodies());
        // m_alwaysReplace is declared before m_list, so it is built before the list and outlives
        // it, and this pointer stays valid for the list's whole life.
        m_list.m_communicator = m_comm;
        m_list.m_replaceConfirmChecker = &m_alwaysReplace;
        m_list.setDragDropMode(QAbstractItemView::DragDrop);
        m_list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Per-pixel scrolling lets the page-down test move by exactly the viewport height.
        m_list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        m_list.setUniformRowHeights(true);
        m_list.resize(400, 300);
        m_list.show();
        // The source list only has to exist as the parent of payloads; it is never shown.
        m_source.setDragDropMode(QAbstractItemView::DragDrop);
    }

    // Areas whose name the keyboard was asked for, in order.
    QList<unsigned> queriedAreas() const
    {
        // Keeps the order in which the messages were sent, so the comparison also checks the order
        // of the queries.
        QList<unsigned> areas;
        for (const zqtest::ParamMessage &m : sentParams()) {
            if (m.is(sysex::IPS, SystemCategory, NumberId))
                areas.append(m.value);
        }
        return areas;
    }
    QString name(int row) const { return m_list.model()->index(row, 1).data().toString(); }
    QString sizeText(int row) const { return m_list.model()->index(row, 2).data().toString(); }
    // The range is inclusive. An error row counts as settled, because only the loading placeholder
    // makes this false.
    bool rowsSettled(int from, int to) const
    {
        for (int row = from; row <= to; ++row) {
            if (name(row) == KeyboardTreeView::LoadingItemString)
                return false;
        }
        return true;
    }
    // A visible row's rows window: first and last visible rows.
    std::pair<int, int> visibleRows() const
    {
        // The bottom point is one pixel past the viewport, so it gives the row cut by the lower
        // edge; past the last row indexAt gives an invalid index and row() returns -1.
        const int top = m_list.indexAt(QPoint(0, 0)).row();
        int bottom = m_list.indexAt(QPoint(0, m_list.viewport()->height())).row();
        return {top, bottom};
    }

    QString makeFile(const data::DataCategory *category, const QString &name, char fill)
    {
        return zqtest::makeDataFile(m_dir, category, name, fill);
    }
    std::unique_ptr<data::MimeData> filesPayload(const QStringList &paths)
    {
        auto payload = std::make_unique<data::MimeData>(&m_source);
        payload->m_filePaths = paths;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        payload->setUrls(urls);
        return payload;
    }
    // The target row is scrolled into view first so that the drop point lies inside the viewport.
    // The drop goes to column 1, the Name column.
    bool dropAt(int row, const data::MimeData *payload)
    {
        m_list.scrollTo(m_list.model()->index(row, 0));
        const QPoint at = m_list.visualRect(m_list.model()->index(row, 1)).center();
        sendDrag(m_list.viewport(), DragStep::Enter, at, payload);
        // If the Move step is refused, Leave is sent so that no highlight is left over, and there
        // is no Drop step.
        if (!sendDrag(m_list.viewport(), DragStep::Move, at, payload)) {
            sendDrag(m_list.viewport(), DragStep::Leave, at, payload);
            return false;
        }
        return sendDrag(m_list.viewport(), DragStep::Drop, at, payload);
    }
    void showLoaded(const data::DataCategory *category)
    {
        m_list.reload(category);
        // visibleRows is called again on each poll, so scrolling while the list loads is followed;
        // the timeout is 60 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(rowsSettled(visibleRows().first, visibleRows().second), 60000);
    }

    // A replace question answered Yes to everything.
    class AlwaysReplace : public etc::GenericChecker
    {
    public:
        // Returning true answers Yes to every replace question, so drops over filled areas go
        // ahead without a dialog.
        bool execute(QVariant) override { return true; }
    } m_alwaysReplace;
    zqtest::LibrarianFolder m_dir;
    KeyboardTreeView m_list;
    gui::PcTreeView m_source;
    zqtest::MessageBoxRecorder m_boxes;
};

// Names are asked for the visible rows and five on either side, once the view has
// been quiet; scrolling asks only for the rows that came near, never one twice.
TEST_F(KeyboardListTest, AsksOnlyForTheRowsNearTheView)
{
    // Row r shows area r + first, so the expected query list below is first to first + bottom + 5.
    const data::DataCategory *phrase = data::phraseDataCategory();
    ASSERT_EQ(data::KeyboardInfo::sm_nowKeyboard->getAreaCount(phrase), 100);
    const int first = data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(phrase);
    m_list.reload(phrase);
    auto [top, bottom] = visibleRows();
    ASSERT_EQ(top, 0);
    ASSERT_GT(bottom, 3);
    // For example, with bottom 9, rows 0 to 14 settle and row 15 is still a placeholder.
    QTRY_VERIFY_WITH_TIMEOUT(rowsSettled(0, bottom + 5), 60000);
    m_keyboard->waitIdle(60000);
    QList<unsigned> expected;
    for (int row = 0; row <= bottom + 5; ++row)
        expected.append(unsigned(row + first));
    EXPECT_EQ(queriedAreas(), expected);
    EXPECT_EQ(name(bottom + 6), KeyboardTreeView::LoadingItemString);

    // A page down.
    m_keyboard->clearTranscript();
    // Scrolling by one viewport height in per-pixel mode moves down one page.
    m_list.verticalScrollBar()->setValue(m_list.verticalScrollBar()->value() + m_list.viewport()->height());
    std::tie(top, bottom) = visibleRows();
    // The window is clamped to rows 0 to 99 of the 100 areas.
    QTRY_VERIFY_WITH_TIMEOUT(rowsSettled(std::max(top - 5, 0), std::min(bottom + 5, 99)), 60000);
    m_keyboard->waitIdle(60000);
    // The short wait lets late queries arrive, so that a duplicate query would show up in asked.
    QTest::qWait(150);
    QList<unsigned> asked = queriedAreas();
    QList<unsigned> fresh;
    // fresh is the new window minus the areas already asked for on the first page. Equality with
    // asked means no area was asked for twice.
    for (int row = std::max(top - 5, 0); row <= std::min(bottom + 5, 99); ++row) {
        if (!expected.contains(unsigned(row + first)))
            fresh.append(unsigned(row + first));
    }
    EXPECT_EQ(asked, fresh) << "only the rows that came near, each once";
}

TEST_F(KeyboardListTest, FifthFailureShowsOneMessageAndErrorRows)
{
    kyv::vyro::midi::sim::SimFault refuse;
    refuse.kind = kyv::vyro::midi::sim::SimFault::Err;
    refuse.action = sysex::IPR;
    // A count this large makes every name query fail for the whole test.
    refuse.count = 100000;
    m_keyboard->injectFault(refuse);
    m_list.reload(data::phraseDataCategory());
    QTRY_VERIFY_WITH_TIMEOUT(name(0) == KeyboardTreeView::ErrorItemString, 60000);
    QTest::qWait(300);
    QCoreApplication::processEvents();
    // Of all the failures, only one "Communication Error" box is expected, after the fifth try.
    EXPECT_EQ(m_boxes.texts(), QStringList{"Communication Error"});
    EXPECT_EQ(m_list.infoGettingRetryCount(), 5);
    const int bottom = visibleRows().second;
    for (int row = 0; row <= bottom; ++row)
        EXPECT_EQ(name(row), KeyboardTreeView::ErrorItemString) << row;
    // After giving up, no name queries are left in the normal queue.
    EXPECT_TRUE(m_comm->queue().isEmpty(kyv::vyro::comm::CommandQueue::Normal));

    m_keyboard->clearFaults();
    // Reloading without a category resets the retry count to 0. The faults are cleared, so the
    // rows now load with the empty names of the simulator's areas.
    m_list.reload();
    EXPECT_EQ(m_list.infoGettingRetryCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(rowsSettled(0, bottom), 60000);
    EXPECT_EQ(name(0), QString());
    // m_boxes was not cleared, so a size of 1 means the reload showed no new box.
    EXPECT_EQ(m_boxes.texts().size(), 1);
}

TEST_F(KeyboardListTest, MemoryBarPercentages)
{
    const data::DataCategory *phrase = data::phraseDataCategory();
    m_list.reload(phrase);
    QSignalSpy current(&m_list, &KeyboardTreeView::notifyCategoryCurrentMemory);
    QSignalSpy failed(&m_list, &KeyboardTreeView::notifyCategoryMemoryError);
    // The reserved part is the category's initial data size, with a negative size counted as 0,
    // times the area count. It is added to both used and total below, so the list is expected to
    // take it off again and compute c.used over c.total.
    const qint64 reserved = qint64(std::max(phrase->psInitialDataSize(), 0))
        * data::KeyboardInfo::sm_nowKeyboard->getAreaCount(phrase);
    struct Case {
        qint64 used, total;
        int percent;  // -1: counted as a failure
    } const cases[] = {
        {1, 1000, 1}, {1000, 1000, 99}, {0, 1000, 0}, {500, 1000, 50}, {0, 0, -1},
    };
    for (const Case &c : cases) {
        current.clear();
        failed.clear();
        comm::CategoryMemoryCommandResult result;
        result.failed = 0;
        // Both sums must fit in an int, which the result fields use.
        result.used = int(reserved + c.used);
        result.areaSize = int(reserved + c.total);
        result.category = phrase->psId();
        const int retriesBefore = m_list.infoGettingRetryCount();
        // The slot is invoked by name on the list's own thread, so it runs at once and the spies
        // can be read right after.
        QMetaObject::invokeMethod(&m_list, "onFinishCategoryMemoryLoad", Q_ARG(QVariant, QVariant::fromValue(result)));
        if (c.percent >= 0) {
            ASSERT_EQ(current.count(), 1) << c.used;
            EXPECT_EQ(current.first().at(0).toInt(), c.percent) << c.used << "/" << c.total;
        } else {
            EXPECT_EQ(current.count(), 0);
            EXPECT_EQ(m_list.infoGettingRetryCount(), retriesBefore + 1) << "a total of 0 is a failed query";
        }
    }
}

// Three files dropped on row k go to areas k..k+2, one bulk send each, and the series
// is ended once.
TEST_F(KeyboardListTest, DroppedFilesGoToConsecutiveAreas)
{
    const data::DataCategory *arp = data::arpeggioDataCategory();
    const int first = data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(arp);
    const QStringList paths{makeFile(arp, "A.ZAR", 'a'), makeFile(arp, "B.ZAR", 'b'), makeFile(arp, "C.ZAR", 'c')};
    // Loading first means the drop lands on settled rows; clearing the transcript afterwards keeps
    // the loading queries out of the later counts.
    showLoaded(arp);
    m_keyboard->clearTranscript();
    QSignalSpy registered(&m_list, &KeyboardTreeView::newCommandRegistered);
    QSignalSpy started(&m_list, &KeyboardTreeView::commandStarted);
    QSignalSpy finished(&m_list, &KeyboardTreeView::commandFinished);
    auto payload = filesPayload(paths);
    // Row 2 with three files fills rows 2, 3 and 4, that is areas first + 2 to first + 4.
    ASSERT_TRUE(dropAt(2, payload.get()));
    EXPECT_EQ(registered.count(), 3);
    // Right after the drop, rows 2 and 4 show the reserved placeholder while their sends wait in
    // the queue.
    EXPECT_EQ(name(2), KeyboardTreeView::ReservedItemString);
    EXPECT_EQ(name(4), KeyboardTreeView::ReservedItemString);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 60000);
    m_keyboard->waitIdle(60000);
    for (int i = 0; i < 3; ++i) {
        auto file = arp->getFileFormatter().dynamicCast<file::ZqFile>();
        ASSERT_EQ(file->loadFromFile(paths.at(i)), file::AbstractFile::Error::None);
        // Each area holds the body of the file that went to it, in the order of the paths.
        EXPECT_EQ(m_keyboard->areaData(PS::ArpeggioDir, PS::Store, quint32(first + 2 + i)), file->body()) << i;
    }
    // One EBS for all three sends is how the test checks that the series is ended once.
    QTRY_COMPARE_WITH_TIMEOUT(sentWithAction(sysex::EBS), 1, 60000);
    // The area part of the text comes from areaNumberToUiString with 2 as the argument.
    EXPECT_EQ(started.first().at(0).toString(), QStringLiteral("Sending \"A.ZAR\" to Arpeggio ")
                                                    + data::KeyboardInfo::sm_nowKeyboard->areaNumberToUiString(
                                                        PS::ArpeggioDir, PS::Store, 2));
    // The names are fetched again.
    QTRY_VERIFY_WITH_TIMEOUT(rowsSettled(2, 4) && !sizeText(2).isEmpty(), 60000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_boxes.shown.isEmpty()) << m_boxes.texts().join('|').toStdString();
}

TEST_F(KeyboardListTest, FilesPastTheLastAreaAreSkipped)
{
    const data::DataCategory *arp = data::arpeggioDataCategory();
    const int count = data::KeyboardInfo::sm_nowKeyboard->getAreaCount(arp);
    const QStringList paths{makeFile(arp, "A.ZAR", 'a'), makeFile(arp, "B.ZAR", 'b'), makeFile(arp, "C.ZAR", 'c')};
    showLoaded(arp);
    m_list.scrollToBottom();
    // The last two rows must be settled, or the drop on row count - 2 would be refused as not
    // ready.
    QTRY_VERIFY_WITH_TIMEOUT(rowsSettled(count - 2, count - 1), 60000);
    QSignalSpy registered(&m_list, &KeyboardTreeView::newCommandRegistered);
    QSignalSpy finished(&m_list, &KeyboardTreeView::commandFinished);
    auto payload = filesPayload(paths);
    ASSERT_TRUE(dropAt(count - 2, payload.get()));
    // Three files from row count - 2 would need rows count - 2 to count; only count - 2 and count
    // - 1 exist, so the third file is skipped.
    EXPECT_EQ(registered.count(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 60000);
}

TEST_F(KeyboardListTest, DropsOnRowsThatAreNotReadyAreRefused)
{
    const data::DataCategory *arp = data::arpeggioDataCategory();
    const QString path = makeFile(arp, "A.ZAR", 'a');
    // The transcript checked at the end covers the whole test, so the long interval also keeps
    // name queries from being sent.
    m_list.areaDataLoadTimer()->setInterval(60000);  // keep the rows loading
    m_list.reload(arp);
    auto payload = filesPayload({path});
    EXPECT_EQ(name(1), KeyboardTreeView::LoadingItemString);
    EXPECT_FALSE(dropAt(1, payload.get()));
    // An error row refuses drops too, as does a row sealed by sealArea.
    m_list.setErrorItem(1);
    EXPECT_FALSE(dropAt(1, payload.get()));
    m_list.sealArea(3);
    EXPECT_FALSE(dropAt(3, payload.get()));
    EXPECT_TRUE(m_keyboard->transcript().isEmpty());
}

// A send the communicator refuses to queue (here: a cancel hook that does not connect)
// leaves no row sealed waiting for a finish that never comes.
TEST_F(KeyboardListTest, ASendThatIsNotQueuedLeavesNoSealedRow)
{
    const data::DataCategory *arp = data::arpeggioDataCategory();
    const QString path = makeFile(arp, "A.ZAR", 'a');
    showLoaded(arp);
    QObject canceller;
    m_list.m_commandHooks.canceller = &canceller;
    // The leading "2" is Qt's SIGNAL() marker. The canceller has no such signal, so connecting the
    // cancel hook fails and the communicator does not queue the send.
    m_list.m_commandHooks.cancelSignal = "2noSuchSignal()";
    QSignalSpy registered(&m_list, &KeyboardTreeView::newCommandRegistered);
    auto payload = filesPayload({path});
    // The drop itself is still accepted; the refusal comes later, when the send is not queued.
    ASSERT_TRUE(dropAt(2, payload.get()));
    EXPECT_EQ(registered.count(), 0);
    // The row must not stay sealed or reserved, and it must settle again, because no finish will
    // ever come to unseal it.
    EXPECT_FALSE(m_list.containIgnoreRow(arp, 2));
    EXPECT_NE(name(2), KeyboardTreeView::ReservedItemString);
    QTRY_VERIFY_WITH_TIMEOUT(rowsSettled(2, 2), 60000);
}

TEST_F(KeyboardListTest, AKeyboardErrorRejectsAndNamesTheArea)
{
    const data::DataCategory *arp = data::arpeggioDataCategory();
    const QString path = makeFile(arp, "A.ZAR", 'a');
    showLoaded(arp);
    kyv::vyro::midi::sim::SimFault refuse;
    refuse.kind = kyv::vyro::midi::sim::SimFault::Rjc;
    refuse.action = sysex::SBS;
    m_keyboard->injectFault(refuse);
    m_keyboard->clearTranscript();
    QSignalSpy errors(&m_list, &KeyboardTreeView::notifyError);
    QSignalSpy finished(&m_list, &KeyboardTreeView::commandFinished);
    auto payload = filesPayload({path});
    // Row 4 is area 5 in the message text below.
    ASSERT_TRUE(dropAt(4, payload.get()));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.first().at(1).toString(), QStringLiteral("Send to Arpeggio area 5"));
    // The reject the keyboard sent is answered with at least one RJC, and the row is unsealed.
    QTRY_VERIFY_WITH_TIMEOUT(sentWithAction(sysex::RJC) >= 1, 60000);
    EXPECT_FALSE(m_list.containIgnoreRow(arp, 4));
}

// A send to a tone category finishes on the row it was dropped on, whichever block its
// result names (the tone's own or the tone store's): a good one ends the series and the
// row shows the name the keyboard reads from the tone data; a failed one names the row
// and unseals it.
TEST_F(KeyboardListTest, ASendToAToneCategoryFinishesOnItsOwnRow)
{
    const data::DataCategory *melody = data::melodyDataCategory();
    auto file = melody->getFileFormatter().dynamicCast<file::ZqFile>();
    ASSERT_TRUE(file);
    // The melody category's empty data for area 0 serves as a template for the dropped tone file.
    ASSERT_EQ(file->load(melody->emptyData(0)), file::AbstractFile::Error::None);
    QList<file::ZqFileBody> bodies = file->dataList();
    bool named = false;
    for (file::ZqFileBody &body : bodies) {
        if (body.category == PS::Tone && body.data.size() >= 21) {
            // This overwrites the 16 bytes from offset 5 in each Tone body with at least 21 bytes;
            // the name is padded with spaces to fill all 16.
            body.data.replace(5, 16, QByteArray("Bright Lead     "));
            named = true;
        }
    }
    ASSERT_TRUE(named);
    file->setDataList(bodies);
    const QString path = m_dir.filePath(QStringLiteral("Lead.ZTN"));
    ASSERT_EQ(file->saveToFile(path), file::AbstractFile::Error::None);
    showLoaded(melody);

    QSignalSpy errors(&m_list, &KeyboardTreeView::notifyError);
    QSignalSpy finished(&m_list, &KeyboardTreeView::commandFinished);
    auto payload = filesPayload({path});
    ASSERT_TRUE(dropAt(3, payload.get()));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(sentWithAction(sysex::EBS), 1, 60000);
    EXPECT_FALSE(m_list.containIgnoreRow(melody, 3));
    // trimmed() removes the padding from the name read back from the keyboard.
    QTRY_COMPARE_WITH_TIMEOUT(name(3).trimmed(), QStringLiteral("Bright Lead"), 60000);
    EXPECT_EQ(errors.count(), 0);

    // The tone store's block fails: the message and the unsealing still find row 6.
    kyv::vyro::midi::sim::SimFault refuse;
    refuse.kind = kyv::vyro::midi::sim::SimFault::Err;
    refuse.action = sysex::ESS;
    // skip and count make the fault pass over the first ESS and fail the next 100, so every retry
    // of the tone store's block fails.
    refuse.skip = 1;     // the tone's own block goes through
    refuse.count = 100;  // and every retry of the tone store's block fails
    m_keyboard->injectFault(refuse);
    ASSERT_TRUE(dropAt(6, payload.get()));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 60000);
    ASSERT_EQ(errors.count(), 1);
    // The failed finish is put down to row 6 (area 7), where the drop happened.
    EXPECT_EQ(errors.first().at(1).toString(), QStringLiteral("Send to PCM Melody area 7"));
    EXPECT_FALSE(m_list.containIgnoreRow(melody, 6));
    QCoreApplication::processEvents();
}

// The finish of a cancelled send: a reject, no message, the row unsealed and fetched again.
TEST_F(KeyboardListTest, ACancelledSendUnsealsWithoutAMessage)
{
    const data::DataCategory *arp = data::arpeggioDataCategory();
    const int first = data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(arp);
    showLoaded(arp);
    // The row is sealed by hand, as a drop would have done, so the cancelled finish has something
    // to unseal.
    m_list.sealArea(3);
    m_keyboard->clearTranscript();
    QSignalSpy errors(&m_list, &KeyboardTreeView::notifyError);
    comm::BulkSendCommandResult cancelled;
    cancelled.errorCode = comm::CommandErrorCode::Canceled;
    cancelled.category = PS::ArpeggioDir;
    cancelled.memType = PS::Store;
    // first + 3 is the area shown on row 3, which is how the finish finds its row.
    cancelled.number = quint32(first + 3);
    QMetaObject::invokeMethod(&m_list, "onFinishBulkSend", Q_ARG(QVariant, QVariant::fromValue(cancelled)));
    EXPECT_EQ(errors.count(), 0);
    EXPECT_FALSE(m_list.containIgnoreRow(arp, 3));
    // Unsealing puts the loading placeholder back while the row is fetched again.
    EXPECT_EQ(name(3), KeyboardTreeView::LoadingItemString);
    QTRY_VERIFY_WITH_TIMEOUT(sentWithAction(sysex::RJC) == 1, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(rowsSettled(3, 3), 60000);

    // A finish whose value cannot be read rejects nothing.
    m_keyboard->waitIdle(60000);
    m_keyboard->clearTranscript();
    // A plain int in the QVariant is not a BulkSendCommandResult, so the slot gets nothing it can
    // read.
    QMetaObject::invokeMethod(&m_list, "onFinishBulkSend", Q_ARG(QVariant, QVariant(42)));
    drain();
    m_keyboard->waitIdle(60000);
    EXPECT_EQ(sentWithAction(sysex::RJC), 0);
    EXPECT_EQ(errors.count(), 0);
}

TEST_F(KeyboardListTest, AMidiFileIsConvertedForThePhraseCategory)
{
    const data::DataCategory *phrase = data::phraseDataCategory();
    const int first = data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(phrase);
    const QString path = m_dir.filePath(QStringLiteral("Tune.mid"));
    // A short MIDI file with two notes; the category converts it before sending, so no ZQ-format
    // file is needed.
    zqtest::writeFile(path, smf::file(0, 96, {smf::Track().note(0, 60, 96).note(0, 64, 96).end()}));
    showLoaded(phrase);
    QSignalSpy started(&m_list, &KeyboardTreeView::commandStarted);
    QSignalSpy finished(&m_list, &KeyboardTreeView::commandFinished);
    auto payload = filesPayload({path});
    ASSERT_TRUE(dropAt(1, payload.get()));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    ASSERT_GE(started.count(), 1);
    EXPECT_TRUE(started.first().at(0).toString().startsWith(QStringLiteral("Sending \"Tune.mid\" to Phrase ")));
    m_keyboard->waitIdle(60000);
    // Row 1 is area first + 1, which must now exist and hold data.
    EXPECT_TRUE(m_keyboard->areaExists(PS::PhraseDir, PS::Store, quint32(first + 1)));
    EXPECT_FALSE(m_keyboard->areaData(PS::PhraseDir, PS::Store, quint32(first + 1)).isEmpty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_boxes.shown.isEmpty()) << m_boxes.texts().join('|').toStdString();
}

TEST_F(KeyboardListTest, RowsDraggedToTheTrashAreCleared)
{
    const data::DataCategory *arp = data::arpeggioDataCategory();
    const int first = data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(arp);
    // Only area first + 1 holds data, 200 bytes named "Old"; the area on row 2 is left empty.
    m_keyboard->setArea(PS::ArpeggioDir, PS::Store, quint32(first + 1), QByteArray(200, 'x'), QStringLiteral("Old"));
    showLoaded(arp);
    QTRY_VERIFY_WITH_TIMEOUT(!sizeText(1).isEmpty(), 60000);
    m_list.selectionModel()->select(m_list.model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_list.selectionModel()->select(m_list.model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    // The drag payload carries only the area with data, deletable.
    std::unique_ptr<data::MimeData> payload(m_list.createMimeData(m_list.selectionModel()->selectedIndexes()));
    ASSERT_TRUE(payload);
    // Row 2 was selected too, but it is empty, so it is left out of the payload.
    EXPECT_EQ(payload->m_areas, QList<int>{first + 1});
    EXPECT_TRUE(payload->m_deletable);
    EXPECT_EQ(payload->m_compareInfos.value(first + 1).name.trimmed(), QStringLiteral("Old"));

    QSignalSpy finished(&m_list, &KeyboardTreeView::commandFinished);
    // Called directly, sendToTrash clears the payload's areas without asking; the test ends with
    // no message box shown.
    m_list.sendToTrash();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    m_keyboard->waitIdle(60000);
    // The category's empty data went in the area's place; the keyboard holds nothing there
    // now, and the row shows it empty once its name has been fetched again.
    auto empty = arp->getFileFormatter().dynamicCast<file::ZqFile>();
    ASSERT_EQ(empty->load(arp->emptyData(first + 1)), file::AbstractFile::Error::None);
    // Turning the empty data into bulk dump blocks gives one block, the one the clear sends.
    const QList<comm::BulkDumpData> sentBlocks = data::zqFileToBulkDumpDataList(arp, empty.data(), first + 1);
    ASSERT_EQ(sentBlocks.size(), 1);
    EXPECT_EQ(sentBlocks.first().data, empty->body());
    EXPECT_FALSE(m_keyboard->areaExists(PS::ArpeggioDir, PS::Store, quint32(first + 1)));
    // The wait skips past both the loading and the "<Queued>" placeholders before the empty name
    // is checked.
    QTRY_VERIFY_WITH_TIMEOUT(rowsSettled(1, 1) && name(1) != QStringLiteral("<Queued>"), 60000);
    EXPECT_EQ(name(1), QString());
    EXPECT_EQ(sizeText(1), QString());
    EXPECT_EQ(m_list.model()->index(1, 2).data(Qt::UserRole + 100).toInt(), 0);
    // An empty row cannot be dragged again.
    m_list.selectionModel()->clearSelection();
    m_list.selectionModel()->select(m_list.model()->index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // With the only selected row now empty, there is nothing to drag and no payload is made.
    EXPECT_EQ(m_list.createMimeData(m_list.selectionModel()->selectedIndexes()), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_boxes.shown.isEmpty()) << m_boxes.texts().join('|').toStdString();
}

// Areas dropped on the trash are cleared only when the musician agrees: the question
// names each area and what it holds; No leaves the keyboard as it was.
TEST_F(KeyboardListTest, AreasDroppedOnTheTrashAreClearedOnlyWhenAgreed)
{
    const data::DataCategory *arp = data::arpeggioDataCategory();
    const int first = data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(arp);
    const QByteArray held(200, 'x');
    m_keyboard->setArea(PS::ArpeggioDir, PS::Store, quint32(first + 1), held, QStringLiteral("Old"));
    showLoaded(arp);
    QTRY_VERIFY_WITH_TIMEOUT(!sizeText(1).isEmpty(), 60000);
    m_list.selectionModel()->select(m_list.model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    std::unique_ptr<data::MimeData> payload(m_list.createMimeData(m_list.selectionModel()->selectedIndexes()));
    ASSERT_TRUE(payload);
    gui::TrashLabel trash;
    trash.setAcceptDrops(true);
    trash.show();
    // The area is formatted with 1 as its argument, the row it sits on.
    const QString area = data::KeyboardInfo::sm_nowKeyboard->areaNumberToUiString(arp->psId(), PS::Store, 1);
    const QString question = QStringLiteral("Clear 1 %1 area of the keyboard?\n%2 Old\nTheir data is deleted from "
                                            "the keyboard.")
                                 .arg(arp->name(), area);

    QSignalSpy finished(&m_list, &KeyboardTreeView::commandFinished);
    // The recorder returns the listed answers to the boxes it records; No here means nothing is
    // sent.
    m_boxes.answers = {QMessageBox::No};
    sendDrag(&trash, DragStep::Enter, QPoint(5, 5), payload.get());
    sendDrag(&trash, DragStep::Drop, QPoint(5, 5), payload.get());
    ASSERT_EQ(m_boxes.shown.size(), 1);
    EXPECT_EQ(m_boxes.shown[0].text, question);
    m_keyboard->waitIdle(60000);
    // After No, the area keeps its 200 bytes and no command finishes.
    EXPECT_EQ(m_keyboard->areaData(PS::ArpeggioDir, PS::Store, quint32(first + 1)), held);
    EXPECT_EQ(finished.count(), 0);

    m_boxes.answers = {QMessageBox::Yes};
    sendDrag(&trash, DragStep::Enter, QPoint(5, 5), payload.get());
    sendDrag(&trash, DragStep::Drop, QPoint(5, 5), payload.get());
    // Yes follows the same question, shown a second time, and one clear finishes.
    EXPECT_EQ(m_boxes.shown.size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    m_keyboard->waitIdle(60000);
    EXPECT_NE(m_keyboard->areaData(PS::ArpeggioDir, PS::Store, quint32(first + 1)), held);
}

TEST_F(KeyboardListTest, DisconnectedShowsOneEmptyRowAndNoBar)
{
    QSignalSpy bar(&m_list, &KeyboardTreeView::notifyMemoryDisplayRequired);
    // With no communicator, reload can ask for nothing, so the list shows one empty row and asks
    // for the memory bar to be hidden.
    m_list.m_communicator = nullptr;
    m_list.reload(data::phraseDataCategory());
    EXPECT_EQ(m_list.model()->rowCount(), 1);
    EXPECT_EQ(name(0), QString());
    ASSERT_EQ(bar.count(), 1);
    EXPECT_FALSE(bar.first().at(0).toBool());
}

}  // namespace

namespace {

// Remembers the progress bars it is asked to draw.
class KeyboardDelegateRecordingStyle : public QProxyStyle
{
public:
    // Basing the style on Fusion makes the recorded drawing the same on every platform.
    KeyboardDelegateRecordingStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // Each CE_ProgressBar option is copied together with the widget it was drawn for; other
        // elements pass through without being recorded.
        if (element == CE_ProgressBar) {
            if (const auto *bar = qstyleoption_cast<const QStyleOptionProgressBar *>(option))
                bars.append({*bar, widget});
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    struct Drawn {
        QStyleOptionProgressBar bar;
        const QWidget *widget;
    };
    // bars is mutable because drawControl is const.
    mutable QList<Drawn> bars;
};

// Every cell is drawn as a 35 % bar reading "test", over the cell, with the view's style.
TEST(KeyboardTreeViewDelegate, DrawsEachCellAsAProgressBarInTheViewsStyle)
{
    QTreeView view;
    // setStyle does not take ownership, so parenting to the view makes the view delete the style.
    auto *style = new KeyboardDelegateRecordingStyle;
    style->setParent(&view);
    view.setStyle(style);
    gui::KeyboardTreeViewDelegate delegate(&view);
    EXPECT_EQ(delegate.view(), &view);
    QStandardItemModel model(2, 3);
    view.setModel(&model);

    QImage image(200, 40, QImage::Format_ARGB32);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(10, 5, 120, 20);
    // Only the cell at row 1, column 2 is painted; the expectations below hold for any cell.
    delegate.paint(&painter, option, model.index(1, 2));
    painter.end();

    ASSERT_EQ(style->bars.size(), 1);
    const QStyleOptionProgressBar &bar = style->bars.first().bar;
    // The widget passed to the style is the delegate's view.
    EXPECT_EQ(style->bars.first().widget, &view);
    EXPECT_EQ(bar.rect, option.rect);
    EXPECT_EQ(bar.minimum, 0);
    EXPECT_EQ(bar.maximum, 100);
    EXPECT_EQ(bar.progress, 35);
    EXPECT_EQ(bar.text, QStringLiteral("test"));
    EXPECT_TRUE(bar.textVisible);
}

}  // namespace

TEST_F(KeyboardListTest, ADropOfWhatIsNoRegularFileOrTooLargeNamesItAndSendsNothing)
{
    const data::DataCategory *arp = data::arpeggioDataCategory();
    showLoaded(arp);
    const QList<zqtest::UnreadableFile> files = zqtest::makeUnreadableFiles(m_dir, QStringLiteral(".ZAR"));
    // Four kinds of unreadable files, all with the arpeggio extension.
    ASSERT_EQ(files.size(), 4);
    for (const zqtest::UnreadableFile &bad : files) {
        SCOPED_TRACE(bad.what);
        // The message list and the spy start fresh for each file, so each check counts only that
        // file's drop.
        m_boxes.shown.clear();
        QSignalSpy registered(&m_list, &KeyboardTreeView::newCommandRegistered);
        auto payload = filesPayload({bad.path});
        // The result is not checked, because refusing the file may happen on the move or the drop;
        // what matters is no command and one box naming the file.
        dropAt(2, payload.get());
        QCoreApplication::processEvents();
        EXPECT_EQ(registered.count(), 0);
        ASSERT_EQ(m_boxes.shown.size(), 1);
        EXPECT_TRUE(m_boxes.shown.first().text.contains(QFileInfo(bad.path).fileName()))
            << m_boxes.shown.first().text.toStdString();
    }
}
