#include "transfer/alldatasendbutton.h"

#include "base/alldatacategory.h"
#include "base/keyboardinfo.h"
#include "base/types/commandrecords.h"
#include "comm/keyboardcommunicator.h"
#include "files/abstractfile.h"
#include "ui/messagedialog.h"
#include "ui/senddatachecker.h"

#include <QFileInfo>

namespace kyv::vyro::gui {

AllDataSendButton::AllDataSendButton(QWidget *parent)
    : AbstractCommandButton(parent)
{
    connect(this, &QToolButton::clicked, this, qOverload<>(&AllDataSendButton::beginAllDataSend));
    setSendFilePath(QStringList());
}

void AllDataSendButton::setSendFilePath(QStringList paths)
{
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

void AllDataSendButton::beginAllDataSend(QString path)
{
    const QString fileName = QFileInfo(path).fileName();
    file::FileError::E error = file::FileError::None;
    QSharedPointer<file::AbstractFile> backup = SendDataChecker::execute(
        data::allDataCategory(), data::KeyboardInfo::sm_nowKeyboard->unifiedModelName().trimmed(), path, &error);
    if (error != file::FileError::None || !backup) {
        MessageDialog::request(error != file::FileError::None ? error : file::FileError::Format, fileName);
        return;
    }
    if (!MessageDialog::confirmBackupSend(fileName))
        return;
    if (!m_communicator)
        return;
    comm::KeyboardCommunicator::ConnectInfo info = m_commandHooks.connectInfo(this, SLOT(onFinishAllDataSend(QVariant)));
    const QString title = QStringLiteral("Sending \"") + fileName + QLatin1Char('"');
    if (!m_communicator->beginAllDataBulkSend(backup->body(), title, info))
        return;
    emit newCommandRegistered();
}

void AllDataSendButton::onFinishAllDataSend(QVariant v)
{
    comm::BulkSendCommandResult result;
    if (!comm::recordFromVariant(v, result))
        result.errorCode = comm::CommandErrorCode::NoResult;
    MessageDialog::request(result.errorCode, QVariant());
    emit commandFinished(v);
}

}  // namespace kyv::vyro::gui
