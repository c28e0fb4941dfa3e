/*
 * Drives the page that turns WAV files and user wave tone files into a five-split user wave tone,
 * plays each split as a test sound, and saves the result as a tone file or as WAV files. Loaded or
 * imported audio is kept as separate left and right sample buffers at their source rate (m_pcmL,
 * m_pcmR, m_pcmRate). updateWaveInfoByPcmInfo converts these to the selected format's rate and
 * channel mode in m_waveInfo, which test playback and both savers read. Split points live in
 * m_points, counted at 21 kHz or 42 kHz as m_pointsAre42k says; they are mirrored to the split
 * point editor as fractions of m_fullResolution, and editor moves come back through
 * onSplitPointChanged. Static hooks can replace the file choosers, the gain and multi-select
 * dialogs, the player and the clock; each falls back to the real Qt dialog or default when empty.
 */
#include "userwave/userwaveconvertwidget.h"

#include "ui_userwaveconvertwidget.h"

#include "base/directorymanager.h"
#include "base/errorconverter.h"
#include "base/regularfile.h"
#include "base/settings.h"
#include "base/wholefilewriter.h"
#include "base/types/messagedialogtype.h"
#include "catalogue/psutility.h"
#include "editor/splitpointeditor.h"
#include "files/audio/ndpcmconverter.h"
#include "files/audio/wavefileheader.h"
#include "files/zqsamplingdatafile.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/sampling.h"
#include "ui/besideguithread.h"
#include "ui/messagedialog.h"
#include "ui/savefilenamegetter.h"
#include "ui/waitingnotifierwindow.h"
#include "userwave/userwaveconvertgaindialog.h"
#include "userwave/userwaveconvertwavmultiselectdialog.h"
#include "userwave/userwavedatabody.h"
#include "userwave/userwaveplayer.h"
#include "userwave/userwavetonefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QTemporaryFile>
#include <QToolButton>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace kyv::vyro::gui {

namespace {

namespace PS = sysex::PS;

// Magnification thresholds: a request above max + 0.2 is clamped to the maximum, one
// below 1.2 to 1.0.
constexpr double kUserWaveZoomUpperSlack = 0.2;
constexpr double kUserWaveZoomLowerLimit = 1.2;

// Resource path of the silent tone that New loads. loadFromFile compares against this exact string
// to decode the template at 21 kHz.
const QString &userWaveTemplatePath()
{
    static const QString path = QStringLiteral(":/empty/852/Untitled.ZWT");
    return path;
}

// Entries in combo order: indexes 0 and 1 are 21 kHz and 2 and 3 are 42 kHz, and odd indexes are
// stereo, which currentFreq, isStereoSelected and getFormatIndex's results rely on.
// QT_TRANSLATE_NOOP only marks the texts; makeContents translates them under the same context.
const QStringList &userWaveFormatTexts()
{
    static const QStringList texts = {
        QT_TRANSLATE_NOOP("UserWaveConvertWidget", "21kHz Mono"),
        QT_TRANSLATE_NOOP("UserWaveConvertWidget", "21kHz Stereo"),
        QT_TRANSLATE_NOOP("UserWaveConvertWidget", "42kHz Mono"),
        QT_TRANSLATE_NOOP("UserWaveConvertWidget", "42kHz Stereo"),
    };
    return texts;
}

// These function-local statics hold the replaceable hooks shared by every instance of the page. An
// empty std::function means the real dialog, player or clock is used, and a hook stays in force
// for all instances until it is set again.
UserWaveConvertWidget::FileChooser &userWaveFileChooser()
{
    static UserWaveConvertWidget::FileChooser chooser;
    return chooser;
}

UserWaveConvertWidget::GainDialogRunner &userWaveGainDialogRunner()
{
    static UserWaveConvertWidget::GainDialogRunner runner;
    return runner;
}

UserWavePlayer::Factory &userWavePlayerFactory()
{
    static UserWavePlayer::Factory factory;
    return factory;
}

UserWaveConvertWidget::Clock &userWaveClock()
{
    static UserWaveConvertWidget::Clock clock;
    return clock;
}

UserWaveConvertWidget::MultiSelectRunner &userWaveMultiSelectRunner()
{
    static UserWaveConvertWidget::MultiSelectRunner runner;
    return runner;
}

}  // namespace

// --- construction ---

UserWaveConvertWidget::UserWaveConvertWidget(QWidget *parent)
    : ContentsOnShowPage(parent)
    , m_dataFile(std::make_unique<file::ZqSamplingDataFile>())
{
    // Single shot: one timeout ends one test sound, and stopSound then resets every play button.
    m_soundTimer.setSingleShot(true);
    connect(&m_soundTimer, &QTimer::timeout, this, &UserWaveConvertWidget::stopSound);
    // Lets dragEnterEvent and dropEvent receive WAV files dropped anywhere on the page.
    setAcceptDrops(true);

    // The form, the split point editor and decoding and converting the silent template
    // are a good part of the program's start-up, for a page the musician may not open.
    makeContentsUnlessOnShow();
}

void UserWaveConvertWidget::makeContents()
{
    m_ui = std::make_unique<Ui::UserWaveConvertWidget>();
    // The gain dialog is created with the contents and parented to the page, so askSavePath and
    // both savers can read its gain.
    m_gainDialog = new UserWaveConvertGainDialog(this);

    m_ui->setupUi(this);
    m_ui->splitPointEditor->initialize();
    if (QWidget *inner = m_ui->splitPointEditor->widget())
        inner->setObjectName(QStringLiteral("scrollAreaWidgetContents_2"));

    auto *openMenu = new QMenu(m_ui->openButton);
    openMenu->addAction(tr("Open"), this, &UserWaveConvertWidget::openZwtFile);
    // qOverload<> picks the parameterless openWavFile, which asks for a path, over the overload
    // that takes a path, sources and loops.
    openMenu->addAction(tr("Import WAVE File"), this, qOverload<>(&UserWaveConvertWidget::openWavFile));
    openMenu->addAction(tr("Import Multiple WAVE Files"), this, &UserWaveConvertWidget::openMultipleWavFile);
    m_ui->openButton->setMenu(openMenu);
    auto *saveMenu = new QMenu(m_ui->saveButton);
    saveMenu->addAction(tr("Save"), this, &UserWaveConvertWidget::saveZwtFile);
    saveMenu->addAction(tr("Export as WAVE File"), this, &UserWaveConvertWidget::saveWavFile);
    m_ui->saveButton->setMenu(saveMenu);

    // A list widget as model and view, so that each entry can carry its own font.
    auto *formatList = new QListWidget(m_ui->format);
    for (const QString &text : userWaveFormatTexts())
        formatList->addItem(QCoreApplication::translate("UserWaveConvertWidget", text.toUtf8().constData()));
    m_ui->format->setModel(formatList->model());
    m_ui->format->setView(formatList);
    // Set before the connections below, so choosing the first format here triggers none of the
    // handlers.
    m_ui->format->setCurrentIndex(0);

    // All three handlers run on each format change, in connection order: points are rescaled and
    // the resolution set first, then the fonts updated, then the wave converted to the new format.
    connect(m_ui->format, &QComboBox::currentIndexChanged, this,
            &UserWaveConvertWidget::updateSplitEditorWidgetResolution);
    connect(m_ui->format, &QComboBox::currentIndexChanged, this,
            &UserWaveConvertWidget::updateFormatComboBoxFont);
    connect(m_ui->format, &QComboBox::currentIndexChanged, this,
            &UserWaveConvertWidget::updateWaveInfoByPcmInfo);
    connect(m_ui->splitPointEditor,
            qOverload<unsigned, int, double>(&ted::gui::SplitPointEditor::splitPointChanged), this,
            &UserWaveConvertWidget::onSplitPointChanged);

    // The page's first contents: a new, silent tone.
    m_ui->newButton->click();
    // These run whether or not New loaded the template, so the editor has a resolution even when
    // that load failed and left the points as they were.
    updateSplitEditorWidgetResolution();
    m_ui->splitPointEditor->updateAllHandlePositionWithMinMax();
    // 0.0 is below kUserWaveZoomLowerLimit, so it is clamped to kMagnificationMin and the
    // reduction button disabled: the page starts fully zoomed out.
    setMagnification(0.0);
}

// The dialog is made by makeContents, so the contents are ensured before it is returned.
UserWaveConvertGainDialog *UserWaveConvertWidget::gainDialog() const
{
    ensureContents();
    return m_gainDialog;
}

UserWaveConvertWidget::~UserWaveConvertWidget()
{
    // Stops a playing test sound before the player is destroyed with the page.
    if (m_sound)
        m_sound->stop();
}

void UserWaveConvertWidget::setFileChooser(FileChooser chooser)
{
    // Affects every instance; an empty function returns openWavFile and openZwtFile to
    // QFileDialog::getOpenFileName.
    userWaveFileChooser() = std::move(chooser);
}

void UserWaveConvertWidget::setMultiSelectRunner(MultiSelectRunner runner)
{
    // An empty runner makes openMultipleWavFile show the real multi-select dialog.
    userWaveMultiSelectRunner() = std::move(runner);
}

// --- format and gain ---

quint32 UserWaveConvertWidget::currentFreq() const
{
    // Maps the format index to its rate: 0 and 1 give kRate21k, 2 and 3 give kRate42k. Any other
    // index, such as -1 with no selection, gives 1, a rate no format has, so checkWaveInfo fails
    // for it.
    ensureContents();
    switch (m_ui->format->currentIndex()) {
    case 0:
    case 1:
        return kRate21k;
    case 2:
    case 3:
        return kRate42k;
    default:
        return 1;
    }
}

bool UserWaveConvertWidget::isStereoSelected() const
{
    ensureContents();
    const int index = m_ui->format->currentIndex();
    // Indexes 1 and 3 are the stereo formats.
    return index == 1 || index == 3;
}

bool UserWaveConvertWidget::checkWaveInfo() const
{
    // True only when m_waveInfo was made for the current format: both buffers non-empty and
    // equally long, stereo data an even number of bytes, and rate and channel mode equal to the
    // combo's. createWaveData reconverts once when this fails.
    ensureContents();
    const WaveInfo &w = m_waveInfo;
    return !w.data.isEmpty() && !w.playbackData.isEmpty() && (!w.stereo || w.data.size() % 2 == 0) &&
        w.data.size() == w.playbackData.size() && w.sampleRate == currentFreq() &&
        w.stereo == isStereoSelected();
}

double UserWaveConvertWidget::getSubstanceGain(bool forToneFile, double gain) const
{
    // The gain really applied depends on whether the wave came from WAV imports and on whether it
    // is for a tone file; substanceGain makes that choice.
    return substanceGain(!m_wavFileNames.isEmpty(), forToneFile, gain);
}

QString UserWaveConvertWidget::getCurrentDefaultSaveBaseName() const
{
    // completeBaseName drops only the last suffix, so "a.b.wav" gives "a.b". The first imported
    // WAV wins over the opened tone file; with neither, askSavePath proposes just the folder.
    if (!m_wavFileNames.isEmpty())
        return QFileInfo(m_wavFileNames.first()).completeBaseName();
    if (!m_currentFileName.isEmpty())
        return QFileInfo(m_currentFileName).completeBaseName();
    return QString();
}

void UserWaveConvertWidget::updateFileNameText()
{
    // A new tone shows a generic label. Imported WAV names follow the tone name after "   <   ",
    // e.g. "X.ZWT   <   a.wav, b.wav".
    QString text = m_currentFileName.isEmpty() ? tr("User Wave Tone File") : m_currentFileName;
    if (!m_wavFileNames.isEmpty())
        text += QStringLiteral("   <   ") + m_wavFileNames.join(QStringLiteral(", "));
    m_ui->fileName->setText(text);
}

void UserWaveConvertWidget::updateFormatComboBoxFont()
{
    auto *list = qobject_cast<QListWidget *>(m_ui->format->view());
    QFont boxFont = m_ui->format->font();
    // own stays -1 for a new tone or once WAVs were imported, so nothing is bold then; otherwise
    // it is the format the opened tone file was stored in, read from m_pcmRate and whether a right
    // channel exists.
    int own = -1;
    if (!m_currentFileName.isEmpty() && m_wavFileNames.isEmpty())
        own = getFormatIndex(m_pcmRate, !m_pcmR.isEmpty());
    if (list) {
        for (int i = 0; i < list->count(); ++i) {
            QFont entryFont = boxFont;
            entryFont.setBold(i == own);
            list->item(i)->setFont(entryFont);
        }
    }
    // The box itself is bold only while the file's own format is the selected one.
    boxFont.setBold(own >= 0 && m_ui->format->currentIndex() == own);
    m_ui->format->setFont(boxFont);
}

QToolButton *UserWaveConvertWidget::splitNumToToolButton(int splitNumber) const
{
    // Numbers 0 to 4 give the split play buttons; any other number, as the -1 that the looper and
    // stopSound use, gives the looper button.
    switch (splitNumber) {
    case 0:
        return m_ui->playSplit1;
    case 1:
        return m_ui->playSplit2;
    case 2:
        return m_ui->playSplit3;
    case 3:
        return m_ui->playSplit4;
    case 4:
        return m_ui->playSplit5;
    default:
        return m_ui->playLooper;
    }
}

// --- New and the unsaved-changes question ---

void UserWaveConvertWidget::on_newButton_clicked()
{
    // Cancelling the save question keeps the current tone untouched.
    if (!confirmModifiedDataSave())
        return;
    if (loadFromFile(userWaveTemplatePath())) {
        // The template's points are all 0, which the editor's ordering would turn into
        // five one-point splits; a new page holds none, so each split is laid out empty
        // (its loop at its end, one point after its start).
        m_points.clear();
        for (quint32 j = 0; j < quint32(kSplitCount); ++j) {
            // Worked: split j starts at j * (kSplitGap + 1) and its loop and end sit one point
            // later, so split 2 spans 2 * (kSplitGap + 1) to one past it, clear of split 1.
            const quint32 start = j * (kSplitGap + 1);
            m_points.append({start, start + 1, start + 1});
        }
        updateSplitEditorWidgetResolution();
        m_ui->splitPointEditor->updateAllHandlePositionWithMinMax();
        m_modified = false;
    }
    // Set whether or not the template loaded; it is passed to UserWaveToneFile::compose when
    // saving.
    m_isNewData = true;
    // With no file name, updateFormatComboBoxFont bolds nothing and confirmModifiedDataSave asks
    // nothing unless WAVs were imported.
    m_currentFileName = QString();
    updateFileNameText();
    updateFormatComboBoxFont();
}

bool UserWaveConvertWidget::confirmModifiedDataSave()
{
    // Returns whether the caller may replace the current tone.
    if (!m_modified)
        return true;
    // A tone neither loaded from a file nor imported, such as a new one whose points were moved,
    // is given up without asking.
    if (m_currentFileName.isEmpty() && m_wavFileNames.isEmpty())
        return true;
    switch (MessageDialog::confirmModifiedZwtSave()) {
    case QMessageBox::No:
        return true;
    case QMessageBox::Yes:
        saveZwtFile();
        // Yes proceeds only if the save cleared m_modified, so a cancelled or failed save blocks
        // the caller; any answer other than Yes or No also blocks.
        return !m_modified;
    default:
        return false;
    }
}

// --- conversion steps ---

QByteArray UserWaveConvertWidget::convertWaveFormat(ConvType::E type, const QByteArray &wav, quint32 param,
                                                    bool extractData)
{
    // Every conversion helper below funnels into m_converter with a type and one parameter whose
    // meaning follows the type: frames for Cut, bits for BitRate, a rate for SamplingRate, and 0
    // otherwise.
    return m_converter.convertWaveFormat(type, wav, param, extractData);
}

QByteArray UserWaveConvertWidget::uniformizeWaveData(const QByteArray &wav)
{
    return convertWaveFormat(ConvType::Uniformize, wav, 0, false);
}

QByteArray UserWaveConvertWidget::cutWaveLength(const QByteArray &wav, quint32 frames, bool extractData)
{
    return convertWaveFormat(ConvType::Cut, wav, frames, extractData);
}

QByteArray UserWaveConvertWidget::adjustWaveLength(const QByteArray &wav, quint32 rate, bool extractData)
{
    // Cuts to the frames usable at the given rate, as usableFrames counts them.
    return cutWaveLength(wav, usableFrames(rate), extractData);
}

QByteArray UserWaveConvertWidget::convertToStereo(const QByteArray &wav, bool extractData)
{
    return convertWaveFormat(ConvType::Stereo, wav, 0, extractData);
}

QByteArray UserWaveConvertWidget::convertBitRate(const QByteArray &wav, int bits, bool extractData)
{
    return convertWaveFormat(ConvType::BitRate, wav, quint32(bits), extractData);
}

QByteArray UserWaveConvertWidget::convertSamplingRate(const QByteArray &wav, quint32 rate, bool extractData)
{
    return convertWaveFormat(ConvType::SamplingRate, wav, rate, extractData);
}

// --- import ---

bool UserWaveConvertWidget::getWaveFileHeader(const QString &path, file::WaveFileHeader *header)
{
    auto result = header->parse(path);
    // No sound, or a rate that would make it vanish or swell when converted, would
    // only replace the page's wave with an empty or absurd one.
    if (result == file::WaveParseResult::Success && !header->hasImportableSound())
        result = file::WaveParseResult::Unsupported;
    if (result == file::WaveParseResult::Success)
        return true;
    const QString name = QFileInfo(path).fileName();
    // A refused file says why, and what would be taken.
    const QVariant detail = result == file::WaveParseResult::Unsupported
        ? QVariant(
              QStringList{name, header->importRefusalText(), file::WaveFileHeader::importableFormatText()})
        : QVariant(name);
    // The parse result becomes the command error code that MessageDialog reports; the report is
    // held while an import runs beside the GUI thread.
    const comm::CommandErrorCode::T code = etc::ErrorConverter::waveParseResultToCommandError(result);
    reportImportFailure([code, detail] { MessageDialog::request(code, detail); });
    return false;
}

std::shared_ptr<QTemporaryFile> UserWaveConvertWidget::prepareImportFile(const QString &path,
                                                                         const file::WaveFileHeader &header,
                                                                         quint32 targetRate)
{
    // Converts the WAV into a temporary file at targetRate; readImport passes 0 and keeps the
    // file's own rate, concatWavFiles passes kRate42k. A null result is reported with the
    // converter's last error, and the caller stops.
    std::shared_ptr<QTemporaryFile> prepared =
        m_converter.prepareImportFile(path, header.m_sampleRate, targetRate);
    if (!prepared) {
        const comm::CommandErrorCode::T code = m_converter.lastError();
        const QVariant detail(QFileInfo(path).fileName());
        reportImportFailure([code, detail] { MessageDialog::request(code, detail); });
    }
    return prepared;
}

void UserWaveConvertWidget::openWavFile()
{
    etc::Settings *settings = etc::Settings::get();
    // The folder is set up before the dialog opens in it.
    etc::Settings::setupDir(settings->m_waveDataDirectory);
    const QString caption = tr("Import WAVE File");
    const QString dir = QDir(settings->m_waveDataDirectory).absolutePath();
    const QString filter = tr("WAVE File (*.WAV)");
    const QString path = userWaveFileChooser() ? userWaveFileChooser()(this, caption, dir, filter)
                                               : QFileDialog::getOpenFileName(this, caption, dir, filter);
    if (path.isEmpty())
        return;
    // The sources name just this file, and no loops are given, so readImport takes the file's own
    // loop from its header.
    openWavFile(path, {path}, {});
}

void UserWaveConvertWidget::openWavFile(const QString &path, const QStringList &sourcePaths,
                                        const QList<LoopInfo> &loops)
{
    ensureContents();
    QList<ImportShare> shares;
    bool imported = false;
    {
        WaitingNotifierWindow wait;
        wait.display();
        ImportRead read;
        // Reading runs beside the GUI thread; applying touches widgets, so it runs afterwards on
        // this thread, still under the waiting window.
        imported = runImportBeside([&] { return readImport(path, loops, &read); });
        if (imported)
            applyImport(read, sourcePaths, &shares);
    }
    if (imported)
        warnImportShortfall(sourcePaths, shares, {});
}

bool UserWaveConvertWidget::runImportBeside(const std::function<bool()> &work)
{
    // Failures found while work runs are collected in held instead of being shown; once
    // runBesideGuiThread has returned they are shown in order on this thread.
    QList<std::function<void()>> held;
    bool done = false;
    m_heldImportReports = &held;
    try {
        runBesideGuiThread([&] { done = work(); });
    } catch (...) {
        // The pointer is cleared on the exception path as well, so no later report is appended to
        // the destroyed local list.
        m_heldImportReports = nullptr;
        throw;
    }
    m_heldImportReports = nullptr;
    for (const std::function<void()> &report : std::as_const(held))
        report();
    return done;
}

void UserWaveConvertWidget::reportImportFailure(const std::function<void()> &report)
{
    // While an import runs, the report waits in the held list; otherwise it is shown at once.
    if (m_heldImportReports)
        m_heldImportReports->append(report);
    else
        report();
}

bool UserWaveConvertWidget::readImport(const QString &path, const QList<LoopInfo> &loops, ImportRead *read)
{
    const QString name = QFileInfo(path).fileName();
    const auto fileReadFailure = [this, name] {
        reportImportFailure([name] { MessageDialog::request(MessageDialogType::FileRead, QVariant(name)); });
    };

    file::WaveFileHeader header;
    if (!getWaveFileHeader(path, &header))
        return false;
    // Given loops come from concatWavFiles, one per joined file; a single WAV's own loop is read
    // from its header.
    QList<LoopInfo> loopList = loops;
    if (loopList.isEmpty()) {
        LoopInfo own;
        getLoopInfo(header, &own);
        loopList.append(own);
    }
    {
        // The probe checks the file opens as a regular file before any conversion, and closes at
        // the end of the block.
        QFile probe(path);
        if (!etc::RegularFile::open(probe)) {
            fileReadFailure();
            return false;
        }
    }

    std::shared_ptr<QTemporaryFile> prepared = prepareImportFile(path, header, 0);
    if (!prepared)
        return false;

    // 16-bit stereo frames at the WAV's own rate, read in blocks: left and right apart,
    // each followed by silence up to the valid points of its format.
    file::WaveFileHeader preparedHeader;
    if (preparedHeader.parse(prepared->fileName()) != file::WaveParseResult::Success) {
        fileReadFailure();
        return false;
    }
    const qint64 dataBytes = preparedHeader.m_dataSize;
    // Each prepared frame is 16-bit stereo, four bytes, so 4,000 data bytes are 1,000 frames.
    const qsizetype frames = qsizetype(dataBytes / 4);
    const bool mono = header.m_channels == 1;
    // The tail in bytes is chMaxPoint points of two bytes each, for the channel mode the source
    // has.
    const qsizetype tail = qsizetype(chMaxPoint(!mono)) * 2;
    QByteArray left;
    QByteArray right;
    const bool split = UserWaveConverter::splitFrames(prepared->fileName(), frames, mono, tail, &left, &right);
    // Drops this reference to the temporary file once its frames are held in memory.
    prepared.reset();
    if (!split) {
        fileReadFailure();
        return false;
    }
    read->left = std::move(left);
    read->right = std::move(right);
    // Rate and frame count are the source file's, not the prepared file's; applyImport scales
    // positions by them.
    read->rate = header.m_sampleRate;
    read->sourceFrames = header.frames();
    read->dataBytes = dataBytes;
    read->loops = loopList;
    return true;
}

void UserWaveConvertWidget::applyImport(const ImportRead &read, const QStringList &sourcePaths,
                                        QList<ImportShare> *shares)
{
    m_pcmL = read.left;
    m_pcmR = read.right;
    m_pcmRate = read.rate;

    // The ratio turns source positions into positions at the selected format's rate.
    const double ratio = double(currentFreq()) / double(m_pcmRate);
    // dataBytes are 4-byte frames, so dataBytes * ratio / 4 is the length in format points:
    // 400,000 bytes at a ratio of 0.5 give 50,000 points, then capped at m_validResolution.
    const double length = std::trunc(double(read.dataBytes) * ratio * 0.25);
    const quint32 len = quint32(std::min(length, double(m_validResolution)));
    // Points and each source's share are both computed against the same capped length len.
    m_points = importPoints(read.loops, ratio, len);
    *shares = importShares(read.loops, read.sourceFrames, ratio, len);

    // Only file names are kept, for the name label and the default save name.
    m_wavFileNames.clear();
    for (const QString &source : sourcePaths)
        m_wavFileNames.append(QFileInfo(source).fileName());

    updateFileNameText();
    // The new samples are converted to the selected format before the editor's points and
    // resolution are updated.
    updateWaveInfoByPcmInfo();
    updateSplitEditorWidgetPoints();
    m_ui->splitPointEditor->updateAllHandlePositionWithMinMax();
    updateSplitEditorWidgetResolution();
    updateFormatComboBoxFont();
    // An import over an opened tone file counts as a change to it; over a new tone m_modified
    // stays false, so replacing it asks nothing.
    m_modified = !m_currentFileName.isEmpty();
}

QString UserWaveConvertWidget::importShortfallText(const QStringList &names, const QList<ImportShare> &shares,
                                                   const QStringList &leftOver, const QString &format,
                                                   quint32 rate, quint32 validPoints)
{
    // Seconds with two decimals: 50,000 points at a rate of 25,000 read "2.00".
    const auto seconds = [rate](quint32 points) {
        return QString::number(double(points) / double(rate), 'f', 2);
    };
    QStringList lines;
    bool full = false;
    // Shares and names are paired by position, stopping at the shorter list; Whole shares add no
    // line.
    for (qsizetype k = 0; k < shares.size() && k < names.size(); ++k) {
        const QString name = MessageDialog::oneLine(names.at(k));
        switch (shares.at(k).kind) {
        case ImportShare::Cut:
            lines.append(tr("%1: cut after %2 s").arg(name, seconds(shares.at(k).keptPoints)));
            full = true;
            break;
        case ImportShare::LeftOut:
            lines.append(tr("%1: left out, the wave is full before it").arg(name));
            full = true;
            break;
        case ImportShare::Whole:
            break;
        }
    }
    // Files beyond kSplitCount share one line of their own.
    if (!leftOver.isEmpty()) {
        QStringList oneLineNames;
        for (const QString &name : leftOver)
            oneLineNames.append(MessageDialog::oneLine(name));
        lines.append(tr("%1: left out, a user wave takes at most %2 files")
                         .arg(oneLineNames.join(QStringLiteral(", ")))
                         .arg(kSplitCount));
    }
    // Empty text means every file went in whole, and warnImportShortfall then shows nothing.
    if (lines.isEmpty())
        return QString();
    lines.prepend(tr("Not all of the sound was taken into the user wave:"));
    // The capacity line appears only when some file was cut or left out for lack of room, not for
    // surplus files alone.
    if (full)
        lines.append(tr("%1 holds %2 s.").arg(format, seconds(validPoints)));
    return lines.join(QLatin1Char('\n'));
}

void UserWaveConvertWidget::warnImportShortfall(const QStringList &sourcePaths,
                                                const QList<ImportShare> &shares, const QStringList &leftOver)
{
    QStringList names;
    for (const QString &path : sourcePaths)
        names.append(QFileInfo(path).fileName());
    QStringList leftOverNames;
    for (const QString &path : leftOver)
        leftOverNames.append(QFileInfo(path).fileName());
    // The format's shown name, its rate and the valid points make the capacity line match the
    // selected format.
    const QString text = importShortfallText(names, shares, leftOverNames, m_ui->format->currentText(),
                                             currentFreq(), m_validResolution);
    if (!text.isEmpty())
        MessageDialog::showWarning(text);
}

void UserWaveConvertWidget::openMultipleWavFile()
{
    QStringList paths;
    bool accepted = false;
    if (userWaveMultiSelectRunner()) {
        accepted = userWaveMultiSelectRunner()(this, &paths);
    } else {
        auto dialog = std::make_unique<UserWaveConvertWavMultiSelectDialog>(this);
        accepted = dialog->exec() == QDialog::Accepted;
        // The paths are read after exec returns, while the dialog still exists; the unique_ptr
        // deletes it at the end of the block.
        paths = dialog->wavePathList();
    }
    // A rejected dialog or one with no path imports nothing.
    if (!accepted || paths.isEmpty())
        return;
    importWavFiles(paths);
}

void UserWaveConvertWidget::importWavFiles(QStringList paths)
{
    ensureContents();
    // Files beyond the five splits are not read but named in the warning: 7 paths import the first
    // 5 and report the last 2.
    const QStringList leftOver = paths.mid(kSplitCount);
    paths = paths.mid(0, kSplitCount);
    if (paths.isEmpty())
        return;
    QList<ImportShare> shares;
    bool imported = false;
    {
        WaitingNotifierWindow wait;
        wait.display();
        ImportRead read;
        // One file is read directly with its own loop; several are first joined into a scratch WAV
        // with one loop per file.
        if (paths.size() == 1) {
            imported = runImportBeside([&] { return readImport(paths.first(), {}, &read); });
        } else if (const auto joined = UserWaveConverter::scratchFile()) {
            const QString joinedPath = joined->fileName();
            imported = runImportBeside([&] {
                QList<LoopInfo> loops;
                return concatWavFiles(paths, joinedPath, &loops) && readImport(joinedPath, loops, &read);
            });
        }
        if (imported)
            applyImport(read, paths, &shares);
    }
    if (imported)
        warnImportShortfall(paths, shares, leftOver);
}

bool UserWaveConvertWidget::concatWavFiles(const QStringList &paths, const QString &outPath,
                                           QList<LoopInfo> *loopsOut)
{
    QFile out(outPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The header is written last, when the size is known.
    const QByteArray placeholder = file::WaveFileHeader::createHeader(0, kRate42k, 16, 2);
    // written turns false at the first short write and stays so; the && skips later gap writes
    // once it has.
    bool written = out.write(placeholder) == placeholder.size();

    QList<LoopInfo> loops;
    quint64 dataSize = 0;
    quint32 offset = 0;
    // Only the first kSplitCount paths are joined, as importWavFiles also cuts.
    const QStringList used = paths.mid(0, kSplitCount);
    for (int k = 0; k < used.size(); ++k) {
        const QString &path = used.at(k);
        const QString name = QFileInfo(path).fileName();
        file::WaveFileHeader header;
        if (!getWaveFileHeader(path, &header))
            return false;
        {
            QFile probe(path);
            if (!etc::RegularFile::open(probe)) {
                reportImportFailure([name] { MessageDialog::request(MessageDialogType::FileRead, QVariant(name)); });
                return false;
            }
        }
        // Every file is converted to 42 kHz, so the joined data has one rate and offsets count 42
        // kHz frames.
        const std::shared_ptr<QTemporaryFile> prepared = prepareImportFile(path, header, kRate42k);
        if (!prepared)
            return false;
        // Four frames of silence keep each file's samples where its range says they are.
        if (k > 0) {
            // Built once: kSplitGap frames of four zero bytes.
            static const QByteArray gap(int(kSplitGap) * 4, '\0');
            written = written && out.write(gap) == gap.size();
            dataSize += quint64(gap.size());
        }
        quint32 chunkBytes = 0;
        const bool copied = UserWaveConverter::appendFrames(out, prepared->fileName(), &written, &chunkBytes);
        if (!copied) {
            reportImportFailure([name] { MessageDialog::request(MessageDialogType::FileRead, QVariant(name)); });
            return false;
        }
        // Four bytes per 16-bit stereo frame.
        const quint32 frames = chunkBytes / 4;
        dataSize += quint64(frames) * 4;

        // offset is where this file's first frame lies in the joined data: after a first file of
        // 1,000 frames, the second starts at 1,000 + kSplitGap.
        const LoopInfo info = joinedLoopInfo(header, frames, offset);
        loops.append(info);

        offset += frames + kSplitGap;
    }
    // The RIFF sizes are 32-bit, so data and header together must fit a quint32, or the join
    // fails.
    if (dataSize > quint64(std::numeric_limits<quint32>::max()) - placeholder.size())
        return false;
    const QByteArray header = file::WaveFileHeader::createHeader(quint32(dataSize), kRate42k, 16, 2);
    // Seeks back to overwrite the placeholder with the real data size.
    written = written && out.seek(0) && out.write(header) == header.size() && out.flush();
    out.close();
    if (!written)
        return false;
    *loopsOut = loops;
    return true;
}

// --- the wave in the selected format ---

void UserWaveConvertWidget::updateWaveInfoByPcmInfo()
{
    // An odd byte count cannot hold whole 16-bit samples.
    if (m_pcmL.isEmpty() || m_pcmL.size() % 2 != 0)
        return;
    // Without a selected format there is no rate to convert to.
    if (m_ui->format->currentIndex() < 0)
        return;
    const quint32 rate = currentFreq();
    const bool hasRight = !m_pcmR.isEmpty();
    const bool stereo = isStereoSelected();
    // A right channel must be as long as the left.
    if (hasRight && m_pcmR.size() != m_pcmL.size())
        return;

    WaitingNotifierWindow wait;
    wait.display();

    // The rate change runs beside the GUI thread on copies of what it reads; the page
    // takes the result once it has ended.
    const bool gained = m_wavFileNames.isEmpty();
    const double gain = getSubstanceGain(false, 1.0);
    const QByteArray left = m_pcmL;
    const QByteArray right = m_pcmR;
    const quint32 sourceRate = m_pcmRate;
    bool converted = false;
    QByteArray result;
    QByteArray playback;
    runBesideGuiThread([&] {
        QByteArray frames = m_converter.framesAtRate(left, right, sourceRate, rate);
        if (frames.isEmpty())
            return;
        result = waveFromFrames(std::move(frames), stereo, hasRight);
        playback = gained ? changeWaveGain(result, gain) : result;
        converted = true;
    });
    // A failed conversion keeps the previous m_waveInfo; after a format change its rate or channel
    // mode no longer matches, so checkWaveInfo fails.
    if (!converted)
        return;
    m_waveInfo.data = result;
    m_waveInfo.stereo = stereo;
    m_waveInfo.sampleRate = rate;
    m_waveInfo.playbackData = playback;
}

// --- split points and zoom ---

void UserWaveConvertWidget::updateSplitEditorWidgetResolution()
{
    const bool is42k = currentFreq() == kRate42k;
    const quint32 valid = chMaxPoint(isStereoSelected());
    // Points are counted at the selected rate: moving to 42 kHz doubles each, 1,000 becoming
    // 2,000; moving back halves and drops an odd last bit, so 1,001 goes to 42 kHz and back as
    // 1,001, while 1,001 to 21 kHz becomes 500.
    if (is42k != m_pointsAre42k) {
        for (Point3 &p : m_points) {
            if (is42k) {
                p.start <<= 1;
                p.loop <<= 1;
                p.end <<= 1;
            } else {
                p.start >>= 1;
                p.loop >>= 1;
                p.end >>= 1;
            }
        }
        m_pointsAre42k = is42k;
    }
    // Computed after any rescale, since fullResolutionFor reads the points.
    m_fullResolution = fullResolutionFor(m_points, valid);
    m_validResolution = valid;
    // The points are pushed as fractions of the new full resolution before the editor is given it.
    updateSplitEditorWidgetPoints();
    m_ui->splitPointEditor->setResolution(m_fullResolution);
    m_ui->splitPointEditor->setValidResolution(m_validResolution);
}

void UserWaveConvertWidget::updateSplitEditorWidgetPoints()
{
    // Each setSplitPoint may come back through splitPointChanged and mark the tone modified; the
    // flag is saved here and restored at the end.
    const bool modified = m_modified;
    const double full = double(m_fullResolution);
    // The editor echoes every bar it moves; the copy keeps the loop steady meanwhile.
    const QList<Point3> points = m_points;
    for (int i = 0; i < points.size(); ++i) {
        const Point3 &p = points.at(i);
        // Positions are fractions of the full resolution: point 500 of 2,000 is 0.25.
        m_ui->splitPointEditor->setSplitPoint(unsigned(i), ted::gui::SplitPointType::Start, p.start / full);
        m_ui->splitPointEditor->setSplitPoint(unsigned(i), ted::gui::SplitPointType::Loop, p.loop / full);
        m_ui->splitPointEditor->setSplitPoint(unsigned(i), ted::gui::SplitPointType::End, p.end / full);
    }
    m_modified = modified;
}

void UserWaveConvertWidget::onSplitPointChanged(uint splitNumber, int type, double value)
{
    // Unsigned: a split number that does not fit an int is out of range, not negative.
    if (splitNumber >= uint(m_points.size()))
        return;
    // positionToPoint turns the editor's fraction back into a point, the inverse of
    // updateSplitEditorWidgetPoints.
    const quint32 point = positionToPoint(value, m_fullResolution);
    Point3 &p = m_points[int(splitNumber)];
    switch (type) {
    case ted::gui::SplitPointType::Start:
        p.start = point;
        break;
    case ted::gui::SplitPointType::Loop:
        p.loop = point;
        break;
    case ted::gui::SplitPointType::End:
        p.end = point;
        break;
    default:
        // An unknown type changes nothing and leaves the modified mark alone.
        return;
    }
    m_modified = true;
}

void UserWaveConvertWidget::setMagnification(double magnification)
{
    ensureContents();
    // Worked: with a maximum M, a request of M + 0.3 is clamped to M and disables expansion, while
    // M + 0.1 passes unchanged; any request under 1.2 becomes kMagnificationMin and disables
    // reduction.
    const bool tooLarge = magnification - kUserWaveZoomUpperSlack > kMagnificationMax;
    const bool tooSmall = magnification < kUserWaveZoomLowerLimit;
    if (tooLarge)
        magnification = kMagnificationMax;
    if (tooSmall)
        magnification = kMagnificationMin;
    m_ui->expansion->setEnabled(!tooLarge);
    m_ui->reduction->setEnabled(!tooSmall);
    m_ui->splitPointEditor->setMagnification(magnification);
    // The stored value is the clamped one, which the expansion and reduction buttons multiply or
    // divide by kMagnificationStep.
    m_magnification = magnification;
}

void UserWaveConvertWidget::on_expansion_clicked()
{
    setMagnification(m_magnification * kMagnificationStep);
}

void UserWaveConvertWidget::on_reduction_clicked()
{
    setMagnification(m_magnification / kMagnificationStep);
}

// --- loading a tone file ---

bool UserWaveConvertWidget::loadFromFile(const QString &path)
{
    ensureContents();
    const QString name = QFileInfo(path).fileName();
    // Read into a file object of its own: the page takes it over only when every step
    // went through, so a failed open leaves the page as it was.
    auto loaded = std::make_unique<file::ZqSamplingDataFile>();
    auto error = loaded->loadFromFile(path);
    // A file of another data version lays its parameters out otherwise.
    if (error == file::FileError::None && !loaded->verifyData())
        error = file::FileError::Format;
    UserWaveToneFile::Loaded tone;
    if (error == file::FileError::None) {
        WaitingNotifierWindow wait;
        wait.display();
        // The template New loads is silence at the catalogue's default rate.
        error = UserWaveToneFile::decode(*loaded, &tone, path == userWaveTemplatePath() ? kRate21k : 0);
    }
    if (error != file::FileError::None) {
        // Load, version and decode errors all end here, before the page is touched.
        MessageDialog::request(error, QVariant(name));
        return false;
    }
    WaitingNotifierWindow wait;
    wait.display();

    m_dataFile = std::move(loaded);
    {
        // The old wave is replaced below; converting it to the file's format first would
        // only cost time. The points are the file's, counted at its rate.
        const QSignalBlocker blocker(m_ui->format);
        m_ui->format->setCurrentIndex(getFormatIndex(tone.rate, tone.stereo));
    }
    // The points are at the file's rate, so the flag follows it; with the combo now matching,
    // updateSplitEditorWidgetResolution rescales nothing.
    m_pointsAre42k = tone.rate == kRate42k;
    m_loadedStereo = tone.stereo;
    m_pcmL = tone.pcmL;
    m_pcmR = tone.pcmR;
    m_pcmRate = tone.rate;
    m_points = tone.points;
    m_currentFileName = name;
    // Cleared WAV names make the wave count as a file's: playback gain applies and its format is
    // bolded.
    m_wavFileNames.clear();

    updateWaveInfoByPcmInfo();
    updateSplitEditorWidgetPoints();
    updateSplitEditorWidgetResolution();
    updateFormatComboBoxFont();
    m_ui->splitPointEditor->updateAllHandlePositionWithMinMax();
    // The updates above may have marked the tone modified; a freshly loaded tone is not.
    m_modified = false;
    return true;
}

// --- opening and saving tone files ---

void UserWaveConvertWidget::openZwtFile()
{
    if (!confirmModifiedDataSave())
        return;
    const QString folder = etc::Settings::get()->m_mainDataDirectory;
    etc::Settings::setupDir(folder);
    const QString caption = tr("Open User Wave Tone File");
    const QString dir = QDir(folder).absolutePath();
    const QString filter = tr("User Wave Tone File (*.ZWT)");
    const FileChooser &chooser = userWaveFileChooser();
    const QString path = chooser ? chooser(this, caption, dir, filter)
                                 : QFileDialog::getOpenFileName(this, caption, dir, filter);
    if (path.isEmpty())
        return;
    // A failed open leaves the page as it was, its new and modified marks included.
    if (!loadFromFile(path))
        return;
    // Only a successful open makes the tone no longer new.
    m_isNewData = false;
    m_modified = false;
    updateFileNameText();
}

int UserWaveConvertWidget::runGainDialog()
{
    const GainDialogRunner &runner = userWaveGainDialogRunner();
    // The result is compared with QDialog::Accepted by askSavePath.
    return runner ? runner(m_gainDialog) : m_gainDialog->exec();
}

void UserWaveConvertWidget::setGainDialogRunner(GainDialogRunner runner)
{
    userWaveGainDialogRunner() = std::move(runner);
}

QString UserWaveConvertWidget::askSavePath(const QString &folder, const QString &caption,
                                           const QString &filter)
{
    etc::Settings::setupDir(folder);
    const QString base = getCurrentDefaultSaveBaseName();
    QString proposal = base.isEmpty() ? QDir(folder).absolutePath() : QDir(folder).absoluteFilePath(base);
    // Alternates the name and gain dialogs: cancelling the gain dialog reopens the name dialog
    // proposing the name just chosen, cancelling the name dialog returns empty, and an accepted
    // gain returns the path.
    for (;;) {
        const QString path = etc::SaveFileNameGetter::get(this, caption, proposal, filter);
        if (path.isEmpty())
            return QString();
        if (runGainDialog() == QDialog::Accepted)
            return path;
        proposal = path;
    }
}

void UserWaveConvertWidget::saveZwtFile()
{
    const QString path = askSavePath(etc::Settings::get()->m_mainDataDirectory,
                                     tr("Save User Wave Tone File"), tr("User Wave Tone File (*.ZWT)"));
    if (path.isEmpty())
        return;
    UserWaveToneFile::SaveInput input;
    // The accepted dialog's gain, turned into the gain a tone file gets.
    input.gain = getSubstanceGain(true, m_gainDialog->gain());
    // Runs before m_points is copied, so any point change it reports through splitPointChanged is
    // included.
    m_ui->splitPointEditor->updateAllHandlePositionWithMinMax();
    input.wave = m_waveInfo;
    input.points = m_points;
    input.stereo = isStereoSelected();
    input.rate = currentFreq();
    input.pointsAre42k = m_pointsAre42k;
    input.isNewData = m_isNewData;
    input.loadedStereo = m_loadedStereo;
    input.firstWavFileName = m_wavFileNames.isEmpty() ? QString() : m_wavFileNames.first();

    WaitingNotifierWindow wait;
    wait.display();
    const file::ZqSamplingDataFile composed = UserWaveToneFile::compose(*m_dataFile, input);
    const auto error = composed.saveToFile(path);
    if (error != file::FileError::None) {
        MessageDialog::request(error, QVariant(QFileInfo(path).fileName()));
        return;
    }
    // Only a successful write clears m_modified, which confirmModifiedDataSave checks after
    // calling this.
    m_modified = false;
}

// --- drops ---

QStringList UserWaveConvertWidget::wavPathsOf(const QMimeData *mime)
{
    // Keeps local files whose suffix is "wav" in any case, as absolute paths in drop order; null
    // data or other URLs give nothing.
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.suffix().compare(QStringLiteral("wav"), Qt::CaseInsensitive) == 0)
            paths.append(info.absoluteFilePath());
    }
    return paths;
}

void UserWaveConvertWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag is accepted only when it holds at least one such file.
    if (!wavPathsOf(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void UserWaveConvertWidget::dropEvent(QDropEvent *event)
{
    const QStringList paths = wavPathsOf(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The import runs after the drop has been answered, so the dragging program is not
    // kept waiting while the files are converted.
    QMetaObject::invokeMethod(
        this, [this, paths] { importWavFiles(paths); }, Qt::QueuedConnection);
}

// --- operations that arrive with the tone-file saving and test playback ---

// --- test playback ---

QByteArray UserWaveConvertWidget::createWaveData(int split, int repeats, bool withHeader,
                                                 bool fromEarlierPoint, bool fromPlaybackData,
                                                 int *durationMs)
{
    ensureContents();
    // Split numbers above 4 give empty data; negative ones pass on to wavePiece, as the looper's
    // -1 and the export's -2 do.
    if (split > 4)
        return QByteArray();
    if (!checkWaveInfo()) {
        // One reconversion is tried when the wave does not match the format; if it still does not,
        // nothing is played or exported.
        updateWaveInfoByPcmInfo();
        if (!checkWaveInfo())
            return QByteArray();
    }
    return wavePiece(m_waveInfo, m_points, split, repeats, withHeader, fromEarlierPoint, fromPlaybackData,
                     durationMs);
}

QString UserWaveConvertWidget::createTestWaveFile(int split, int repeats, int *durationMs)
{
    ensureContents();
    const QByteArray data = createWaveData(split, repeats, true, false, true, durationMs);
    if (data.isEmpty())
        return QString();
    auto file = std::make_shared<QTemporaryFile>();
    // Kept in a member so the file outlives this call while the player reads it; the next test
    // sound replaces it.
    m_testWaveFile = file;
    if (!file->open())
        return QString();
    const bool written = file->write(data) == data.size() && file->flush();
    file->close();
    return written ? file->fileName() : QString();
}

void UserWaveConvertWidget::setPlayerFactory(UserWavePlayer::Factory factory)
{
    userWavePlayerFactory() = std::move(factory);
}

void UserWaveConvertWidget::actForSoundTest(int split, bool play)
{
    ensureContents();
    // Each call cancels the end timer and stops any running sound first, so at most one test sound
    // plays.
    m_soundTimer.stop();
    QToolButton *button = splitNumToToolButton(split);
    const bool looper = button == m_ui->playLooper;
    // The PLAYING property is how the toggle in actForSoundTest(int) learns the button's state.
    button->setProperty("PLAYING", play);
    const char *icon = looper ? (play ? ":/images/looperstop.png" : ":/images/looperplay.png")
                              : (play ? ":/images/audiostop.png" : ":/images/audio_right.png");
    button->setIcon(QIcon(QPixmap(QString::fromLatin1(icon))));
    if (m_sound) {
        m_sound->stop();
        m_sound.reset();
    }
    if (play) {
        int durationMs = 0;
        const QString path = createTestWaveFile(split, kTestSoundRepeats, &durationMs);
        const QFileInfo info(path);
        if (path.isEmpty() || !info.exists() || info.size() == 0) {
            // Turning off through this same function restores the icon and re-enables the page;
            // with play false it does not recurse again.
            actForSoundTest(split, false);
            return;
        }
        const UserWavePlayer::Factory &factory = userWavePlayerFactory();
        m_sound = factory ? factory() : UserWavePlayer::createDefault();
        // A sound that cannot start leaves the page idle and says why.
        if (!m_sound || !m_sound->play(path)) {
            const UserWavePlayer::Failure failure =
                m_sound ? m_sound->failure() : UserWavePlayer::Failure::NoPlayer;
            actForSoundTest(split, false);
            MessageDialog::showWarning(soundFailureText(failure));
            return;
        }
        // Queued with a guarded pointer, so the report is handled after the emitter returns and
        // onSoundFailed drops it when that player has gone or been replaced.
        connect(
            m_sound.get(), &UserWavePlayer::failed, this,
            [this, player = QPointer<UserWavePlayer>(m_sound.get())] { onSoundFailed(player); },
            Qt::QueuedConnection);
        // The timeout ends playback after the piece's duration by calling stopSound.
        m_soundTimer.start(durationMs);
    }
    // While playing, the format, the bottom buttons and the editor are disabled, and the signals
    // ask the surrounding window to block or allow mode changes.
    m_ui->format->setEnabled(!play);
    for (int i = 0; i < m_ui->buttonBase->count(); ++i) {
        if (QWidget *widget = m_ui->buttonBase->itemAt(i)->widget())
            widget->setEnabled(!play);
    }
    m_ui->splitPointEditor->setContentsEnables(!play);
    if (play)
        emit disablingModeChangeRequired();
    else
        emit enablingModeChangeRequired();
}

void UserWaveConvertWidget::actForSoundTest(int split)
{
    ensureContents();
    // Numbers above 4 do nothing; -1 is the looper.
    if (split > 4)
        return;
    const QVariant playing = splitNumToToolButton(split)->property("PLAYING");
    const bool wasPlaying = playing.isValid() && playing.toBool();
    stopSound();
    // Every sound is stopped first; this split starts only if its button was not already playing,
    // so a second click stops it.
    if (!wasPlaying)
        actForSoundTest(split, true);
}

QString UserWaveConvertWidget::soundFailureText(UserWavePlayer::Failure failure)
{
    switch (failure) {
    case UserWavePlayer::Failure::NoAudioOutput:
        return tr("No audio output is available: the test sound cannot be played.");
    case UserWavePlayer::Failure::NoPlayer:
        return tr("The test sound cannot be played: the audio player (Qt Multimedia) could not be loaded.");
    default:
        return tr("The test sound could not be played: the audio output reported an error.");
    }
}

void UserWaveConvertWidget::onSoundFailed(UserWavePlayer *player)
{
    // A report of a sound stopped meanwhile is stale.
    if (!player || player != m_sound.get())
        return;
    // Read before stopSound releases the player.
    const UserWavePlayer::Failure failure = player->failure();
    stopSound();
    MessageDialog::showWarning(soundFailureText(failure));
}

void UserWaveConvertWidget::stopSound()
{
    // Resets the looper (-1) and all five split buttons; each call also stops the sound, which
    // only the first finds running.
    for (int n = -1; n < kSplitCount; ++n)
        actForSoundTest(n, false);
}

void UserWaveConvertWidget::on_playLooper_clicked()
{
    actForSoundTest(-1);
}
void UserWaveConvertWidget::on_playSplit1_clicked()
{
    actForSoundTest(0);
}
void UserWaveConvertWidget::on_playSplit2_clicked()
{
    actForSoundTest(1);
}
void UserWaveConvertWidget::on_playSplit3_clicked()
{
    actForSoundTest(2);
}
void UserWaveConvertWidget::on_playSplit4_clicked()
{
    actForSoundTest(3);
}
void UserWaveConvertWidget::on_playSplit5_clicked()
{
    actForSoundTest(4);
}

// --- WAV export ---

void UserWaveConvertWidget::setClock(Clock clock)
{
    userWaveClock() = std::move(clock);
}

void UserWaveConvertWidget::saveWavFile()
{
    const QString path = askSavePath(etc::Settings::get()->m_waveDataDirectory, tr("Export as WAVE File"),
                                     tr("WAVE File (*.WAV)"));
    if (path.isEmpty())
        return;
    // The export gain is the one for a WAV file, not for a tone file.
    const double gain = getSubstanceGain(false, m_gainDialog->gain());
    m_ui->splitPointEditor->updateAllHandlePositionWithMinMax();

    const QFileInfo chosen(path);
    const QString base = chosen.completeBaseName();
    const QDir dir = chosen.dir();
    QString folderName = base + QStringLiteral("-splits");
    // Split files go in "<base>-splits" beside the chosen file; while that exists, a time stamp
    // down to milliseconds is appended, from the clock hook when set, until the name is free.
    while (QFileInfo(dir.filePath(folderName)).isDir()) {
        const Clock &clock = userWaveClock();
        const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
        folderName = base + QStringLiteral("-splits") + now.toString(QStringLiteral("@yyMMdd-hhmmss-zzz"));
    }
    const QString folder = dir.filePath(folderName);
    if (!QDir().mkpath(folder)) {
        MessageDialog::request(file::FileError::Write, QVariant(folderName));
        return;
    }

    const bool stereo = m_waveInfo.stereo;
    // Bytes per frame: 16-bit samples, two channels or one.
    const qsizetype b = stereo ? 4 : 2;
    // Job -2 writes the chosen file itself; then split files numbered 1 to 5 hold splits 0 to 4.
    QList<QPair<int, QString>> jobs = {{-2, path}};
    for (int n = 1; n <= kSplitCount; ++n)
        jobs.append(
            {n - 1,
             QDir(folder).filePath(base + QLatin1Char('-') + QString::number(n) + QStringLiteral(".WAV"))});
    for (const auto &[split, target] : jobs) {
        // Raw data without a header or repeats, from the earlier point and not from the playback
        // copy; the gain is applied afterwards.
        QByteArray data = createWaveData(split, 0, false, true, false, nullptr);
        data = changeWaveGain(data, gain);
        // The smpl chunk gets this split's points and its length in frames: 8,000 stereo bytes are
        // 2,000 frames.
        const file::WaveFileHeader::SmplChunkData smpl =
            exportSmpl(m_points, split, quint32(data.size() / b));
        const QByteArray header = file::WaveFileHeader::createHeader(
            quint32(data.size()), m_waveInfo.sampleRate, 16, stereo ? 2 : 1, smpl);
        // Written whole or not at all: a failed write leaves no partial file behind.
        etc::WholeFileWriter out(target);
        const bool written = out.open(QIODevice::WriteOnly) && out.write(header) == header.size() &&
            out.write(data) == data.size() && out.commit();
        if (!written) {
            out.cancelWriting();
            // The folder made for the splits goes again when nothing was written in it.
            QDir().rmdir(folder);
            // Export stops at the first failing file; files written before it stay.
            MessageDialog::request(file::FileError::Write, QVariant(QFileInfo(target).fileName()));
            return;
        }
    }
}

}  // namespace kyv::vyro::gui

#include "moc_userwaveconvertwidget.cpp"
