/*
 * Drives a computer-side PcTreeView through simulated drops against a simulated keyboard and
 * checks which files end up in a temporary folder. The fixture connects the list to the shared
 * communicator and builds MimeData payloads whose source is a plain keyboard-list widget. It then
 * sends enter, move and drop events at one viewport point. Receives finish asynchronously, so
 * tests wait on commandFinished and on the folder contents before checking file names, bodies and
 * the recorded message boxes. Package-entry drops call packageInsideDataDropped directly and are
 * checked straight after the call.
 */
#include "base/datacategories.h"
#include "base/keyboardinfo.h"
#include "base/settings.h"
#include "filesizelimit.h"
#include "files/mimedata.h"
#include "files/packagefile.h"
#include "files/zqdatafilefactory.h"
#include "files/zqfile.h"
#include "messageboxrecorder.h"
#include "simkeyboardtest.h"
#include "transfer/pctreeview.h"
#include "transfertesthelpers.h"

#include <QDate>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace kyv::vyro;
namespace PS = sysex::PS;
using zqtest::DragStep;
using zqtest::sendDrag;

namespace {

// Areas dragged from the keyboard list onto the computer list are received from the
// simulated keyboard into new files.
class ReceiveTest : public zqtest::SimKeyboardTest
{
protected:
    void SetUp() override
    {
        // The base SetUp must run first because it provides m_comm and m_keyboard, which the
        // fixture and the tests use.
        SimKeyboardTest::SetUp();
        // A fatal failure here makes gtest skip the test body, so no test runs without its folder.
        ASSERT_TRUE(m_dir.isValid());
        m_list.m_communicator = m_comm;
        // Without DragDrop mode the viewport would refuse the simulated drag events.
        m_list.setDragDropMode(QAbstractItemView::DragDrop);
        // The list is sized and shown so that the drop point (10, 10) falls inside a visible
        // viewport.
        m_list.resize(400, 300);
        m_list.show();
    }

    // The payload the keyboard list builds for these areas (the keyboard list is a
    // plain widget here: only its kind decides what the drop means).
    std::unique_ptr<data::MimeData> areasPayload(const data::DataCategory *category, const QList<int> &areas)
    {
        auto payload = std::make_unique<data::MimeData>(&m_keyboardList);
        payload->m_category = category;
        for (int area : areas) {
            payload->m_areas.append(area);
            // Each area gets exactly one compare-info entry, keyed by the same area number as in
            // m_areas.
            payload->m_compareInfos.insert(area, comm::UserDataCompareInfo{false, true, QString(), 0});
        }
        return payload;
    }
    void drop(const data::MimeData *payload)
    {
        // Enter, then Move, then Drop, all at the same point; each step must be accepted for the
        // next one to matter.
        ASSERT_TRUE(sendDrag(m_list.viewport(), DragStep::Enter, QPoint(10, 10), payload));
        ASSERT_TRUE(sendDrag(m_list.viewport(), DragStep::Move, QPoint(10, 10), payload));
        ASSERT_TRUE(sendDrag(m_list.viewport(), DragStep::Drop, QPoint(10, 10), payload));
    }
    // Lists only regular files, sorted by name, so comparisons with fixed QStringLists do not
    // depend on directory order.
    QStringList folderNames() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

    zqtest::LibrarianFolder m_dir;
    QWidget m_keyboardList;
    gui::PcTreeView m_list;
    zqtest::MessageBoxRecorder m_boxes;
};

// Three areas are named "Groove  ", "../x" and "a/b". Trailing spaces are trimmed, the names must
// stay inside the folder, and a clash gets a numbered name, giving four files with the user's own.
TEST_F(ReceiveTest, AreasBecomeFilesUnderTheirTrimmedLegalNames)
{
    const data::DataCategory *arp = data::arpeggioDataCategory();
    const int first = data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(arp);
    const QByteArray one(200, 'a'), two(200, 'b'), three(200, 'c');
    m_keyboard->setArea(PS::ArpeggioDir, PS::Store, first, one, QStringLiteral("Groove  "));
    m_keyboard->setArea(PS::ArpeggioDir, PS::Store, first + 1, two, QStringLiteral("../x"));
    m_keyboard->setArea(PS::ArpeggioDir, PS::Store, first + 2, three, QStringLiteral("a/b"));
    // A file already named Groove.ZAR clashes with the trimmed "Groove", which forces the numbered
    // name Groove(2).ZAR.
    zqtest::writeFile(m_dir.filePath(QStringLiteral("Groove.ZAR")), "mine");
    m_list.reload(arp);

    // The spies are made before the drop so that they count every signal it causes.
    QSignalSpy registered(&m_list, &gui::LocalTreeView::newCommandRegistered);
    QSignalSpy finished(&m_list, &gui::LocalTreeView::commandFinished);
    auto payload = areasPayload(arp, {first, first + 1, first + 2});
    drop(payload.get());
    // One command is registered per dropped area.
    EXPECT_EQ(registered.count(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 60000);
    // Files may appear after the commands report finished, so the folder count is awaited
    // separately.
    QTRY_COMPARE_WITH_TIMEOUT(folderNames().size(), 4, 60000);

    // Nothing left the folder and nothing was replaced.
    EXPECT_EQ(zqtest::readFile(m_dir.filePath(QStringLiteral("Groove.ZAR"))), "mine");
    const QStringList names = folderNames();
    for (const QString &name : names)
        EXPECT_FALSE(name.contains(QLatin1Char('/'))) << name.toStdString();
    // Looks in the parent of the test folder: "../x" must not have climbed out of it.
    EXPECT_FALSE(QFile::exists(QFileInfo(m_dir.path()).dir().filePath(QStringLiteral("x.ZAR"))));
    EXPECT_TRUE(names.contains(QStringLiteral("Groove(2).ZAR")));

    // Each file holds the keyboard's bytes.
    QMap<QByteArray, int> bodies;
    for (const QString &name : names) {
        if (name == QStringLiteral("Groove.ZAR"))
            continue;
        // A fresh formatter is taken from the category for each file and cast to ZqFile to reach
        // its body.
        auto file = arp->getFileFormatter().dynamicCast<file::ZqFile>();
        ASSERT_EQ(file->loadFromFile(m_dir.filePath(name)), file::AbstractFile::Error::None) << name.toStdString();
        // Counting each distinct body shows that every area was written once, with no duplicates
        // or swaps.
        bodies[file->body()] += 1;
    }
    EXPECT_EQ(bodies.value(one), 1);
    EXPECT_EQ(bodies.value(two), 1);
    EXPECT_EQ(bodies.value(three), 1);
    // Pending events are processed so that any queued message box is recorded before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_boxes.shown.isEmpty()) << m_boxes.texts().join(" | ").toStdString();
}

// For this category the area's own name "Whatever" is ignored. The file is named "ZQ-M4_", then
// today's date as yyMMdd, then the category's extension.
TEST_F(ReceiveTest, FixedNameCategoriesAreNamedAfterTheModelAndDate)
{
    const data::DataCategory *setting = data::specDataCategory();
    const int first = data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(setting);
    // The directory and memory type come from the category itself rather than fixed PS constants.
    m_keyboard->setArea(setting->psId(), setting->transferModeTargetMemType(), first, QByteArray(64, 's'),
                        QStringLiteral("Whatever"));
    m_list.reload(setting);
    QSignalSpy finished(&m_list, &gui::LocalTreeView::commandFinished);
    auto payload = areasPayload(setting, {first});
    drop(payload.get());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    const QString expected = QStringLiteral("ZQ-M4_") + QDate::currentDate().toString(QStringLiteral("yyMMdd"))
        + setting->fileExtension();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_dir.filePath(expected)), 60000);
}

TEST_F(ReceiveTest, WithoutACommunicatorNothingIsReceived)
{
    // With no communicator, a drop must start no transfer at all.
    m_list.m_communicator = nullptr;
    const data::DataCategory *arp = data::arpeggioDataCategory();
    const int first = data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(arp);
    m_keyboard->setArea(PS::ArpeggioDir, PS::Store, first, QByteArray(10, 'a'), QStringLiteral("A"));
    m_list.reload(arp);
    auto payload = areasPayload(arp, {first});
    drop(payload.get());
    // Waiting 100 ms lets any queued work run before the folder and the keyboard transcript are
    // checked for emptiness.
    QTest::qWait(100);
    EXPECT_TRUE(folderNames().isEmpty());
    EXPECT_TRUE(m_keyboard->transcript().isEmpty());
}

TEST_F(ReceiveTest, AFailedReceiveRejectsAndReportsAndWritesNothing)
{
    const data::DataCategory *arp = data::arpeggioDataCategory();
    const int first = data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(arp);
    m_keyboard->clearArea(PS::ArpeggioDir, PS::Store, first);
    kyv::vyro::midi::sim::SimFault refuse;
    refuse.kind = kyv::vyro::midi::sim::SimFault::Rjc;
    refuse.count = 1000;
    // The injected fault has a count far above one receive's needs, so every attempt fails.
    m_keyboard->injectFault(refuse);
    m_list.reload(arp);
    QSignalSpy finished(&m_list, &gui::LocalTreeView::commandFinished);
    auto payload = areasPayload(arp, {first});
    drop(payload.get());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_boxes.shown.isEmpty(), 60000);
    EXPECT_EQ(m_boxes.shown.first().text, QStringLiteral("Communication Error"));
    // Exactly one box: the failure is reported once, and no file is left behind.
    EXPECT_EQ(m_boxes.shown.size(), 1);
    EXPECT_TRUE(folderNames().isEmpty());
}

// Entries dragged out of a package become files named after the entry's last component.
TEST_F(ReceiveTest, PackageEntriesAreExtractedInsideTheFolder)
{
    // The entry's source lives in another folder, so only extraction can put One.ZAR into the test
    // folder.
    QTemporaryDir elsewhere;
    zqtest::writeFile(elsewhere.filePath(QStringLiteral("One.ZAR")), "entry one");
    // Four ARPEGGIO slots; only slot 0 gets a file, and slot 1, also dropped, stays empty.
    file::PackageFile package = file::PackageFile::createInitialData({{QStringLiteral("ARPEGGIO"), 4}},
                                                                     QStringLiteral("ZQ-M4   "));
    package.setLocalFileData(QStringLiteral("ARPEGGIO"), 0, elsewhere.filePath(QStringLiteral("One.ZAR")));

    QWidget packageEditor;
    data::MimeData payload(&packageEditor);
    payload.m_category = data::arpeggioDataCategory();
    payload.m_packageFile = &package;
    payload.m_areas = {0, 1};
    // Called directly, without drag events. The extraction has finished when it returns, as the
    // next line checks at once.
    m_list.packageInsideDataDropped(&payload);
    EXPECT_EQ(zqtest::readFile(m_dir.filePath(QStringLiteral("One.ZAR"))), "entry one");
    QCoreApplication::processEvents();
    ASSERT_EQ(m_boxes.shown.size(), 1) << "the empty second entry is reported";
    EXPECT_TRUE(m_boxes.shown.first().text.startsWith(QStringLiteral("File Read Error")));
}

// An entry the disk cannot hold leaves no file behind, and the message names the file it
// was to become.
TEST_F(ReceiveTest, AnEntryTheDiskCannotHoldIsNamedAndLeavesNoFile)
{
    QTemporaryDir elsewhere;
    // At 16 KiB the entry is far larger than the 4096 limit set below.
    zqtest::writeFile(elsewhere.filePath(QStringLiteral("Big.ZAR")), QByteArray(16 * 1024, 'b'));
    file::PackageFile package = file::PackageFile::createInitialData({{QStringLiteral("ARPEGGIO"), 2}},
                                                                     QStringLiteral("ZQ-M4"));
    package.setLocalFileData(QStringLiteral("ARPEGGIO"), 1, elsewhere.filePath(QStringLiteral("Big.ZAR")));
    // An existing Big.ZAR makes the target name Big(2).ZAR.
    zqtest::writeFile(m_dir.filePath(QStringLiteral("Big.ZAR")), "the user's own");

    QWidget packageEditor;
    data::MimeData payload(&packageEditor);
    payload.m_category = data::arpeggioDataCategory();
    payload.m_packageFile = &package;
    payload.m_areas = {1};
    {
        // The limit is scoped to this block, so it is lifted before the checks. applied() stops
        // the test if the limit could not be set.
        zqtest::FileSizeLimit full(4096);
        ASSERT_TRUE(full.applied());
        m_list.packageInsideDataDropped(&payload);
    }
    QCoreApplication::processEvents();
    // The message is "File Write Error", a newline, then the name the entry was to get.
    EXPECT_EQ(m_boxes.texts(), QStringList{QStringLiteral("File Write Error\nBig(2).ZAR")});
    EXPECT_EQ(folderNames(), QStringList{QStringLiteral("Big.ZAR")});
    EXPECT_EQ(zqtest::readFile(m_dir.filePath(QStringLiteral("Big.ZAR"))), "the user's own");
}

}  // namespace
