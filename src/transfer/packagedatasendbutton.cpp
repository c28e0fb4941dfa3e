#include "transfer/packagedatasendbutton.h"

#include "base/types/commandrecords.h"
#include "base/types/messagedialogtype.h"
#include "comm/keyboardcommunicator.h"
#include "transfer/packagesender.h"
#include "ui/besideguithread.h"
#include "ui/messagedialog.h"
#include "ui/waitingnotifierwindow.h"

#include <QApplication>
#include <QFileInfo>

namespace kyv::vyro::gui {

namespace {

using Type = MessageDialogType;

// Puts the wait cursor up for its lifetime, so that it also comes down when the check throws.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

PackageDataSendButton::PackageDataSendButton(QWidget *parent)
    : AbstractCommandButton(parent)
{
    connect(this, &QToolButton::clicked, this, qOverload<>(&PackageDataSendButton::beginSend));
}

int PackageDataSendButton::messageTypeOfResult(int code, bool *withFileName)
{
    if (withFileName)
        *withFileName = code == comm::PackageSender::FileUnreadable || code == comm::PackageSender::NotAPackage
                        || code == comm::PackageSender::FileTooLarge;
    switch (code) {
    case comm::PackageSender::SizesUnavailable:
        return Type::Communication;
    case comm::PackageSender::MemoryFull:
    case comm::PackageSender::MemoryFullUnused:
        return Type::MemoryFull;
    case comm::PackageSender::FileUnreadable:
        return Type::FileRead;
    case comm::PackageSender::FileTooLarge:
        return Type::FileTooLarge;
    case comm::PackageSender::CopyUnwritable:
        // The package was read; its working copy could not be written.
        return Type::FileWrite;
    case comm::PackageSender::NotAPackage:
        return Type::FileFormat;
    case comm::PackageSender::ModelMismatch:
        return Type::ModelMismatch;
    default:
        return Type::None;
    }
}

void PackageDataSendButton::fileSelected(QStringList files)
{
    if (files.size() == 1) {
        m_filePath = QFileInfo(files.first()).absoluteFilePath();
        setEnabled(true);
    } else {
        m_filePath.clear();
        setEnabled(false);
    }
}

void PackageDataSendButton::beginSend()
{
    const QFileInfo file(m_filePath);
    if (!m_filePath.isEmpty() && file.exists())
        beginSend(file.absoluteFilePath());
    else
        MessageDialog::request(Type::FileRead, QVariant());
}

void PackageDataSendButton::beginSend(QString path)
{
    const QString fileName = QFileInfo(path).fileName();
    if (!MessageDialog::confirmPackageSend(fileName))
        return;
    comm::PackageSender sender(m_communicator, this);
    sender.setSignalReceiver(this, SLOT(onCommandStart(QVariant)), SLOT(onCommandFinish(QVariant)),
                             SIGNAL(commandProgress(int,int)), SIGNAL(newCommandRegistered()));
    sender.m_commandHooks = m_commandHooks;

    // The package is read once: what is sent is exactly what was checked, even if the
    // file changes meanwhile. Reading, checking (with the keyboard's area sizes) and
    // turning the entries into blocks run beside the GUI thread, which keeps the windows
    // alive meanwhile and runs nothing else of the program; the sends are queued
    // together afterwards, so a close asked in the middle finds all of them or none.
    file::PackageFile package;
    QList<comm::PackageSender::PreparedEntry> prepared;
    int code = comm::PackageSender::Success;
    {
        WaitCursor cursor;
        WaitingNotifierWindow wait;
        wait.display();
        runBesideGuiThread([&] {
            code = sender.loadPackageFile(path, package);
            if (code == comm::PackageSender::Success)
                code = sender.checkPackageFile(package);
            if (code == comm::PackageSender::Success)
                prepared = sender.prepareSend(package);
        });
        wait.close();
    }
    if (code == comm::PackageSender::Success)
        sender.queuePrepared(prepared);

    bool withFileName = false;
    const int type = messageTypeOfResult(code, &withFileName);
    if (type != Type::None)
        MessageDialog::request(type, withFileName ? QVariant(fileName) : QVariant());
    for (const QString &name : std::as_const(sender.m_unreadableFiles))
        MessageDialog::request(Type::FileRead, QFileInfo(name).fileName());
    for (const QString &name : std::as_const(sender.m_invalidFiles))
        MessageDialog::request(Type::FileFormat, QFileInfo(name).fileName());
}

void PackageDataSendButton::onCommandStart(QVariant info)
{
    comm::BulkSendCommandInfo record;
    comm::recordFromVariant(info, record);
    emit commandStarted(QVariant(record.name));
}

void PackageDataSendButton::onCommandFinish(QVariant result)
{
    comm::BulkSendCommandResult record;
    // A result that cannot be read names no session to end or reject.
    const bool readable = comm::recordFromVariant(result, record);
    if (!readable)
        record.errorCode = comm::CommandErrorCode::NoResult;
    const auto category = sysex::PS::Category(record.category);
    if (m_communicator && readable) {
        if (record.errorCode == comm::CommandErrorCode::None) {
            m_communicator->registerMultipleBulkSendEndCommand(category, record.number);
        } else if (record.errorCode == comm::CommandErrorCode::Canceled) {
            m_communicator->registerRejectCommand(category, record.number);
        } else {
            m_communicator->registerRejectCommand(category, record.number);
            MessageDialog::request(record.errorCode, QVariant());
            emit cancelRequested();
        }
    }
    emit commandFinished(result);
}

}  // namespace kyv::vyro::gui

#include "moc_packagedatasendbutton.cpp"
