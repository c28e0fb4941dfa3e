/*
 * Checks the command record types: their default field values, their registration with Qt's
 * meta-type system under fully qualified names, type-checked extraction of a record from a
 * QVariant, and delivery of a record inside a QVariant through a queued signal sent from another
 * thread. registerCommandRecordTypes is called before any name lookup or cross-thread use.
 */
#include "base/types/commandrecords.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QThread>

#include <gtest/gtest.h>

using namespace kyv::vyro::comm;

TEST(CommandRecords, Defaults)
{
    EXPECT_EQ(BulkSendCommandResult(), (BulkSendCommandResult{CommandErrorCode::NoResult, 49, 4, 0}));
    EXPECT_EQ(CategoryMemoryCommandResult(), (CategoryMemoryCommandResult{11, 0, 0, 49}));
    const BulkReceiveCommandResult r;
    EXPECT_FALSE(r.received);
    EXPECT_EQ(r.errorCode, CommandErrorCode::NoResult);
    EXPECT_EQ(r.category, 49);
    EXPECT_EQ(r.memType, 4);
    EXPECT_TRUE(r.furtherItems.isEmpty());
    EXPECT_EQ(BulkSendCommandInfo().category, 49);
    EXPECT_TRUE(AreaData().name.isEmpty());
    EXPECT_FALSE(UserDataCompareInfo().compare);
    EXPECT_EQ(CategoryMemoryCommandInfo(), (CategoryMemoryCommandInfo{0, 0}));
}

TEST(CommandRecords, RegisteredUnderTheirNames)
{
    // Name lookup only finds types after this registration; the list also covers QList<unsigned
    // int>, so that container is expected to be found by its name too.
    registerCommandRecordTypes();
    const struct { const char *name; QMetaType type; } cases[] = {
        {"kyv::vyro::comm::BulkSendCommandInfo", QMetaType::fromType<BulkSendCommandInfo>()},
        {"kyv::vyro::comm::BulkSendCommandResult", QMetaType::fromType<BulkSendCommandResult>()},
        {"kyv::vyro::comm::BulkReceiveCommandResult", QMetaType::fromType<BulkReceiveCommandResult>()},
        {"kyv::vyro::comm::AreaData", QMetaType::fromType<AreaData>()},
        {"kyv::vyro::comm::CategoryMemoryCommandInfo", QMetaType::fromType<CategoryMemoryCommandInfo>()},
        {"kyv::vyro::comm::CategoryMemoryCommandResult", QMetaType::fromType<CategoryMemoryCommandResult>()},
        {"QList<unsigned>", QMetaType::fromType<QList<unsigned int>>()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QMetaType::fromName(c.name).id(), c.type.id()) << c.name;
}

TEST(CommandRecords, VariantsAreTakenOnlyByTheirOwnType)
{
    AreaData a;
    a.name = QStringLiteral("Piano 1");
    a.errorCode = CommandErrorCode::None;
    const QVariant v = QVariant::fromValue(a);
    AreaData out;
    EXPECT_TRUE(recordFromVariant(v, out));
    EXPECT_EQ(out, a);
    BulkSendCommandResult other;
    other.errorCode = CommandErrorCode::Canceled;
    // A variant holding a different record type makes extraction return false and leave the target
    // as it was, which the preset Canceled code shows.
    EXPECT_FALSE(recordFromVariant(v, other));
    EXPECT_EQ(other.errorCode, CommandErrorCode::Canceled);
    AreaData untouched;
    EXPECT_FALSE(recordFromVariant(QVariant(QStringLiteral("title")), untouched));
    EXPECT_TRUE(untouched.name.isEmpty());
}

namespace {
class Emitter : public QObject
{
    Q_OBJECT
signals:
    void finished(QVariant result);
};
}  // namespace

TEST(CommandRecords, CrossThreadsInQueuedSignals)
{
    registerCommandRecordTypes();
    Emitter emitter;
    BulkReceiveCommandResult got;
    // The emitter lives in the main thread, so with a queued connection this lambda runs there
    // when the main thread processes events, not during the emit on the worker.
    QObject::connect(&emitter, &Emitter::finished, &emitter,
                     [&](const QVariant &v) { recordFromVariant(v, got); }, Qt::QueuedConnection);
    QThread worker;
    // A direct connection runs this lambda in the worker thread once it starts; quit then ends the
    // worker's event loop so wait can return.
    QObject::connect(&worker, &QThread::started, &worker, [&] {
        BulkReceiveCommandResult r;
        r.received = true;
        r.data = "bytes";
        r.furtherItems.append(BulkDumpData(kyv::vyro::sysex::PS::Synth, kyv::vyro::sysex::PS::Store, 3, "x"));
        emit emitter.finished(QVariant::fromValue(r));
        worker.quit();
    }, Qt::DirectConnection);
    worker.start();
    worker.wait();
    // Delivers the queued call; without it got would still hold its defaults.
    QCoreApplication::processEvents();
    EXPECT_TRUE(got.received);
    EXPECT_EQ(got.data, QByteArray("bytes"));
    ASSERT_EQ(got.furtherItems.size(), 1);
    EXPECT_EQ(got.furtherItems[0].number, 3u);
}

#include "test_commandrecords.moc"
