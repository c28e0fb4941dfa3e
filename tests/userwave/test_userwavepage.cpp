/*
 * Drives UserWaveConvertWidget, the user-wave page, through its public methods, its child widgets
 * found by object name and the events a user would send. Each test checks the wave, split points,
 * format box, file-name line and message boxes the page ends with. The fixture builds a fresh page
 * per test, writes WAV images into a temporary folder, and moves split points by emitting the
 * editor's own signal. Message boxes go to a MessageBoxRecorder, whose shown list the tests read
 * and whose answers they queue. Static hooks (file chooser, multi-select runner, beside-GUI-thread
 * observer) are set by single tests and cleared again, so later tests start without them.
 */
#include "userwave/userwaveconvertgaindialog.h"
#include "userwave/userwaveconvertwavmultiselectdialog.h"
#include "userwave/userwaveconvertwidget.h"

#include "base/directorymanager.h"
#include "editor/splitpointeditor.h"
#include "messageboxrecorder.h"
#include "specialfiles.h"
#include "ui/contentsonshow.h"
#include "ui/besideguithread.h"
#include "ui/messagedialog.h"
#include "ui/waitingnotifierwindow.h"
#include "userwavetesthelpers.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QUrl>
#include <QtEndian>

#include <atomic>
#include <memory>
#include <cmath>
#include <functional>
#include <unistd.h>
#include <utility>

using kyv::vyro::gui::ContentsOnShow;
using kyv::vyro::gui::MessageDialog;
using kyv::vyro::gui::UserWaveConvertWidget;
using kyv::vyro::gui::WaitingNotifierWindow;
using UwPagePoint = UserWaveConvertWidget::Point3;

namespace {

// Row indices of the format combo box, in the order AfterConstruction checks its texts: 21kHz then
// 42kHz, each mono then stereo.
constexpr int kPage21kMono = 0;
constexpr int kPage21kStereo = 1;
constexpr int kPage42kMono = 2;
constexpr int kPage42kStereo = 3;

// Names of files matching userwave-* in the temporary directory DirectoryManager reports. Tests
// expect none after an import, so the page must remove every scratch file it writes, on success
// and on failure alike.
QStringList userWaveScratchLeftovers()
{
    const QDir dir = kyv::vyro::etc::DirectoryManager::getTemporaryDirectory();
    return dir.entryList({QStringLiteral("userwave-*")}, QDir::Files);
}

}  // namespace

// Fixture shared by every page test; UserWaveBadInputTest reuses it unchanged.
class UserWavePageTest : public ::testing::Test
{
protected:
    // The format box and split point editor are looked up by object name. The ASSERTs stop a test
    // at once when a lookup fails, instead of letting it go on with null pointers.
    void SetUp() override
    {
        MessageDialog::initialize();
        WaitingNotifierWindow::setSuppression(true);
        ASSERT_TRUE(folder.isValid());
        page = std::make_unique<UserWaveConvertWidget>();
        format = page->findChild<QComboBox *>("format");
        editor = page->findChild<kyv::ted::gui::SplitPointEditor *>("splitPointEditor");
        ASSERT_TRUE(format);
        ASSERT_TRUE(editor);
    }
    // The page goes first. Then the class-wide file chooser and multi-select runner are reset to
    // empty, because a fake installed by one test would otherwise answer the next test's dialogs.
    void TearDown() override
    {
        page.reset();
        UserWaveConvertWidget::setFileChooser({});
        UserWaveConvertWidget::setMultiSelectRunner({});
        WaitingNotifierWindow::setSuppression(false);
    }

    // Writes the bytes under name in the temporary folder and returns the full path. A failed
    // write is an EXPECT failure, not a stop, so the caller still gets the path.
    QString wav(const QString &name, const QByteArray &image)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(userwavetest::writeBytes(path, image));
        return path;
    }
    // Builds a 16-bit PCM WAV in which every sample of every channel equals value, with optional
    // sampler loops in its header. Tests can then tell files apart by sample value and predict
    // frame counts exactly.
    QString constantWav(const QString &name, quint32 frames, quint32 rate, int channels, qint16 value,
                        const QList<kyv::vyro::file::WaveFileHeader::Loop> &loops = {})
    {
        return wav(
            name,
            userwavetest::wavImage(userwavetest::pcm16(frames, channels, [=](quint32, int) { return value; }),
                                   rate, 16, quint16(channels), loops));
    }
    void selectFormat(int index) { format->setCurrentIndex(index); }
    // Moves a bar as the user would, through the editor's signal.
    void movePoint(unsigned split, int type, quint32 point)
    {
        // The editor reports a fraction of the full resolution. Dividing by it here lets a test
        // name an exact point, e.g. 1000 / 410000 on a 21kHz page, and get 1000 back.
        emit editor->splitPointChanged(split, type, double(point) / page->fullResolution());
    }
    QString fileNameLine() const { return page->findChild<QLabel *>("fileName")->text(); }
    QToolButton *button(const char *name) const { return page->findChild<QToolButton *>(name); }

    // Removed with the fixture, so every WAV written by wav() disappears after the test.
    QTemporaryDir folder;
    zqtest::MessageBoxRecorder boxes;
    std::unique_ptr<UserWaveConvertWidget> page;
    // Both are owned by page and valid only between SetUp and the page.reset() in TearDown.
    QComboBox *format = nullptr;
    kyv::ted::gui::SplitPointEditor *editor = nullptr;
};

TEST_F(UserWavePageTest, AfterConstruction)
{
    // A fresh page holds the empty template: four formats, five split points, magnification at its
    // lower limit of 1.0 so zoom-out is disabled, no WAV names and a title line without a source.
    EXPECT_EQ(format->count(), 4);
    EXPECT_EQ(format->itemText(0), "21kHz Mono");
    EXPECT_EQ(format->itemText(1), "21kHz Stereo");
    EXPECT_EQ(format->itemText(2), "42kHz Mono");
    EXPECT_EQ(format->itemText(3), "42kHz Stereo");
    EXPECT_GE(format->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(page->magnification(), 1.0);
    EXPECT_FALSE(button("reduction")->isEnabled());
    EXPECT_TRUE(button("expansion")->isEnabled());
    EXPECT_EQ(fileNameLine(), "User Wave Tone File");
    EXPECT_FALSE(page->isModified());
    EXPECT_TRUE(page->isNewData());
    EXPECT_TRUE(page->currentFileName().isEmpty());
    EXPECT_TRUE(page->wavFileNames().isEmpty());
    EXPECT_EQ(page->points().size(), 5);
    // pointsAre42k follows whatever rate the template selected, so the test ties it to currentFreq
    // instead of assuming one.
    EXPECT_EQ(page->pointsAre42k(), page->currentFreq() == 42819u);
    EXPECT_TRUE(page->checkWaveInfo());
    EXPECT_TRUE(page->findChild<QWidget *>("scrollAreaWidgetContents_2"));
    // No entry is bold: the template is not a tone file of the user's.
    auto *list = qobject_cast<QListWidget *>(format->view());
    ASSERT_TRUE(list);
    for (int i = 0; i < list->count(); ++i)
        EXPECT_FALSE(list->item(i)->font().bold()) << i;
    EXPECT_FALSE(format->font().bold());
    // A tone file or New: playback makes up for the tone file's lower level.
    EXPECT_DOUBLE_EQ(page->getSubstanceGain(true, 2.0), 2.0);
    // 8.333333333333334 is 2.0 / 0.24. The WAV-import tests below expect 2.0 × 0.24 = 0.48 for the
    // other flag, the same factor applied the other way.
    EXPECT_DOUBLE_EQ(page->getSubstanceGain(false, 2.0), 8.333333333333334);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(UserWavePageTest, FormatFunctions)
{
    struct Row {
        int index;
        quint32 freq;
        bool stereo;
    };
    // Each row ties a combo index to the rate and channel mode the page reports. validResolution
    // is 410000 for mono and half of it, 205000, for stereo.
    for (const Row &row :
         {Row{0, 21409, false}, Row{1, 21409, true}, Row{2, 42819, false}, Row{3, 42819, true}}) {
        selectFormat(row.index);
        EXPECT_EQ(page->currentFreq(), row.freq) << row.index;
        EXPECT_EQ(page->isStereoSelected(), row.stereo) << row.index;
        EXPECT_EQ(page->validResolution(), row.stereo ? 205000u : 410000u) << row.index;
        EXPECT_TRUE(page->checkWaveInfo()) << row.index;
        EXPECT_EQ(page->waveInfo().sampleRate, row.freq);
        EXPECT_EQ(page->waveInfo().stereo, row.stereo);
    }
    // Index -1 leaves the combo box with no selection. currentFreq falls back to 1, and
    // checkWaveInfo refuses the state.
    selectFormat(-1);
    EXPECT_EQ(page->currentFreq(), 1u);
    EXPECT_FALSE(page->checkWaveInfo());
}

TEST_F(UserWavePageTest, RateSwitchDoublesAndHalvesPoints)
{
    // Switching between 21kHz and 42kHz doubles or halves every point along with the rate, so a
    // point keeps its place in time.
    selectFormat(kPage21kMono);
    ASSERT_EQ(page->fullResolution(), 410000u);
    movePoint(0, 0, 1000);
    movePoint(0, 1, 2000);
    movePoint(0, 2, 3001);
    ASSERT_EQ(page->points().at(0), (UwPagePoint{1000, 2000, 3001}));

    selectFormat(kPage42kMono);
    EXPECT_TRUE(page->pointsAre42k());
    // 3001 doubles to 6002 and halves back exactly to 3001, so a round trip adds no drift.
    EXPECT_EQ(page->points().at(0), (UwPagePoint{2000, 4000, 6002}));
    selectFormat(kPage21kMono);
    EXPECT_FALSE(page->pointsAre42k());
    EXPECT_EQ(page->points().at(0), (UwPagePoint{1000, 2000, 3001}));

    selectFormat(kPage42kMono);
    movePoint(0, 0, 2001);
    movePoint(0, 1, 4001);
    movePoint(0, 2, 6003);
    selectFormat(kPage21kMono);
    // Odd points set at 42kHz halve with the remainder dropped: 2001 → 1000, 4001 → 2000, 6003 →
    // 3001.
    EXPECT_EQ(page->points().at(0), (UwPagePoint{1000, 2000, 3001}));

    // Mono to stereo at the same rate keeps the points; the valid range halves.
    selectFormat(kPage21kStereo);
    EXPECT_EQ(page->points().at(0), (UwPagePoint{1000, 2000, 3001}));
    EXPECT_EQ(page->validResolution(), 205000u);
    EXPECT_EQ(editor->validResolution(), 205000u);
    // The editor keeps the full resolution; only its valid part shrinks, which is how a stereo
    // page limits where bars may go.
    EXPECT_EQ(editor->resolution(), page->fullResolution());
}

TEST_F(UserWavePageTest, PointMoves)
{
    selectFormat(kPage21kMono);
    ASSERT_EQ(page->fullResolution(), 410000u);
    ASSERT_FALSE(page->isModified());
    const QList<UwPagePoint> before = page->points();
    // Split 5 is out of range (there are five, 0 to 4), and so is type 3 in the next call. Both
    // are ignored without touching the modified flag. The valid loop move to 0.25 then gives 0.25
    // × 410000 = 102500 and marks the page modified.
    emit editor->splitPointChanged(5u, 0, 0.5);
    EXPECT_EQ(page->points(), before);
    emit editor->splitPointChanged(0u, 3, 0.5);
    EXPECT_EQ(page->points(), before);
    EXPECT_FALSE(page->isModified());
    emit editor->splitPointChanged(0u, 1, 0.25);
    EXPECT_EQ(page->points().at(0).loop, 102500u);
    EXPECT_TRUE(page->isModified());
}

TEST_F(UserWavePageTest, PushingPointsKeepsTheModifiedFlag)
{
    ASSERT_FALSE(page->isModified());
    // Points rescaled by a format switch are not a user edit: switching alone leaves the page
    // unmodified, and a switch after a real edit does not clear the flag.
    selectFormat(kPage42kStereo);
    selectFormat(kPage21kMono);
    EXPECT_FALSE(page->isModified());
    movePoint(1, 2, 5000);
    ASSERT_TRUE(page->isModified());
    selectFormat(kPage42kMono);
    EXPECT_TRUE(page->isModified());
}

TEST_F(UserWavePageTest, Zoom)
{
    QToolButton *zoomIn = button("expansion");
    QToolButton *zoomOut = button("reduction");
    double expected = 1.0;
    // Each zoom-in click multiplies by 1.4; 18 clicks give 1.4^18 ≈ 426.879. The 19th click is
    // capped at 500, which also disables the button and reaches the editor.
    for (int i = 0; i < 18; ++i) {
        zoomIn->click();
        expected *= 1.4;
        EXPECT_DOUBLE_EQ(page->magnification(), expected) << i;
        EXPECT_TRUE(zoomIn->isEnabled());
    }
    EXPECT_NEAR(page->magnification(), 426.879, 0.001);
    zoomIn->click();
    EXPECT_DOUBLE_EQ(page->magnification(), 500.0);
    EXPECT_FALSE(zoomIn->isEnabled());
    EXPECT_DOUBLE_EQ(editor->magnification(), 500.0);

    // Zooming out walks back and must end exactly at 1.0, where zoom-out disables.
    for (int i = 0; i < 17; ++i) {
        zoomOut->click();
        EXPECT_TRUE(zoomOut->isEnabled()) << i;
        EXPECT_TRUE(zoomIn->isEnabled());
    }
    zoomOut->click();
    EXPECT_DOUBLE_EQ(page->magnification(), 1.0);
    EXPECT_FALSE(zoomOut->isEnabled());

    // One step in and out from 1.0 must return to exactly 1.0, with no rounding left in the
    // factor.
    zoomIn->click();
    zoomOut->click();
    EXPECT_DOUBLE_EQ(page->magnification(), 1.0);

    struct Row {
        double requested;
        double result;
        bool inEnabled;
        bool outEnabled;
    };
    // setMagnification keeps 500.2 with both buttons enabled but clamps 500.3 to 500. It clamps
    // 1.19 and 0.0 to 1.0, while 1.2 stays. The button states show which limit each result sits
    // on.
    for (const Row &row :
         {Row{500.2, 500.2, true, true}, Row{500.3, 500.0, false, true}, Row{1.19, 1.0, true, false},
          Row{1.2, 1.2, true, true}, Row{0.0, 1.0, true, false}}) {
        page->setMagnification(row.requested);
        EXPECT_DOUBLE_EQ(page->magnification(), row.result) << row.requested;
        EXPECT_EQ(zoomIn->isEnabled(), row.inEnabled) << row.requested;
        EXPECT_EQ(zoomOut->isEnabled(), row.outEnabled) << row.requested;
    }
}

TEST_F(UserWavePageTest, AdjustWaveLengthCutsToTheUsableLength)
{
    struct Row {
        quint32 rate;
        quint32 cut;
    };
    const QString scratch = folder.filePath("adjusted.wav");
    // An 8-bit mono image of 1000000 frames is cut to a data size that grows roughly in proportion
    // to the rate: 845551 is close to 821019 × 44100 / 42819. The 42819 row's 821019 matches the
    // frame count the huge import ends with.
    for (const Row &row : {Row{21409, 411000}, Row{42819, 821019}, Row{44100, 845551}, Row{48000, 920239}}) {
        const QByteArray image = userwavetest::wavImage(QByteArray(1000000, '\x80'), row.rate, 8, 1);
        const QByteArray cut = page->adjustWaveLength(image, row.rate, false);
        // The cut is judged by the data size the returned header declares, read back through the
        // scratch path.
        EXPECT_EQ(userwavetest::declaredDataSize(cut, scratch), row.cut) << row.rate;
        // Shorter files pass unchanged.
        const QByteArray shortImage = userwavetest::wavImage(QByteArray(5000, '\x10'), row.rate, 8, 1);
        EXPECT_EQ(page->adjustWaveLength(shortImage, row.rate, false), shortImage) << row.rate;
    }
    // Eight adjustWaveLength calls must leave no userwave-* scratch file behind.
    EXPECT_TRUE(userWaveScratchLeftovers().isEmpty());
}

TEST_F(UserWavePageTest, ConversionStepsExtractData)
{
    const QByteArray data = userwavetest::pcm16(100, 1, [](quint32 n, int) { return qint16(n * 10); });
    const QByteArray image = userwavetest::wavImage(data, 42819, 16, 1);
    // Nothing to do: the source comes back; extracted, only its samples.
    EXPECT_EQ(page->convertBitRate(image, 16, true), data);
    const QByteArray stereo = page->convertToStereo(image, true);
    ASSERT_EQ(stereo.size(), data.size() * 2);
    // Stereo doubles the size by putting each sample in both channels. Bytes 4 to 7 are frame 1,
    // whose source sample is 1 × 10, twice.
    EXPECT_EQ(stereo.mid(4, 4), QByteArray::fromHex("0a000a00"));
    // A broken image gives nothing and a format error.
    EXPECT_TRUE(page->uniformizeWaveData(QByteArray("RIFF....WAVE")).isEmpty());
    EXPECT_EQ(page->lastError(), kyv::vyro::comm::CommandErrorCode::Format);
    EXPECT_TRUE(page->convertWaveFormat(UserWaveConvertWidget::ConvType::E(9), image, 0, false).isEmpty());
}

TEST_F(UserWavePageTest, ImportMono44100Into42kStereo)
{
    selectFormat(kPage42kStereo);
    const QString path = constantWav("a.wav", 100000, 44100, 1, 1200);
    // A 44100 Hz mono file of 100000 frames goes into 42kHz Stereo. pcmL keeps the source at its
    // own rate, 100000 frames × 2 bytes = 200000, followed by 820000 zero bytes. pcmR stays empty
    // for a mono source.
    page->openWavFile(path, {path}, {});
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(page->pcmRate(), 44100u);
    EXPECT_TRUE(page->pcmR().isEmpty());
    EXPECT_EQ(page->pcmL().size(), 200000 + 820000);
    EXPECT_EQ(page->pcmL().mid(0, 4), QByteArray::fromHex("b004b004"));
    EXPECT_EQ(page->pcmL().mid(200000), QByteArray(820000, '\0'));
    // Split 0 has no sampler loop and ends with the wave; the rest follow the editor's rules.
    EXPECT_EQ(page->points().at(0), (UwPagePoint{0, 97095, 97095}));
    for (int i = 1; i < 5; ++i)
        EXPECT_GT(page->points().at(i).start, page->points().at(i - 1).end) << i;
    EXPECT_EQ(page->wavFileNames(), QStringList{"a.wav"});
    EXPECT_EQ(fileNameLine(), "User Wave Tone File   <   a.wav");
    EXPECT_FALSE(page->isModified());
    EXPECT_EQ(format->currentIndex(), kPage42kStereo);
    ASSERT_TRUE(page->checkWaveInfo());
    EXPECT_TRUE(page->waveInfo().stereo);
    EXPECT_EQ(page->waveInfo().playbackData, page->waveInfo().data);
    // 510000 is the 100000 source frames plus the 410000 zero frames pcmL holds, converted to
    // 42819 Hz. Dividing the byte size by 4 counts stereo 16-bit frames, and the 64-frame
    // tolerance leaves room for rounding in the rate conversion.
    const double expectedFrames = 510000.0 * 42819.0 / 44100.0;
    EXPECT_NEAR(double(page->waveInfo().data.size() / 4), expectedFrames, 64.0);
    // From WAV files: saving reduces, playback plays as it is.
    EXPECT_DOUBLE_EQ(page->getSubstanceGain(true, 2.0), 0.48);
    EXPECT_DOUBLE_EQ(page->getSubstanceGain(false, 2.0), 2.0);
    EXPECT_TRUE(userWaveScratchLeftovers().isEmpty());

    // A mono format mixes nothing: the only channel stays.
    selectFormat(kPage42kMono);
    ASSERT_TRUE(page->checkWaveInfo());
    EXPECT_FALSE(page->waveInfo().stereo);
    // Mono frames are 2 bytes, so the same frame count now comes from dividing by 2.
    EXPECT_NEAR(double(page->waveInfo().data.size() / 2), expectedFrames, 64.0);
    // The rate stays at 42819, so the channel change leaves the point where it was.
    EXPECT_EQ(page->points().at(0).end, 97095u);
}

TEST_F(UserWavePageTest, HugeWavIsReadOnlyUpToItsUsableLength)
{
    // A 1.5 GB WAV (a sparse file): only the usable start is read and converted.
    selectFormat(kPage42kStereo);
    // createHeader plus resize makes a 1.5 GB file without writing its data. The test stays fast
    // only if the page reads just the usable start.
    const quint32 dataBytes = 1500000000u;
    const QString path = folder.filePath("huge.wav");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kyv::vyro::file::WaveFileHeader::createHeader(dataBytes, 42819, 16, 2));
        ASSERT_TRUE(file.resize(44 + qint64(dataBytes)));
    }
    page->openWavFile(path, {path}, {});
    // Only 205000 stereo frames fit, and 205000 / 42819 ≈ 4.79 s is both the cut point and the
    // capacity named in the box.
    ASSERT_EQ(boxes.texts(),
              QStringList{"Not all of the sound was taken into the user wave:\n"
                          "huge.wav: cut after 4.79 s\n42kHz Stereo holds 4.79 s."});
    // 821019 frames of 16-bit data, the length adjustWaveLength cuts to at 42819 Hz, plus 410000
    // zero bytes. The right channel matches it in size.
    EXPECT_EQ(page->pcmL().size(), 821019 * 2 + 410000);
    EXPECT_EQ(page->pcmR().size(), page->pcmL().size());
    // The whole valid range, less the five points the editor keeps for each later split.
    EXPECT_EQ(page->points().at(0), (UwPagePoint{0, 205000 - 4 * 5, 205000 - 4 * 5}));
    EXPECT_TRUE(userWaveScratchLeftovers().isEmpty());
}

TEST_F(UserWavePageTest, StereoImportKeepsBothChannelsAndMixesForMono)
{
    selectFormat(kPage42kMono);
    // Left is 3 and right is -6 in every frame. Both channels are kept in pcmL and pcmR, and the
    // 42kHz Mono wave mixes them.
    const QString path =
        wav("lr.wav",
            userwavetest::wavImage(
                userwavetest::pcm16(1000, 2, [](quint32, int c) { return qint16(c == 0 ? 3 : -6); }), 42819,
                16, 2));
    page->openWavFile(path, {path}, {});
    ASSERT_TRUE(boxes.shown.isEmpty());
    // 1000 frames × 2 bytes plus 410000 zero bytes per channel. The mixed mono wave is as long as
    // one channel.
    EXPECT_EQ(page->pcmL().size(), 2000 + 410000);
    EXPECT_EQ(page->pcmR().size(), page->pcmL().size());
    ASSERT_TRUE(page->checkWaveInfo());
    EXPECT_FALSE(page->waveInfo().stereo);
    EXPECT_EQ(page->waveInfo().data.mid(0, 2), QByteArray::fromHex("ffff"));  // (3 + -6) / 2 = -1
    EXPECT_EQ(page->waveInfo().data.size(), page->pcmL().size());
}

TEST_F(UserWavePageTest, SamplerLoopGivesTheFirstSplit)
{
    selectFormat(kPage42kStereo);
    const QString path = constantWav("loop.wav", 30000, 42819, 2, 100, {{1000, 5000}});
    page->openWavFile(path, {path}, {});
    ASSERT_TRUE(boxes.shown.isEmpty());
    // The header's first sampler loop, 1000 to 5000, becomes split 0's loop and end, instead of
    // the wave end used for a file without loops.
    EXPECT_EQ(page->points().at(0), (UwPagePoint{0, 1000, 5000}));
}

TEST_F(UserWavePageTest, JoinedImportLinesRangesUpWithTheirSamples)
{
    selectFormat(kPage42kStereo);
    const QString a = constantWav("a.wav", 10000, 42819, 2, 1000);
    const QString b = constantWav("b.wav", 20000, 42819, 2, -2000);
    page->importWavFiles({a, b});
    ASSERT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(page->pcmRate(), 42819u);
    // 10000 frames of a.wav, four silent frames, then 20000 of b.wav, so split 1 spans 10004 to
    // 10004 + 20000 = 30004.
    EXPECT_EQ(page->points().at(0), (UwPagePoint{0, 10000, 10000}));
    EXPECT_EQ(page->points().at(1), (UwPagePoint{10004, 30004, 30004}));
    // Four silent frames between the files: the second range starts on the second file.
    const QByteArray &left = page->pcmL();
    // Offsets are frame × 2. Frame 9999 still has a.wav's value, and frames 10000 to 10003 are the
    // eight zero bytes. Frames 10004 and 30003 carry b.wav's value, and frame 30004 is silent
    // again.
    EXPECT_EQ(left.mid(2 * 9999, 2), QByteArray::fromHex("e803"));
    EXPECT_EQ(left.mid(2 * 10000, 8), QByteArray(8, '\0'));
    EXPECT_EQ(left.mid(2 * 10004, 2), QByteArray::fromHex("30f8"));
    EXPECT_EQ(left.mid(2 * 30003, 2), QByteArray::fromHex("30f8"));
    EXPECT_EQ(left.mid(2 * 30004, 2), QByteArray(2, '\0'));
    EXPECT_EQ(page->wavFileNames(), (QStringList{"a.wav", "b.wav"}));
    EXPECT_EQ(fileNameLine(), "User Wave Tone File   <   a.wav, b.wav");
    EXPECT_DOUBLE_EQ(page->getSubstanceGain(true, 2.0), 0.48);
    EXPECT_DOUBLE_EQ(page->getSubstanceGain(false, 2.0), 2.0);
    // The default save name is the first WAV's name without its extension.
    EXPECT_EQ(page->getCurrentDefaultSaveBaseName(), "a");
    EXPECT_FALSE(page->isModified());
    EXPECT_TRUE(userWaveScratchLeftovers().isEmpty());
}

// An import says which files it left out or cut, once it is done; what fits says nothing.
TEST_F(UserWavePageTest, ImportNamesTheFilesLeftOutOrCut)
{
    selectFormat(kPage42kStereo);
    // Writes one stereo 42819 Hz WAV per name and frame count, all with value 77, and returns
    // their paths in order.
    const auto files = [&](const QList<std::pair<const char *, quint32>> &lengths) {
        QStringList paths;
        for (const auto &[name, frames] : lengths)
            paths.append(constantWav(name, frames, 42819, 2, 77));
        return paths;
    };
    // This capacity line closes each message that reports a cut. The six-short-files case, which
    // only hits the five-file limit, ends without it.
    const QString full = QStringLiteral("\n42kHz Stereo holds 4.79 s.");
    struct Case {
        const char *name;
        QStringList paths;
        QString text;
        QStringList taken;
    };
    // Seven files: a and b take 190000 of the 205000 frames, and c is cut at about 0.35 s. d and e
    // are left out as the wave is full, and f and g go past the five-file limit. The taken names
    // are still the first five, though only three hold sound.
    const QList<Case> cases = {
        {"seven files, the wave full in the third",
         files({{"a.wav", 100000},
                {"b.wav", 90000},
                {"c.wav", 50000},
                {"d.wav", 1000},
                {"e.wav", 1000},
                {"f.wav", 10},
                {"g.wav", 10}}),
         "Not all of the sound was taken into the user wave:\n"
         "c.wav: cut after 0.35 s\n"
         "d.wav: left out, the wave is full before it\n"
         "e.wav: left out, the wave is full before it\n"
         "f.wav, g.wav: left out, a user wave takes at most 5 files" +
             full,
         {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"}},
        {"six short files",
         files({{"s1.wav", 10},
                {"s2.wav", 10},
                {"s3.wav", 10},
                {"s4.wav", 10},
                {"s5.wav", 10},
                {"s6.wav", 10}}),
         "Not all of the sound was taken into the user wave:\n"
         "s6.wav: left out, a user wave takes at most 5 files",
         {"s1.wav", "s2.wav", "s3.wav", "s4.wav", "s5.wav"}},
        {"one long file",
         files({{"long.wav", 300000}}),
         "Not all of the sound was taken into the user wave:\nlong.wav: cut after 4.79 s" + full,
         {"long.wav"}},
        {"five that fit exactly",
         files(
             {{"x1.wav", 41000}, {"x2.wav", 41000}, {"x3.wav", 41000}, {"x4.wav", 41000}, {"x5.wav", 40984}}),
         QString(),
         {"x1.wav", "x2.wav", "x3.wav", "x4.wav", "x5.wav"}},
    };
    // In the last case, 4 × 41000 + 40984 = 204984 frames plus four gaps of 4 silent frames make
    // 205000, the whole stereo range, so no box appears. Boxes are read after processEvents, since
    // the report comes once the import is done.
    for (const Case &c : cases) {
        boxes.shown.clear();
        page->importWavFiles(c.paths);
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.texts(), c.text.isEmpty() ? QStringList() : QStringList{c.text}) << c.name;
        EXPECT_EQ(page->wavFileNames(), c.taken) << c.name;
        EXPECT_TRUE(userWaveScratchLeftovers().isEmpty()) << c.name;
    }
}

TEST_F(UserWavePageTest, JoinedImportConvertsRatesAndScalesLoops)
{
    selectFormat(kPage42kStereo);
    // a.wav is 44100 Hz mono with a loop of 441 to 882. concatWavFiles brings it to 42819 Hz and
    // scales the loop: 441 → 428 and 882 → 856 after truncation.
    const QString a = constantWav("a.wav", 4410, 44100, 1, 10, {{441, 882}});
    const QString b = constantWav("b.wav", 2000, 42819, 2, 20);
    QList<UserWaveConvertWidget::LoopInfo> loops;
    const QString out = folder.filePath("joined.wav");
    ASSERT_TRUE(page->concatWavFiles({a, b}, out, &loops));
    ASSERT_EQ(loops.size(), 2);
    EXPECT_TRUE(loops.at(0).hasLoop);
    EXPECT_EQ(loops.at(0).loopStart, quint32(441 * 42819.0 / 44100.0));
    EXPECT_EQ(loops.at(0).loopEnd, quint32(42819.0 / 44100.0 * 882));
    // The joined file is read back to check that it is 42819 Hz, 16-bit stereo whatever its
    // sources were.
    kyv::vyro::file::WaveFileHeader header;
    ASSERT_EQ(header.parse(out), kyv::vyro::file::WaveParseResult::Success);
    EXPECT_EQ(header.m_sampleRate, 42819u);
    EXPECT_EQ(header.m_channels, 2);
    EXPECT_EQ(header.m_bitsPerSample, 16);
    // loops.at(1).start is the second file's first frame, after a.wav's converted frames and four
    // silent ones, so subtracting 4 gives a.wav's length. The header total is then that length + 4
    // + 2000, and b.wav's range ends 2000 frames after its start.
    const quint32 firstFrames = loops.at(1).start - 4;
    EXPECT_EQ(header.frames(), firstFrames + 4 + 2000);
    EXPECT_EQ(loops.at(1).loopEnd, loops.at(1).start + 2000);
}

TEST_F(UserWavePageTest, ImportIntoAnUntitledPageLeavesItUnmodified)
{
    // An import leaves the modified flag as whether a tone file is current: none here.
    movePoint(0, 1, 300);
    ASSERT_TRUE(page->isModified());
    const QString path = constantWav("m.wav", 500, 21409, 1, 1);
    page->openWavFile(path, {path}, {});
    EXPECT_FALSE(page->isModified());
}

// What the GUI thread handled while an import ran: a paint request, and a close of the
// page with what the page held when it came.
class UserWaveImportWitness : public QObject
{
public:
    // Atomic because the beside-GUI work polls it from its own thread while the GUI thread sets
    // it.
    std::atomic<bool> painted{false};
    // These three are set in eventFilter and read by the test, both on the GUI thread.
    bool closed = false;
    QStringList namesAtClose;
    qsizetype pcmAtClose = -1;
    // Must be set before the filter is installed, since eventFilter dereferences it on the first
    // close.
    const UserWaveConvertWidget *page = nullptr;

    // Snapshots the page at the moment a Close reaches it. Returning false lets the page still
    // handle the close.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            closed = true;
            namesAtClose = page->wavFileNames();
            pcmAtClose = page->pcmL().size();
        }
        return false;
    }

protected:
    // Taking the UpdateRequest here without painting anything shows only that the GUI thread's
    // event loop dispatched it during the work.
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return QObject::event(event);
        painted = true;
        return true;
    }
};

// The WAV files are read and converted beside the GUI thread, which keeps handling the
// window system meanwhile and nothing else: a close of the page asked in the middle comes
// after the import, which it finds whole.
TEST_F(UserWavePageTest, AnImportRunsBesideTheGuiThreadAndACloseMeanwhileFindsItWhole)
{
    QStringList paths;
    QStringList names;
    // Five 44100 Hz mono files of 22050 frames, each with its own value 1000 × (k + 1).
    for (int k = 0; k < 5; ++k) {
        names.append(QStringLiteral("split%1.wav").arg(k));
        paths.append(constantWav(names.last(), 22050, 44100, 1, qint16(1000 * (k + 1))));
    }
    UserWaveImportWitness witness;
    witness.page = page.get();
    page->installEventFilter(&witness);
    std::atomic<int> works{0};
    std::atomic<bool> guiThreadWorked{false};
    std::atomic<bool> servedMeanwhile{false};
    // Recorded so the observer can tell whether a work ran on the GUI thread.
    const Qt::HANDLE guiThread = QThread::currentThreadId();
    // Made on this thread, so that only their posting crosses to the work's thread.
    auto close = std::make_unique<QCloseEvent>();
    auto paint = std::make_unique<QEvent>(QEvent::UpdateRequest);
    // The observer runs for each beside-GUI work and works++ counts every call, but only the first
    // call posts events. postEvent takes ownership, hence release().
    kyv::vyro::gui::setBesideGuiThreadObserver([&] {
        if (QThread::currentThreadId() == guiThread)
            guiThreadWorked = true;
        if (works++ > 0)
            return;
        QCoreApplication::postEvent(page.get(), close.release());
        QCoreApplication::postEvent(&witness, paint.release());
        // The work waits until the GUI thread has served the paint request.
        const QDeadlineTimer deadline(3000);
        // The 3000 ms deadline keeps the work from hanging if the GUI thread never serves the
        // request. servedMeanwhile then records false and the test fails instead.
        while (!witness.painted && !deadline.hasExpired())
            QThread::msleep(1);
        servedMeanwhile = witness.painted.load();
    });
    page->importWavFiles(paths);
    // Read right after importWavFiles returns: the close posted during the work must not have been
    // handled yet.
    const bool closedDuringImport = witness.closed;
    // Cleared before the lambda's captured locals go out of scope. The queued close is then
    // delivered by processEvents without the observer.
    kyv::vyro::gui::setBesideGuiThreadObserver({});
    QCoreApplication::processEvents();

    EXPECT_GE(works.load(), 1);
    EXPECT_FALSE(guiThreadWorked);
    EXPECT_TRUE(servedMeanwhile) << "the window system waited for the whole import";
    EXPECT_FALSE(closedDuringImport);
    ASSERT_TRUE(witness.closed);
    // At close time the page already held all five names and its final pcmL, so the close found
    // the finished import.
    EXPECT_EQ(witness.namesAtClose, names);
    EXPECT_EQ(witness.pcmAtClose, page->pcmL().size());
    EXPECT_EQ(page->wavFileNames(), names);
    EXPECT_EQ(page->points().size(), 5);
    EXPECT_FALSE(page->waveInfo().data.isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_TRUE(userWaveScratchLeftovers().isEmpty());
}

// Same fixture under its own name, for the malformed-input cases.
class UserWaveBadInputTest : public UserWavePageTest
{
};

TEST_F(UserWaveBadInputTest, EachFailureShowsOneBoxAndChangesNothing)
{
    // A page with its own state to keep: an import, a moved point, another format.
    selectFormat(kPage42kStereo);
    const QString good = constantWav("good.wav", 20000, 42819, 2, 50);
    page->openWavFile(good, {good}, {});
    movePoint(2, 1, 15000);
    selectFormat(kPage42kMono);
    ASSERT_TRUE(page->isModified());
    ASSERT_TRUE(boxes.shown.isEmpty());

    QByteArray valid = userwavetest::wavImage(
        userwavetest::pcm16(1000, 2, [](quint32, int) { return qint16(5); }), 44100, 16, 2);
    // 30 bytes end inside the canonical 44-byte header.
    QByteArray truncated = valid.left(30);
    QByteArray floatTag = valid;
    // Offset 20 is the format tag of the standard header, and 3 marks IEEE floating point.
    floatTag[20] = 3;
    QByteArray zeroRate = valid;
    for (int i = 24; i < 32; ++i)
        zeroRate[i] = 0;  // rate and byte rate
    // A directory named like a WAV file, for the read-error case.
    QDir(folder.path()).mkdir("folder.wav");
    // 1000 bytes of 8-bit mono, used with sample rates outside the accepted 8000 to 384000 Hz.
    const QByteArray frames8 = QByteArray(1000, '\x90');
    QByteArray blockAlign = valid;
    blockAlign[32] = 8;  // frames of 8 bytes for 2 channels of 16 bits
    blockAlign.replace(28, 4, QByteArray::fromHex("20620500"));  // byte rate 44100 x 8
    // Appends a second data chunk of four bytes, then rewrites the RIFF size at offset 4. The file
    // is then consistent apart from the duplicate chunk.
    QByteArray twoData = valid + QByteArray("data") + QByteArray::fromHex("04000000") + QByteArray(4, '\x07');
    twoData.replace(4, 4, QByteArray::fromRawData("\0\0\0\0", 4));
    const quint32 riffSize = quint32(twoData.size() - 8);
    for (int i = 0; i < 4; ++i)
        twoData[4 + i] = char((riffSize >> (8 * i)) & 0xFF);

    struct Case {
        QString name;
        QString path;
        QString text;
    };
    // The extensible form with samples that are not PCM, and 12-bit PCM.
    QByteArray extensibleFloat = userwavetest::wavImage(QByteArray(800, '\0'), 44100, 32, 2);
    // Replaces the plain 24-byte fmt chunk at offset 12 with a longer extensible one, keeping
    // rate, byte rate, block align and bit depth from offset 24. The RIFF size is then fixed to
    // the new length.
    extensibleFloat.replace(12, 24,
                            QByteArray("fmt ") + QByteArray::fromHex("28000000feff0200") +
                                extensibleFloat.mid(24, 12) +
                                QByteArray::fromHex("16002000030000000300000000001000800000aa00389b71"));
    qToLittleEndian<quint32>(quint32(extensibleFloat.size() - 8), extensibleFloat.data() + 4);
    QByteArray twelveBits = valid;
    // Offset 34 is bits per sample; 12 is not one of the accepted depths.
    twelveBits[34] = 12;

    const QString taken = QStringLiteral(
        "WAVE files of integer PCM samples with 8, 16, 24 or 32 bits, at 8000 to 384000 Hz, are taken.");
    // Builds the full refusal text: heading, file name, reason, then the sentence of accepted
    // formats.
    const auto refused = [&](const char *name, const char *why) {
        return QStringLiteral("File Format Error\n%1\n%2\n%3")
            .arg(QLatin1String(name), QLatin1String(why), taken);
    };
    const char *damaged = "Its header is damaged or cut short.";
    const char *contradicts =
        "Its header contradicts itself (two format or data chunks, or a frame size that "
        "does not match its channels).";
    QList<Case> cases = {
        {"truncated", wav("truncated.wav", truncated), refused("truncated.wav", damaged)},
        {"format tag 3", wav("float.wav", floatTag),
         refused("float.wav", "Its samples are floating-point numbers.")},
        {"extensible floating point", wav("xfloat.wav", extensibleFloat),
         refused("xfloat.wav", "Its samples are floating-point numbers.")},
        {"12 bits", wav("twelve.wav", twelveBits), refused("twelve.wav", "Its samples have 12 bits.")},
        {"text", wav("notes.wav", "some notes"), refused("notes.wav", "It is not a WAVE file.")},
        {"zero rate", wav("zerorate.wav", zeroRate), refused("zerorate.wav", damaged)},
        {"directory", folder.filePath("folder.wav"), "File Read Error\nfolder.wav"},
        {"missing", folder.filePath("missing.wav"), "File Read Error\nmissing.wav"},
        {"no frames", wav("empty.wav", userwavetest::wavImage(QByteArray(), 44100, 16, 2)),
         refused("empty.wav", "It holds no sound.")},
        {"10^9 Hz", wav("fast.wav", userwavetest::wavImage(frames8, 1000000000, 8, 1)),
         refused("fast.wav", "Its sample rate of 1000000000 Hz is out of range.")},
        {"1 Hz", wav("slow.wav", userwavetest::wavImage(frames8, 1, 8, 1)),
         refused("slow.wav", "Its sample rate of 1 Hz is out of range.")},
        {"block align against the channels", wav("align.wav", blockAlign), refused("align.wav", contradicts)},
        {"two data chunks", wav("twodata.wav", twoData), refused("twodata.wav", contradicts)},
    };
    // Root can read a file with empty permissions, so the unreadable case is added only for other
    // users.
    if (geteuid() != 0) {
        const QString locked = wav("locked.wav", valid);
        QFile::setPermissions(locked, QFileDevice::Permissions());
        cases.append({"unreadable", locked, "File Read Error\nlocked.wav"});
    }

    // Snapshots of the state each failed open must leave unchanged.
    const QList<UwPagePoint> points = page->points();
    const QByteArray pcmL = page->pcmL();
    const QByteArray data = page->waveInfo().data;
    for (const Case &c : cases) {
        boxes.shown.clear();
        // Exactly one box per failure, read after processEvents. Format, modified flag, names,
        // file line and wave must all stay as before.
        page->openWavFile(c.path, {c.path}, {});
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.shown.size(), 1) << c.name.toStdString();
        EXPECT_EQ(boxes.shown.first().text, c.text) << c.name.toStdString();
        EXPECT_EQ(page->points(), points) << c.name.toStdString();
        EXPECT_EQ(format->currentIndex(), kPage42kMono);
        EXPECT_TRUE(page->isModified());
        EXPECT_EQ(page->pcmL(), pcmL);
        EXPECT_EQ(page->waveInfo().data, data);
        EXPECT_EQ(page->wavFileNames(), QStringList{"good.wav"});
        EXPECT_EQ(fileNameLine(), "User Wave Tone File   <   good.wav");
        EXPECT_TRUE(userWaveScratchLeftovers().isEmpty()) << c.name.toStdString();
    }

    // A join with one bad file fails as a whole, with one box.
    boxes.shown.clear();
    // cases.at(1) is the float file. Joined with good.wav, the whole import fails with that file's
    // message alone.
    page->importWavFiles({good, cases.at(1).path});
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.first().text, cases.at(1).text);
    EXPECT_EQ(page->points(), points);
    EXPECT_EQ(page->wavFileNames(), QStringList{"good.wav"});
    EXPECT_TRUE(userWaveScratchLeftovers().isEmpty());
}

TEST_F(UserWavePageTest, OwnFormatOfALoadedToneFileIsBold)
{
    auto *list = qobject_cast<QListWidget *>(format->view());
    ASSERT_TRUE(list);
    const auto boldEntries = [&] {
        QList<int> rows;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->font().bold())
                rows.append(i);
        return rows;
    };
    // A tone file from the resources: loading it makes its own format current, bolds that entry
    // and the box itself, and leaves the page unmodified.
    page->loadFromFile(":/empty/852/Untitled.ZWT");
    ASSERT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(page->currentFileName(), "Untitled.ZWT");
    const int own = format->currentIndex();
    EXPECT_EQ(boldEntries(), QList<int>{own});
    EXPECT_TRUE(format->font().bold());
    EXPECT_FALSE(page->isModified());

    // Another format: the file's own entry stays bold, the box itself does not.
    selectFormat(own == kPage42kStereo ? kPage21kMono : kPage42kStereo);
    EXPECT_EQ(boldEntries(), QList<int>{own});
    EXPECT_FALSE(format->font().bold());

    // An import makes the wave the WAV's: nothing is bold any more, and the page counts as
    // changed since a tone file is current.
    const QString path = constantWav("i.wav", 1000, 42819, 2, 1);
    page->openWavFile(path, {path}, {});
    EXPECT_TRUE(boldEntries().isEmpty());
    EXPECT_FALSE(format->font().bold());
    EXPECT_EQ(fileNameLine(), "Untitled.ZWT   <   i.wav");
    EXPECT_TRUE(page->isModified());
    // After an import, the default save name follows the WAV, not the loaded tone file.
    EXPECT_EQ(page->getCurrentDefaultSaveBaseName(), "i");

    // A file that cannot be loaded is reported and changes nothing.
    const QList<UwPagePoint> points = page->points();
    // A missing tone file gives one read-error box and leaves the points and names of the import.
    page->loadFromFile(folder.filePath("absent.ZWT"));
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.first().text, "File Read Error\nabsent.ZWT");
    EXPECT_EQ(page->points(), points);
    EXPECT_EQ(page->wavFileNames(), QStringList{"i.wav"});
}

TEST_F(UserWavePageTest, UnsavedChangesQuestion)
{
    // Untitled and nothing imported: nothing worth asking about.
    movePoint(0, 1, 100);
    ASSERT_TRUE(page->isModified());
    // With no tone file and nothing imported, confirmModifiedDataSave returns true without a box
    // even though the flag is set.
    EXPECT_TRUE(page->confirmModifiedDataSave());
    EXPECT_TRUE(boxes.shown.isEmpty());

    const QString path = constantWav("q.wav", 3000, 21409, 1, 7);
    page->openWavFile(path, {path}, {});
    movePoint(0, 1, 200);
    ASSERT_TRUE(page->isModified());

    // Answers are used in order. Cancel makes the first call return false; the second call gets No
    // and returns true.
    boxes.answers = {QMessageBox::Cancel, QMessageBox::No};
    EXPECT_FALSE(page->confirmModifiedDataSave());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.first().text, "User Wave Tone Data has Changed.\nSave Changes?");
    EXPECT_EQ(boxes.shown.first().defaultButton, QMessageBox::Cancel);
    EXPECT_TRUE(page->confirmModifiedDataSave());

    // New answered with Cancel keeps everything.
    boxes.shown.clear();
    boxes.answers = {QMessageBox::Cancel};
    const QList<UwPagePoint> points = page->points();
    // New asks first; answered with Cancel, it stops before loading anything.
    button("newButton")->click();
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(page->points(), points);
    EXPECT_EQ(page->wavFileNames(), QStringList{"q.wav"});

    // New answered with No loads the empty template again.
    boxes.answers = {QMessageBox::No};
    button("newButton")->click();
    EXPECT_TRUE(page->wavFileNames().isEmpty());
    EXPECT_EQ(fileNameLine(), "User Wave Tone File");
    EXPECT_FALSE(page->isModified());
    EXPECT_TRUE(page->isNewData());
}

TEST_F(UserWavePageTest, ImportThroughTheChoosers)
{
    const QString one = constantWav("one.wav", 2000, 42819, 1, 3);
    const QString two = constantWav("two.wav", 3000, 42819, 1, 4);
    QString caption, filter;
    // Replaces the class-wide open-file dialog. The fake records the caption and filter and
    // returns one.wav.
    UserWaveConvertWidget::setFileChooser(
        [&](QWidget *, const QString &c, const QString &, const QString &f) {
            caption = c;
            filter = f;
            return one;
        });
    // invokeMethod calls the slot by name with no arguments, as the button would, so the page asks
    // the chooser for the path.
    ASSERT_TRUE(QMetaObject::invokeMethod(page.get(), "openWavFile"));
    EXPECT_EQ(caption, "Import WAVE File");
    EXPECT_EQ(filter, "WAVE File (*.WAV)");
    EXPECT_EQ(page->wavFileNames(), QStringList{"one.wav"});

    // Cancelled dialogs change nothing.
    UserWaveConvertWidget::setFileChooser(
        [](QWidget *, const QString &, const QString &, const QString &) { return QString(); });
    ASSERT_TRUE(QMetaObject::invokeMethod(page.get(), "openWavFile"));
    // A runner returning false counts as cancelled, even though it filled the paths.
    UserWaveConvertWidget::setMultiSelectRunner([&](QWidget *, QStringList *paths) {
        *paths = {two, one};
        return false;
    });
    ASSERT_TRUE(QMetaObject::invokeMethod(page.get(), "openMultipleWavFile"));
    EXPECT_EQ(page->wavFileNames(), QStringList{"one.wav"});

    UserWaveConvertWidget::setMultiSelectRunner([&](QWidget *, QStringList *paths) {
        *paths = {two, one};
        return true;
    });
    ASSERT_TRUE(QMetaObject::invokeMethod(page.get(), "openMultipleWavFile"));
    // The names follow the order the runner gave, two before one.
    EXPECT_EQ(page->wavFileNames(), (QStringList{"two.wav", "one.wav"}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(UserWavePageTest, DroppedWavFilesAreImported)
{
    selectFormat(kPage42kStereo);
    const QString a = constantWav("d1.WAV", 5000, 42819, 2, 9);
    const QString b = constantWav("d2.wav", 5000, 42819, 2, 9);
    const QString text = wav("notes.txt", "hello");

    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(text)});
    // A drag holding only a non-WAV file is refused at enter.
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(text), QUrl::fromLocalFile(b)});
    // One WAV URL among others is enough to accept the drag. The .txt is skipped, and the
    // upper-case .WAV extension is taken.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The import follows once the drop has been answered.
    EXPECT_TRUE(page->wavFileNames().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(page->wavFileNames(), (QStringList{"d1.WAV", "d2.wav"}));
    // d1.WAV's 5000 frames plus four silent frames put split 1 at 5004.
    EXPECT_EQ(page->points().at(1).start, 5004u);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// A FIFO named .wav, or a link to one, is refused at every way in (Import, Import
// Multiple, a drop) with one box naming it, never waited on; the page keeps its wave.
TEST_F(UserWavePageTest, AFifoIsRefusedAtEveryImport)
{
    const QString good = constantWav("good.wav", 20000, 42819, 2, 50);
    page->openWavFile(good, {good}, {});
    ASSERT_TRUE(boxes.shown.isEmpty());
    const QByteArray pcmL = page->pcmL();
    const auto fifos =
        zqtest::makeFifoAndLink(QDir(folder.path()), QStringLiteral("pipe.wav"), QStringLiteral("link.wav"));
    ASSERT_EQ(fifos.size(), 2);
    zqtest::FifoWatchdog watchdog(fifos);

    // Each way reaches the page as a user would: the class-wide chooser, the multi-select runner,
    // or a drag and drop flushed with processEvents.
    const std::pair<const char *, std::function<void(const QString &)>> ways[] = {
        {"Import",
         [&](const QString &path) {
             UserWaveConvertWidget::setFileChooser(
                 [path](QWidget *, const QString &, const QString &, const QString &) { return path; });
             QMetaObject::invokeMethod(page.get(), "openWavFile");
         }},
        {"Import Multiple",
         [&](const QString &path) {
             // good.wav comes first, so the join must fail as a whole and leave good.wav's wave as
             // the page's.
             UserWaveConvertWidget::setMultiSelectRunner([&, path](QWidget *, QStringList *paths) {
                 *paths = {good, path};
                 return true;
             });
             QMetaObject::invokeMethod(page.get(), "openMultipleWavFile");
         }},
        {"drop",
         [&](const QString &path) {
             QMimeData mime;
             mime.setUrls({QUrl::fromLocalFile(path)});
             QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(page.get(), &enter);
             QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(page.get(), &drop);
             QCoreApplication::processEvents();
         }},
    };
    for (const auto &[way, importOne] : ways) {
        for (const zqtest::SpecialFile &f : fifos) {
            boxes.shown.clear();
            importOne(f.path);
            QCoreApplication::processEvents();
            ASSERT_EQ(boxes.shown.size(), 1) << way << ", " << f.what;
            // The heading is followed only by the file name, for the FIFO and the link alike.
            EXPECT_EQ(boxes.shown.first().text, "File Read Error\n" + QFileInfo(f.path).fileName())
                << way << ", " << f.what;
            EXPECT_EQ(page->pcmL(), pcmL) << way << ", " << f.what;
            EXPECT_EQ(page->wavFileNames(), QStringList{"good.wav"}) << way << ", " << f.what;
        }
    }
    watchdog.stop();
    EXPECT_FALSE(watchdog.fired());
}

// Most tools write 24-bit files in the extensible form: with PCM samples it imports
// exactly as the plain form does.
TEST_F(UserWavePageTest, AnExtensible24BitWavImportsAsThePlainOne)
{
    selectFormat(kPage42kStereo);
    // A varied byte pattern, so any reordering or loss of 24-bit sample bytes shows up in the
    // comparison.
    QByteArray data(3000 * 6, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 37 + i / 7) & 0xFF);
    const QByteArray plainImage = userwavetest::wavImage(data, 44100, 24, 2);
    // The same fmt chunk in the extensible form (40 bytes, PCM sub-format).
    QByteArray extensible = QByteArray("fmt ") + QByteArray::fromHex("28000000feff") +
        plainImage.mid(22, 14) + QByteArray::fromHex("16001800030000000100000000001000800000aa00389b71");
    // Header up to offset 12, the new fmt chunk, then everything after the plain fmt chunk, which
    // ends at offset 36. The RIFF size is fixed on the next line.
    QByteArray extensibleImage = plainImage.left(12) + extensible + plainImage.mid(36);
    qToLittleEndian<quint32>(quint32(extensibleImage.size() - 8), extensibleImage.data() + 4);

    page->openWavFile(wav("plain24.wav", plainImage), {"plain24.wav"}, {});
    const QByteArray plainLeft = page->pcmL();
    const QByteArray plainRight = page->pcmR();
    const QList<UwPagePoint> plainPoints = page->points();
    const QString path = wav("ext24.wav", extensibleImage);
    page->openWavFile(path, {path}, {});
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(page->wavFileNames(), QStringList{"ext24.wav"});
    EXPECT_EQ(page->pcmRate(), 44100u);
    ASSERT_FALSE(plainLeft.isEmpty());
    // Both imports must give the same channel bytes and the same points.
    EXPECT_EQ(page->pcmL(), plainLeft);
    EXPECT_EQ(page->pcmR(), plainRight);
    EXPECT_EQ(page->points(), plainPoints);
}

// Many writers leave out the pad byte behind an odd-sized 8-bit data chunk at the end of
// the file: such a file imports with all its samples.
TEST_F(UserWavePageTest, AnOddEightBitWavWithoutPadByteImports)
{
    QByteArray image = userwavetest::wavImage(QByteArray(4001, '\xC0'), 42819, 8, 1);
    // wavImage pads the 4001-byte data to an even length, so the image is even and its last byte
    // is the pad.
    ASSERT_EQ(image.size() % 2, 0);
    image.chop(1);  // the pad byte
    const QString path = wav("odd8.wav", image);
    page->openWavFile(path, {path}, {});
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(page->wavFileNames(), QStringList{"odd8.wav"});
    // At least two bytes per source frame in pcmL, so all 4001 samples were taken.
    EXPECT_GE(page->pcmL().size(), 4001 * 2);
}

// Run with ZQ_GRAB_DIR set to look at the page after a joined import, zoomed in, and at
// its two dialogs.
TEST_F(UserWavePageTest, GrabForALook)
{
    // Without ZQ_GRAB_DIR the test is skipped, so normal runs write no images.
    const QByteArray dir = qgetenv("ZQ_GRAB_DIR");
    if (dir.isEmpty())
        GTEST_SKIP();
    const QString out = QString::fromLocal8Bit(dir);
    selectFormat(kPage42kStereo);
    page->importWavFiles({constantWav("kick.wav", 30000, 44100, 1, 900, {{2000, 25000}}),
                          constantWav("snare.wav", 50000, 48000, 2, 900),
                          constantWav("hat.wav", 12000, 42819, 2, 9)});
    page->resize(760, 420);
    page->show();
    page->grab().save(out + QStringLiteral("/userwave.png"));
    button("expansion")->click();
    button("expansion")->click();
    page->grab().save(out + QStringLiteral("/userwave-zoomed.png"));
    page->gainDialog()->grab().save(out + QStringLiteral("/userwave-gain.png"));
    kyv::vyro::gui::UserWaveConvertWavMultiSelectDialog multi;
    // The class-wide files chooser is faked so the dialog's open slot fills its list. It is reset
    // afterwards so no later test gets the fake.
    kyv::vyro::gui::UserWaveConvertWavMultiSelectDialog::setFilesChooser(
        [](QWidget *, const QString &, const QString &, const QString &) {
            return QStringList{"/home/musician/waves/kick.wav", "/home/musician/waves/snare.wav"};
        });
    QMetaObject::invokeMethod(&multi, "on_openWav_clicked");
    kyv::vyro::gui::UserWaveConvertWavMultiSelectDialog::setFilesChooser({});
    multi.show();
    multi.grab().save(out + QStringLiteral("/userwave-multi.png"));
}

// Made for a window that fills its pages when shown, the page has no contents until it is
// first shown; it then makes them once, with the new tone a page of its own has at once.
// Closing the window before then asks nothing and makes nothing.
TEST_F(UserWavePageTest, AContentsOnShowPageMakesItsContentsWithTheFirstShow)
{
    QWidget window;
    UserWaveConvertWidget *embedded = nullptr;
    {
        // Pages made while a ContentsOnShow object lives defer their contents; the scope ends
        // before the spy is set up.
        const ContentsOnShow onShow;
        embedded = new UserWaveConvertWidget(&window);
    }
    QSignalSpy made(embedded, &UserWaveConvertWidget::contentsMade);
    EXPECT_FALSE(embedded->hasContents());
    EXPECT_FALSE(embedded->findChild<QComboBox *>("format"));
    EXPECT_TRUE(embedded->points().isEmpty());
    // Without contents there is nothing to save, and asking does not build them.
    EXPECT_TRUE(embedded->confirmModifiedDataSave());
    EXPECT_FALSE(embedded->hasContents());

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Hiding and showing again must not make the contents a second time.
    window.hide();
    window.show();
    EXPECT_EQ(made.count(), 1);
    ASSERT_TRUE(embedded->hasContents());
    EXPECT_TRUE(embedded->findChild<QComboBox *>("format"));
    // The fixture's page was complete from the start; the deferred page must end with the same
    // points, wave and zoom.
    EXPECT_EQ(embedded->points(), page->points());
    EXPECT_TRUE(embedded->isNewData());
    EXPECT_FALSE(embedded->isModified());
    EXPECT_EQ(embedded->pcmL(), page->pcmL());
    EXPECT_TRUE(embedded->checkWaveInfo());
    EXPECT_EQ(embedded->magnification(), page->magnification());
}

// Every entry that needs the form makes the contents first, the new tone included, and
// then does its work as on a page made complete: a WAV file imported before the first
// show is not replaced by the new tone.
TEST_F(UserWavePageTest, AnEntryThatNeedsTheContentsMakesThemFirst)
{
    const QString path = constantWav("early.wav", 20000, 44100, 1, 900);
    // The fixture page's new-tone wave, compared below with what a deferred page builds on demand.
    const QByteArray newToneWave = page->createWaveData(-2, 0, false, false, false, nullptr);
    ASSERT_FALSE(newToneWave.isEmpty());
    using Page = UserWaveConvertWidget;
    struct Case {
        const char *entry;
        std::function<void(Page &)> call;
        std::function<void(Page &)> check;
    };
    const auto imported = [](Page &p) {
        EXPECT_EQ(p.wavFileNames(), QStringList{"early.wav"});
        EXPECT_EQ(p.pcmRate(), 44100u);
        EXPECT_TRUE(p.isNewData());
    };
    // Each entry is called on a page without contents and must build them once before doing its
    // own work. Its check then runs as on a complete page.
    const Case cases[] = {
        {"openWavFile", [&](Page &p) { p.openWavFile(path, {path}, {}); }, imported},
        {"importWavFiles", [&](Page &p) { p.importWavFiles({path}); }, imported},
        {"loadFromFile", [](Page &p) { EXPECT_TRUE(p.loadFromFile(":/empty/852/Untitled.ZWT")); },
         [](Page &p) { EXPECT_EQ(p.currentFileName(), "Untitled.ZWT"); }},
        {"setMagnification", [](Page &p) { p.setMagnification(3.0); },
         [](Page &p) { EXPECT_DOUBLE_EQ(p.magnification(), 3.0); }},
        {"createWaveData",
         [&](Page &p) { EXPECT_EQ(p.createWaveData(-2, 0, false, false, false, nullptr), newToneWave); },
         {}},
        {"currentFreq", [&](Page &p) { EXPECT_EQ(p.currentFreq(), page->currentFreq()); }, {}},
        {"gainDialog", [](Page &p) { EXPECT_TRUE(p.gainDialog()); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        std::unique_ptr<Page> later;
        {
            const ContentsOnShow onShow;
            later = std::make_unique<Page>();
        }
        ASSERT_FALSE(later->hasContents());
        QSignalSpy made(later.get(), &Page::contentsMade);
        c.call(*later);
        EXPECT_TRUE(later->hasContents());
        EXPECT_EQ(made.count(), 1);
        if (c.check)
            c.check(*later);
        // Showing afterwards must not build the contents again.
        later->show();
        EXPECT_EQ(made.count(), 1);
    }
}
