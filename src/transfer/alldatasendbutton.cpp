/*
 * Sends a backup file to the keyboard in three steps. A click takes the single path stored by
 * setSendFilePath, and a worker thread runs checkBackupFile against the current keyboard's model
 * name. Back on the GUI thread, onBackupChecked reports a failed check, or asks for confirmation
 * before handing the checked body to the communicator. The m_checking flag drops requests while a
 * check runs, and onFinishAllDataSend reports the command's outcome and passes the result on.
 */
#include "transfer/alldatasendbutton.h"

#include "base/alldatacategory.h"
#include "base/keyboardinfo.h"
#include "base/types/commandrecords.h"
#include "comm/keyboardcommunicator.h"
#include "files/abstractfile.h"
#include "ui/messagedialog.h"
#include "ui/senddatachecker.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace kyv::vyro::gui {

AllDataSendButton::AllDataSendButton(QWidget *parent)
    : AbstractCommandButton(parent)
{
    connect(this, &QToolButton::clicked, this, qOverload<>(&AllDataSendButton::beginAllDataSend));
    // Starts disabled, because an empty list is not exactly one path.
    setSendFilePath(QStringList());
}

void AllDataSendButton::setSendFilePath(QStringList paths)
{
    // Exactly one path enables the button and stores it. Any other count disables it and leaves
    // m_sendFilePath as it was.
    if (paths.size() == 1) {
        setEnabled(true);
        m_sendFilePath = paths.first();
    } else {
        setEnabled(false);
    }
}

void AllDataSendButton::beginAllDataSend()
{
    beginAllDataSend(m_sendFilePath);
}

struct AllDataSendButton::CheckedBackup {
    // A default-built value reads as a failed check, not as a success.
    file::FileError::E error = file::FileError::Format;
    QByteArray body;
};

AllDataSendButton::CheckedBackup AllDataSendButton::checkBackupFile(QString path, QString modelName)
{
    CheckedBackup checked;
    file::FileError::E error = file::FileError::None;
    QSharedPointer<file::AbstractFile> backup
        = SendDataChecker::execute(data::allDataCategory(), modelName, path, &error);
    // A checker that reports no error yet returns no file is treated as a format error. The body
    // is copied only when no error remains.
    checked.error = error == file::FileError::None && !backup ? file::FileError::Format : error;
    if (checked.error == file::FileError::None)
        checked.body = backup->body();
    return checked;
}

void AllDataSendButton::beginAllDataSend(QString path)
{
    if (m_checking)
        return;
    // Set before the worker starts and cleared in the finished handler, so a second click or drop
    // during the check returns at the guard above.
    m_checking = true;
    // Reading and checking megabytes would stall the window: the worker does it.
    auto *watcher = new QFutureWatcher<CheckedBackup>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, path] {
        const CheckedBackup checked = watcher->result();
        // The watcher is parented to the button, and deleteLater frees it once this handler has
        // returned.
        watcher->deleteLater();
        m_checking = false;
        onBackupChecked(path, checked);
    });
    // checkBackupFile is static and takes its arguments by value, so the worker touches no member
    // of the button. The model name is read here, on the GUI thread.
    watcher->setFuture(QtConcurrent::run(&AllDataSendButton::checkBackupFile, path,
                                         data::KeyboardInfo::sm_nowKeyboard->unifiedModelName().trimmed()));
}

void AllDataSendButton::onBackupChecked(const QString &path, const CheckedBackup &checked)
{
    const QString fileName = QFileInfo(path).fileName();
    if (checked.error != file::FileError::None) {
        MessageDialog::request(checked.error, fileName);
        return;
    }
    if (!MessageDialog::confirmBackupSend(fileName))
        return;
    // With no communicator, the confirmed send is dropped without a message.
    if (!m_communicator)
        return;
    // The hooks route the command's completion to onFinishAllDataSend.
    comm::KeyboardCommunicator::ConnectInfo info = m_commandHooks.connectInfo(this, SLOT(onFinishAllDataSend(QVariant)));
    const QString title = QStringLiteral("Sending \"") + fileName + QLatin1Char('"');
    if (!m_communicator->beginAllDataBulkSend(checked.body, title, info))
        return;
    // Announced only when the communicator accepted the command.
    emit newCommandRegistered();
}

void AllDataSendButton::onFinishAllDataSend(QVariant v)
{
    comm::BulkSendCommandResult result;
    // A result that cannot be read as a bulk-send record is reported as NoResult.
    if (!comm::recordFromVariant(v, result))
        result.errorCode = comm::CommandErrorCode::NoResult;
    MessageDialog::request(result.errorCode, QVariant());
    emit commandFinished(v);
}

}  // namespace kyv::vyro::gui

#include "moc_alldatasendbutton.cpp"
