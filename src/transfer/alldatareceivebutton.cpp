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

namespace kyv::vyro::gui {

AllDataReceiveButton::AllDataReceiveButton(QWidget *parent)
    : AbstractCommandButton(parent)
{
    connect(this, &QToolButton::clicked, this, &AllDataReceiveButton::beginAllDataReceive);
}

QString AllDataReceiveButton::backupFilePath(const QString &folder)
{
    const QString baseName = data::KeyboardInfo::sm_nowKeyboard->unifiedModelName().trimmed() + QLatin1Char('_')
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
    if (result.received) {
        const QString folder = etc::Settings::get()->m_mainDataDirectory;
        etc::Settings::setupDir(folder);
        const QString path = backupFilePath(folder);
        QSharedPointer<file::AbstractFile> backup = data::allDataCategory()->getFileFormatter();
        file::AbstractFile::Error::E error = file::AbstractFile::Error::Write;
        if (backup) {
            backup->setBody(result.data);
            // The file is written whole or not at all (a half backup must not look like one).
            error = backup->saveToFile(path);
        }
        if (error != file::AbstractFile::Error::None)
            MessageDialog::request(file::FileError::E(error), QVariant());
    } else {
        MessageDialog::request(result.errorCode, QVariant());
    }
    emit commandFinished(v);
}

}  // namespace kyv::vyro::gui
