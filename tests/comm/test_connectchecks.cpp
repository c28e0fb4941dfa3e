/*
 * Checks that KeyboardCommunicator's begin and create calls verify every signal-slot connection
 * they are given. When one connection fails, the call must log a warning that names both ends and
 * refuse the request. A SimBackend is installed before each communicator is built, so no keyboard
 * is needed. WarningCollector swaps in a Qt message handler for its lifetime and records the
 * warning texts, so reported() can match a failure against the signal and slot it names. Accepted
 * begin calls show up through newHeavyCommandRegistered, and the queue is cleared afterwards.
 */
#include "progresscontrols.h"
#include "resultcatcher.h"

#include "comm/keyboardcommunicator.h"
#include "midi/sim/simbackend.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

using kyv::vyro::comm::BulkDumpData;
using kyv::vyro::comm::KeyboardCommunicator;
using kyv::vyro::comm::UserDataCompareInfo;
namespace PS = kyv::vyro::sysex::PS;

namespace {

// Collects the warnings printed while it lives.
class WarningCollector
{
public:
    WarningCollector()
    {
        // The list is static, so it is cleared here or it would still hold messages from an
        // earlier collector.
        s_messages.clear();
        // The lambda captures nothing, so it converts to the plain function pointer
        // QtMessageHandler; that is why the messages live in a static member. Only warnings are
        // kept, and nothing is forwarded to the previous handler.
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                s_messages.append(text);
        });
    }
    // Puts back the handler that was active when this collector was made.
    ~WarningCollector() { qInstallMessageHandler(m_previous); }

    // Whether one of our own warnings names both ends.
    bool reported(const QString &signal, const QString &slot) const
    {
        // Matching is by substring, so empty signal and slot strings match any message that starts
        // with "Could not connect".
        for (const QString &m : s_messages)
            if (m.startsWith(QLatin1String("Could not connect")) && m.contains(signal) && m.contains(slot))
                return true;
        return false;
    }
    QStringList messages() const { return s_messages; }

private:
    // Inline static so the captureless handler can reach it; every collector shares it.
    static inline QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};

// A communicator without a keyboard; nothing here needs to reach one.
class ConnectCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend is installed before the communicator is built, and it is removed only after
        // the communicator is reset in TearDown.
        kyv::vyro::midi::MidiBackend::install(std::make_shared<kyv::vyro::midi::sim::SimBackend>());
        m_comm = std::make_unique<KeyboardCommunicator>();
    }
    void TearDown() override
    {
        // The communicator is destroyed first, while the backend it was built against is still
        // installed.
        m_comm.reset();
        kyv::vyro::midi::MidiBackend::install(nullptr);
    }

    std::unique_ptr<KeyboardCommunicator> m_comm;
    // Target of the finish slots, given by name through SLOT().
    zqtest::ResultCatcher m_receiver;
    // Sends both the cancel and the suspend signals wired into ConnectInfo.
    zqtest::ProgressControls m_controls;
};

}  // namespace

// A name that does not match leaves the caller without the end of its transfer: each
// begin call must say so, name both ends, and queue nothing.
TEST_F(ConnectCheckTest, MisspeltNamesAreReportedAndNothingIsQueued)
{
    struct Case {
        const char *what;
        const char *finished;
        const char *cancel;
        const char *suspend;
        const char *reportedSignal;  // empty: the wiring is right
        // For cancel and suspend, the reported slot is the communicator's own cancel() or
        // setSuspended(bool).
        const char *reportedSlot;
    };
    // Each case runs against every begin call. A nullptr leaves that connection out, so the
    // wrong-arguments case tries only the finish slot.
    const Case cases[] = {
        {"right names", SLOT(finishSlot(QVariant)), SIGNAL(cancelClicked()), SIGNAL(suspendToggled(bool)), "", ""},
        {"misspelt finish slot", SLOT(finishSlott(QVariant)), SIGNAL(cancelClicked()), SIGNAL(suspendToggled(bool)),
         "finished(QVariant)", "finishSlott(QVariant)"},
        {"finish slot with the wrong arguments", SLOT(finishSlot(int)), nullptr, nullptr, "finished(QVariant)",
         "finishSlot(int)"},
        {"misspelt cancel signal", SLOT(finishSlot(QVariant)), SIGNAL(cancelClickd()), nullptr, "cancelClickd()",
         "cancel()"},
        {"suspend signal without its argument", SLOT(finishSlot(QVariant)), nullptr, SIGNAL(suspendToggled()),
         "suspendToggled()", "setSuspended(bool)"},
    };
    using Begin = std::function<bool(KeyboardCommunicator::ConnectInfo &)>;
    UserDataCompareInfo compare;
    const BulkDumpData block(PS::Patch, PS::User, 1, QByteArray(10, 'a'));
    // Five different transfers all take the same ConnectInfo, so one bad name must fail each of
    // them in the same way.
    const QList<std::pair<const char *, Begin>> calls = {
        {"bulk send",
         [&](auto &info) {
             return m_comm->beginBulkSend(block, QStringLiteral("t"), nullptr, compare, QString(), info);
         }},
        {"bulk receive", [&](auto &info) { return m_comm->beginBulkReceive(block, QStringLiteral("t"), compare, info); }},
        {"all-data receive", [&](auto &info) { return m_comm->beginAllDataBulkReceive(info); }},
        {"all-data send",
         [&](auto &info) { return m_comm->beginAllDataBulkSend(QByteArray(4, 0), QStringLiteral("t"), info); }},
        {"all-data send of bodies",
         [&](auto &info) { return m_comm->beginAllDataBulkSend(QList<QByteArray>{}, QStringLiteral("t"), info); }},
    };
    for (const Case &c : cases) {
        for (const auto &[callName, begin] : calls) {
            SCOPED_TRACE(std::string(c.what) + " / " + callName);
            // The second and fourth fields stay null here. The third carries the case's finish
            // slot, and m_controls sends both the cancel and the suspend signal.
            KeyboardCommunicator::ConnectInfo info{&m_receiver, nullptr,      c.finished,  nullptr,
                                                   &m_controls, c.cancel,     &m_controls, c.suspend};
            // An empty reportedSignal marks the correctly wired case. For example, "misspelt
            // finish slot" gives wrong == true, so begin must return false and register nothing.
            const bool wrong = *c.reportedSignal != 0;
            // Catches the registration of a queued command: one for a successful begin, none when
            // a connection failed.
            QSignalSpy heavy(m_comm.get(), &KeyboardCommunicator::newHeavyCommandRegistered);
            // Made anew on each pass, so only this call's warnings are judged.
            WarningCollector warnings;
            EXPECT_EQ(begin(info), !wrong);
            EXPECT_EQ(heavy.count(), wrong ? 0 : 1);
            if (wrong) {
                EXPECT_TRUE(warnings.reported(QLatin1String(c.reportedSignal), QLatin1String(c.reportedSlot)))
                    << warnings.messages().join('\n').toStdString();
            } else {
                // Empty strings match any connect warning, so this asserts that none was printed
                // at all.
                EXPECT_FALSE(warnings.reported(QString(), QString()));
            }
        }
        // Drops the commands queued by the successful begins, so each case starts from an empty
        // queue.
        m_comm->queue().clear();
    }
}

// Single-result requests take the receiver and slot directly. A misspelt slot or one with the
// wrong arguments must make the begin call return false.
TEST_F(ConnectCheckTest, SimpleRequestsReportAMisspeltSlot)
{
    WarningCollector warnings;
    EXPECT_FALSE(m_comm->beginModelNameGetting(&m_receiver, SLOT(stringSlot(QVariant))));
    // The warning qualifies both ends with their class names.
    EXPECT_TRUE(warnings.reported(QStringLiteral("ModelNameCommand::finished(QString)"),
                                  QStringLiteral("ResultCatcher::stringSlot(QVariant)")));
    EXPECT_FALSE(m_comm->beginPsDataGetting(PS::Patch, 1, PS::User, &m_receiver, SLOT(finishSlot())));
    EXPECT_TRUE(warnings.reported(QStringLiteral("finished(QVariant)"), QStringLiteral("finishSlot()")));
    EXPECT_FALSE(m_comm->beginDataSizesGetting(PS::Patch, &m_receiver, SLOT(finishslot(QVariant))));
    EXPECT_FALSE(m_comm->beginCategoryMemoryGetting(PS::Patch, QVariant(), &m_receiver, SLOT(finish(QVariant))));
    EXPECT_TRUE(warnings.reported(QStringLiteral("finished(QVariant)"), QStringLiteral("finish(QVariant)")));
    // No receiver means no report is wanted: that is not a failure.
    EXPECT_TRUE(m_comm->beginCategoryMemoryGetting(PS::Patch, QVariant(), nullptr, nullptr));
    m_comm->queue().clear();
}

// One bad name must not stop the remaining connections from being tried: both the misspelt
// progress slot and the misspelt suspend signal must be reported.
TEST_F(ConnectCheckTest, ConnectInfoTriesEveryConnectionAndReportsEachFailure)
{
    KeyboardCommunicator::ConnectInfo info{&m_receiver, SLOT(finishSlot(QVariant)), SLOT(finishSlot(QVariant)),
                                           SLOT(progres(int,int)), &m_controls, SIGNAL(cancelClicked()),
                                           &m_controls, SIGNAL(suspendTogled(bool))};
    UserDataCompareInfo compare;
    WarningCollector warnings;
    // When any connection fails, creation yields a null command.
    EXPECT_TRUE(m_comm->createBulkReceiveCommand({}, QStringLiteral("t"), compare, info).isNull());
    EXPECT_TRUE(warnings.reported(QStringLiteral("progress(int,int)"), QStringLiteral("progres(int,int)")));
    EXPECT_TRUE(warnings.reported(QStringLiteral("suspendTogled(bool)"), QStringLiteral("setSuspended(bool)")));
}
