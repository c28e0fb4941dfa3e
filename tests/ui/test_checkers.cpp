/*
 * Tests two checks made before data goes to the keyboard. SendDataChecker::execute takes a
 * category, a model name and either file bytes or a path, writes a FileError through its last
 * argument and returns a loaded file only when that error is None; its cases show that a failed
 * load or a foreign version wins over an oversized body. DataReplaceUserConfirmChecker asks
 * through MessageDialog whether a store area may be overwritten, with the recorder answering for
 * the user, and remembers a to-all answer until clearLastSelected.
 */
#include "base/datacategories.h"
#include "base/keyboardinfo.h"
#include "base/types/commandrecords.h"
#include "files/abstractfile.h"
#include "files/zqdatafilefactory.h"
#include "messageboxrecorder.h"
#include "ui/datareplaceuserconfirmchecker.h"
#include "ui/senddatachecker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using kyv::vyro::comm::BulkSendCommandResult;
using kyv::vyro::file::FileError;
using kyv::vyro::gui::DataReplaceUserConfirmChecker;
using kyv::vyro::gui::MessageBoxRequest;
using kyv::vyro::gui::MessageDialog;
using kyv::vyro::gui::SendDataChecker;
namespace data = kyv::vyro::data;
namespace PS = kyv::vyro::sysex::PS;

namespace {

// Padded with trailing spaces; one case below shows that the trimmed name is accepted too.
const QString kModel = QStringLiteral("ZQ-M4   ");

// A whole phrase data file whose body has the given size.
QByteArray phraseFileImage(int bodySize)
{
    // Takes a fresh formatter of the phrase category, fills its body with one repeated byte and
    // serialises the whole file; the first test expects the image to be the body plus 28 bytes.
    QSharedPointer<kyv::vyro::file::AbstractFile> file = data::phraseDataCategory()->getFileFormatter();
    file->setBody(QByteArray(bodySize, '\x11'));
    QByteArray image;
    file->save(image);
    return image;
}

// The same file stamped with a data version the keyboard does not accept.
QByteArray withForeignVersion(QByteArray image)
{
    // Reads the little-endian 32-bit word at byte 16 and writes it back one higher, leaving the
    // rest of the image as it was.
    const quint32 version = qFromLittleEndian<quint32>(image.constData() + 16);
    qToLittleEndian<quint32>(version + 1, image.data() + 16);
    return image;
}

class SendDataCheckerTest : public ::testing::Test
{
protected:
    // File formats are registered before any category hands out a formatter or loads bytes.
    void SetUp() override { kyv::vyro::file::registerDataFileFactory(); }
};

TEST_F(SendDataCheckerTest, PhraseBodyAtTheAreaLimitPassesOneByteMoreIsTooLarge)
{
    // The cases are built around this limit, so if it changes, 8222 no longer sits exactly at the
    // limit and 8223 no longer sits one byte over.
    ASSERT_EQ(data::KeyboardInfo::fromName(kModel)->areaSizeLimit(data::phraseDataCategory()), 8222);
    const struct {
        const char *name;
        QByteArray image;
        QString model;
        FileError::E expected;
    } cases[] = {
        {"at the limit", phraseFileImage(8222), kModel, FileError::None},
        {"model name untrimmed or not", phraseFileImage(8222), QStringLiteral("ZQ-M4"), FileError::None},
        {"one byte over", phraseFileImage(8223), kModel, FileError::TooLarge},
        {"not verifying and too large", withForeignVersion(phraseFileImage(9000)), kModel, FileError::Format},
        {"does not load", phraseFileImage(100).left(40), kModel, FileError::Format},
        {"unknown model, size unchecked", phraseFileImage(100), QStringLiteral("XY-1"), FileError::ModelMismatch},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from -1, so a case cannot pass because execute left the error untouched.
        FileError::E error = FileError::E(-1);
        const auto file = SendDataChecker::execute(data::phraseDataCategory(), c.model, c.image, &error);
        EXPECT_EQ(error, c.expected);
        // A file comes back exactly when there is no error.
        EXPECT_EQ(file.isNull(), c.expected != FileError::None);
        if (file) {
            // The returned file holds the body alone; for example, the 8222-byte body comes from
            // an 8250-byte image.
            EXPECT_EQ(file->body().size(), c.image.size() - 28);
        }
    }
}

TEST_F(SendDataCheckerTest, FilesOnDiskAndCategoriesWithoutLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FileError::E error = FileError::None;
    // A path that does not exist fails while loading, before any size or model check.
    EXPECT_TRUE(SendDataChecker::execute(data::phraseDataCategory(), kModel, dir.filePath("missing.ZPH"), &error)
                    .isNull());
    EXPECT_EQ(error, FileError::Read) << "the load error is returned unchanged";

    const QString path = dir.filePath("big.ZPH");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(phraseFileImage(8223));
    out.close();
    // The path form applies the same size limit as the byte form.
    EXPECT_TRUE(SendDataChecker::execute(data::phraseDataCategory(), kModel, path, &error).isNull());
    EXPECT_EQ(error, FileError::TooLarge);

    // No size limit outside the phrase category, whatever the model name.
    const QByteArray image = data::synthDataCategory()->emptyData(0);
    ASSERT_FALSE(image.isEmpty());
    // An empty model name still passes for the synth category.
    EXPECT_FALSE(SendDataChecker::execute(data::synthDataCategory(), QString(), image, &error).isNull());
    EXPECT_EQ(error, FileError::None);
    // The wrong category is reported as Format, not as ModelMismatch.
    EXPECT_TRUE(SendDataChecker::execute(data::synthDataCategory(), kModel, phraseFileImage(10), &error).isNull());
    EXPECT_EQ(error, FileError::Format) << "a phrase file is no synth file";
}

QVariant area(PS::Category category, quint32 number)
{
    // Wraps a store-area target in the QVariant form the replace checker takes; only the category,
    // the Store memory type and the number are set.
    BulkSendCommandResult target;
    target.category = category;
    target.memType = PS::Store;
    target.number = number;
    return QVariant::fromValue(target);
}

class ReplaceCheckerTest : public ::testing::Test
{
protected:
    void SetUp() override { MessageDialog::initialize(); }
    // Records each shown box in shown and answers it with the next entry of answers; texts() gives
    // the recorded texts.
    zqtest::MessageBoxRecorder boxes;
    DataReplaceUserConfirmChecker checker;
};

TEST_F(ReplaceCheckerTest, AreaTextNamesCategoryAndLabel)
{
    // A melody is sent as a tone block: its number is the tone store area, and the
    // question names the melody area the user sees.
    const int melodyToneArea = data::melodyDataCategory()->getStoreAreaCorresponding(0, 3).value(1);
    // A synth number is shown after "U:", padded to three digits, as 7 becomes 007.
    const struct {
        PS::Category category;
        quint32 number;
        const char *text;
    } cases[] = {
        {PS::Synth, 7, "Replace Solo Synth Area U:007,\nSure?"},
        {PS::Tone, quint32(melodyToneArea), "Replace PCM Melody Area U:103,\nSure?"},
    };
    for (const auto &c : cases) {
        // The recorder is shared across the cases, so each case clears it and queues one Yes for
        // its single box.
        boxes.shown.clear();
        boxes.answers = {QMessageBox::Yes};
        EXPECT_TRUE(checker.execute(area(c.category, c.number)));
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.text)});
    }
}

TEST_F(ReplaceCheckerTest, ToAllAnswersLastUntilCleared)
{
    // One remembered YesToAll answers the next area without a box.
    boxes.answers = {QMessageBox::YesToAll};
    EXPECT_TRUE(checker.execute(area(PS::Synth, 1)));
    EXPECT_TRUE(checker.execute(area(PS::Synth, 2)));
    EXPECT_EQ(boxes.shown.size(), 1) << "Yes to All asks once per batch";

    checker.clearLastSelected();
    boxes.answers = {QMessageBox::NoToAll};
    EXPECT_FALSE(checker.execute(area(PS::Synth, 3)));
    EXPECT_FALSE(checker.execute(area(PS::Synth, 4)));
    EXPECT_EQ(boxes.shown.size(), 2);

    checker.clearLastSelected();
    // No and a box closed without a choice are not remembered, so each area asks again; the count
    // reaches 5 as 1 + 1 + 3.
    boxes.answers = {QMessageBox::No, QMessageBox::Yes, QMessageBox::NoButton};
    EXPECT_FALSE(checker.execute(area(PS::Synth, 5)));
    EXPECT_TRUE(checker.execute(area(PS::Synth, 6))) << "No answers only its own area";
    EXPECT_FALSE(checker.execute(area(PS::Synth, 7))) << "a box closed without a choice replaces nothing";
    EXPECT_EQ(boxes.shown.size(), 5);
}

TEST_F(ReplaceCheckerTest, WrongRecordIsRefusedWithoutAsking)
{
    // A QVariant that holds no BulkSendCommandResult is refused before any box is built.
    EXPECT_FALSE(checker.execute(QVariant(42)));
    EXPECT_FALSE(checker.execute(QVariant()));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ReplaceCheckerTest, WorkerWaitsTicksAndClearingDoesNotBlock)
{
    std::atomic<int> ticks{0};
    std::atomic<bool> done{false};
    std::atomic<bool> tickInWorker{true};
    QThread *worker = nullptr;
    // A direct connection runs the counter in whichever thread emits, which is what tickInWorker
    // checks.
    QObject::connect(&checker, &DataReplaceUserConfirmChecker::waitRequired, &checker,
                     [&] {
                         if (QThread::currentThread() != worker)
                             tickInWorker = false;
                         ++ticks;
                     },
                     Qt::DirectConnection);
    boxes.answers = {QMessageBox::YesToAll};
    // Keeps the box open until the worker has ticked twice or 10 s have passed, then ends the
    // batch while the box is still open; the YesToAll given afterwards is still remembered, so the
    // second area asks nothing.
    boxes.onShow = [&](const MessageBoxRequest &) {
        QDeadlineTimer deadline(10000);
        while (ticks.load() < 2 && !deadline.hasExpired())
            QThread::msleep(5);
        // The batch-end signal arriving while a question is open must not deadlock.
        checker.clearLastSelected();
    };
    bool first = false;
    bool second = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        first = checker.execute(area(PS::Synth, 1));
        second = checker.execute(area(PS::Synth, 2));
        done = true;
    }));
    worker = thread.get();
    thread->start();
    QDeadlineTimer deadline(10000);
    // The GUI thread keeps handling events while the worker runs, with its own 10 s cap before the
    // join.
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(thread->wait(60000));
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_GE(ticks.load(), 2);
    EXPECT_TRUE(tickInWorker.load()) << "keep-alive ticks come in the waiting thread";

    const int after = ticks.load();
    // Fired by hand from the dialog after both answers; the tick count must not move.
    emit MessageDialog::instance()->waitRequired();
    EXPECT_EQ(ticks.load(), after) << "relay disconnected once answered";
}

}  // namespace
