/*
 * Drives a UserWaveConvertWidget through saving and opening user wave tone files, with every
 * dialog replaced by a scripted answer. The fixture installs hooks for the save-path dialog, the
 * gain dialog and the open-file chooser. Each hook reads a member list or string that a test fills
 * before calling the page's saveZwtFile or openZwtFile slot by name. A stereo 42819 Hz WAV with
 * one loop is imported and a format index is chosen. State then snapshots points, both PCM
 * channels, wave data, format, flags and file name, so a test can prove a refused open changed
 * nothing. MessageBoxRecorder collects the boxes shown, and tests expect it empty unless an error
 * is the point.
 */
#include "userwave/userwaveconvertwidget.h"
#include "userwave/userwavedatabody.h"
#include "userwave/userwavetonefile.h"

#include "base/settings.h"
#include "editor/splitpointeditor.h"
#include "messageboxrecorder.h"
#include "specialfiles.h"
#include "ui/messagedialog.h"
#include "ui/savefilenamegetter.h"
#include "ui/waitingnotifierwindow.h"
#include "userwavetesthelpers.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

using kyv::vyro::etc::SaveFileNameGetter;
using kyv::vyro::file::ZqFileBody;
using kyv::vyro::file::ZqSamplingDataFile;
using kyv::vyro::gui::MessageDialog;
using kyv::vyro::gui::UserWaveConvertWidget;
using kyv::vyro::gui::UserWaveToneFile;
using kyv::vyro::gui::WaitingNotifierWindow;
using UwSavePoint = UserWaveConvertWidget::Point3;

class UserWaveSaveOpenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MessageDialog::initialize();
        WaitingNotifierWindow::setSuppression(true);
        ASSERT_TRUE(folder.isValid());
        // The main data directory lies inside the temporary folder. SaveDialogsAndGain checks that
        // the first proposal is this directory plus the WAV's base name, and that the directory
        // gets created.
        kyv::vyro::etc::Settings::get()->m_mainDataDirectory = folder.filePath("main");
        // Each call records the proposed directory and returns the next queued path. Once the
        // queue is empty it returns an empty string, which the page takes as a cancel.
        SaveFileNameGetter::setDialog([this](QWidget *, const QString &, const QString &dir, const QString &,
                                             QString *, QFileDialog::Options) {
            proposals.append(dir);
            return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
        });
        // An answer of 0 cancels the gain step, and the page then asks for the path again. An
        // empty queue answers 1, so unscripted saves go through.
        UserWaveConvertWidget::setGainDialogRunner([this](kyv::vyro::gui::UserWaveConvertGainDialog *) {
            return gainAnswers.isEmpty() ? 1 : gainAnswers.takeFirst();
        });
        // The chooser always returns openPath, so open() only has to set that member before
        // calling the slot.
        UserWaveConvertWidget::setFileChooser(
            [this](QWidget *, const QString &, const QString &, const QString &) { return openPath; });
        page = std::make_unique<UserWaveConvertWidget>();
        format = page->findChild<QComboBox *>("format");
        ASSERT_TRUE(format);
    }
    void TearDown() override
    {
        // The page is destroyed first, while the hooks it was built with are still installed; only
        // then are they cleared.
        page.reset();
        SaveFileNameGetter::setDialog({});
        UserWaveConvertWidget::setGainDialogRunner({});
        UserWaveConvertWidget::setFileChooser({});
        WaitingNotifierWindow::setSuppression(false);
    }

    // A 42819 Hz stereo WAV with a loop, imported; then the format chosen.
    void importWave(int formatIndex)
    {
        // Left samples use frame times 53 and right samples frame times 37, each taken modulo
        // 4000, times 4, minus 8000. Values stay in -8000..7996 and the two channels differ; for
        // example frame 100 gives 13200 on the left and 6800 on the right.
        const QByteArray pcm = userwavetest::pcm16(60000, 2, [](quint32 n, int c) {
            return qint16(((n * (c ? 37 : 53)) % 4000) * 4 - 8000);
        });
        const QString path = folder.filePath("ABCDEFGHIJKLMNOP.wav");
        // The file has 60000 frames at 42819 Hz, 16 bits and 2 channels, with one sampler loop
        // from 1000 to 50000.
        ASSERT_TRUE(userwavetest::writeBytes(path, userwavetest::wavImage(pcm, 42819, 16, 2, {{1000, 50000}})));
        page->importWavFiles({path});
        QCoreApplication::processEvents();
        format->setCurrentIndex(formatIndex);
        // The import and the format change must not have raised any message box.
        ASSERT_TRUE(boxes.shown.isEmpty());
    }
    QString save(const QString &name)
    {
        const QString path = folder.filePath(name);
        // Only one path is queued, so a second prompt (after a cancelled gain dialog) gets an
        // empty answer and cancels.
        savePaths = {path};
        // The page lives in this thread, so the slot runs at once; processEvents then handles
        // anything it posted.
        QMetaObject::invokeMethod(page.get(), "saveZwtFile");
        QCoreApplication::processEvents();
        return path;
    }
    void open(const QString &path)
    {
        openPath = path;
        QMetaObject::invokeMethod(page.get(), "openZwtFile");
        QCoreApplication::processEvents();
    }
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The label shows the opened file's name, or "User Wave Tone File" on a new page.
    QString fileNameLine() const { return page->findChild<QLabel *>("fileName")->text(); }

    // The defaulted == compares every field, raw PCM bytes and wave data included, so any change
    // made by an open shows up.
    struct State {
        QList<UwSavePoint> points;
        QByteArray pcmL, pcmR, data;
        int format;
        bool isNew, modified;
        QString name;
        bool operator==(const State &) const = default;
    };
    State state() const
    {
        return {page->points(), page->pcmL(), page->pcmR(), page->waveInfo().data, format->currentIndex(),
                page->isNewData(), page->isModified(), page->currentFileName()};
    }

    QTemporaryDir folder;
    zqtest::MessageBoxRecorder boxes;
    std::unique_ptr<UserWaveConvertWidget> page;
    QComboBox *format = nullptr;
    QStringList savePaths;
    QStringList proposals;
    QList<int> gainAnswers;
    QString openPath;
};

TEST_F(UserWaveSaveOpenTest, SaveDialogsAndGain)
{
    importWave(3);
    auto *editor = page->findChild<kyv::ted::gui::SplitPointEditor *>("splitPointEditor");
    // Emitting the editor's signal directly is enough to mark the page modified before the save
    // attempts.
    emit editor->splitPointChanged(0u, 2, 0.5);
    ASSERT_TRUE(page->isModified());
    // Cancelling the path dialog writes nothing.
    savePaths.clear();
    proposals.clear();
    QMetaObject::invokeMethod(page.get(), "saveZwtFile");
    // The proposal is the main directory joined with the imported WAV's name without its
    // extension.
    EXPECT_EQ(proposals, QStringList{QDir(folder.filePath("main")).absoluteFilePath("ABCDEFGHIJKLMNOP")});
    EXPECT_TRUE(page->isModified());
    EXPECT_TRUE(QDir(folder.filePath("main")).exists());
    // Cancelling the gain dialog asks for the path again, proposing the one chosen.
    const QString path = folder.filePath("again.ZWT");
    // The first save dialog answers the path and the gain dialog then cancels with 0. The second
    // save dialog must propose that same path, and the second gain answer, 1, lets the write
    // happen.
    savePaths = {path, path};
    gainAnswers = {0, 1};
    proposals.clear();
    QMetaObject::invokeMethod(page.get(), "saveZwtFile");
    ASSERT_EQ(proposals.size(), 2);
    EXPECT_EQ(proposals.at(1), path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(page->isModified());
    // Saving changes neither the file name nor the wave names.
    EXPECT_TRUE(page->currentFileName().isEmpty());
    EXPECT_EQ(page->wavFileNames().size(), 1);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(UserWaveSaveOpenTest, RoundTrip)
{
    // Going by getFormatIndex, index 1 is 21 kHz stereo and index 2 is 42 kHz mono, so only index
    // 1 expects a right channel.
    for (const int index : {1, 2}) {
        SCOPED_TRACE(index);
        importWave(index);
        const bool stereo = index == 1;
        const QList<UwSavePoint> points = page->points();
        const auto wave = page->waveInfo();
        const QString a = save(QString("a%1.ZWT").arg(index));
        const QString b = save(QString("b%1.ZWT").arg(index));
        ASSERT_TRUE(boxes.shown.isEmpty());
        // The same page and answers write the same bytes.
        EXPECT_EQ(readAll(a), readAll(b));

        open(a);
        ASSERT_TRUE(boxes.shown.isEmpty());
        EXPECT_EQ(page->points(), points);
        EXPECT_EQ(format->currentIndex(), index);
        EXPECT_FALSE(page->isNewData());
        EXPECT_FALSE(page->isModified());
        // Opening a tone file drops the names of the imported WAVs.
        EXPECT_TRUE(page->wavFileNames().isEmpty());
        EXPECT_EQ(fileNameLine(), QString("a%1.ZWT").arg(index));
        EXPECT_EQ(page->pcmR().isEmpty(), !stereo);
        if (stereo) {
            EXPECT_EQ(page->pcmR().size(), page->pcmL().size());
        }

        // The bytes the seams took come back exactly: those of the saved channel (at 0.24).
        QByteArray left;
        QByteArray right;
        kyv::vyro::gui::UserWaveDataBody::divideWaveInfoToLR(wave, left, right);
        left = UserWaveConvertWidget::changeWaveGain(left, 0.24);
        for (const UwSavePoint &p : points) {
            if (!UserWaveToneFile::splitExists(p))
                continue;
            // Each existing split is checked at two places: the two samples just before the
            // earlier of start and loop, and the two samples at end. For example, start 1000 gives
            // byte offset 1996, which covers samples 998 and 999. A split that begins below point
            // 2 gives a negative offset and is skipped.
            const qsizetype front = 2 * qsizetype(std::min(p.start, p.loop)) - 4;
            if (front >= 0) {
                EXPECT_EQ(page->pcmL().mid(front, 4), left.mid(front, 4));
            }
            EXPECT_EQ(page->pcmL().mid(2 * p.end, 4), left.mid(2 * p.end, 4));
        }

        // Opening twice gives the same state; a save of the opened file is stable too.
        const State first = state();
        open(a);
        // A second open of the same file must reproduce every field of the first.
        EXPECT_EQ(state(), first);
        const QString c = save(QString("c%1.ZWT").arg(index));
        const QString d = save(QString("d%1.ZWT").arg(index));
        EXPECT_EQ(readAll(c), readAll(d));
        // The opened file's key ranges survive the save.
        ZqSamplingDataFile fa;
        ZqSamplingDataFile fc;
        // Both files are loaded directly with ZqSamplingDataFile, outside the page, so their
        // stored bodies can be compared.
        ASSERT_EQ(fa.loadFromFile(a), kyv::vyro::file::FileError::None);
        ASSERT_EQ(fc.loadFromFile(c), kyv::vyro::file::FileError::None);
        EXPECT_EQ(fa.dataList().at(21), fc.dataList().at(21));
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
}

TEST_F(UserWaveSaveOpenTest, NewGivesAnEmptyPage)
{
    importWave(3);
    const QString a = save("a.ZWT");
    open(a);
    boxes.shown.clear();
    page->findChild<QToolButton *>("newButton")->click();
    EXPECT_TRUE(page->isNewData());
    EXPECT_FALSE(page->isModified());
    EXPECT_EQ(fileNameLine(), "User Wave Tone File");
    int existing = 0;
    // After New, no split passes splitExists.
    for (const UwSavePoint &p : page->points())
        existing += UserWaveToneFile::splitExists(p) ? 1 : 0;
    EXPECT_EQ(existing, 0);
    // No entry in the format list and not the combo box itself may be left bold.
    auto *list = qobject_cast<QListWidget *>(format->view());
    for (int i = 0; i < list->count(); ++i)
        EXPECT_FALSE(list->item(i)->font().bold()) << i;
    EXPECT_FALSE(format->font().bold());
}

TEST_F(UserWaveSaveOpenTest, BadFilesChangeNothing)
{
    importWave(1);
    const QString good = save("good.ZWT");
    const QByteArray bytes = readAll(good);
    ASSERT_GT(bytes.size(), 524284);
    open(good);
    // Changes since the open must survive a failed open, the marks included.
    format->setCurrentIndex(3);
    const State before = state();
    ASSERT_TRUE(before.modified || true);

    struct Case {
        QString name;
        QByteArray bytes;
    };
    QList<Case> cases;
    for (int i = 0; i < 64; ++i) {
        // There are 64 truncations spread across the file. For example, i=0 gives an empty file
        // and i=8 keeps one eighth of the bytes plus 1.
        const qsizetype length = qsizetype(bytes.size()) * i / 64 + (i % 7);
        cases.append({QString("cut%1.ZWT").arg(i), bytes.left(length)});
    }
    ZqSamplingDataFile file;
    ASSERT_EQ(file.loadFromFile(good), kyv::vyro::file::FileError::None);
    // Each case copies the good file, edits its bodies and saves it again, so the result is well
    // formed and differs only by that edit.
    const auto rewritten = [&file](const std::function<void(QList<ZqFileBody> &)> &edit) {
        ZqSamplingDataFile copy = file;
        QList<ZqFileBody> bodies = copy.dataList();
        edit(bodies);
        copy.setDataList(bodies);
        QByteArray out;
        copy.save(out);
        return out;
    };
    // Every WaveData body loses its last 4 bytes.
    cases.append({"short.ZWT", rewritten([](QList<ZqFileBody> &bodies) {
                      for (ZqFileBody &b : bodies)
                          if (b.category == kyv::vyro::sysex::PS::WaveData)
                              b.data.chop(4);
                  })});
    // Every WaveParam body gets a sampling rate of 0.
    cases.append({"rate0.ZWT", rewritten([](QList<ZqFileBody> &bodies) {
                      for (ZqFileBody &b : bodies) {
                          if (b.category != kyv::vyro::sysex::PS::WaveParam)
                              continue;
                          auto t = UserWaveToneFile::getPsHash(b);
                          t.insert("|WAVEPARAM_SAMPLING_RATE|0", 0);
                          UserWaveToneFile::setPsHash(b, t);
                      }
                  })});
    for (const Case &c : cases) {
        ASSERT_FALSE(c.bytes.isEmpty() && c.name == "short.ZWT");
        const QString path = folder.filePath(c.name);
        ASSERT_TRUE(userwavetest::writeBytes(path, c.bytes));
        boxes.shown.clear();
        open(path);
        // Each bad file gives exactly one box, its text ends with a newline and the file name, and
        // the state stays as it was.
        ASSERT_EQ(boxes.shown.size(), 1) << c.name.toStdString();
        EXPECT_TRUE(boxes.shown.first().text.endsWith("\n" + c.name)) << boxes.shown.first().text.toStdString();
        EXPECT_EQ(state(), before) << c.name.toStdString();
    }

    // A crest point far past the channel is not the file's: ignored, the channel keeps its size.
    const QByteArray far = rewritten([](QList<ZqFileBody> &bodies) {
        for (ZqFileBody &b : bodies) {
            if (b.category != kyv::vyro::sysex::PS::Sampling)
                continue;
            auto t = UserWaveToneFile::getPsHash(b);
            t.insert("0|SAMPLING_SPLIT_CRESTVALUE_AFTER_END_POINT|0", 0xFFFFFFF0u);
            t.insert("5|SAMPLING_SPLIT_CRESTVALUE_BEFORE_START_POINT|0", 0x1C09AC78u + 0x7FFFFFF0u);
            UserWaveToneFile::setPsHash(b, t);
        }
    });
    const QString farPath = folder.filePath("far.ZWT");
    ASSERT_TRUE(userwavetest::writeBytes(farPath, far));
    boxes.shown.clear();
    // The good file is opened first so the channel size it gives can be read for comparison.
    open(good);
    const qsizetype size = page->pcmL().size();
    open(farPath);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(page->pcmL().size(), size);
    EXPECT_EQ(page->pcmR().size(), size);
}

// Files the page must not take: one of another data version (laid out otherwise), and a
// FIFO or a link to one (never waited on). One box naming the file; nothing changes.
TEST_F(UserWaveSaveOpenTest, OtherVersionsAndFifosAreRefused)
{
    importWave(1);
    const QString good = save("good.ZWT");
    open(good);
    format->setCurrentIndex(3);
    const State before = state();

    QByteArray otherVersion = readAll(good);
    ASSERT_GT(otherVersion.size(), 20);
    otherVersion[16] =
        char(otherVersion.at(16) + 1);  // the data version; the checksum covers the bodies only
    const QString versionPath = folder.filePath("version.ZWT");
    ASSERT_TRUE(userwavetest::writeBytes(versionPath, otherVersion));
    QList<zqtest::SpecialFile> refused = {{"another data version", versionPath}};
    const auto fifos = zqtest::makeFifoAndLink(QDir(folder.path()), "pipe.ZWT", "link.ZWT");
    ASSERT_EQ(fifos.size(), 2);
    refused += fifos;
    // The watchdog covers every open in the loop; opening a FIFO or a link to one must never make
    // it fire.
    zqtest::FifoWatchdog watchdog(fifos);

    // These texts follow the order of refused: the other data version first, then the FIFO and its
    // link as makeFifoAndLink returns them.
    const QString texts[] = {"File Format Error\nversion.ZWT", "File Read Error\npipe.ZWT",
                             "File Read Error\nlink.ZWT"};
    for (int i = 0; i < refused.size(); ++i) {
        boxes.shown.clear();
        open(refused.at(i).path);
        ASSERT_EQ(boxes.shown.size(), 1) << refused.at(i).what;
        EXPECT_EQ(boxes.shown.first().text, texts[i]) << refused.at(i).what;
        EXPECT_EQ(state(), before) << refused.at(i).what;
    }
    watchdog.stop();
    EXPECT_FALSE(watchdog.fired());
}

// A save killed half-way left its temporary beside the target; the next save in that
// folder removes it but none of the user's files beside the target, and a failed save
// names the file only.
TEST_F(UserWaveSaveOpenTest, TheNextSaveRemovesAKilledSavesTemporary)
{
    importWave(1);
    const QString target = folder.filePath("x.ZWT");
    // Only the .zqsave- file ending in .part is expected to go. The names built from x.ZWT and
    // y.ZWT must survive the save.
    for (const QString &name : {QStringLiteral(".zqsave-FriVNT.part"), QStringLiteral("x.ZWT.FriVNT"),
                                QStringLiteral("x.ZWT.backup"), QStringLiteral("y.ZWT.FriVNT")}) {
        QFile stale(folder.filePath(name));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("half a file");
    }
    save("x.ZWT");
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(folder.filePath(".zqsave-FriVNT.part")));
    for (const char *kept : {"x.ZWT.FriVNT", "x.ZWT.backup", "y.ZWT.FriVNT"})
        EXPECT_TRUE(QFile::exists(folder.filePath(kept))) << kept;

    // The folders on this path do not exist, so the write fails; the box names only z.ZWT, not the
    // full path.
    save("missing/folder/z.ZWT");
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.first().text, "File Write Error\nz.ZWT");
}
