#include "transfer/alldatareceivebutton.h"

#include "base/alldatacategory.h"
#include "base/directorymanager.h"
#include "base/keyboardinfo.h"
#include "base/settings.h"
#include "base/types/commandrecords.h"
#include "comm/keyboardcommunicator.h"
#include "files/abstractfile.h"
#include "ui/messagedialog.h"

#include <QDate>
#include <QFile>
#include <QFutureWatcher>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>

namespace kyv::vyro::gui {

AllDataReceiveButton::AllDataReceiveButton(QWidget *parent)
    : AbstractCommandButton(parent)
{
    connect(this, &QToolButton::clicked, this, &AllDataReceiveButton::beginAllDataReceive);
}

namespace {

// Saves a backup under the next free name. Saves run one at a time, so that two
// backups finishing together cannot pick the same name.
file::FileError::E saveBackupFile(QSharedPointer<file::AbstractFile> backup, QString folder, QString modelName)
{
    static QMutex saving;
    const QMutexLocker lock(&saving);
    const QString path = AllDataReceiveButton::backupFilePath(folder, modelName);
    // The file is written whole or not at all (a half backup must not look like one).
    return backup->saveToFile(path);
}

}  // namespace

QString AllDataReceiveButton::backupFilePath(const QString &folder)
{
    return backupFilePath(folder, data::KeyboardInfo::sm_nowKeyboard->unifiedModelName());
}

QString AllDataReceiveButton::backupFilePath(const QString &folder, const QString &modelName)
{
    const QString baseName = modelName.trimmed() + QLatin1Char('_')
        + QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    return etc::DirectoryManager(folder).getUniqueFilePath(baseName, data::allDataCategory()->fileExtension(), false);
}

void AllDataReceiveButton::beginAllDataReceive()
{
    const QString folder = etc::Settings::get()->m_mainDataDirectory;
    etc::Settings::setupDir(folder);
    // A backup takes minutes; find out before it starts that it could not be saved.
    if (!etc::DirectoryManager(folder).isWritable()) {
        MessageDialog::request(comm::CommandErrorCode::TargetUnwritable, QVariant());
        return;
    }
    if (!m_communicator)
        return;
    comm::KeyboardCommunicator::ConnectInfo info
        = m_commandHooks.connectInfo(this, SLOT(onFinishAllDataReceive(QVariant)));
    if (!m_communicator->beginAllDataBulkReceive(info))
        return;
    emit newCommandRegistered();
}

void AllDataReceiveButton::onFinishAllDataReceive(QVariant v)
{
    comm::BulkReceiveCommandResult result;
    if (!comm::recordFromVariant(v, result)) {
        result.received = false;
        result.errorCode = comm::CommandErrorCode::NoResult;
    }
    // Only a receive that ended without an error is a backup; data that came with a
    // cancel or a failure is not saved.
    if (!result.received || result.errorCode != comm::CommandErrorCode::None) {
        MessageDialog::request(result.errorCode, QVariant());
        emit commandFinished(v);
        return;
    }
    const QString folder = etc::Settings::get()->m_mainDataDirectory;
    etc::Settings::setupDir(folder);
    QSharedPointer<file::AbstractFile> backup = data::allDataCategory()->getFileFormatter();
    if (!backup) {
        MessageDialog::request(file::FileError::Write, QVariant());
        emit commandFinished(v);
        return;
    }
    backup->setBody(result.data);
    // Checking and writing megabytes would stall the window: the worker does it.
    auto *watcher = new QFutureWatcher<file::FileError::E>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, v] {
        const file::FileError::E error = watcher->result();
        watcher->deleteLater();
        if (error != file::FileError::None)
            MessageDialog::request(error, QVariant());
        emit commandFinished(v);
    });
    watcher->setFuture(QtConcurrent::run(saveBackupFile, backup, folder,
                                         data::KeyboardInfo::sm_nowKeyboard->unifiedModelName()));
}

}  // namespace kyv::vyro::gui

#include "moc_alldatareceivebutton.cpp"
