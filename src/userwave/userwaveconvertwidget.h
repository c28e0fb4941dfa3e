#pragma once

#include "base/types/commanderrorcode.h"
#include "ui/contentsonshow.h"
#include "userwave/userwaveplayer.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QMimeData;
class QTemporaryFile;
class QToolButton;

namespace Ui {
class UserWaveConvertWidget;
}

namespace kyv::vyro::file {
class WaveFileHeader;
class ZqSamplingDataFile;
}  // namespace kyv::vyro::file

namespace kyv::vyro::gui {

class UserWaveConvertGainDialog;

// The User Wave Convert page: turns one WAV file, or up to five as splits, into the wave
// of a user wave tone file in one of four formats, and lets the user place each split's
// start, loop and end point on the split point editor.
//
// The imported audio is kept as source PCM (16-bit, left and right, at the WAV's own rate
// plus a silent tail); the wave in the selected format (m_waveInfo) is rebuilt from it on
// every format change. Split points are counted at the selected format's rate (42819 Hz
// or 21409 Hz).
//
// Made under a ContentsOnShow, the page makes its form and first, silent tone when first
// shown, or first thing in an entry that needs them (an import, a load, the format, test
// sounds, the zoom, the gain dialog); until then its state holds no tone.
class UserWaveConvertWidget : public ContentsOnShowPage
{
    Q_OBJECT

public:
    // Start, loop and end point of one split.
    struct Point3 {
        quint32 start = 0;
        quint32 loop = 0;
        quint32 end = 0;
        bool operator==(const Point3 &) const = default;
    };
    // The loop of one imported WAV, or the range of one file inside a joined import, in
    // sample frames of the WAV it describes.
    struct LoopInfo {
        bool hasLoop = false;
        quint32 start = 0;
        quint32 loopStart = 0;
        quint32 loopEnd = 0;
        quint32 sampleRate = 0;
        bool operator==(const LoopInfo &) const = default;
    };
    // The wave in the selected format: signed 16-bit little-endian samples, interleaved
    // when stereo. playbackData is what test playback plays.
    struct WaveInfo {
        QByteArray data;
        QByteArray playbackData;
        bool stereo = false;
        quint32 sampleRate = 0;
    };
    // One step of the WAV converter.
    struct ConvType {
        enum E { SamplingRate = 0, BitRate = 1, Stereo = 2, Cut = 3, Uniformize = 4 };
    };

    static constexpr int kSplitCount = 5;
    static constexpr quint32 kRate21k = 21409;
    static constexpr quint32 kRate42k = 42819;
    static constexpr quint32 kMonoValidPoints = 410000;
    static constexpr quint32 kStereoValidPoints = 205000;
    // Points that separate two splits, and the silence put between joined files.
    static constexpr quint32 kSplitGap = 4;
    static constexpr double kMagnificationMin = 1.0;
    static constexpr double kMagnificationMax = 500.0;
    static constexpr double kMagnificationStep = 1.4;
    // A test sound stops adding loop repeats once it is longer than this.
    static constexpr qsizetype kTestSoundCapBytes = 0x500000;
    static constexpr int kTestSoundRepeats = 10;

    explicit UserWaveConvertWidget(QWidget *parent = nullptr);
    ~UserWaveConvertWidget() override;

    // True when the caller may discard the current data: nothing changed, nothing worth
    // saving, or the user answered No (or Yes and the save went through).
    bool confirmModifiedDataSave();

    // --- Pure rules of the page (no widget needed) ---
    static int getFormatIndex(quint32 rate, bool stereo);
    static quint32 chMaxPoint(bool stereo);
    // Frames a WAV of this rate is cut to before any conversion:
    // trunc(410000 / (21409 / rate)) + 1000, held within 32 bits.
    static quint32 usableFrames(quint32 rate);
    // Each 16-bit little-endian sample times gain, truncated toward zero and clamped;
    // a gain within 1e-7 of 1 returns the input itself.
    static QByteArray changeWaveGain(const QByteArray &pcm, double gain);
    // The nearest point to value x full, a half going up.
    static quint32 positionToPoint(double value, quint32 fullResolution);
    // The full scale: the valid points, raised past any split that reaches beyond them.
    static quint32 fullResolutionFor(const QList<Point3> &points, quint32 validPoints);
    // A length between two points; empty when they are out of order.
    static quint32 spanLength(quint32 from, quint32 to) { return to > from ? to - from : 0; }
    // Mono from a left and right sample: their sum halved, truncated toward zero.
    static qint16 mixToMono(qint16 left, qint16 right);
    static void getLoopInfo(const file::WaveFileHeader &header, LoopInfo *info);
    static void shiftLoopInfo(LoopInfo *info, quint32 offset);
    // The five splits of an import whose wave is `length` points long in the selected
    // format, from one loop description per split (counted at ratio points per frame),
    // before the editor's ordering rules move them.
    static QList<Point3> importPoints(const QList<LoopInfo> &loops, double ratio, quint32 length);

    // --- Format and gain ---
    quint32 currentFreq() const;
    bool isStereoSelected() const;
    bool checkWaveInfo() const;
    double getSubstanceGain(bool forToneFile, double gain) const;
    QString getCurrentDefaultSaveBaseName() const;

    // --- Conversion steps on complete WAV images; empty on failure, m_lastError set ---
    QByteArray convertWaveFormat(ConvType::E type, const QByteArray &wav, quint32 param, bool extractData);
    QByteArray uniformizeWaveData(const QByteArray &wav);
    QByteArray cutWaveLength(const QByteArray &wav, quint32 frames, bool extractData);
    QByteArray adjustWaveLength(const QByteArray &wav, quint32 rate, bool extractData);
    QByteArray convertToStereo(const QByteArray &wav, bool extractData);
    QByteArray convertBitRate(const QByteArray &wav, int bits, bool extractData);
    QByteArray convertSamplingRate(const QByteArray &wav, quint32 rate, bool extractData);

    // --- Import ---
    // Parses the header; on failure reports it (file name as detail) and returns false.
    bool getWaveFileHeader(const QString &path, file::WaveFileHeader *header);
    // Imports the WAV at path, standing for the user's files sourcePaths, with one loop
    // description per split (none: the WAV's own sampler loop). A failure leaves the page
    // as it was.
    void openWavFile(const QString &path, const QStringList &sourcePaths, const QList<LoopInfo> &loops);
    // Joins up to five WAV files as 16-bit stereo at 42819 Hz, with four frames of silence
    // between two files, into outPath; each file's range goes to loopsOut.
    bool concatWavFiles(const QStringList &paths, const QString &outPath, QList<LoopInfo> *loopsOut);
    // One file is imported as it is, two to five are joined as splits; more than five
    // are cut to the first five.
    void importWavFiles(QStringList paths);
    void setMagnification(double magnification);
    // Loads a user wave tone file into the page (the empty template on New); a failure is
    // reported and leaves the page's wave as it was.
    bool loadFromFile(const QString &path);

    // --- Test playback and export ---
    // A piece of the wave: split 0 to 4, -1 the looper range (0 to split 5's end), any
    // other negative number the whole buffer; the head, then the loop section repeated
    // (stopping once the result passes the cap). Empty when there is no wave.
    QByteArray createWaveData(int split, int repeats, bool withHeader, bool fromEarlierPoint, bool fromPlaybackData,
                              int *durationMs);
    // The test sound as a temporary WAV file; empty on failure.
    QString createTestWaveFile(int split, int repeats, int *durationMs);
    void actForSoundTest(int split, bool play);
    // Stops whatever plays; starts this split unless its button was the one playing.
    void actForSoundTest(int split);
    // Tests put in a player of their own; an empty function restores the real one.
    static void setPlayerFactory(UserWavePlayer::Factory factory);
    // The clock that names a second export folder; tests put in their own.
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);

    // --- State, read by the main window's tests and the page's own tests ---
    const QList<Point3> &points() const { return m_points; }
    const WaveInfo &waveInfo() const { return m_waveInfo; }
    const QByteArray &pcmL() const { return m_pcmL; }
    const QByteArray &pcmR() const { return m_pcmR; }
    quint32 pcmRate() const { return m_pcmRate; }
    bool isModified() const { return m_modified; }
    bool isNewData() const { return m_isNewData; }
    bool pointsAre42k() const { return m_pointsAre42k; }
    quint32 fullResolution() const { return m_fullResolution; }
    quint32 validResolution() const { return m_validResolution; }
    double magnification() const { return m_magnification; }
    const QStringList &wavFileNames() const { return m_wavFileNames; }
    const QString &currentFileName() const { return m_currentFileName; }
    comm::CommandErrorCode::T lastError() const { return m_lastError; }
    UserWaveConvertGainDialog *gainDialog() const;

    // The open-file chooser (QFileDialog::getOpenFileName's arguments). Tests install
    // their own so that nothing waits on a real dialog; an empty function restores Qt's.
    using FileChooser = std::function<QString(QWidget *parent, const QString &caption, const QString &dir,
                                              const QString &filter)>;
    static void setFileChooser(FileChooser chooser);
    // Runs the multiple WAV selection dialog; returns whether it was accepted and its
    // paths. Tests install their own; an empty function restores the real dialog.
    using MultiSelectRunner = std::function<bool(QWidget *parent, QStringList *paths)>;
    static void setMultiSelectRunner(MultiSelectRunner runner);
    // Runs the gain dialog modally and returns its result. Tests install their own; an
    // empty function restores exec().
    using GainDialogRunner = std::function<int(UserWaveConvertGainDialog *dialog)>;
    static void setGainDialogRunner(GainDialogRunner runner);

signals:
    void enablingModeChangeRequired();
    void disablingModeChangeRequired();

private slots:
    void updateSplitEditorWidgetResolution();
    void updateSplitEditorWidgetPoints();
    void updateFormatComboBoxFont();
    void openZwtFile();
    void openWavFile();
    void openMultipleWavFile();
    void saveZwtFile();
    void saveWavFile();
    void onSplitPointChanged(uint splitNumber, int type, double value);
    void stopSound();
    void updateWaveInfoByPcmInfo();
    void on_expansion_clicked();
    void on_reduction_clicked();
    void on_newButton_clicked();
    void on_playLooper_clicked();
    void on_playSplit1_clicked();
    void on_playSplit2_clicked();
    void on_playSplit3_clicked();
    void on_playSplit4_clicked();
    void on_playSplit5_clicked();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The form, the split point editor, the gain dialog and the first, silent tone.
    void makeContents() override;
    void updateFileNameText();
    int runGainDialog();
    // Asks for the path to save to, then for the gain; cancelling the gain dialog asks
    // for the path again. Empty when the path dialog is cancelled.
    QString askSavePath(const QString &folder, const QString &caption, const QString &filter);
    QToolButton *splitNumToToolButton(int splitNumber) const;
    // One converter step from file to file; the step's result, with m_lastError set.
    int convertWaveFile(ConvType::E type, const QString &source, const QString &target, quint32 param);
    // The WAV at path cut to its usable length as 16-bit stereo at targetRate (0: its own
    // rate), in a scratch file that goes with its last owner; none after reporting.
    std::shared_ptr<QTemporaryFile> prepareImportFile(const QString &path, const file::WaveFileHeader &header,
                                                      quint32 targetRate);
    static QStringList wavPathsOf(const QMimeData *mime);

    std::unique_ptr<Ui::UserWaveConvertWidget> m_ui;
    double m_magnification = 1.0;
    std::unique_ptr<file::ZqSamplingDataFile> m_dataFile;
    quint32 m_fullResolution = 1;
    quint32 m_validResolution = 1;
    bool m_pointsAre42k = false;
    QList<Point3> m_points;
    std::unique_ptr<UserWavePlayer> m_sound;
    QByteArray m_pcmL;
    QByteArray m_pcmR;
    quint32 m_pcmRate = 0;
    WaveInfo m_waveInfo;
    bool m_isNewData = true;
    bool m_loadedStereo = false;
    std::shared_ptr<QTemporaryFile> m_testWaveFile;
    QTimer m_soundTimer;
    QString m_currentFileName;
    QStringList m_wavFileNames;
    bool m_modified = false;
    UserWaveConvertGainDialog *m_gainDialog = nullptr;
    comm::CommandErrorCode::T m_lastError = comm::CommandErrorCode::None;
};

}  // namespace kyv::vyro::gui
