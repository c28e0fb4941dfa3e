#pragma once

#include "base/types/commanderrorcode.h"
#include "shell/connectionsupervisor.h"

#include <QMainWindow>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

class QLabel;

namespace Ui {
class MainWindow;
}

namespace kyv::vyro::comm {
class KeyboardCommunicator;
}

namespace kyv::vyro::gui {

class AbstractCommandButton;
class BaseTreeView;
class DataReplaceUserConfirmChecker;
class SplashWindow;

// The application's one main window: the column of mode buttons, the stack of mode
// pages with the progress strip under it, the keyboard connection (followed through a
// ConnectionSupervisor) and the wiring of the librarian pages. Its constructor builds
// and wires the pages under the splash; the lists' first reloads and the first connection
// attempt run right after the window's first paint (isStartFinished(), constructed()).
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    enum InitalizePhase { BeforeEditorInitialization = 0, EditorInitialization = 1, Done = 2 };

    // Why no keyboard can be reached at all on this machine, told before the window is
    // built (empty: MIDI is available). The start-up then shows it where the connection
    // state is shown.
    static void setMidiUnavailableReason(const QString &reason);
    static QString midiUnavailableReason();
    // How long the start-up waits for the outcome of the first connection attempt
    // before it goes on disconnected (15000 ms).
    static int s_firstAttemptDeadline;
    // How long refused messages wait before the window says that edits do not reach
    // the keyboard (1000 ms): long enough for the recheck an unplug starts.
    static int s_refusalNoticeDelay;
    // The size a window opens at when none was saved: every page fits in it.
    static QSize defaultSize();

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The title parts.
    static QString generateWindowTitle();
    static QString generateDisconnectedWindowTitle();

    // Where a frame rectangle goes to lie inside `available`: pulled back from the right
    // and bottom edges, then never above or left of the area's top-left corner. The size
    // is kept.
    static QPoint insidePosition(const QRect &frame, const QRect &available);
    void moveToInsideOfScreen(QWidget *widget) const;

    static constexpr int s_defaultWidth = 1240;
    static constexpr int s_defaultHeight = 700;

    ConnectionSupervisor *supervisor() const { return m_supervisor; }
    bool isConnected() const { return m_supervisor->isConnected(); }
    // Whether the start has finished: the work it leaves until the first paint (lists,
    // first connection attempt) has run.
    bool isStartFinished() const { return m_startFinished; }
    // String-based page connections that did not connect (named "sender.signal ->
    // receiver.slot"); empty when all were made.
    QStringList failedConnections() const { return m_failedConnections; }

signals:
    void constructed();
    void transferModeTransitioned();
    void backupModeTransitioned();
    void packageEditModeTransitioned();
    void packageTransferModeTransitioned();
    void userWaveConvertModeTransitioned();
    void audioModeTransitioned();
    void parameterEditModeTransitioned();
    void preferenceModeTransitioned();
    void midiDeviceConnectionSucceeded();
    void midiDeviceConnectionFailed();

public slots:
    void showError(kyv::vyro::comm::CommandErrorCode::T code, QString text);
    void reconnect(bool showMsg);
    void reconnect();

private slots:
    bool reconnectResult(QString name);
    void reconnectByReloadButton();
    void challengeReconnect();
    void devicePluggedEvent();
    void deviceUnpluggedEvent();
    void on_stackedWidget_currentChanged(int index);
    void emitModeTransitionedSignal(QWidget *page);
    void enableBackupMode();
    void disableBackupMode();
    void enablePackageTransferMode();
    void disablePackageTransferMode();
    void enableModeChange();
    void disableModeChange();
    void setNormalTextToKeyboardProgressBar();
    void setErrorTextToKeyoardProgressBar();
    void onClickModeButton();
    void slotParameterEditorInitializeProgress(double x);
    void selectPrefTab();
    void onConnected(const kyv::vyro::data::KeyboardInfo *model, const QString &name, quint32 revision);
    void reconnectFailedAction();
    void showMidiSyncModeErrorByModelNameError();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Connection {
        QObject *sender;
        const char *signal;
        QObject *receiver;
        const char *slot;
    };
    // The steps of the constructor, in order.
    void setUpConnectionSupervision();
    void setUpForm();
    static QSize availableScreenSize();
    void connectPages();
    void setUpPages();
    void attemptFirstConnection();
    void showLibrarianPages();
    void connectModesAndCommunicator();
    void connectProducers();
    void connectAudioProducers();
    void initializeEditors();
    void finishStart();
    void finishStartAfterFirstPaint();
    void connectAll(const QList<Connection> &rows);
    void setProgressToSplash(InitalizePhase phase, double x);
    void showKeyboardState();
    template<typename Page>
    void whenMade(Page *page, void (MainWindow::*setUp)());
    void setUpBackupPage();
    void setUpPackageEditPage();
    void setUpPackageTransferPage();
    void connectProducer(QObject *producer, bool withTotalProgress);
    void connectCancelerAndSuspenderOf(QObject *producer);
    void applyMidiUnavailableReason();
    void saveUnsavedSettings();
    void setPicturesOnFirstShow(QWidget *page);

    std::unique_ptr<Ui::MainWindow> m_ui;
    ConnectionSupervisor *m_supervisor = nullptr;
    SplashWindow *m_splashWindow = nullptr;
    comm::KeyboardCommunicator *m_communicator = nullptr;
    DataReplaceUserConfirmChecker *m_dataReplaceChecker = nullptr;
    QStringList m_failedConnections;
    bool m_startFinished = false;
    // What the last connection attempt found, for pages made after it.
    std::optional<QString> m_keyboardName;
    std::optional<bool> m_communicationEnabled;
    // Values of an attempt not yet saved (saved once per attempt).
    bool m_settingsUnsaved = false;
    // Why MIDI is unavailable, on the Transfer page (made when there is a reason).
    QLabel *m_midiReasonLabel = nullptr;
    QTimer m_refusalNotice;
};

}  // namespace kyv::vyro::gui
