// Whole-set transfers of the editor window against the simulated keyboard: the set
// selection dialog answered by the test, outcomes recorded, faults injected.
#include "editorformfixture.h"

#include "specialfiles.h"

#include "comm/keyboardcommunicator.h"
#include "midi/devicehandler.h"
#include "midi/sysex.h"
#include "psdata/psallparameterhandler.h"
#include "toneeditor/shell/psselectiondialog.h"
#include "toneeditor/tools/progressbarform.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>

namespace edtest {
namespace {

using kyv::ted::data::PsAllParameterHandler;
using kyv::ted::gui::PsSelectionDialog;
using kyv::vyro::midi::sim::SimFault;

// Calls `seen` for every event of one type that reaches any object while it lives.
class EventWatch : public QObject
{
public:
    EventWatch(QEvent::Type type, std::function<void(QObject *)> seen)
        : m_type(type)
        , m_seen(std::move(seen))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == m_type)
            m_seen(watched);
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void(QObject *)> m_seen;
};
namespace sysex = kyv::vyro::sysex;

// Holds the transfer on the communicator's worker once it has sent its `count`-th
// message of `action` (-1: any), until the test lets it go: what the test does
// meanwhile happens in the middle of the transfer, however slow or loaded the machine.
// A minute at most, should the test never let it go.
class TransferHold
{
public:
    TransferHold(kyv::vyro::midi::DeviceHandler *handler, int action, int count)
        : m_state(std::make_shared<State>())
    {
        m_connection = QObject::connect(
            handler, &kyv::vyro::midi::DeviceHandler::sent, handler,
            [state = m_state, action, count](const QByteArray &message) {
                if (action >= 0 && (message.size() <= 5 || static_cast<unsigned char>(message[5]) != action))
                    return;
                if (++state->seen != count)
                    return;
                state->holding.store(true);
                state->free.tryAcquire(1, 60000);
                state->holding.store(false);
            },
            Qt::DirectConnection);
    }
    ~TransferHold()
    {
        release();
        QObject::disconnect(m_connection);
    }
    TransferHold(const TransferHold &) = delete;
    TransferHold &operator=(const TransferHold &) = delete;

    // Whether the worker waits here now.
    bool holding() const { return m_state->holding.load(); }
    void release()
    {
        if (!m_released) {
            m_released = true;
            m_state->free.release();
        }
    }

private:
    // Shared with the worker, which may still be leaving the wait when the hold goes.
    struct State {
        int seen = 0;  // worker thread only
        std::atomic<bool> holding{false};
        QSemaphore free;
    };
    std::shared_ptr<State> m_state;
    QMetaObject::Connection m_connection;
    bool m_released = false;
};

class TransferTest : public EditorFormTest
{
protected:
    void SetUp() override
    {
        EditorFormTest::SetUp();
        EditorFormBase::setSelectionRunner([this](PsSelectionDialog *dialog) {
            ++dialogRuns;
            if (!target)
                return int(QDialog::Rejected);
            dialog->findChild<QComboBox *>(QStringLiteral("memType"))->setCurrentIndex(target->first);
            dialog->findChild<SimpleFader *>(QStringLiteral("number"))->setValue(quint64(target->second));
            dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                ->button(QDialogButtonBox::Ok)
                ->click();
            return dialog->result();
        });
        EditorFormBase::setOutcomeBox(
            [this](QWidget *, const QString &, const QString &text) { outcomes.append(text); });
        writeList({QStringLiteral("A"), QStringLiteral("B")});
        writeSet(QStringLiteral("A"), 77);
        writeSet(QStringLiteral("B"), 20);
        // The keyboard answers every request: a loaded machine may delay an answer past
        // the shared fixture's short bound, which only the tests of a silent keyboard
        // (which set it again) need.
        m_comm->setReplyTimeout(60000);
    }
    void TearDown() override
    {
        EditorFormBase::setSelectionRunner({});
        EditorFormBase::setOutcomeBox({});
        keyboard->clearFaults();
        m_comm->setReplyTimeout(m_timeout);
        EditorFormTest::TearDown();
    }
    void trigger(const char *text)
    {
        QAction *a = action(text);
        ASSERT_NE(a, nullptr) << text;
        a->trigger();
    }
    static int storeIndex() { return 2; }  // "Store" in the dialog's memory-type box
    // What the computer sent, without the request by which the test waits for the queue.
    QList<QByteArray> transferMessages() const
    {
        QList<QByteArray> out;
        for (const QByteArray &m : sent())
            if (!zqtest::ParamMessage::parse(m).is(sysex::IPR, PS::System, 3))
                out.append(m);
        return out;
    }
    QList<zqtest::ParamMessage> toneParams() const
    {
        QList<zqtest::ParamMessage> out;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.category == PS::Tone)
                out.append(m);
        return out;
    }
    QList<zqtest::ParamMessage> requests()
    {
        QList<zqtest::ParamMessage> out;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.action == sysex::IPR)
                out.append(m);
        return out;
    }
    static qsizetype levelPosition()
    {
        const auto &entries = PsAllParameterHandler::allKeyEntries(PS::Tone);
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries.at(i).key == levelKey())
                return i;
        return -1;
    }
    // Puts `level` into the keyboard's Store set `number` by one parameter send.
    void keyboardLevel(int number, int level)
    {
        PsDataContainer::keyComm()->sendParameter(PS::Tone, ToneId::Level.id, uint(level), 0,
                                                  static_cast<unsigned short>(number), {}, PS::Store);
        drain();
    }

    std::optional<QPair<int, int>> target;  // memory-type index and number; none: Cancel
    int dialogRuns = 0;
    QStringList outcomes;
    int m_timeout = 4000;
};

TEST_F(TransferTest, SendAllSendsEveryKeyInTemplateOrderToTheLoadedSet)
{
    build();
    window->selectPsFile(1);
    clearSent();
    trigger("Send All Parameters");
    drain();
    const auto &entries = PsAllParameterHandler::allKeyEntries(PS::Tone);
    ASSERT_FALSE(entries.isEmpty());
    const QList<zqtest::ParamMessage> sent = toneParams();
    ASSERT_EQ(sent.size(), entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries.at(i).key.toStdString());
        EXPECT_TRUE(sent.at(i).is(sysex::IPS, PS::Tone, entries.at(i).specifier.psId));
        EXPECT_EQ(sent.at(i).setNumber, uint(window->psData()->number()));
    }
    EXPECT_EQ(sent.at(levelPosition()).value, 20u);
    EXPECT_EQ(dialogRuns, 0);
    EXPECT_EQ(outcomes, QStringList{QStringLiteral("Sent %1 values to Preset 1.").arg(entries.size())});
}

TEST_F(TransferTest, BulkSendAndBulkReceiveIntoAnotherWindowGiveTheSameValues)
{
    build();
    window->selectPsFile(0);
    target = {{storeIndex(), 5}};
    trigger("Send All Parameters (by Bulk Dump)");
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_TRUE(outcomes.last().startsWith(QStringLiteral("Sent the set to Store 5 by bulk dump")))
        << outcomes.last().toStdString();
    EXPECT_TRUE(keyboard->areaExists(PS::Tone, PS::Store, 5));
    std::unique_ptr<EditorFormBase> first = std::move(window);

    build();
    window->selectPsFile(1);
    ASSERT_EQ(level(), QStringLiteral("20"));
    trigger("Receive All Parameters (by Bulk Dump)");
    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_TRUE(outcomes.last().startsWith(QStringLiteral("Received ")) &&
                outcomes.last().endsWith(QStringLiteral(" values from Store 5 by bulk dump.")))
        << outcomes.last().toStdString();
    EXPECT_EQ(level(), QStringLiteral("77"));
    // Every value, the name's characters too, comes back as it went.
    for (const QString &key : PsAllParameterHandler::makeAllKeyList(PS::Tone))
        EXPECT_EQ(window->psData()->getData(key), first->psData()->getData(key)) << key.toStdString();
}

TEST_F(TransferTest, CategoriesWithoutABulkLayoutSendNothingByBulkDump)
{
    for (PS::Category category : {PS::Piano, PS::Split}) {
        SCOPED_TRACE(int(category));
        // One set on the category's list.
        const auto key = [category](Settings::PsDataType::E kind) -> QVariant & {
            return (*Settings::s_current)[Settings::generatePsDataKey(category, kind)];
        };
        const QString list = dir.filePath(QStringLiteral("List/other%1.lst").arg(int(category)));
        writeText(list, QStringLiteral("One\n"));
        writeText(dir.filePath(QStringLiteral("Other/")) + PsDataContainer::baseNameToFileName(category, "One"),
                  QString());
        key(Settings::PsDataType::Directory) = dir.filePath(QStringLiteral("Other"));
        key(Settings::PsDataType::PresetList) = list;
        key(Settings::PsDataType::PresetNumber) = 1;
        EditorFormBase other(category);
        other.initialize();
        ASSERT_EQ(other.getCurrentPsName(), QStringLiteral("One"));
        target = {{0, 0}};
        outcomes.clear();
        clearSent();
        other.findChild<QAction *>(QStringLiteral("Send All Parameters (by Bulk Dump)"))->trigger();
        drain();
        EXPECT_TRUE(transferMessages().isEmpty());
        ASSERT_EQ(outcomes.size(), 1);
        EXPECT_TRUE(outcomes.first().contains(QStringLiteral("nothing was sent")))
            << outcomes.first().toStdString();
    }
}

TEST_F(TransferTest, CancellingTheSelectionDialogTransfersNothing)
{
    build();
    window->selectPsFile(0);
    clearSent();
    for (const char *text : {"Send All Parameters (by Bulk Dump)", "Receive All Parameters",
                             "Receive All Parameters (by Bulk Dump)"}) {
        SCOPED_TRACE(text);
        trigger(text);
    }
    drain();
    EXPECT_EQ(dialogRuns, 3);
    EXPECT_TRUE(transferMessages().isEmpty());
    EXPECT_TRUE(outcomes.isEmpty());
    EXPECT_EQ(level(), QStringLiteral("77"));
}

// An empty slot shows the values of the row shown before it: no transfer takes them to
// the keyboard or keeps what it received under no file.
TEST_F(TransferTest, AnEmptyRowIsRefusedByEveryTransfer)
{
    build();
    window->selectPsFile(0);
    target = {{storeIndex(), 5}};
    trigger("Send All Parameters (by Bulk Dump)");  // the keyboard has a set to give
    ASSERT_TRUE(keyboard->areaExists(PS::Tone, PS::Store, 5));
    window->selectPsFile(2);
    ASSERT_EQ(window->getCurrentPsName(), QStringLiteral("/NA"));
    const char *operations[] = {"Send All Parameters", "Send All Parameters (by Bulk Dump)",
                                "Receive All Parameters", "Receive All Parameters (by Bulk Dump)"};
    for (const char *text : operations) {
        SCOPED_TRACE(text);
        outcomes.clear();
        warnings.clear();
        dialogRuns = 0;
        clearSent();
        trigger(text);
        drain();
        EXPECT_EQ(warnings, QStringList{QStringLiteral("warning|Select a file of the list first.")});
        EXPECT_EQ(dialogRuns, 0);
        EXPECT_TRUE(outcomes.isEmpty()) << outcomes.join('|').toStdString();
        EXPECT_TRUE(transferMessages().isEmpty());
    }
    EXPECT_TRUE(window->unsavedFileList().isEmpty());
    EXPECT_FALSE(isModified(2));
}

// A row whose set file cannot be read holds no set: the page shows the emptied set (the
// default values, greyed), not the values of the row shown before it, and nothing reaches
// the keyboard from it: no whole-set send, no edit, no undo of another set's step. A row
// that is read gives everything back, its edits and undo steps included.
TEST_F(TransferTest, ARowThatCannotBeReadSendsNothingThePageDoesNotShow)
{
    enum class Kind { Fifo, LinkToFifo, Folder, Missing };
    const struct {
        const char *what;
        Kind kind;
    } kinds[] = {{"a FIFO", Kind::Fifo},
                 {"a link to a FIFO", Kind::LinkToFifo},
                 {"a folder", Kind::Folder},
                 {"a missing file", Kind::Missing}};
    const QStringList setActions = {
        QStringLiteral("Send All Parameters"), QStringLiteral("Send All Parameters (by Bulk Dump)"),
        QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("Save Overwrite")};
    const auto &entries = PsAllParameterHandler::allKeyEntries(PS::Tone);
    // What stands at a path: the row's file must stay what it was.
    const auto kindAt = [](const QString &path) {
        const QFileInfo info(path);
        return info.isSymLink() ? "link"
            : info.isDir()      ? "folder"
            : info.isFile()     ? "file"
            : info.exists()     ? "special"
                                : "none";
    };
    // The menus' actions, all of them or the enabled ones.
    const auto menuActions = [this](bool enabledOnly) {
        QStringList names;
        for (const QAction *a : window->findChild<QMenuBar *>()->findChildren<QAction *>())
            if (!a->objectName().isEmpty() && (a->isEnabled() || !enabledOnly))
                names.append(a->objectName());
        return names;
    };
    for (const auto &k : kinds) {
        for (const bool firstRow : {false, true}) {
            SCOPED_TRACE(std::string(k.what) + (firstRow ? " on the row shown first" : " after a row read"));
            window.reset();
            QTemporaryDir here(dir.filePath(QStringLiteral("round-XXXXXX")));
            ASSERT_TRUE(here.isValid());
            setting(Settings::PsDataType::Directory) = here.path();
            writeText(here.filePath(QStringLiteral("A.tone")), levelKey() + QStringLiteral("\t90\n"));
            const QString unreadable = here.filePath(QStringLiteral("S.tone"));
            QList<zqtest::SpecialFile> fifos;
            switch (k.kind) {
            case Kind::Fifo:
                fifos = zqtest::makeFifoAndLink(QDir(here.path()), QStringLiteral("S.tone"),
                                                QStringLiteral("link"));
                fifos = fifos.mid(0, 1);
                break;
            case Kind::LinkToFifo:
                fifos = zqtest::makeFifoAndLink(QDir(here.path()), QStringLiteral("pipe"),
                                                QStringLiteral("S.tone"));
                break;
            case Kind::Folder:
                ASSERT_TRUE(QDir().mkpath(unreadable));
                break;
            case Kind::Missing:
                break;
            }
            ASSERT_EQ(fifos.isEmpty(), k.kind == Kind::Folder || k.kind == Kind::Missing);
            zqtest::FifoWatchdog watchdog(fifos);
            const int aRow = firstRow ? 1 : 0;
            const int sRow = firstRow ? 0 : 1;
            writeList(firstRow ? QStringList{QStringLiteral("S"), QStringLiteral("A")}
                               : QStringList{QStringLiteral("A"), QStringLiteral("S")});
            build();
            QString aLevel = QStringLiteral("90");
            if (!firstRow) {
                ASSERT_EQ(level(), aLevel);
                fader->setValue(60);  // an edit of A, with its undo step
                aLevel = QStringLiteral("60");
                ASSERT_EQ(level(), aLevel);
                warnings.clear();
                window->selectPsFile(sRow);
            }
            ASSERT_EQ(window->getCurrentPsName(), QStringLiteral("S"));

            EXPECT_FALSE(page->isEnabled());
            EXPECT_EQ(fader->value(), 127u) << "the page shows the default values";
            EXPECT_TRUE(window->psData()->data().isEmpty());
            if (!firstRow && k.kind != Kind::Missing) {
                EXPECT_EQ(warnings,
                          QStringList{QStringLiteral("warning|S.tone cannot be read (not a regular file); it "
                                                     "is shown greyed with the default values, which are "
                                                     "not sent.")});
            }
            QStringList others = menuActions(false);
            for (const QString &a : setActions)
                EXPECT_EQ(others.removeAll(a), 1) << a.toStdString();
            EXPECT_EQ(menuActions(true), others) << "only the sends, undo, redo and the save wait for a set";

            // Every way from this page to the keyboard, and the save over the row's file.
            const std::string kindBefore = kindAt(unreadable);
            const QStringList warningsBefore = warnings;
            clearSent();
            dialogRuns = 0;
            outcomes.clear();
            target = {{storeIndex(), 5}};
            for (const QString &a : setActions)
                action(a.toLatin1().constData())->trigger();
            fader->setValue(50);
            drain();
            EXPECT_TRUE(transferMessages().isEmpty()) << transferMessages().size() << " messages";
            EXPECT_EQ(dialogRuns, 0);
            EXPECT_TRUE(outcomes.isEmpty()) << outcomes.join('|').toStdString();
            EXPECT_FALSE(window->unsavedFileList().contains(QStringLiteral("S")));
            EXPECT_FALSE(isModified(sRow));
            EXPECT_FALSE(keyboard->areaExists(PS::Tone, PS::Store, 5));
            EXPECT_EQ(kindAt(unreadable), kindBefore) << "the defaults were saved over the row's file";
            EXPECT_EQ(warnings, warningsBefore);

            window->selectPsFile(aRow);
            EXPECT_TRUE(page->isEnabled());
            EXPECT_EQ(level(), aLevel);
            EXPECT_EQ(fader->value(), aLevel.toULongLong());
            EXPECT_EQ(menuActions(true), menuActions(false));
            if (!firstRow) {
                action("Undo")->trigger();
                EXPECT_EQ(level(), QStringLiteral("90")) << "A's undo step is still there";
                aLevel = QStringLiteral("90");
            }
            clearSent();
            trigger("Send All Parameters");
            drain();
            const QList<zqtest::ParamMessage> sent = toneParams();
            ASSERT_EQ(sent.size(), entries.size());
            EXPECT_EQ(sent.at(levelPosition()).value, aLevel.toUInt());
            window.reset();
            watchdog.stop();
            EXPECT_FALSE(watchdog.fired()) << "a read blocked on the FIFO";
        }
    }
}

// A set given to a row whose set file is missing, by a receive from the keyboard or a copy
// from another file, becomes that row's set: shown as any row's and edited as any row's. A
// receive or a copy that brings no values leaves the row without a set.
TEST_F(TransferTest, ARowWithoutASetTakesAReceivedOrCopiedSetAsItsOwn)
{
    m_timeout = m_comm->replyTimeout();
    writeList({QStringLiteral("A"), QStringLiteral("Missing")});
    const QString source = dir.filePath(QStringLiteral("elsewhere/Source.tone"));
    writeText(source, levelKey() + QStringLiteral("\t77\n"));
    const QString noValues = dir.filePath(QStringLiteral("elsewhere/NoValues.tone"));
    writeText(noValues, QStringLiteral("no values here\n"));
    enum class Given { ByValues, ByBulk, ByCopy };
    const struct {
        const char *what;
        const char *text;
        Given given;
        bool gives;
        bool modified;  // kept as an unsaved edit (a copy is saved at once)
    } cases[] = {
        {"a receive", "Receive All Parameters", Given::ByValues, true, true},
        {"an unanswered receive", "Receive All Parameters", Given::ByValues, false, false},
        {"a bulk receive", "Receive All Parameters (by Bulk Dump)", Given::ByBulk, true, true},
        {"an unanswered bulk receive", "Receive All Parameters (by Bulk Dump)", Given::ByBulk, false, false},
        {"a copy", "Copy From Existing File", Given::ByCopy, true, false},
        {"a copy of a file without values", "Copy From Existing File", Given::ByCopy, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        QFile::remove(setPath(QStringLiteral("Missing")));
        keyboard->clearFaults();
        m_comm->setReplyTimeout(m_timeout);
        build();
        target = {{storeIndex(), 5}};
        if (c.given == Given::ByBulk)
            trigger("Send All Parameters (by Bulk Dump)");  // A's 77
        else if (c.given == Given::ByValues)
            keyboardLevel(5, 77);
        else
            openPaths = {c.gives ? source : noValues};
        window->selectPsFile(1);
        ASSERT_FALSE(page->isEnabled());
        if (!c.gives && c.given != Given::ByCopy) {
            m_comm->setReplyTimeout(300);
            SimFault fault;
            fault.kind = SimFault::NoAnswer;
            fault.action = -1;
            fault.count = 100000;
            keyboard->injectFault(fault);
        }
        trigger(c.text);
        EXPECT_EQ(page->isEnabled(), c.gives);
        EXPECT_EQ(action("Send All Parameters")->isEnabled(), c.gives);
        EXPECT_EQ(fader->value(), c.gives ? 77u : 127u);
        EXPECT_EQ(level(), c.gives ? QStringLiteral("77") : QStringLiteral("127"));
        EXPECT_EQ(isModified(1), c.modified);
        keyboard->clearFaults();
        m_comm->setReplyTimeout(m_timeout);
        clearSent();
        fader->setValue(40);
        EXPECT_EQ(sendCount(), c.gives ? 1 : 0);
        window->flushUnsavedBuffer();
        EXPECT_EQ(valueIn(window->unsavedFilePath(QStringLiteral("Missing")), levelKey()),
                  c.gives ? QStringLiteral("40") : QString());
    }
}

TEST_F(TransferTest, AFailedBulkReceiveIsLoggedAndChangesNothing)
{
    m_timeout = m_comm->replyTimeout();
    m_comm->setReplyTimeout(300);
    const struct {
        const char *name;
        SimFault::Kind kind;
    } cases[] = {{"refused", SimFault::Rjc}, {"silent", SimFault::NoAnswer}};
    build();
    window->selectPsFile(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        keyboard->clearFaults();
        SimFault fault;
        fault.kind = c.kind;
        fault.action = -1;
        fault.count = 1000;
        keyboard->injectFault(fault);
        target = {{storeIndex(), 3}};
        outcomes.clear();
        zqtest::DebugCapture capture;
        trigger("Receive All Parameters (by Bulk Dump)");
        EXPECT_TRUE(capture.lines().contains(QStringLiteral("(QPair(\"\",\"Bulk Receive Error\"))")))
            << capture.lines().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(level(), QStringLiteral("20"));
        EXPECT_FALSE(isModified(1));
        ASSERT_EQ(outcomes.size(), 1);
        EXPECT_TRUE(outcomes.first().contains(QStringLiteral("failed: nothing was received from Store 3")))
            << outcomes.first().toStdString();
    }
}

// A body that is not the set's size is not taken, whether short (the missing values
// would read as 0) or long: the error log and the user get the sizes, the values stay.
TEST_F(TransferTest, ABulkBodyOfTheWrongSizeIsRefusedAndChangesNothing)
{
    PsDataContainer reference(PS::Tone);
    reference.unlock();
    reference.setData(99u, ToneId::Level.id, {}, 0, false);
    const QByteArray body = PsAllParameterHandler::psDataToBinary(&reference);
    ASSERT_FALSE(body.isEmpty());
    const qsizetype size = body.size();
    build();
    window->selectPsFile(1);
    for (const qsizetype received : {size - 1, size - 59, qsizetype(1), size + 1, size + 64}) {
        SCOPED_TRACE(received);
        ASSERT_GT(received, 0);
        QByteArray wrong = body.left(received);
        wrong.append(QByteArray(qMax<qsizetype>(0, received - size), '\0'));
        keyboard->setArea(PS::Tone, PS::Store, 3, wrong);
        target = {{storeIndex(), 3}};
        outcomes.clear();
        zqtest::DebugCapture capture;
        trigger("Receive All Parameters (by Bulk Dump)");
        const QString logged =
            QStringLiteral("Bulk Receive Error: %1 bytes received, %2 expected").arg(received).arg(size);
        EXPECT_TRUE(capture.lines().join(QLatin1Char('|')).contains(logged))
            << capture.lines().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(level(), QStringLiteral("20"));
        EXPECT_FALSE(isModified(1));
        ASSERT_EQ(outcomes.size(), 1);
        EXPECT_EQ(outcomes.first(),
                  QStringLiteral("Receive All Parameters (by Bulk Dump) failed: the keyboard sent %1 "
                                 "bytes for Store 3 where a set has %2; the values are unchanged.")
                      .arg(received)
                      .arg(size));
    }
    // The set's own size is taken.
    keyboard->setArea(PS::Tone, PS::Store, 3, body);
    outcomes.clear();
    trigger("Receive All Parameters (by Bulk Dump)");
    EXPECT_EQ(level(), QStringLiteral("99"));
}

TEST_F(TransferTest, ABulkReceiveIsAnEditThatSurvivesARowSwitch)
{
    build();
    window->selectPsFile(0);
    target = {{storeIndex(), 5}};
    trigger("Send All Parameters (by Bulk Dump)");
    window->selectPsFile(1);
    ASSERT_EQ(level(), QStringLiteral("20"));
    trigger("Receive All Parameters (by Bulk Dump)");
    EXPECT_EQ(level(), QStringLiteral("77"));
    EXPECT_TRUE(isModified(1));
    EXPECT_FALSE(isModified(0));
    window->selectPsFile(0);
    window->selectPsFile(1);
    EXPECT_EQ(level(), QStringLiteral("77"));
    EXPECT_TRUE(isModified(1));
    EXPECT_EQ(valueIn(setPath(QStringLiteral("B")), levelKey()), QStringLiteral("20"));  // not saved
}

// The keyboard answers the first `answered` requests and then stops: only those values
// are stored, and the outcome says how many.
TEST_F(TransferTest, AReceiveAllThatLosesTheKeyboardStoresOnlyTheAnsweredValues)
{
    m_timeout = m_comm->replyTimeout();
    m_comm->setReplyTimeout(300);
    const qsizetype total = PsAllParameterHandler::allKeyEntries(PS::Tone).size();
    const qsizetype lp = levelPosition();
    ASSERT_GE(lp, 0);
    const struct {
        qsizetype answered;
        const char *level;
    } cases[] = {{lp, "20"}, {lp + 1, "55"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answered);
        build();
        window->selectPsFile(1);
        keyboardLevel(5, 55);
        clearSent();  // also clears the faults
        SimFault fault;
        fault.kind = SimFault::NoAnswer;
        fault.action = sysex::IPR;
        fault.count = 1000;
        fault.skip = int(c.answered);
        keyboard->injectFault(fault);
        target = {{storeIndex(), 5}};
        outcomes.clear();
        trigger("Receive All Parameters");
        EXPECT_EQ(level(), QString::fromLatin1(c.level));
        EXPECT_EQ(requests().size(), c.answered + 1);  // no request after the silent one
        ASSERT_EQ(outcomes.size(), 1);
        EXPECT_EQ(
            outcomes.first(),
            QStringLiteral("Receive All Parameters failed: the keyboard did not answer; %1 of %2 values "
                           "received from Store 5.")
                .arg(c.answered)
                .arg(total));
    }
}

TEST_F(TransferTest, ACompleteReceiveAllAsksForEveryKeyOfTheChosenSet)
{
    build();
    window->selectPsFile(1);
    keyboardLevel(7, 66);
    target = {{storeIndex(), 7}};
    clearSent();
    trigger("Receive All Parameters");
    const auto &entries = PsAllParameterHandler::allKeyEntries(PS::Tone);
    const QList<zqtest::ParamMessage> asked = requests();
    ASSERT_EQ(asked.size(), entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        EXPECT_TRUE(asked.at(i).is(sysex::IPR, PS::Tone, entries.at(i).specifier.psId)) << i;
        EXPECT_EQ(asked.at(i).setNumber, 7u);
    }
    EXPECT_EQ(level(), QStringLiteral("66"));
    EXPECT_EQ(sendCount(), 0);  // received values are not sent back
    EXPECT_EQ(outcomes, QStringList{QStringLiteral("Received %1 values from Store 7.").arg(entries.size())});
}

// Cancel in the progress window, confirmed, stops after the message under way.
TEST_F(TransferTest, CancelStopsTheReceiveAllAndSaysHowManyWereDone)
{
    build();
    window->selectPsFile(1);
    window->setProgressDelay(0);
    SimFault slow;
    slow.kind = SimFault::Delay;
    slow.action = sysex::IPR;
    slow.delayMs = 5;
    slow.count = 100000;
    zqtest::MessageBoxRecorder boxes;
    boxes.answers = {QMessageBox::Yes};
    bool clicked = false;
    bool aheadOfTheKeyboard = false;  // the bar shows more than was asked so far
    const qsizetype total = PsAllParameterHandler::allKeyEntries(PS::Tone).size();
    QTimer poll;
    poll.setInterval(20);
    int shownProgress = 0;
    // The transfer waits after its second request until the cancel is done.
    std::optional<TransferHold> hold;
    // Cancel once the window shows the transfer under way.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *form = qobject_cast<kyv::ted::gui::ProgressBarForm *>(w);
            if (form && form->objectName() == QStringLiteral("transferProgress") && form->isVisible() &&
                form->progress() > 0 && !clicked) {
                clicked = true;
                shownProgress = form->progress();
                form->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
                hold->release();
            }
        }
    });
    poll.start();
    // When the window appears, its bar shows no more than what was asked so far.
    EventWatch shown(QEvent::Show, [&](QObject *o) {
        auto *form = qobject_cast<kyv::ted::gui::ProgressBarForm *>(o);
        if (form && form->progress() * total > 100 * requests().size())
            aheadOfTheKeyboard = true;
    });
    target = {{storeIndex(), 5}};
    clearSent();  // also clears the faults
    keyboard->injectFault(slow);
    hold.emplace(m_comm->deviceHandler(), sysex::IPR, 2);
    trigger("Receive All Parameters");
    poll.stop();
    ASSERT_TRUE(clicked);
    EXPECT_GT(shownProgress, 0);
    EXPECT_LT(shownProgress, 100);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.first().text, QStringLiteral("Cancel ?"));
    EXPECT_FALSE(aheadOfTheKeyboard);
    const qsizetype asked = requests().size();  // the request under way is answered
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, total);
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes.first(),
              QStringLiteral("Receive All Parameters canceled: %1 of %2 values received from Store 5.")
                  .arg(asked)
                  .arg(total));
}

// The progress window closed by the window manager (Alt+F4) mid-transfer: for work that
// can be canceled the close is its Cancel, asked first (Yes stops the transfer, No keeps
// it and the window); for work that cannot, the close is refused. The window never just
// goes while the transfer holds its editor.
TEST_F(TransferTest, ClosingTheProgressWindowCancelsOrIsRefused)
{
    const qsizetype total = PsAllParameterHandler::allKeyEntries(PS::Tone).size();
    const struct {
        const char *what;
        const char *operation;
        QList<QMessageBox::StandardButton> answers;  // to "Cancel ?"
        bool asked;
        bool stopped;  // the transfer ended before its last message
        bool shownAfterClose;
    } cases[] = {
        {"cancelable, Yes", "Receive All Parameters", {QMessageBox::Yes}, true, true, false},
        {"cancelable, No", "Receive All Parameters", {QMessageBox::No}, true, false, true},
        {"not cancelable", "Send All Parameters (by Bulk Dump)", {}, false, false, true},
    };
    build();
    window->selectPsFile(1);
    window->setProgressDelay(0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const bool bulk = QByteArray(c.operation).contains("Bulk");
        SimFault slow;
        slow.kind = SimFault::Delay;
        slow.action = bulk ? -1 : int(sysex::IPR);
        slow.delayMs = bulk ? 60 : 3;
        slow.count = 100000;
        zqtest::MessageBoxRecorder boxes;
        boxes.answers = c.answers;
        bool closeTried = false;
        bool closed = false;
        std::optional<bool> shownAfterClose;
        QPointer<kyv::ted::gui::ProgressBarForm> closedForm;
        int ticksAfterClose = 0;
        // The transfer waits after its second message until the close is done and seen.
        std::optional<TransferHold> hold;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // What the close and the question it asks leave, once they are done.
            if (closeTried && ++ticksAfterClose == 3) {
                shownAfterClose = closedForm && closedForm->isVisible();
                hold->release();
            }
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *form = qobject_cast<kyv::ted::gui::ProgressBarForm *>(w);
                if (!form || form->objectName() != QStringLiteral("transferProgress") || !form->isVisible())
                    continue;
                if (!closeTried && (bulk || form->progress() > 0)) {
                    closeTried = true;
                    closedForm = form;
                    closed = form->close();
                }
            }
        });
        poll.start();
        target = {{storeIndex(), 5}};
        outcomes.clear();
        clearSent();  // also clears the faults
        keyboard->injectFault(slow);
        hold.emplace(m_comm->deviceHandler(), bulk ? -1 : int(sysex::IPR), 2);
        trigger(c.operation);
        poll.stop();
        keyboard->clearFaults();
        ASSERT_TRUE(closeTried);
        EXPECT_FALSE(closed);  // the close itself is never taken
        if (!shownAfterClose)  // the transfer ended first: its window is gone
            shownAfterClose = closedForm && closedForm->isVisible();
        EXPECT_EQ(*shownAfterClose, c.shownAfterClose);
        EXPECT_EQ(boxes.texts(), c.asked ? QStringList{QStringLiteral("Cancel ?")} : QStringList());
        ASSERT_EQ(outcomes.size(), 1);
        if (bulk) {
            EXPECT_TRUE(outcomes.first().startsWith(QStringLiteral("Sent the set to Store 5 by bulk dump")))
                << outcomes.first().toStdString();
            continue;
        }
        const qsizetype asked = requests().size();
        if (c.stopped) {
            EXPECT_LT(asked, total);
            EXPECT_EQ(outcomes.first(),
                      QStringLiteral("Receive All Parameters canceled: %1 of %2 values received from Store 5.")
                          .arg(asked)
                          .arg(total));
        } else {
            EXPECT_EQ(asked, total);
            EXPECT_EQ(outcomes.first(), QStringLiteral("Received %1 values from Store 5.").arg(total));
        }
    }
}

// A window closed while its transfer writes into it stays until the transfer ends (a
// window deleted on close would go under it); then it closes as usual.
TEST_F(TransferTest, AWindowClosedDuringATransferStaysUntilTheTransferEnds)
{
    build();
    window->selectPsFile(1);
    window->setProgressDelay(0);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    const QPointer<EditorFormBase> alive(window.get());
    EditorFormBase *const own = window.release();  // deleted by its own close from here on
    SimFault slow;
    slow.kind = SimFault::Delay;
    slow.action = sysex::IPR;
    slow.delayMs = 2;
    slow.count = 100000;
    int closeTries = 0;
    bool closed = false;
    // The transfer waits after its second request until the third try.
    std::optional<TransferHold> hold;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (alive && closeTries < 3) {
            ++closeTries;
            closed = closed || alive->close();
            if (closeTries == 3)
                hold->release();
        }
    });
    target = {{storeIndex(), 5}};
    clearSent();  // also clears the faults
    keyboard->injectFault(slow);
    hold.emplace(m_comm->deviceHandler(), sysex::IPR, 2);
    closer.start();
    own->findChild<QAction *>(QStringLiteral("Receive All Parameters"))->trigger();
    closer.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(closeTries, 3);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(alive->isVisible());
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes.first(),
              QStringLiteral("Received %1 values from Store 5.")
                  .arg(PsAllParameterHandler::allKeyEntries(PS::Tone).size()));

    checkForm = [](kyv::ted::gui::UnsavedFileCheckForm *) { return int(QDialog::Accepted); };
    EXPECT_TRUE(alive->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

// A number typed into the selection dialog's box and not confirmed with Return is the
// number the transfer uses, and the outcome names it.
TEST_F(TransferTest, ANumberTypedWithoutReturnIsTheSetTransferred)
{
    build();
    window->selectPsFile(1);
    keyboardLevel(0, 11);
    keyboardLevel(1, 66);
    EditorFormBase::setSelectionRunner([this](PsSelectionDialog *dialog) {
        ++dialogRuns;
        dialog->findChild<QComboBox *>(QStringLiteral("memType"))->setCurrentIndex(storeIndex());
        auto *box = dialog->findChild<SimpleFader *>(QStringLiteral("number"))->findChild<QLineEdit *>();
        box->clear();
        QTest::keyClicks(box, QStringLiteral("1"));
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Ok)
            ->click();
        return dialog->result();
    });
    clearSent();
    trigger("Receive All Parameters");
    const QList<zqtest::ParamMessage> asked = requests();
    ASSERT_FALSE(asked.isEmpty());
    for (const zqtest::ParamMessage &m : asked)
        ASSERT_EQ(m.setNumber, 1u);
    EXPECT_EQ(level(), QStringLiteral("66"));
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_TRUE(outcomes.first().endsWith(QStringLiteral(" values from Store 1.")))
        << outcomes.first().toStdString();
}

// With no keyboard every operation ends at once with the connection message, without
// asking for a set.
TEST_F(TransferTest, WithoutAKeyboardEveryOperationFailsAtOnce)
{
    build();
    window->selectPsFile(1);
    m_comm->deviceHandler()->close();
    target = {{storeIndex(), 5}};
    const char *operations[] = {"Send All Parameters", "Send All Parameters (by Bulk Dump)",
                                "Receive All Parameters", "Receive All Parameters (by Bulk Dump)"};
    for (const char *text : operations) {
        SCOPED_TRACE(text);
        outcomes.clear();
        trigger(text);
        ASSERT_EQ(outcomes.size(), 1);
        EXPECT_EQ(outcomes.first(),
                  QString::fromLatin1(text) + QStringLiteral(" failed: the keyboard is not connected."));
    }
    EXPECT_EQ(dialogRuns, 0);
    EXPECT_EQ(level(), QStringLiteral("20"));
    m_comm->reopenDevice();
}

}  // namespace
}  // namespace edtest
