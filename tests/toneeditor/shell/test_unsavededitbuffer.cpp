// The unsaved-edit buffer under a drag over many linked sets: one due time for all of
// them, the disk work beside the window's thread, and flushes, removals and closes that
// meet writes under way.
#include "editorformfixture.h"

#include "toneeditor/shell/unsavededitbuffer.h"

#include <QCheckBox>
#include <QSaveFile>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace edtest;
using kyv::ted::gui::UnsavedEditBuffer;

QString bufferLevelKey()
{
    return PsDataContainer::getKey(PS::Tone, ToneId::Level.id, {}, 0);
}

// The value a set file holds under the key.
QString bufferValueIn(const QString &path, const QString &key)
{
    for (const QByteArray &line : readAll(path).split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 2 && QString::fromUtf8(fields.at(0)) == key)
            return QString::fromUtf8(fields.at(1));
    }
    return QString();
}

bool bufferWriteFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Holds the first write at a gate until the test opens it (later writes pass), and
// records the level of every write in the order they reached the disk.
class BufferWriteGate
{
public:
    bool write(const QString &path, const QByteArray &bytes)
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_heldPath.isEmpty()) {
                m_heldPath = path;
                m_waiting = true;
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_open; });
            }
        }
        const bool saved = bufferWriteFile(path, bytes);
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (const QByteArray &line : bytes.split('\n'))
            if (line.startsWith(bufferLevelKey().toUtf8() + '\t'))
                order.append(QFileInfo(path).fileName() + QLatin1Char('=') + QString::fromUtf8(line.split('\t').at(1)));
        return saved;
    }
    bool held()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_waiting;
    }
    // Waits until a write of the held file stands at the gate.
    void awaitHeld()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting; });
    }
    // Opens the gate from another thread after `delay`, while the test's thread waits in
    // the buffer.
    std::thread openLater(std::chrono::milliseconds delay)
    {
        return std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
            m_changed.notify_all();
        });
    }
    QStringList recorded()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return order;
    }

    QString heldPath()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_heldPath;
    }

private:
    QStringList order;
    QString m_heldPath;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_waiting = false;
    bool m_open = false;
};

class LinkedUnsavedEditsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        buffer = std::make_unique<UnsavedEditBuffer>(
            [this](const QString &incident, const QString &) { problems.append(incident); });
        buffer->setClock([this] { return now.load(); });
    }
    void TearDown() override { buffer.reset(); }

    // `count` sets, named S0, S1, ..., each with its own level.
    void makeSets(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto set = std::make_unique<PsDataContainer>(PS::Tone);
            set->assign({{nameKey(), QStringLiteral("S%1").arg(i)}, {bufferLevelKey(), QString::number(i)}});
            sets.push_back(std::move(set));
        }
    }
    static QString nameKey() { return PsDataContainer::getKey(PS::Tone, ToneId::Name.id, {}, 0); }
    static QString setName(int i) { return QStringLiteral("S%1").arg(i); }
    // One step of a drag: every set takes the level, and the buffer hears of each.
    void edit(int level)
    {
        for (size_t i = 0; i < sets.size(); ++i) {
            sets[i]->assign({{bufferLevelKey(), QString::number(level)}});
            buffer->edit(setName(int(i)), sets[i].get());
        }
    }

    std::atomic<qint64> now{1000};
    QStringList problems;
    std::vector<std::unique_ptr<PsDataContainer>> sets;
    std::unique_ptr<UnsavedEditBuffer> buffer;
};

// A drag of 20 steps, 10 ms apart, over 1, 50 and 200 linked sets with a 200 ms
// interval: each set is written once when the drag begins and once when it is flushed,
// never on the window's thread before the flush; the window's thread lists no folder and
// the buffer's folder is listed at most once; the flush leaves every set's newest values
// in its file, as the set's own save would write them. A write made on the window's
// thread takes the window's time (the clock moves on by 10 ms with each), so sets given
// due times of their own would drift apart and all fall due again on every step.
TEST_F(LinkedUnsavedEditsTest, ADragOverLinkedSetsWritesEachSetOncePerIntervalBesideTheWindow)
{
    const std::thread::id window = std::this_thread::get_id();
    for (const int count : {1, 50, 200}) {
        SCOPED_TRACE(count);
        SetUp();
        makeSets(count);
        buffer->setWriteInterval(200);
        buffer->setDiskWrite([this, window](const QString &path, const QByteArray &bytes) {
            if (std::this_thread::get_id() == window)
                now += 10;
            return bufferWriteFile(path, bytes);
        });
        for (int step = 1; step <= 20; ++step) {
            now += 10;
            edit(step);
            buffer->writeDue();  // as the timer would
        }
        const UnsavedEditBuffer::DiskWork during = buffer->diskWork();
        EXPECT_EQ(during.ownerWrites, 0);
        EXPECT_EQ(during.ownerListings, 0);

        buffer->flushAll();
        const UnsavedEditBuffer::DiskWork after = buffer->diskWork();
        EXPECT_GE(after.writes, count) << "every set is written";
        EXPECT_LE(after.writes, 2 * count) << "one round as the drag begins, one flush";
        EXPECT_LE(after.listings, 1) << "the folder is listed once in a run";
        for (int i = 0; i < count; ++i) {
            const QByteArray bytes = readAll(buffer->path(setName(i)));
            ASSERT_EQ(bytes, UnsavedEditBuffer::setFileBytes(sets[size_t(i)]->data())) << i;
            ASSERT_EQ(bufferValueIn(buffer->path(setName(i)), bufferLevelKey()), QStringLiteral("20")) << i;
            ASSERT_EQ(bufferValueIn(buffer->path(setName(i)), nameKey()), setName(i)) << i;
        }
        // The same bytes as the set's own save.
        QTemporaryDir saved;
        sets.front()->save(saved.filePath(QStringLiteral("S0.tone")));
        EXPECT_EQ(readAll(saved.filePath(QStringLiteral("S0.tone"))), readAll(buffer->path(setName(0))));
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        TearDown();
        sets.clear();
    }
}

// Sets first edited at different moments of an interval wait for the same round; a set
// whose container went meanwhile is not written, and the rounds keep their pace.
TEST_F(LinkedUnsavedEditsTest, SetsEditedApartShareOneDueTime)
{
    makeSets(3);
    buffer->setWriteInterval(200);
    std::atomic<int> writes{0};
    buffer->setDiskWrite([&writes](const QString &path, const QByteArray &bytes) {
        ++writes;
        return bufferWriteFile(path, bytes);
    });
    const auto settle = [this] {
        // The writes handed over reach the disk; nothing more is handed over.
        buffer->flush(setName(0));
        buffer->flush(setName(1));
        buffer->flush(setName(2));
    };
    buffer->edit(setName(0), sets[0].get());
    buffer->writeDue();  // a quiet spell: at once
    QTRY_COMPARE_WITH_TIMEOUT(writes.load(), 1, 60000);
    now += 50;
    buffer->edit(setName(1), sets[1].get());
    buffer->writeDue();
    now += 50;
    buffer->edit(setName(2), sets[2].get());
    buffer->edit(setName(0), sets[0].get());
    buffer->writeDue();
    QTest::qWait(20);
    EXPECT_EQ(writes.load(), 1) << "nothing before the shared due time";
    now += 100;  // 200 ms after the first round
    buffer->writeDue();
    QTRY_COMPARE_WITH_TIMEOUT(writes.load(), 4, 60000);
    // A set whose container went is not written.
    auto gone = std::move(sets[1]);
    buffer->edit(setName(1), gone.get());
    gone.reset();
    now += 200;
    buffer->writeDue();
    settle();
    EXPECT_EQ(writes.load(), 4);
}

// A write under way when the window's thread needs the file (a flush before a read or a
// save, a removal after a save, the window going) is waited for: an older copy never
// lands after a newer one, and a removed file does not come back.
TEST_F(LinkedUnsavedEditsTest, AWriteUnderWayIsWaitedForAndNeverOvertakesANewerOne)
{
    const struct {
        const char *what;
        std::function<void(LinkedUnsavedEditsTest *)> act;
        const char *fileHolds;  // nullptr: the file is gone
    } cases[] = {
        {"flush", [](LinkedUnsavedEditsTest *t) { t->buffer->flush(setName(0)); }, "2"},
        {"flush all", [](LinkedUnsavedEditsTest *t) { t->buffer->flushAll(); }, "2"},
        {"read", [](LinkedUnsavedEditsTest *t) {
             QByteArray bytes;
             ASSERT_TRUE(t->buffer->read(setName(0), bytes));
             EXPECT_TRUE(bytes.contains(bufferLevelKey().toUtf8() + "\t2\n"));
         }, "2"},
        {"remove", [](LinkedUnsavedEditsTest *t) { t->buffer->remove(setName(0)); }, nullptr},
        {"the buffer goes", [](LinkedUnsavedEditsTest *t) { t->buffer.reset(); }, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        makeSets(1);
        BufferWriteGate gate;
        buffer->setDiskWrite([&gate](const QString &path, const QByteArray &bytes) { return gate.write(path, bytes); });
        buffer->setWriteInterval(60 * 60 * 1000);
        edit(1);
        const QString path = buffer->path(setName(0));
        buffer->writeDue();
        gate.awaitHeld();  // the copy of level 1 is being written
        ASSERT_EQ(gate.heldPath(), path);
        edit(2);           // waits for the next round
        std::thread opener = gate.openLater(std::chrono::milliseconds(50));
        c.act(this);
        opener.join();
        if (c.fileHolds) {
            EXPECT_EQ(gate.recorded(), (QStringList{QFileInfo(path).fileName() + "=1", QFileInfo(path).fileName() + "=2"}));
            EXPECT_EQ(bufferValueIn(path, bufferLevelKey()), QString::fromLatin1(c.fileHolds));
            // Nothing of the older copy arrives later.
            QTest::qWait(20);
            EXPECT_EQ(bufferValueIn(path, bufferLevelKey()), QString::fromLatin1(c.fileHolds));
        } else {
            TearDown();
            QTest::qWait(20);
            EXPECT_FALSE(QFileInfo::exists(path));
            EXPECT_EQ(gate.recorded(), QStringList{QFileInfo(path).fileName() + "=1"})
                << "the newer copy of a dropped set is not written";
        }
        TearDown();
        sets.clear();
    }
}

// A file that cannot be written is told on the window's thread, by name and path, and is
// not read back as the set's edits (it holds older ones, or none) until a write succeeds.
TEST_F(LinkedUnsavedEditsTest, AWriteThatFailsIsToldAndNotReadBack)
{
    makeSets(2);
    std::atomic<bool> diskFull{true};
    buffer->setDiskWrite([&diskFull](const QString &path, const QByteArray &bytes) {
        return !diskFull && bufferWriteFile(path, bytes);
    });
    QStringList written;
    QObject::connect(buffer.get(), &UnsavedEditBuffer::written, [&written](const QString &name) { written.append(name); });
    edit(5);
    buffer->writeDue();
    QTRY_COMPARE_WITH_TIMEOUT(problems.size(), 2, 60000);
    for (const QString &problem : problems)
        EXPECT_TRUE(problem.startsWith(QStringLiteral("Cannot Keep the Edits of S"))) << problem.toStdString();
    EXPECT_TRUE(written.isEmpty());
    QByteArray bytes;
    EXPECT_FALSE(buffer->read(setName(0), bytes)) << "an empty file is no set's edits";
    EXPECT_FALSE(buffer->flush(setName(1)));

    // A write that fails in the flush itself.
    edit(6);
    EXPECT_FALSE(buffer->read(setName(0), bytes));

    diskFull = false;
    edit(7);
    ASSERT_TRUE(buffer->read(setName(0), bytes));
    EXPECT_TRUE(bytes.contains(bufferLevelKey().toUtf8() + "\t7\n"));
    EXPECT_TRUE(buffer->flush(setName(1)));
}

// Closing the window while its writes are under way, with every edited set ticked to be
// saved: each set file gets its newest values.
TEST_F(EditorFormTest, ClosingWhileLinkedWritesAreUnderWayLosesNothing)
{
    QStringList list;
    for (int i = 0; i < 20; ++i) {
        list.append(QStringLiteral("L%1").arg(i));
        writeSet(list.last(), i);
    }
    writeList(list);
    setting(Settings::PsDataType::PresetNumber) = 20;
    build();
    window->show();
    QList<int> rows;
    for (int i = 0; i < 20; ++i)
        rows.append(i);
    selectRows(rows);
    ASSERT_EQ(window->linkedPsDataList().size(), 19);

    BufferWriteGate gate;
    UnsavedEditBuffer &buffer = window->unsavedEditBuffer();
    buffer.setDiskWrite([&gate](const QString &path, const QByteArray &bytes) { return gate.write(path, bytes); });
    window->setUnsavedWriteInterval(60 * 60 * 1000);
    fader->setValue(50);
    QTRY_VERIFY_WITH_TIMEOUT(gate.held(), 60000);  // the round of the first step is being written
    for (int step = 51; step <= 60; ++step)
        fader->setValue(quint64(step));

    checkForm = [](kyv::ted::gui::UnsavedFileCheckForm *form) {
        for (QCheckBox *box : form->checkBoxList())
            box->setChecked(true);
        return int(QDialog::Accepted);
    };
    std::thread opener = gate.openLater(std::chrono::milliseconds(50));
    EXPECT_TRUE(window->close());
    opener.join();
    for (const QString &name : list) {
        EXPECT_EQ(valueIn(setPath(name), levelKey()), QStringLiteral("60")) << name.toStdString();
        EXPECT_EQ(nameIn(setPath(name)), name) << "each set keeps its own values";
    }
    EXPECT_TRUE(window->unsavedFileList().isEmpty());
}

}  // namespace
