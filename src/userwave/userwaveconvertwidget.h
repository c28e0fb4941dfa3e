#pragma once

#include "base/types/commanderrorcode.h"
#include "ui/contentsonshow.h"
#include "userwave/userwaveconverter.h"
#include "userwave/userwaveplayer.h"
#include "userwave/userwaverules.h"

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
// What only computes lives beside it: the arithmetic in UserWaveRules (whose names the
// page carries as its own), the file work in UserWaveConverter.
//
// Made under a ContentsOnShow, the page makes its form and first, silent tone when first
// shown, or first thing in an entry that needs them (an import, a load, the format, test
// sounds, the zoom, the gain dialog); until then its state holds no tone.
class UserWaveConvertWidget : public ContentsOnShowPage, public UserWaveRules
{
    Q_OBJECT

public:
    explicit UserWaveConvertWidget(QWidget *parent = nullptr);
    ~UserWaveConvertWidget() override;

    // True when the caller may discard the current data: nothing changed, nothing worth
    // saving, or the user answered No (or Yes and the save went through).
    bool confirmModifiedDataSave();

    // --- Format and gain ---
    quint32 currentFreq() const;
    bool isStereoSelected() const;
    bool checkWaveInfo() const;
    double getSubstanceGain(bool forToneFile, double gain) const;
    QString getCurrentDefaultSaveBaseName() const;

    // --- Conversion steps on complete WAV images (the converter's); empty on failure,
    // lastError() set ---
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
    // as it was. What the selected format cannot hold is said afterwards, file by file.
    void openWavFile(const QString &path, const QStringList &sourcePaths, const QList<LoopInfo> &loops);
    // Joins up to five WAV files as 16-bit stereo at 42819 Hz, with four frames of silence
    // between two files, into outPath; each file's range goes to loopsOut.
    bool concatWavFiles(const QStringList &paths, const QString &outPath, QList<LoopInfo> *loopsOut);
    // One file is imported as it is, two to five are joined as splits; of more than five
    // the first five are taken. A warning names the files left out and those cut.
    void importWavFiles(QStringList paths);
    // The warning after an import (empty when everything was taken): the files of names
    // cut or left out by their shares, the files left over beyond the split count, and
    // how long a wave `format` holds (validPoints at rate).
    static QString importShortfallText(const QStringList &names, const QList<ImportShare> &shares,
                                       const QStringList &leftOver, const QString &format, quint32 rate,
                                       quint32 validPoints);
    void setMagnification(double magnification);
    // Loads a user wave tone file into the page (the empty template on New); a failure is
    // reported and leaves the page's wave as it was.
    bool loadFromFile(const QString &path);

    // --- Test playback and export ---
    // A piece of the wave: split 0 to 4, -1 the looper range (0 to split 5's end), any
    // other negative number the whole buffer; the head, then the loop section repeated
    // (stopping once the result passes the cap). Empty when there is no wave.
    QByteArray createWaveData(int split, int repeats, bool withHeader, bool fromEarlierPoint,
                              bool fromPlaybackData, int *durationMs);
    // The test sound as a temporary WAV file; empty on failure.
    QString createTestWaveFile(int split, int repeats, int *durationMs);
    void actForSoundTest(int split, bool play);
    // Stops whatever plays; starts this split unless its button was the one playing.
    void actForSoundTest(int split);
    // Tests put in a player of their own; an empty function restores the real one.
    static void setPlayerFactory(UserWavePlayer::Factory factory);
    // What the page says when a test sound does not start or stops early.
    static QString soundFailureText(UserWavePlayer::Failure failure);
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
    comm::CommandErrorCode::T lastError() const { return m_converter.lastError(); }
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
    // The WAV at path cut to its usable length as 16-bit stereo at targetRate (0: its own
    // rate), in a scratch file that goes with its last owner; none after reporting.
    std::shared_ptr<QTemporaryFile> prepareImportFile(const QString &path, const file::WaveFileHeader &header,
                                                      quint32 targetRate);
    static QStringList wavPathsOf(const QMimeData *mime);
    // A sound stopped by its output's error (null: a player gone meanwhile): the page goes
    // idle and says why.
    void onSoundFailed(UserWavePlayer *player);
    // What an import takes from its WAV before any of it reaches the page.
    struct ImportRead {
        QByteArray left;
        QByteArray right;
        quint32 rate = 0;
        quint32 sourceFrames = 0;
        qint64 dataBytes = 0;
        QList<LoopInfo> loops;
    };
    // The reading half of an import (the WAV at path, with one loop description per
    // split; none: the WAV's own sampler loop): it touches no widget and nothing of the
    // page but its converter, so it runs beside the GUI thread. False after reporting a
    // failure.
    bool readImport(const QString &path, const QList<LoopInfo> &loops, ImportRead *read);
    // The page takes what readImport() read, standing for the user's files sourcePaths;
    // shares gets what the wave keeps of each source file.
    void applyImport(const ImportRead &read, const QStringList &sourcePaths, QList<ImportShare> *shares);
    // Runs an import's reading beside the GUI thread (see runBesideGuiThread()); the
    // failures it found are reported once it has ended, in their order.
    bool runImportBeside(const std::function<bool()> &work);
    // Reports an import's failure at once, or holds it while the import runs beside the
    // GUI thread.
    void reportImportFailure(const std::function<void()> &report);
    void warnImportShortfall(const QStringList &sourcePaths, const QList<ImportShare> &shares,
                             const QStringList &leftOver);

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
    UserWaveConverter m_converter;
    // The failures held while an import runs beside the GUI thread; null otherwise.
    QList<std::function<void()>> *m_heldImportReports = nullptr;
};

}  // namespace kyv::vyro::gui
