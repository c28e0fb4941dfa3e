#include "shell/mainwindow.h"
#include "shell/librarianpages.h"

#include "base/alldatacategory.h"
#include "cardaudio/cardaudiowidget.h"
#include "base/checkedconnect.h"
#include "base/keyboardinfo.h"
#include "base/settings.h"
#include "comm/keyboardcommunicator.h"
#include "comm/modelnamecommand.h"
#include "midi/devicehandler.h"
#include "midi/midiclient.h"
#include "psdata/psitemstringtable.h"
#include "psdata/settings.h"
#include "transfer/keyboardentiretylabel.h"
#include "ui/abstractcommandbutton.h"
#include "ui/contentsonshow.h"
#include "ui/datareplaceuserconfirmchecker.h"
#include "ui/detachabletabwidget.h"
#include "ui/iconsonfirstshow.h"
#include "ui/messagedialog.h"
#include "ui/progressattach.h"
#include "ui/sharedstyle.h"
#include "ui/splashwindow.h"
#include "ui/waitingnotifierwindow.h"
#include "ui_backuppage.h"
#include "ui_mainwindow.h"
#include "ui_packageeditpage.h"
#include "ui_packagetransferpage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>

#include <type_traits>

namespace kyv::vyro::gui {

namespace {
const QString s_disconnected = QStringLiteral("<Disconnected>");

// A category selector's announcement and the lists' reload that follows it.
const char *const categoryChanged = SIGNAL(currentCategoryChanged(kyv::vyro::data::const_DataCategory *));
const char *const reloadCategory = SLOT(reload(kyv::vyro::data::const_DataCategory *));

QString &unavailableReasonSlot()
{
    static QString reason;
    return reason;
}

// The whole keyboard's picture of the model the window is for, read when its page shows.
void showKeyboardPicture(KeyboardEntiretyLabel *picture, bool dragEnabled)
{
    picture->m_dragEnabled = dragEnabled;
    picture->setProperty("pixmapOnFirstShow",
                         data::KeyboardInfo::keyboardInfoList().first()->bigKeyboardIconResourcePath());
}
}  // namespace

int MainWindow::s_firstAttemptDeadline = 15000;
int MainWindow::s_refusalNoticeDelay = 1000;

void MainWindow::setMidiUnavailableReason(const QString &reason)
{
    unavailableReasonSlot() = reason;
    // Every page's communication message names it too (the Parameter Edit mode's).
    MessageDialog::setCommunicationUnavailableReason(reason);
}

QString MainWindow::midiUnavailableReason()
{
    return unavailableReasonSlot();
}

QString MainWindow::generateWindowTitle()
{
    return QStringLiteral("VALKO Brenvo for ZQ-M4");
}

QString MainWindow::generateDisconnectedWindowTitle()
{
    return generateWindowTitle() + QLatin1Char(' ') + s_disconnected;
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), m_ui(new Ui::MainWindow)
{
    setUpConnectionSupervision();
    setUpForm();
    connectPages();
    setUpPages();
    showLibrarianPages();
    connectModesAndCommunicator();
    connectProducers();
    initializeEditors();
    finishStart();
    // The lists' reloads and the first connection attempt wait for the first paint, so
    // that the musician sees the window at once instead of after them.
    installEventFilter(this);
    // The librarian pages behind the first one decode their buttons' icons and their
    // pictures when first shown, before they are painted.
    const std::initializer_list<QWidget *> laterPages{m_ui->pageBackup, m_ui->pagePackageEdit,
                                                      m_ui->pagePackageTransfer};
    for (QWidget *page : laterPages)
        page->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::Paint) {
        removeEventFilter(this);
        // Queued: runs once this paint has been handled and flushed.
        QMetaObject::invokeMethod(this, &MainWindow::finishStartAfterFirstPaint, Qt::QueuedConnection);
    } else if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        watched->removeEventFilter(this);
        setPicturesOnFirstShow(static_cast<QWidget *>(watched));
    }
    return QMainWindow::eventFilter(watched, event);
}

// The form names these buttons' icons in the property "iconOnFirstShow", and these
// labels' pictures in "pixmapOnFirstShow", instead of giving them, so that they are only
// read once their page is shown.
void MainWindow::setPicturesOnFirstShow(QWidget *page)
{
    setIconsOnFirstShow(page);
    for (QLabel *label : page->findChildren<QLabel *>()) {
        const QString path = label->property("pixmapOnFirstShow").toString();
        if (!path.isEmpty())
            label->setPixmap(QPixmap(path));
    }
}

// What the start leaves until the window has been painted once, in the order it had in
// the constructor: the Transfer page's categories (which reload its two lists), the first
// connection attempt, then the category reloads of constructed(). The backup list and the
// new package come with their pages.
void MainWindow::finishStartAfterFirstPaint()
{
    // Setting a list box's icon size makes its pop-up list, which the first paint does
    // not need: it is set now, before the box has items, and the box's size is taken
    // again while it is empty, as its first show took it, so that nothing moves.
    m_ui->comboBoxNormal->setIconSize(QSize(20, 20));
    m_ui->comboBoxNormal->sizeHint();
    // The categories are filled now and again once the keyboard answers, and announced
    // by constructed(): the lists that follow them load once, at the end.
    m_ui->comboBoxNormal->holdAnnouncements();
    m_ui->comboBoxNormal->reload();
    // The computer's list needs no keyboard: its folder is listed in the background while
    // the first connection attempt waits for the keyboard's answer, and the announcement
    // of the same category at the end takes this reload.
    m_ui->pcTreeView->reloadAhead(m_ui->comboBoxNormal->currentCategory());
    attemptFirstConnection();
    emit constructed();
    m_ui->comboBoxNormal->releaseAnnouncements();
    WaitingNotifierWindow::setSuppression(false);
    m_startFinished = true;
    // A MIDI sync mode failure of the first attempt has been reported already: the splash
    // was closed when the model name was read.
}

// The connection follower and the MIDI client's plug reports.
void MainWindow::setUpConnectionSupervision()
{
    // The connection follower: its operations are the communicator's and the settings'.
    ConnectionSupervisor::Hooks hooks;
    hooks.busy = [this] { return m_ui->commandProgressIndicator->isVisible(); };
    hooks.autoSearch = [] { return etc::Settings::get()->m_midiAutoSearch; };
    hooks.search = [this] {
        if (!m_communicator->reopenDevice())
            return false;
        // The names are saved once the attempt has its outcome, together with the model
        // a success names: each save syncs the file (and its lock) to disk, a flush the
        // user waits for, and a second one a moment later only rewrites the first.
        etc::Settings *settings = etc::Settings::get();
        settings->m_midiInDeviceName = m_communicator->deviceHandler()->inDeviceName();
        settings->m_midiOutDeviceName = m_communicator->deviceHandler()->outDeviceName();
        m_settingsUnsaved = true;
        return true;
    };
    hooks.openByNames = [this] {
        const etc::Settings *settings = etc::Settings::get();
        m_communicator->reopenDevice(settings->m_midiInDeviceName, settings->m_midiOutDeviceName);
    };
    hooks.queryModelName = [this] { return m_communicator->beginModelNameGetting(this, SLOT(reconnectResult(QString))); };
    hooks.readModelName = [this] { return m_communicator->getModelName(); };
    hooks.readRevision = [this] { return m_communicator->getRevision(); };
    m_supervisor = new ConnectionSupervisor(std::move(hooks), this);
    connect(m_supervisor, &ConnectionSupervisor::connected, this, &MainWindow::onConnected);
    connect(m_supervisor, &ConnectionSupervisor::disconnected, this, &MainWindow::reconnectFailedAction);
    connect(m_supervisor, &ConnectionSupervisor::modelNameRead, this,
            &MainWindow::showMidiSyncModeErrorByModelNameError);
    // After connected() / disconnected(): saves found device names that no success saved.
    connect(m_supervisor, &ConnectionSupervisor::outcome, this, &MainWindow::saveUnsavedSettings);

    midi::MidiClient *client = midi::MidiClient::client();
    connect(client, &midi::MidiClient::connected, this, &MainWindow::devicePluggedEvent);
    connect(client, &midi::MidiClient::disconnected, this, &MainWindow::deviceUnpluggedEvent);
}

// The form, the title and the splash window.
void MainWindow::setUpForm()
{
    WaitingNotifierWindow::setSuppression(true);
    {
        // The pages the first paint does not show make their contents when first shown.
        const ContentsOnShow pagesOnShow;
        m_ui->setupUi(this);
    }
    // The pages scroll inside the window: a page larger than the window (a font that
    // needs more room, a window made small) gets scroll bars instead of being cut, and
    // no page ever raises the window's minimum.
    auto *scroll = new QScrollArea(m_ui->widget_2);
    scroll->setObjectName(QStringLiteral("pageScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_ui->pageColumnLayout->replaceWidget(m_ui->stackedWidget, scroll);
    scroll->setWidget(m_ui->stackedWidget);
    setMinimumSize(minimumSize().boundedTo(availableScreenSize()));
    setWindowTitle(generateWindowTitle());

    m_splashWindow = new SplashWindow(this);
    m_splashWindow->show();
    setProgressToSplash(BeforeEditorInitialization, 0.0);
}

QSize MainWindow::availableScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : defaultSize();
}

QSize MainWindow::defaultSize()
{
    return {s_defaultWidth, s_defaultHeight};
}

// The connections between pages and to the window that the pages need from the start.
void MainWindow::connectPages()
{
    // Table A, then the page connections of table C.
    connectAll({
        {m_ui->pageParameterEditor, SIGNAL(signalInitializeProgress(double)), this,
         SLOT(slotParameterEditorInitializeProgress(double))},
        {m_ui->pagePreference, SIGNAL(midiDeviceConnectionRequired()), this, SLOT(challengeReconnect())},
        {this, SIGNAL(midiDeviceConnectionSucceeded()), m_ui->pagePreference, SLOT(onSuccessMidiDeviceConnection())},
        {this, SIGNAL(midiDeviceConnectionFailed()), m_ui->pagePreference, SLOT(onFailMidiDeviceConnection())},
    });
    connectAll({
        {m_ui->comboBoxNormal, categoryChanged, m_ui->pcTreeView, reloadCategory},
        {m_ui->comboBoxNormal, categoryChanged, m_ui->keyboardTreeView, reloadCategory},
        {this, SIGNAL(constructed()), m_ui->comboBoxNormal, SLOT(emitCurrentCategoryChangedSignal())},
        {m_ui->keyboardTreeView, SIGNAL(notifyMemoryDisplayRequired(bool)), m_ui->keyboardProgressBar,
         SLOT(setVisible(bool))},
        {m_ui->keyboardTreeView, SIGNAL(notifyCategoryCurrentMemory(int)), m_ui->keyboardProgressBar,
         SLOT(setValue(int))},
        {m_ui->keyboardTreeView, SIGNAL(notifyCategoryTotalMemory(int)), m_ui->keyboardProgressBar,
         SLOT(setMaximum(int))},
        {m_ui->transferReloadButton, SIGNAL(requested()), m_ui->comboBoxNormal, SLOT(reload())},
        {m_ui->keyboardTreeView, SIGNAL(areaDeleteFinished()), m_ui->commandProgressIndicator,
         SLOT(incrementCommandCountCurrent())},
    });
}

// The menu, the communicator and the settings for the librarian pages; the window's place.
void MainWindow::setUpPages()
{
    auto *preferencesAction = new QAction(tr("Preferences"), this);
    preferencesAction->setMenuRole(QAction::PreferencesRole);
    QMenu *preferencesMenu = m_ui->menuBar->addMenu(tr("Preferences"));
    preferencesMenu->addAction(preferencesAction);
    connect(preferencesAction, &QAction::triggered, this, &MainWindow::selectPrefTab);

    m_dataReplaceChecker = new DataReplaceUserConfirmChecker(this);
    m_communicator = comm::KeyboardCommunicator::instance();

    connect(m_ui->commandProgressIndicator, &CommandProgressIndicator::hided, m_dataReplaceChecker,
            &DataReplaceUserConfirmChecker::clearLastSelected);

    // The communicator for the pages.
    m_ui->keyboardTreeView->m_communicator = m_communicator;
    m_ui->keyboardTreeView->m_replaceConfirmChecker = m_dataReplaceChecker;
    m_ui->pcTreeView->m_communicator = m_communicator;
    // A musician's folder may hold thousands of files: listing them never holds the window.
    m_ui->pcTreeView->setListingInBackground(true);
    m_ui->pageAudio->setKeyboardCommunicator(m_communicator);
    m_ui->pagePreference->setKeyboardCommunicator(m_communicator);

    etc::Settings *settings = etc::Settings::get();
    m_communicator->deviceHandler()->setLogEnabled(settings->m_midiLogEnabled);
    // Said once when the keyboard's output refuses what is sent while the keyboard is
    // connected (edits look made but do not reach it), and again only after messages
    // went through meanwhile. A keyboard that is gone is told by the connection state
    // instead: the notice waits a moment for the recheck that follows an unplug.
    m_refusalNotice.setSingleShot(true);
    m_refusalNotice.setInterval(s_refusalNoticeDelay);
    connect(&m_refusalNotice, &QTimer::timeout, this, [this] {
        if (m_communicator->deviceHandler()->isRefusing() && isConnected())
            MessageDialog::showWarning(tr("Edits are not reaching the keyboard: its MIDI output refuses what is sent.\n"
                                          "This is not said again until messages reach it again."));
    });
    connect(m_communicator->deviceHandler(), &midi::DeviceHandler::refusingChanged, this,
            [this](bool refusing) {
                if (refusing && isConnected())
                    m_refusalNotice.start();
                else if (!refusing)
                    m_refusalNotice.stop();
            },
            Qt::QueuedConnection);
    const data::KeyboardInfo *lastModel =
        data::KeyboardInfo::fromNameAndRevision(settings->m_lastConnectedModel, settings->m_lastConnectedRevision);
    data::KeyboardInfo::sm_nowKeyboard = lastModel ? lastModel : data::KeyboardInfo::keyboardInfoList().first();

    // A first run opens at the size every page fits (within the screen), not at the
    // settings' smaller default.
    if (settings->m_windowGeometryStored && settings->m_windowGeometry.isValid()) {
        setGeometry(settings->m_windowGeometry);
    } else {
        resize(defaultSize().boundedTo(availableScreenSize()).expandedTo(minimumSize()));
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect centred(QPoint(), size());
            centred.moveCenter(screen->availableGeometry().center());
            move(centred.topLeft());
        }
    }
    moveToInsideOfScreen(this);

    const data::KeyboardInfo *reference = data::KeyboardInfo::keyboardInfoList().first();
    m_ui->transferKeyboardIcon->setPixmap(QPixmap(reference->smallKeyboardIconResourcePath()));

    whenMade(m_ui->pageBackup, &MainWindow::setUpBackupPage);
    whenMade(m_ui->pagePackageEdit, &MainWindow::setUpPackageEditPage);
    whenMade(m_ui->pagePackageTransfer, &MainWindow::setUpPackageTransferPage);
}

template<typename Page>
void MainWindow::whenMade(Page *page, void (MainWindow::*setUp)())
{
    if (page->hasContents())
        (this->*setUp)();
    else
        connect(page, &Page::contentsMade, this, setUp);
}

// The Backup, Package Edit and Package Transfer pages make their forms when first shown;
// each is wired and given what the window already knows (the keyboard's name, whether it
// answers) then, as a page made with the window was at the start.
void MainWindow::setUpBackupPage()
{
    Ui::BackupPage *page = m_ui->pageBackup->formIfMade();
    connectAll({
        {page->saveBackupPushButton, SIGNAL(commandFinished(QVariant)), page->pcBackupFileTreeView, SLOT(reload())},
        {page->pcBackupFileTreeView, SIGNAL(selected(QStringList)), page->loadBackupPushButton,
         SLOT(setSendFilePath(QStringList))},
        {page->backupDataKeyboardLabel, SIGNAL(backupFileDropped(QString)), page->loadBackupPushButton,
         SLOT(beginAllDataSend(QString))},
        {page->pcBackupFileTreeView, SIGNAL(entiretyKeyboardDropped()), page->saveBackupPushButton,
         SLOT(beginAllDataReceive())},
        {page->backupReloadButton, SIGNAL(requested()), page->pcBackupFileTreeView, SLOT(reload())},
        {page->backupReloadButton, SIGNAL(clicked()), this, SLOT(reconnectByReloadButton())},
        {this, SIGNAL(backupModeTransitioned()), page->backupReloadButton, SLOT(request())},
    });
    // Only the Backup page's picture starts a backup when dragged onto the backup list.
    showKeyboardPicture(page->backupDataKeyboardLabel, true);
    page->saveBackupPushButton->m_communicator = m_communicator;
    page->loadBackupPushButton->m_communicator = m_communicator;
    connectProducer(page->saveBackupPushButton, false);
    connectProducer(page->loadBackupPushButton, false);
    connectCancelerAndSuspenderOf(page->saveBackupPushButton);
    connectCancelerAndSuspenderOf(page->loadBackupPushButton);
    showKeyboardState();
    page->pcBackupFileTreeView->reload(data::allDataCategory());
}

void MainWindow::setUpPackageEditPage()
{
    Ui::PackageEditPage *page = m_ui->pagePackageEdit->formIfMade();
    connectAll({
        {page->comboBoxPackage, categoryChanged, page->treeViewPackageContents, reloadCategory},
        {page->comboBoxPackage, categoryChanged, page->treeViewPackageEditPcFile, reloadCategory},
        {page->toolButton_5, SIGNAL(clicked()), page->treeViewPackageContents, SLOT(save())},
        {page->packageEditReloadButton, SIGNAL(clicked()), page->comboBoxPackage, SLOT(reload())},
        {page->packageNewButton, SIGNAL(clicked()), page->treeViewPackageContents, SLOT(initializeWithConfirm())},
        {page->toolButton_6, SIGNAL(clicked()), page->treeViewPackageContents, SLOT(openFileWithConfirm())},
        {page->treeViewPackageContents, SIGNAL(reloaded(QVariant)), page->treeViewPackageAllContents,
         SLOT(reload(QVariant))},
        {page->treeViewPackageContents, SIGNAL(notifyCategoryCurrentMemory(int)), page->packageProgressBar,
         SLOT(setValue(int))},
        {page->treeViewPackageContents, SIGNAL(notifyCategoryTotalMemory(int)), page->packageProgressBar,
         SLOT(setMaximum(int))},
        {page->treeViewPackageContents, SIGNAL(notifyMemoryDisplayRequired(bool)), page->packageProgressBar,
         SLOT(setVisible(bool))},
        {page->treeViewPackageContents, SIGNAL(notifyPackageFileName(QString)), page->label_5, SLOT(setText(QString))},
        {page->treeViewPackageContents, SIGNAL(allReloadRequired()), page->packageEditReloadButton, SLOT(click())},
        {page->treeViewPackageEditPcFile, SIGNAL(fileDeleted()), page->treeViewPackageContents, SLOT(reload())},
        {page->treeViewPackageEditPcFile, SIGNAL(fileRenamed()), page->treeViewPackageContents, SLOT(reload())},
        {this, SIGNAL(packageEditModeTransitioned()), page->packageEditReloadButton, SLOT(click())},
    });
    // The package category selector reads the edited package.
    page->comboBoxPackage->m_package = &page->treeViewPackageContents->m_package;
    page->tabWidgetPackage->setCurrentWidget(page->tabPackageCurrent);
    page->treeViewPackageContents->m_communicator = m_communicator;
    page->packageProgressBar->setStyle(sharedFusionStyle());
    connectProducer(page->treeViewPackageContents, true);
    // A new package, then its category's lists, as the end of the start gives them.
    const auto startPackage = [page] {
        page->packageNewButton->click();
        page->comboBoxPackage->emitCurrentCategoryChangedSignal();
    };
    if (m_startFinished)
        startPackage();
    else
        connect(this, &MainWindow::constructed, page->comboBoxPackage, startPackage);
}

void MainWindow::setUpPackageTransferPage()
{
    Ui::PackageTransferPage *page = m_ui->pagePackageTransfer->formIfMade();
    connectAll({
        {page->packageDataKeyboardLabel, SIGNAL(packageFileDropped(QString)), page->sendPackageButton,
         SLOT(beginSend(QString))},
        {page->packageTransferReloadButton, SIGNAL(requested()), page->dataPackageFileTreeView, SLOT(reload())},
        {page->dataPackageFileTreeView, SIGNAL(selected(QStringList)), page->sendPackageButton,
         SLOT(fileSelected(QStringList))},
        {page->packageTransferReloadButton, SIGNAL(clicked()), this, SLOT(reconnectByReloadButton())},
        {this, SIGNAL(packageTransferModeTransitioned()), page->packageTransferReloadButton, SLOT(request())},
    });
    showKeyboardPicture(page->packageDataKeyboardLabel, false);
    page->sendPackageButton->m_communicator = m_communicator;
    connectProducer(page->sendPackageButton, true);
    connectCancelerAndSuspenderOf(page->sendPackageButton);
    showKeyboardState();
}

// The first connection attempt, waited for with a deadline.
void MainWindow::attemptFirstConnection()
{
    // The first connection attempt. Its answer comes through the event loop; the wait
    // has a deadline so that a worker that never answers cannot hang the start.
    m_supervisor->resetFinished();
    reconnect(true);
    m_supervisor->waitForOutcome(s_firstAttemptDeadline);
}

// The progress bars' looks (the pages' first contents come after the first paint).
void MainWindow::showLibrarianPages()
{
    m_ui->commandProgressIndicator->hide();
    m_ui->keyboardProgressBar->setStyle(sharedFusionStyle());
}

// Mode switching against heavy commands, and the pages' reloads on mode changes.
void MainWindow::connectModesAndCommunicator()
{
    // Table B, then the page connections of table D.
    connectAll({
        {m_communicator, SIGNAL(newHeavyCommandRegistered()), this, SLOT(disableModeChange())},
        {m_communicator, SIGNAL(newHeavyCommandRegistered()), this, SLOT(disableBackupMode())},
        {m_communicator, SIGNAL(newHeavyCommandRegistered()), this, SLOT(disablePackageTransferMode())},
        {m_ui->commandProgressIndicator, SIGNAL(hided()), this, SLOT(enableModeChange())},
        {m_ui->commandProgressIndicator, SIGNAL(hided()), this, SLOT(enableBackupMode())},
        {m_ui->commandProgressIndicator, SIGNAL(hided()), this, SLOT(enablePackageTransferMode())},
        {m_ui->pageAudio, SIGNAL(notifyError(kyv::vyro::comm::CommandErrorCode::T, QString)), this,
         SLOT(showError(kyv::vyro::comm::CommandErrorCode::T, QString))},
        {this, SIGNAL(audioModeTransitioned()), m_ui->pageAudio, SLOT(setAudioModeArrowMarkPos())},
        {m_ui->pageUserWave, SIGNAL(enablingModeChangeRequired()), this, SLOT(enableModeChange())},
        {m_ui->pageUserWave, SIGNAL(disablingModeChangeRequired()), this, SLOT(disableModeChange())},
        {this, SIGNAL(audioModeTransitioned()), m_ui->pageAudio, SLOT(reload())},
        {this, SIGNAL(preferenceModeTransitioned()), m_ui->pagePreference, SLOT(reload())},
    });
    connectAll({
        {m_ui->commandProgressIndicator, SIGNAL(hided()), m_ui->keyboardTreeView, SLOT(clearIgnoreRow())},
        {m_ui->keyboardTreeView, SIGNAL(notifyError(kyv::vyro::comm::CommandErrorCode::T, QString)), this,
         SLOT(showError(kyv::vyro::comm::CommandErrorCode::T, QString))},
        {m_ui->keyboardTreeView, SIGNAL(notifyCategoryMemoryOk()), this, SLOT(setNormalTextToKeyboardProgressBar())},
        {m_ui->keyboardTreeView, SIGNAL(notifyCategoryMemoryError()), this,
         SLOT(setErrorTextToKeyoardProgressBar())},
        {m_ui->keyboardTreeView, SIGNAL(requireCategoryMemoryReset()), m_ui->keyboardProgressBar, SLOT(reset())},
        {m_ui->transferReloadButton, SIGNAL(clicked()), this, SLOT(reconnectByReloadButton())},
        {this, SIGNAL(transferModeTransitioned()), m_ui->transferReloadButton, SLOT(request())},
    });
    // A deferred attempt runs once the strip hides.
    connect(m_ui->commandProgressIndicator, &CommandProgressIndicator::hided, m_supervisor,
            &ConnectionSupervisor::idle);
}

// Progress and cancel wiring of the command producers.
void MainWindow::connectProducers()
{
    // Progress and cancel wiring of the command producers.
    connectProducer(m_ui->pcTreeView, true);
    connectProducer(m_ui->keyboardTreeView, true);
    connectCancelerAndSuspenderOf(m_ui->pcTreeView);
    connectCancelerAndSuspenderOf(m_ui->keyboardTreeView);
    // The Audio page makes its lists when first shown; they are wired then.
    whenMade(m_ui->pageAudio, &MainWindow::connectAudioProducers);
}

void MainWindow::connectAudioProducers()
{
    for (QObject *producer : m_ui->pageAudio->commandWidgets()) {
        connectProducer(producer, true);
        connectCancelerAndSuspenderOf(producer);
    }
}

// The editor lists, settings and pages, then the detached tabs.
void MainWindow::initializeEditors()
{
    setProgressToSplash(BeforeEditorInitialization, 1.0);

    ted::data::PsItemStringTable::s_instance.initialize();
    // The editors' settings live as long as the process; pages keep the pointer.
    if (!ted::data::Settings::s_current)
        ted::data::Settings::s_current = new ted::data::Settings(QString(), false);
    m_ui->pageParameterEditor->initialize();

    connect(this, &MainWindow::midiDeviceConnectionSucceeded, m_ui->pageParameterEditor,
            &ped::gui::ParameterEditorRootWidget::midiDeviceConnectionSucceeded);

    DetachableTabWidget::restoreAllDetachedTabs(etc::Settings::get()->m_settings);

    setProgressToSplash(Done, 1.0);
}

// The mode buttons, the first mode, and the end of the splash.
void MainWindow::finishStart()
{
    for (QToolButton *button : m_ui->frameModeChanger->findChildren<QToolButton *>())
        connect(button, &QToolButton::clicked, this, &MainWindow::onClickModeButton);

    m_ui->toolButtonForCheck->hide();
    m_ui->toolButtonForMultiple->hide();
    m_ui->toolButtonBackup->hide();
    m_ui->toolButtonAudioImport->hide();
    if (!m_ui->toolButtonAudioImport->isVisibleTo(this) && !m_ui->toolButtonUserWaveConvert->isVisibleTo(this))
        m_ui->frameWave->hide();

    m_ui->toolButtonTransfer->click();

    m_splashWindow->close();
}

MainWindow::~MainWindow()
{
}

void MainWindow::connectAll(const QList<Connection> &rows)
{
    for (const Connection &row : rows) {
        if (!etc::connectChecked(row.sender, row.signal, row.receiver, row.slot)) {
            m_failedConnections << QStringLiteral("%1.%2 -> %3.%4")
                                       .arg(row.sender ? row.sender->objectName() : QString(),
                                            QString::fromLatin1(row.signal + 1),
                                            row.receiver ? row.receiver->objectName() : QString(),
                                            QString::fromLatin1(row.slot + 1));
        }
    }
}

void MainWindow::connectProducer(QObject *producer, bool withTotalProgress)
{
    const bool ok = withTotalProgress
                        ? connectToProgressIndicator(producer, m_ui->commandProgressIndicator)
                        : connectToProgressIndicatorWithoutTotalProgress(producer, m_ui->commandProgressIndicator);
    if (!ok)
        m_failedConnections << QStringLiteral("%1 -> commandProgressIndicator").arg(producer->objectName());
}

void MainWindow::connectCancelerAndSuspenderOf(QObject *producer)
{
    // Both tests are made: a producer could be either kind.
    if (auto *list = qobject_cast<BaseTreeView *>(producer))
        connectCancelerAndSuspender(list, m_ui->commandProgressIndicator);
    if (auto *button = qobject_cast<AbstractCommandButton *>(producer))
        connectCancelerAndSuspender(button, m_ui->commandProgressIndicator);
}

void MainWindow::setProgressToSplash(InitalizePhase phase, double x)
{
    if (const std::optional<double> progress = SplashWindow::progressForPhase(phase, x))
        m_splashWindow->setProgress(*progress);
}

void MainWindow::slotParameterEditorInitializeProgress(double x)
{
    setProgressToSplash(EditorInitialization, x);
}

QPoint MainWindow::insidePosition(const QRect &frame, const QRect &available)
{
    int x = frame.left();
    if (frame.right() > available.right())
        x -= frame.right() - available.right();
    int y = frame.top();
    if (frame.bottom() > available.bottom())
        y -= frame.bottom() - available.bottom();
    return {qMax(x, available.left()), qMax(y, available.top())};
}

void MainWindow::moveToInsideOfScreen(QWidget *widget) const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || !widget)
        return;
    widget->move(insidePosition(widget->frameGeometry(), screen->availableGeometry()));
}

// ---- connection ----

void MainWindow::devicePluggedEvent()
{
    m_supervisor->pluggedIn();
}

void MainWindow::deviceUnpluggedEvent()
{
    m_supervisor->recheck();
}

void MainWindow::challengeReconnect()
{
    m_supervisor->requestAttempt();
}

void MainWindow::reconnect(bool showMsg)
{
    Q_UNUSED(showMsg)
    m_supervisor->requestAttempt();
}

void MainWindow::reconnect()
{
    reconnect(true);
}

bool MainWindow::reconnectResult(QString name)
{
    return m_supervisor->evaluate(name);
}

void MainWindow::reconnectByReloadButton()
{
    m_supervisor->reloadRequested();
}

void MainWindow::onConnected(const data::KeyboardInfo *model, const QString &name, quint32 revision)
{
    data::KeyboardInfo::sm_nowKeyboard = model;
    m_keyboardName = name;
    m_communicationEnabled = true;
    showKeyboardState();
    etc::Settings *settings = etc::Settings::get();
    // One save for the pair and the device names the attempt found.
    settings->m_lastConnectedModel = name;
    settings->m_lastConnectedRevision = revision;
    m_settingsUnsaved = true;
    saveUnsavedSettings();
    setWindowTitle(generateWindowTitle());
    m_ui->comboBoxNormal->reload();
    emit midiDeviceConnectionSucceeded();
}

void MainWindow::saveUnsavedSettings()
{
    if (!m_settingsUnsaved)
        return;
    m_settingsUnsaved = false;
    etc::Settings::get()->save();
}

void MainWindow::reconnectFailedAction()
{
    m_communicator->close();
    setWindowTitle(generateDisconnectedWindowTitle());
    m_keyboardName = s_disconnected;
    m_communicationEnabled = false;
    showKeyboardState();
    m_ui->keyboardTreeView->reload();
    applyMidiUnavailableReason();
    emit midiDeviceConnectionFailed();
}

void MainWindow::applyMidiUnavailableReason()
{
    const QString reason = midiUnavailableReason();
    m_ui->pagePreference->setUnavailableReason(reason);
    // The Transfer page says it under the keyboard's name, where "<Disconnected>" shows.
    if (!m_midiReasonLabel && !reason.isEmpty()) {
        m_midiReasonLabel = new QLabel(m_ui->widgetTransferKeyboard);
        m_midiReasonLabel->setObjectName(QStringLiteral("labelMidiUnavailable"));
        m_midiReasonLabel->setWordWrap(true);
        m_midiReasonLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_ui->transferKeyboardLayout->insertWidget(1, m_midiReasonLabel);
    }
    if (m_midiReasonLabel) {
        m_midiReasonLabel->setText(reason);
        m_midiReasonLabel->setVisible(!reason.isEmpty());
    }
}

// The keyboard's name and whether it answers, on every page made so far (a page made
// later is given them when made). Before the first attempt's outcome the pages keep their
// form's text and stay enabled.
void MainWindow::showKeyboardState()
{
    QList<QLabel *> names{m_ui->labelKeyboardName};
    QList<QWidget *> widgets{m_ui->widgetTransferKeyboard};
    if (Ui::BackupPage *page = m_ui->pageBackup->formIfMade()) {
        names << page->labelBackupKeyboardName;
        widgets << page->widgetBackupKeyboard << page->widgetBackupSendReceive;
    }
    if (Ui::PackageTransferPage *page = m_ui->pagePackageTransfer->formIfMade()) {
        names << page->labelPackageKeyboardName;
        widgets << page->widgetPackageTransferKeyboard << page->widgetPackageTransferSend;
    }
    if (m_keyboardName) {
        for (QLabel *label : names)
            label->setText(*m_keyboardName);
    }
    if (m_communicationEnabled) {
        for (QWidget *widget : widgets)
            widget->setEnabled(*m_communicationEnabled);
    }
}

void MainWindow::showMidiSyncModeErrorByModelNameError()
{
    if (m_splashWindow && m_splashWindow->isVisible())
        return;
    if (comm::ModelNameCommand::errorOccuredByMidiSyncMode())
        MessageDialog::request(11, QVariant());
}

// ---- modes ----

void MainWindow::onClickModeButton()
{
    const QHash<QObject *, QWidget *> pages = {
        {m_ui->toolButtonTransfer, m_ui->pageTransfer},
        {m_ui->toolButtonBackup, m_ui->pageBackup},
        {m_ui->toolButtonPackageEdit, m_ui->pagePackageEdit},
        {m_ui->toolButtonPackageTransfer, m_ui->pagePackageTransfer},
        {m_ui->toolButtonUserWaveConvert, m_ui->pageUserWave},
        {m_ui->toolButtonAudioImport, m_ui->pageAudio},
        {m_ui->toolButtonParameterEdit, m_ui->pageParameterEditor},
        {m_ui->toolButtonPreference, m_ui->pagePreference},
        {m_ui->toolButtonForCheck, m_ui->pageForCheck},
        {m_ui->toolButtonForMultiple, m_ui->pageForMultiple},
    };
    if (QWidget *page = pages.value(sender()))
        m_ui->stackedWidget->setCurrentWidget(page);
}

void MainWindow::on_stackedWidget_currentChanged(int index)
{
    QWidget *page = m_ui->stackedWidget->widget(index);
    emitModeTransitionedSignal(page);
    m_ui->pageParameterEditor->setDetachedWindowVisibles(page == m_ui->pageParameterEditor);
}

void MainWindow::emitModeTransitionedSignal(QWidget *page)
{
    // Commands queued for the page being left mean nothing on the new one; a command
    // already running goes on.
    if (m_communicator)
        m_communicator->queue().clear();
    m_ui->stackedWidget->setFocus(Qt::OtherFocusReason);
    if (page == m_ui->pageTransfer)
        emit transferModeTransitioned();
    else if (page == m_ui->pageBackup)
        emit backupModeTransitioned();
    else if (page == m_ui->pagePackageEdit)
        emit packageEditModeTransitioned();
    else if (page == m_ui->pagePackageTransfer)
        emit packageTransferModeTransitioned();
    else if (page == m_ui->pageUserWave)
        emit userWaveConvertModeTransitioned();
    else if (page == m_ui->pageAudio)
        emit audioModeTransitioned();
    else if (page == m_ui->pageParameterEditor)
        emit parameterEditModeTransitioned();
    else if (page == m_ui->pagePreference)
        emit preferenceModeTransitioned();
}

void MainWindow::enableModeChange()
{
    m_ui->frameModeChanger->setEnabled(true);
}

void MainWindow::disableModeChange()
{
    m_ui->frameModeChanger->setEnabled(false);
}

void MainWindow::enableBackupMode()
{
    m_ui->pageBackup->setEnabled(true);
}

void MainWindow::disableBackupMode()
{
    m_ui->pageBackup->setEnabled(false);
}

void MainWindow::enablePackageTransferMode()
{
    m_ui->pagePackageTransfer->setEnabled(true);
}

void MainWindow::disablePackageTransferMode()
{
    m_ui->pagePackageTransfer->setEnabled(false);
}

void MainWindow::setNormalTextToKeyboardProgressBar()
{
    m_ui->keyboardProgressBar->setFormat(QStringLiteral("%p% used"));
}

void MainWindow::setErrorTextToKeyoardProgressBar()
{
    m_ui->keyboardProgressBar->reset();
    m_ui->keyboardProgressBar->setFormat(QStringLiteral("<Error>"));
    m_ui->keyboardProgressBar->setMaximum(1);
    m_ui->keyboardProgressBar->setMinimum(0);
    m_ui->keyboardProgressBar->setValue(0);
}

void MainWindow::selectPrefTab()
{
    m_ui->toolButtonPreference->click();
}

void MainWindow::showError(comm::CommandErrorCode::T code, QString text)
{
    MessageDialog::request(code, QVariant(text));
}

// ---- closing ----

void MainWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    // A package page never shown has no package to lose.
    const Ui::PackageEditPage *packageEdit = m_ui->pagePackageEdit->formIfMade();
    if (packageEdit && !packageEdit->treeViewPackageContents->confirmModifiedPackageSave()) {
        event->ignore();
        return;
    }
    if (!m_ui->pageUserWave->confirmModifiedDataSave()) {
        event->ignore();
        return;
    }
    if (m_ui->commandProgressIndicator->isVisible()) {
        const CommandProgressIndicator *strip = m_ui->commandProgressIndicator;
        if (!MessageDialog::confirmExitAppOnProcessing(strip->title(), strip->currentCount(), strip->maxCount())) {
            event->ignore();
            return;
        }
        m_ui->commandProgressIndicator->requestCancelWithoutConfirm();
    }
    event->accept();
    etc::Settings *settings = etc::Settings::get();
    if (!isMaximized()) {
        settings->m_windowGeometry = geometry();
        settings->m_windowGeometryStored = true;
        settings->save();
    }
    DetachableTabWidget::saveAllDetachedTabs(settings->m_settings);
    QApplication::closeAllWindows();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

}  // namespace kyv::vyro::gui

#include "moc_mainwindow.cpp"
