#pragma once

#include "base/types/commanderrorcode.h"
#include "base/types/fileerrors.h"
#include "base/types/messagedialogtype.h"

#include <QList>
#include <QMessageBox>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QWaitCondition>

#include <atomic>

#include <functional>
#include <memory>

namespace kyv::vyro::gui {

// Everything one message box needs: what the dialog would hand to QMessageBox.
struct MessageBoxRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;  // Warning for errors, Question for questions
    QString title;
    QString text;
    QList<QMessageBox::StandardButton> buttons;    // in the order they are added to the box
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;  // NoButton: none
    // When set, the box closes as rejected as soon as this object emits this signal
    // (a SIGNAL() string). Only confirmCancel() uses it.
    const QObject *closeSender = nullptr;
    const char *closeSignal = nullptr;
};

// The one place where the program tells the user about failures and asks for
// confirmations.
//
// Errors: request() may be called from any thread; the box is always shown later, in
// the GUI thread, through a queued connection (also when called there). A
// communication error box (type 1) is never stacked: while one is open, further type-1
// requests are dropped for good.
//
// Questions: the confirm...() operations are modal boxes for the GUI thread, except
// confirmReplace(), which a worker thread may call: it blocks that thread until the
// user has answered in the GUI thread, and meanwhile emits waitRequired() about every
// 10 ms so that the caller can keep its connection to the keyboard alive.
//
// Tests and the presenter seam: every box, error or question, goes through one
// presenter function that receives a MessageBoxRequest and returns the clicked button
// (NoButton when the box was closed without a button). The default presenter builds
// the box with createBox() and runs it. A test installs its own:
//
//     MessageDialog::setPresenter([&](const MessageBoxRequest &box) {
//         shown.append(box);           // title, text, buttons, default ...
//         return QMessageBox::Yes;     // the button "the user" clicks
//     });
//     ...
//     MessageDialog::setPresenter({});  // back to real boxes
//
// tests/support/messageboxrecorder.h wraps this (records every box, answers from a
// list, brings real boxes back when it goes out of scope). The presenter is
// called in the GUI thread only. Errors requested with request() reach it only after
// the event loop ran (QCoreApplication::processEvents() or a QTRY_ wait).
class MessageDialog : public QObject
{
    Q_OBJECT

public:
    using Type = MessageDialogType;
    using Presenter = std::function<QMessageBox::StandardButton(const MessageBoxRequest &)>;

    ~MessageDialog() override;

    // Once on the GUI thread before any request; a second call replaces the singleton.
    static void initialize();
    static MessageDialog *instance();

    static void request(int type, const QVariant &detail = QVariant());
    static void request(file::FileError::E error, const QVariant &detail);
    static void request(comm::CommandErrorCode::T code, const QVariant &detail);

    // Shows the box of one message type at once; GUI thread only.
    static void showErrorStatic(Type::E type, const QVariant &detail);
    static void showErrorStatic(int type, const QVariant &detail);
    // `detail` says what failed ("the request for ..."); empty: nothing more is known.
    static void showCommunicationErrorStatic(const QString &detail = QString());
    // Why no keyboard can be reached on this machine (empty: MIDI is available); the
    // communication message names it.
    static void setCommunicationUnavailableReason(const QString &reason);
    // A warning of the program's own words, with OK.
    static void showWarning(const QString &text);

    // The text an error box of this type shows for this detail; empty for type 0. A
    // detail that is a QStringList gives one line per non-empty entry.
    static QString errorText(int type, const QVariant &detail);
    // A name from outside (a file name, a keyboard's name) as one line of a message:
    // every line or paragraph break becomes a space, so a name cannot split the message
    // or pass for one of its lines.
    static QString oneLine(const QString &name);
    // The message type a command error code is shown as (0: nothing), and whether the
    // caller's detail goes with it.
    static int commandErrorType(comm::CommandErrorCode::T code, bool *withDetail = nullptr);

    static bool confirm(const QString &text);
    static QMessageBox::StandardButton confirmModifiedDataSave(const QString &text);
    static QMessageBox::StandardButton confirmModifiedZwtSave();
    static QMessageBox::StandardButton confirmModifiedPackageSave();
    // The box closes unconfirmed when sender emits signal (a SIGNAL() string) first.
    static bool confirmCancel(QObject *sender, const char *signal);
    static bool confirmExitAppOnProcessing();
    // The same while a transfer runs: the question names the work and what exiting stops
    // (`done` of `total` commands finished; total 0: not counted).
    static bool confirmExitAppOnProcessing(const QString &work, int done, int total);
    static bool confirmCurrentDataReset();
    static bool confirmPackageSend(const QString &name);
    static bool confirmBackupSend(const QString &name);
    // "<name> already exists. Do you want to replace it?", Yes or No (the default).
    static bool confirmOverwrite(const QString &name);
    // "Replace <what>,\nSure?" with Yes, Yes to All, No, No to All. Any thread; blocks
    // until answered. A box closed without a button counts as No. With `stop`, the wait
    // also ends with No soon after *stop turns true (the asking worker is being canceled
    // or shut down); the box's later answer is then dropped.
    static QMessageBox::StandardButton confirmReplace(const QString &what, const std::atomic<bool> *stop = nullptr);

    // Connects or disconnects the singleton's signal (a SIGNAL() string) to the
    // receiver's member. waitRequired() is emitted in the thread that waits in
    // confirmReplace(); pass Qt::DirectConnection to relay it in that thread.
    static bool setConnection(bool connect, const char *signal, QObject *receiver, const char *member,
                              Qt::ConnectionType type = Qt::AutoConnection);

    static void setPresenter(Presenter presenter);
    // The real box of a request: no parent, buttons in order, default set; the caller
    // owns it. The default presenter runs it with exec().
    static std::unique_ptr<QMessageBox> createBox(const MessageBoxRequest &request);
    // The least width a box keeps so that the window manager shows its whole title.
    static int minimumBoxWidth(const QString &title);


signals:
    void requested(int type);
    void requested(int type, QVariant detail);
    void requestedConfirmReplace(QString text);
    void confirmReplaceFinished(QMessageBox::StandardButton button);
    void waitRequired();

private slots:
    void show(int type);
    void show(int type, QVariant detail);
    void confirmReplaceEntity(QString text);
    void setConfirmReplaceResult(QMessageBox::StandardButton button);

private:
    MessageDialog();
    static QMessageBox::StandardButton present(const MessageBoxRequest &request);
    static QMessageBox::StandardButton askQuestion(const QString &text, QList<QMessageBox::StandardButton> buttons,
                                                   QMessageBox::StandardButton defaultButton);
    static QMessageBox::StandardButton askReplace(const QString &what);

    // Only one worker at a time waits for a replace answer.
    QMutex m_replaceCallerMutex;
    // The answer to the pending replace question, written in the GUI thread and handed
    // to the waiting worker under this mutex.
    QMutex m_replaceMutex;
    QWaitCondition m_replaceAnswered;
    QMessageBox::StandardButton m_replaceAnswer = QMessageBox::NoButton;
    bool m_replaceAnswerSet = false;
    // Questions given up by their worker whose boxes have not answered yet: their
    // answers belong to no one.
    int m_abandonedReplaceQuestions = 0;
};

}  // namespace kyv::vyro::gui
