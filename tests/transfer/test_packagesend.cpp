/*
 * Sends packages built in the package editor to a simulated keyboard through the send button and
 * checks what reaches it. A fixture built on the simulated keyboard test ties the button to its
 * communicator, places category files into the editor, saves them as a package and waits for the
 * send commands to finish. The tests check the order of sends and the bytes in each area, refusals
 * for another model's package, corrupt entries or a declined question, that the check runs off the
 * GUI thread, and the exact message count. Plain tests cover the memory arithmetic and how result
 * codes map to messages.
 */
#include "base/datacategories.h"
#include "base/keyboardinfo.h"
#include "base/settings.h"
#include "comm/commandqueue.h"
#include "files/bulkdumpdatalist.h"
#include "files/zqdatafilefactory.h"
#include "messageboxrecorder.h"
#include "packagetesthelpers.h"
#include "simkeyboardtest.h"
#include "transfer/packagedatasendbutton.h"
#include "transfer/packagesender.h"
#include "transfer/pctreeview.h"
#include "ui/besideguithread.h"
#include "ui/waitingnotifierwindow.h"

#include <QCloseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "transfertesthelpers.h"

#include <gtest/gtest.h>

using namespace kyv::vyro;
namespace PS = sysex::PS;
using comm::PackageSender;

namespace {

// Counts how often a please-wait window is shown.
class WaitWindowWatcher : public QObject
{
public:
    // Filters every object of the application so it sees Show events of windows created anywhere
    // during the test.
    WaitWindowWatcher() { qApp->installEventFilter(this); }
    ~WaitWindowWatcher() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    // Counts by class name, so any subclass of the waiting window counts as well.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->inherits("kyv::vyro::gui::WaitingNotifierWindow"))
            ++shown;
        // Returning false lets the event through, so the filter only observes.
        return false;
    }
};

// What the keyboard is sent for a package of one arpeggio and one phrase: the action of
// each message with its count.
constexpr int kPackageSendTwoEntryMessages = 236;
// Each item is an action code in hex, then a colon and how many messages had it; the counts add up
// to 236, as the constant above says.
constexpr const char *kPackageSendTwoEntryActions = "0:106 1:114 5:7 8:2 9:2 d:4 e:1";

// Fixture for send tests: the base class supplies the simulated keyboard and communicator, and the
// editor here is only used to build and save packages.
class PackageSendTest : public zqtest::SimKeyboardTest
{
protected:
    void SetUp() override
    {
        // The base SetUp must run first so m_comm exists before it is handed to the button.
        SimKeyboardTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The button needs a communicator; without one it reports NoCommunicator.
        m_button.m_communicator = m_comm;
        m_editor.setDragDropMode(QAbstractItemView::DragDrop);  // as the form makes it
        m_editor.resize(500, 400);
        m_editor.show();
        m_editor.initialize();
    }
    // Puts one file of the category into the editor's package at `row`.
    QString place(const data::DataCategory *category, int row, char fill)
    {
        m_editor.reload(category);
        // The file is named from the category id and extension, so send titles such as
        // "ARPEGGIO.ZAR" can be predicted.
        const QString path = zqtest::makeDataFile(m_dir, category, category->id() + category->fileExtension(), fill);
        EXPECT_TRUE(zqtest::dropOnPackageRow(m_editor, &m_source, row, {path}));
        return path;
    }
    // Answers the save dialog with the given path and returns it; a failed save is recorded but
    // does not stop the test.
    QString saveEditor(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        zqtest::SaveDialogAnswer answer{path};
        EXPECT_TRUE(m_editor.save());
        return path;
    }
    void sendAndWait(const QString &path, int sends)
    {
        QSignalSpy finished(&m_button, &gui::AbstractCommandButton::commandFinished);
        // Answers the confirmation question with Yes so the send actually starts.
        m_boxes.answers = {QMessageBox::Yes};
        m_button.beginSend(path);
        // Waits up to 60 s for `sends` finished signals, one per package entry.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), sends, 60000);
        // Finished signals can come before the keyboard has handled everything, so the test also
        // waits until it is idle.
        m_keyboard->waitIdle(60000);
        QCoreApplication::processEvents();
    }

    zqtest::LibrarianFolder m_dir;
    gui::DataPackageContentsTreeView m_editor;
    gui::PcTreeView m_source;
    gui::PackageDataSendButton m_button;
    zqtest::MessageBoxRecorder m_boxes;
};

// A package made in the editor reaches the keyboard entry by entry, in the keyboard's
// sending order, each body byte for byte in its area.
TEST_F(PackageSendTest, EntriesGoInSendingOrderByteForByte)
{
    // The test follows whichever model the simulated keyboard reports, so the table below is that
    // model's.
    const data::KeyboardInfo *model = data::KeyboardInfo::sm_nowKeyboard;
    QStringList sortedNames;
    // Fixes the group sending order for this model before the placed entries are compared with it.
    for (const data::KeyboardDataCategoryInfo &info : model->m_categoryInfoList.getSendingOrderGroupSorted())
        sortedNames.append(info.category->name());
    EXPECT_EQ(sortedNames, (QStringList{"Solo Synth", "PCM Melody", "PCM Drum", "DSP", "Performance",
                                        "Step Sequence Chain", "Arpeggio", "User Wave", "Step Sequence", "Phrase",
                                        "Setting", "All"}));

    // Every category but the whole-keyboard one, placed in table order (not sending
    // order), one of them in two areas.
    struct Placed {
        const data::DataCategory *category;
        int row;
        QString path;
    };
    QList<Placed> placed;
    char fill = 'a';
    for (const data::KeyboardDataCategoryInfo &info : model->m_categoryInfoList) {
        if (info.category == data::allDataCategory())
            continue;
        // Categories with more than three areas get row 3 and the rest row 0, so area numbers
        // other than 0 are exercised; each file gets a different fill letter.
        placed.append({info.category, info.areaCount > 3 ? 3 : 0, place(info.category, info.areaCount > 3 ? 3 : 0, fill++)});
    }
    {
        // A second arpeggio entry at row 1 makes Arpeggio the one category with two areas.
        m_editor.reload(data::arpeggioDataCategory());
        const QString second = zqtest::makeDataFile(m_dir, data::arpeggioDataCategory(), QStringLiteral("arp1.ZAR"), 'z');
        ASSERT_TRUE(zqtest::dropOnPackageRow(m_editor, &m_source, 1, {second}));
        placed.append({data::arpeggioDataCategory(), 1, second});
    }
    ASSERT_TRUE(m_boxes.shown.isEmpty()) << m_boxes.texts().join('|').toStdString();
    const QString package = saveEditor(QStringLiteral("all.ZPK"));

    QSignalSpy started(&m_button, &gui::AbstractCommandButton::commandStarted);
    QSignalSpy registered(&m_button, &gui::AbstractCommandButton::newCommandRegistered);
    // One finished signal per placed entry is expected.
    sendAndWait(package, int(placed.size()));
    EXPECT_EQ(registered.count(), placed.size());
    // Only the confirmation box may appear; its text names the package file.
    ASSERT_EQ(m_boxes.shown.size(), 1) << m_boxes.texts().join('|').toStdString();
    EXPECT_EQ(m_boxes.shown[0].text, QStringLiteral("Send Package \"all.ZPK\",\nSure?"));

    // The order: by sending group, table order within a group, areas ascending.
    QStringList titles;
    for (const QList<QVariant> &args : started)
        titles.append(args[0].toString());
    // Builds the expected order: groups in sending order, rows ascending within a category; rows
    // 0, 1 and 3 are the only rows used above.
    QStringList expectedOrder;
    for (const QString &name : sortedNames) {
        for (int row : {0, 1, 3}) {
            for (const Placed &p : placed) {
                if (p.category->name() == name && p.row == row)
                    expectedOrder.append(p.category->name());
            }
        }
    }
    ASSERT_EQ(titles.size(), expectedOrder.size());
    // Each title is checked against the category expected at that position.
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QString &title = titles[i];
        const data::DataCategory *category = nullptr;
        for (const Placed &p : placed) {
            if (p.category->name() == expectedOrder[i])
                category = p.category;
        }
        ASSERT_TRUE(category);
        // Categories with areas name the target area in the title; the others show only the file
        // name.
        if (category->existAreaDistinction())
            EXPECT_TRUE(title.contains(QStringLiteral(" to ") + category->name() + QLatin1Char(' ')))
                << i << ": " << title.toStdString();
        else
            EXPECT_EQ(title, QStringLiteral("Sending \"%1\"").arg(category->id() + category->fileExtension()));
    }
    EXPECT_TRUE(titles[titles.size() - 1].contains(QStringLiteral("SPEC"))) << "the Setting entry comes last";
    // arp1.ZAR goes to area 1 and ARPEGGIO.ZAR to area 3; adjacency shows the areas are sent in
    // ascending order.
    const qsizetype arpeggio1 = titles.indexOf(QStringLiteral("Sending \"arp1.ZAR\" to Arpeggio ")
                                               + model->areaNumberToUiString(PS::ArpeggioDir, PS::Store, 1));
    const qsizetype arpeggio3 = titles.indexOf(QStringLiteral("Sending \"ARPEGGIO.ZAR\" to Arpeggio ")
                                               + model->areaNumberToUiString(PS::ArpeggioDir, PS::Store, 3));
    EXPECT_TRUE(arpeggio1 >= 0 && arpeggio1 + 1 == arpeggio3) << titles.join('\n').toStdString();

    // Every block in its place on the keyboard.
    for (const Placed &p : placed) {
        auto file = p.category->getFileFormatter().dynamicCast<file::ZqFile>();
        ASSERT_EQ(file->loadFromFile(p.path), file::AbstractFile::Error::None);
        // Keyboard area number: the category's lowest area plus the editor row.
        const int area = model->getAreaMinNum(p.category) + p.row;
        // Each file is turned into the bulk blocks the keyboard should hold and compared block by
        // block.
        for (const comm::BulkDumpData &block : data::zqFileToBulkDumpDataList(p.category, file.data(), area)) {
            EXPECT_TRUE(m_keyboard->areaData(PS::Category(block.category), PS::MemType(block.memType), block.number)
                        == block.data)
                << p.category->name().toStdString() << " area " << p.row;
        }
    }
    // The simulated keyboard records protocol violations; there must be none.
    EXPECT_TRUE(m_keyboard->violations().isEmpty()) << m_keyboard->violations().join('\n').toStdString();
}

// A package made for model "ZQ-X9" is refused after the check; this happens behind the waiting
// window and before any command is registered.
TEST_F(PackageSendTest, AnotherModelsPackageQueuesNothing)
{
    // One phrase category with 100 areas is enough for the model check.
    file::PackageFile other = file::PackageFile::createInitialData({{QStringLiteral("PHRASE"), 100}},
                                                                   QStringLiteral("ZQ-X9"));
    const QString path = m_dir.filePath(QStringLiteral("other.ZPK"));
    ASSERT_TRUE(other.save(path));
    QSignalSpy registered(&m_button, &gui::AbstractCommandButton::newCommandRegistered);
    WaitWindowWatcher waits;
    m_boxes.answers = {QMessageBox::Yes};
    m_button.beginSend(path);
    QCoreApplication::processEvents();
    // Box 0 is the confirmation and box 1 the model mismatch error.
    ASSERT_EQ(m_boxes.shown.size(), 2);
    EXPECT_EQ(m_boxes.shown[1].text, gui::MessageDialog::errorText(gui::MessageDialogType::ModelMismatch, QVariant()));
    EXPECT_EQ(registered.count(), 0);
    EXPECT_TRUE(m_comm->queue().isEmpty(comm::CommandQueue::Heavy));
    // Exactly one waiting window, shown while the check ran.
    EXPECT_EQ(waits.shown, 1) << "the check runs behind the waiting window";
}

TEST_F(PackageSendTest, ACorruptEntryIsReportedOnceAndTheOthersAreSent)
{
    const QString good = place(data::arpeggioDataCategory(), 0, 'g');
    const QString broken = m_dir.filePath(QStringLiteral("broken.ZAR"));
    zqtest::writeFile(broken, "garbage");
    // The editor refuses such a file, so it is put into the package directly.
    m_editor.m_package.setLocalFileData(QStringLiteral("ARPEGGIO"), 1, broken);
    // The saved package holds the good entry at area 0 and the broken file at area 1.
    const QString package = saveEditor(QStringLiteral("mixed.ZPK"));
    // Only the good entry finishes sending, so one finished signal is awaited.
    sendAndWait(package, 1);
    // Gives the error box for the corrupt entry time to arrive after the send finishes.
    QTest::qWait(50);
    // mid(1) skips the confirmation box; the corrupt entry is reported once by name.
    EXPECT_EQ(m_boxes.texts().mid(1), QStringList{QStringLiteral("File Format Error\nbroken.ZAR")});
    auto file = data::arpeggioDataCategory()->getFileFormatter();
    ASSERT_EQ(file->loadFromFile(good), file::AbstractFile::Error::None);
    const int first = data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(data::arpeggioDataCategory());
    EXPECT_TRUE(m_keyboard->areaData(PS::ArpeggioDir, PS::Store, quint32(first)) == file->body());
    // The corrupt entry's area was never written on the keyboard.
    EXPECT_FALSE(m_keyboard->areaExists(PS::ArpeggioDir, PS::Store, quint32(first + 1)));
}

// Answering No to the confirmation must stop before the check: no waiting window, no commands and
// no open session.
TEST_F(PackageSendTest, ADeclinedQuestionStartsNothing)
{
    place(data::arpeggioDataCategory(), 0, 'g');
    const QString package = saveEditor(QStringLiteral("one.ZPK"));
    QSignalSpy registered(&m_button, &gui::AbstractCommandButton::newCommandRegistered);
    WaitWindowWatcher waits;
    m_boxes.answers = {QMessageBox::No};
    m_button.beginSend(package);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_boxes.shown.size(), 1);
    EXPECT_EQ(waits.shown, 0);
    EXPECT_EQ(registered.count(), 0);
    EXPECT_TRUE(m_comm->queue().isEmpty(comm::CommandQueue::Heavy));
    // Either nothing reached the keyboard or no session is left open.
    EXPECT_TRUE(m_keyboard->transcript().isEmpty() || !m_keyboard->sessionOpen());
}

TEST_F(PackageSendTest, SelectionEnablesTheButtonAndAVanishedFileIsReported)
{
    const QString path = m_dir.filePath(QStringLiteral("gone.ZPK"));
    zqtest::writeFile(path, "x");
    // Two paths select two files, which disables the button; sending needs exactly one file.
    m_button.fileSelected({path, path});
    EXPECT_FALSE(m_button.isEnabled());
    m_button.fileSelected({path});
    EXPECT_TRUE(m_button.isEnabled());
    QFile::remove(path);
    // The file vanished after selection, so the click reports a read error without a file name.
    m_button.click();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_boxes.texts(), QStringList{QStringLiteral("File Read Error")});
}

// What the GUI thread handled while a package was sent: a paint request posted once the
// check's first request was on its way to the keyboard, and a close; each noted with the
// number of sends queued when it arrived.
class PackageSendWitness : public QObject
{
public:
    // Keeps a reference to the spy, so the spy must outlive the witness; the test declares it
    // first.
    explicit PackageSendWitness(QSignalSpy &registered) : m_registered(registered) {}
    // Atomic because the test reads it after joining the watcher thread.
    std::atomic<bool> painted{false};
    // Stays -1 if no paint request was handled.
    int registeredAtPaint = -1;
    int registeredAtClose = -1;

    // Installed on the button, so it sees the close posted to the button before the button handles
    // it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            registeredAtClose = int(m_registered.count());
        return false;
    }

protected:
    // The paint request is posted to the witness itself and handled here; other events go to
    // QObject.
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return QObject::event(event);
        registeredAtPaint = int(m_registered.count());
        painted = true;
        return true;
    }

private:
    QSignalSpy &m_registered;
};

// The package is read and checked (the keyboard asked for its phrase memory) beside the
// GUI thread, which keeps handling the window system meanwhile; the sends are queued
// together afterwards, so a close asked in the middle finds all of them queued.
TEST_F(PackageSendTest, TheCheckRunsBesideTheWindowWhichStaysServed)
{
    // One arpeggio and one phrase entry; the phrase entry makes the check ask the keyboard for its
    // phrase memory.
    place(data::arpeggioDataCategory(), 0, 'g');
    place(data::phraseDataCategory(), 2, 'p');
    const QString package = saveEditor(QStringLiteral("two.ZPK"));
    QSignalSpy registered(&m_button, &gui::AbstractCommandButton::newCommandRegistered);
    QSignalSpy finished(&m_button, &gui::AbstractCommandButton::commandFinished);
    PackageSendWitness witness(registered);
    // The witness watches the button's close through this filter.
    m_button.installEventFilter(&witness);
    // Records the thread the check ran on; atomic because it is written there and read here.
    std::atomic<Qt::HANDLE> workThread{nullptr};
    // The observer is called on the worker thread that runs the check.
    gui::setBesideGuiThreadObserver([&workThread] { workThread = QThread::currentThreadId(); });
    // The check asks for the size of every phrase area, each answer a few ms late.
    m_keyboard->setLatency(5);
    // Clears earlier traffic so the watcher's first transcript entry is a request from this send's
    // check.
    m_keyboard->clearTranscript();
    // Made on this thread, so that only their posting crosses to the other one.
    auto paint = std::make_unique<QEvent>(QEvent::UpdateRequest);
    // Ownership passes to Qt when the event is posted; if the watcher times out, the unique_ptrs
    // delete the events.
    auto close = std::make_unique<QCloseEvent>();
    // Waits until the first request reaches the keyboard, then posts the paint and the close while
    // the check is still running.
    std::thread watcher([&] {
        if (!m_keyboard->waitForTranscript([](const QList<Entry> &t) { return !t.isEmpty(); }, 60000))
            return;
        QCoreApplication::postEvent(&witness, paint.release());
        QCoreApplication::postEvent(&m_button, close.release());
    });
    m_boxes.answers = {QMessageBox::Yes};
    // beginSend returns only after the check is done and the sends are queued.
    m_button.beginSend(package);
    // Two entries means two commands registered by the time beginSend returns.
    const int registeredAtReturn = int(registered.count());
    // Both events are posted before the test waits for the sends.
    watcher.join();
    gui::setBesideGuiThreadObserver({});
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 60000);
    m_keyboard->setLatency(0);
    m_keyboard->waitIdle(60000);
    QCoreApplication::processEvents();

    EXPECT_EQ(registeredAtReturn, 2);
    ASSERT_TRUE(witness.painted);
    // A paint handled with no sends registered shows the GUI thread served events during the
    // check.
    EXPECT_EQ(witness.registeredAtPaint, 0) << "the window system waited for the whole check";
    // The close arrives during the check but is handled only after both sends are queued.
    EXPECT_EQ(witness.registeredAtClose, 2) << "a close asked during the check is handled after the sends are queued";
    EXPECT_NE(workThread.load(), nullptr);
    EXPECT_NE(workThread.load(), QThread::currentThreadId());
    EXPECT_EQ(m_boxes.shown.size(), 1) << m_boxes.texts().join('|').toStdString();
    EXPECT_TRUE(m_keyboard->violations().isEmpty()) << m_keyboard->violations().join('\n').toStdString();
}

// The keyboard sees the same messages for a package whether the check runs beside the
// GUI thread or not: the phrase sizes asked once, then one bulk session per entry.
TEST_F(PackageSendTest, ASendAsksTheSizesOnceAndSendsEachEntryOnce)
{
    // Same two-entry package as the test above, which the message constants describe.
    place(data::arpeggioDataCategory(), 0, 'g');
    place(data::phraseDataCategory(), 2, 'p');
    const QString package = saveEditor(QStringLiteral("two.ZPK"));
    // Only this send's messages are counted.
    m_keyboard->clearTranscript();
    sendAndWait(package, 2);
    // The last message may still be on its way when the sends report finished.
    m_keyboard->waitForTranscript(
        [](const QList<Entry> &t) {
            // Waits until at least 236 messages toward the keyboard are recorded, since the last
            // one may follow the finished signals.
            return std::count_if(t.cbegin(), t.cend(),
                                 [](const Entry &e) { return e.direction == Entry::ToKeyboard; }) >=
                kPackageSendTwoEntryMessages;
        },
        60000);
    m_keyboard->waitIdle(60000);
    int toKeyboard = 0;
    QMap<int, int> actions;
    // Counts only messages sent to the keyboard, grouped by action code.
    for (const Entry &entry : m_keyboard->transcript()) {
        if (entry.direction == Entry::ToKeyboard) {
            ++toKeyboard;
            ++actions[entry.action()];
        }
    }
    QStringList histogram;
    // Keys are printed in hex to match kPackageSendTwoEntryActions; QMap keeps them in ascending
    // order.
    for (auto it = actions.cbegin(); it != actions.cend(); ++it)
        histogram.append(QStringLiteral("%1:%2").arg(it.key(), 0, 16).arg(it.value()));
    // The histogram is streamed on failure to show which action count differs.
    EXPECT_EQ(toKeyboard, kPackageSendTwoEntryMessages) << histogram.join(' ').toStdString();
    EXPECT_EQ(histogram.join(' ').toStdString(), kPackageSendTwoEntryActions);
}

// checkMemoryFull adds each entry's size less the surplus, using the keyboard's size for areas
// with no entry, and fits only if the sum is below the capacity.
TEST(PackageSender, MemoryArithmetic)
{
    // Builds a category whose elements have the given sizes; -1 gives an area with no element.
    auto entries = [](QList<int> sizes) {
        file::PackageFileDataCategory category;
        for (int size : sizes) {
            file::PackageFileElement element;
            element.m_size = size;
            category.m_elements.append(element);
        }
        return category;
    };
    // Case 1: 100 - 4 = 96, plus 500 for the area with no element, plus 50 - 4 = 46, gives 642,
    // which is below 643.
    const file::PackageFileDataCategory three = entries({100, -1, 50});
    const file::PackageFileDataCategory one = entries({100});
    // With surplus 28 both entries of 10 count 0; with keyboard sizes {5, 5} the entries replace
    // them, so the sum is 0, which is below 1.
    const file::PackageFileDataCategory tiny = entries({10, 10});
    struct Case {
        const char *what;
        const file::PackageFileDataCategory *entries;
        QList<unsigned int> sizes;
        unsigned int capacity;
        int surplus;
        bool fits;
    } cases[] = {
        {"entries less overhead plus the keyboard's size of empty areas", &three, {7, 500, 9}, 643, 4, true},
        {"reaching the capacity exactly does not fit", &three, {7, 500, 9}, 642, 4, false},
        {"areas without an element keep the keyboard's data", &one, {0, 300, 300}, 697, 4, true},
        {"... and count", &one, {0, 300, 300}, 696, 4, false},
        {"no entry list: the keyboard's data only", nullptr, {200, 200}, 401, 28, true},
        {"an entry smaller than its overhead counts 0", &tiny, {}, 1, 28, true},
        {"an entry smaller than its overhead counts 0, two areas", &tiny, {5, 5}, 1, 28, true},
        {"sums do not wrap around", nullptr, {0xFFFFFFFFu, 2}, 0xFFFFFFFFu, 0, false},
    };
    // In the last case 0xFFFFFFFF + 2 would wrap to 1 in 32 bits; the expected false shows the sum
    // is kept without wrapping.
    for (const Case &c : cases)
        EXPECT_EQ(PackageSender::checkMemoryFull(c.entries, c.sizes, c.capacity, c.surplus), c.fits) << c.what;
}

// Maps each sender result code to a message dialog type and to whether the file name is shown.
TEST(PackageSender, ResultMessages)
{
    struct Case {
        int code;
        int type;
        bool withName;
    } cases[] = {{0, 0, false}, {1, 1, false}, {2, 6, false}, {3, 6, false}, {4, 2, true},
                 {5, 4, true},  {6, 7, false}, {7, 0, false},
                 {8, 3, false}};  // the working copy could not be written: a write error
    for (const Case &c : cases) {
        // Starts from the opposite of the expected value, so the check fails unless
        // messageTypeOfResult writes the flag.
        bool withName = !c.withName;
        EXPECT_EQ(gui::PackageDataSendButton::messageTypeOfResult(c.code, &withName), c.type) << c.code;
        EXPECT_EQ(withName, c.withName) << c.code;
    }
    // A sender without a communicator refuses both the check and the send before looking at the
    // package.
    PackageSender noCommunicator(nullptr);
    file::PackageFile package;
    EXPECT_EQ(noCommunicator.checkPackageFile(package), PackageSender::NoCommunicator);
    EXPECT_EQ(noCommunicator.send(package), PackageSender::NoCommunicator);
    // With a communicator missing, checking by path still reports the unreadable file first.
    EXPECT_EQ(noCommunicator.checkPackageFile(QStringLiteral("/nonexistent/x.ZPK")), PackageSender::FileUnreadable);
}

}  // namespace
