/*
 * Runs a hand-operated check page that pulls bulk data from the keyboard and pushes it back. The
 * pickers write the receive and send fields and then recompute each side's number limit and button
 * state. A receive click queues a command on the communicator, with start, progress and finish
 * slots named by string. Its finish slot keeps the bytes and calls setSendCategory, which is what
 * opens the send side. A send click queues the stored bytes in the same way, and the suspend
 * buttons reach running commands through the hooks built in makeContents.
 */
#include "check/transferforcheckwidget.h"

#include "base/alwaysyeschecker.h"
#include "base/types/commandrecords.h"
#include "catalogue/psids.h"
#include "check/checkpage.h"
#include "comm/keyboardcommunicator.h"
#include "editor/simplefader.h"
#include "ui/waitingnotifierwindow.h"
#include "ui_transferforcheckwidget.h"

#include <QDebug>

namespace kyv::vyro::gui {

namespace PS = sysex::PS;

TransferForCheckWidget::TransferForCheckWidget(QWidget *parent)
    : ContentsOnShowPage(parent)
{
    // The transfers report their results across threads inside QVariant values.
    comm::registerCommandRecordTypes();
    makeContentsUnlessOnShow();
}

void TransferForCheckWidget::makeContents()
{
    m_ui = std::make_unique<Ui::TransferForCheckWidget>();
    m_ui->setupUi(this);
    // The send side stays off until a receive gives it a category; setSendCategory then turns it
    // on through updateSendButton.
    m_ui->sendButton->setEnabled(false);

    // Each side's hooks must exist before any command is queued, because every begin call takes
    // its ConnectInfo from them.
    m_receiveHooks = checkPageHooks(m_ui->receiveCancel, this, SIGNAL(receiveSuspend(bool)));
    m_sendHooks = checkPageHooks(m_ui->sendCancel, this, SIGNAL(sendSuspend(bool)));

    fillCheckPageCategories(m_ui->categorySelect, true);
    // The slot is connected after the combo is filled, so filling does not reach it. Only the
    // setCurrentIndex below can, and if TONE is already the current item no signal fires and
    // m_receiveCategory keeps its Tone default.
    connect(m_ui->categorySelect, &QComboBox::currentIndexChanged, this,
            &TransferForCheckWidget::receiveCategoryChange);
    const int tone =
        m_ui->categorySelect->findText(QStringLiteral("TONE"), Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_ui->categorySelect->setCurrentIndex(tone);

    fillCheckPageMemTypes(m_ui->receiveMemTypeSelect);
    connect(m_ui->receiveMemTypeSelect, &QComboBox::currentIndexChanged, this,
            &TransferForCheckWidget::receiveMemTypeChanged);
    connect(m_ui->receivePsNumber, qOverload<quint64>(&ted::gui::SimpleFader::valueChanged), this,
            &TransferForCheckWidget::receivePsNumberChanged);
    // This is set directly because receiveCategoryChange may not have run. setReceivePsNumMax
    // reads it on the next line.
    m_receiveCategoryInfo = PS::PsUtility::categoryInfo(m_receiveCategory);
    setReceivePsNumMax();
    m_ui->receivePsNumber->setValue(m_receivePsNumber);

    fillCheckPageMemTypes(m_ui->sendMemType);
    connect(m_ui->sendMemType, &QComboBox::currentIndexChanged, this,
            &TransferForCheckWidget::sendMemTypeChanged);
    connect(m_ui->sendPsNumber, qOverload<quint64>(&ted::gui::SimpleFader::valueChanged), this,
            &TransferForCheckWidget::sendPsNumberChanged);
    // The send number gets no maximum here: setSendPsNumMax returns early until a receive has set
    // the send category info.
    m_ui->sendPsNumber->setValue(m_sendPsNumber);
}

TransferForCheckWidget::~TransferForCheckWidget() = default;

comm::KeyboardCommunicator *TransferForCheckWidget::communicator() const
{
    // The communicator is looked up on every call, so a later setKeyboardCommunicator applies to
    // the next command queued.
    return m_communicator ? m_communicator : comm::KeyboardCommunicator::instance();
}

// ---- pickers ----

void TransferForCheckWidget::receiveCategoryChange(int index)
{
    qDebug() << m_ui->categorySelect->itemText(index);
    // Item data holds the enum value as an int; the item text is only logged.
    m_receiveCategory = PS::Category(m_ui->categorySelect->itemData(index).toInt());
    m_receiveCategoryInfo = PS::PsUtility::categoryInfo(m_receiveCategory);
    qDebug() << int(m_receiveCategory);
    setReceivePsNumMax();
}

void TransferForCheckWidget::receiveMemTypeChanged(int index)
{
    qDebug() << m_ui->receiveMemTypeSelect->itemText(index);
    m_receiveMemType = PS::MemType(m_ui->receiveMemTypeSelect->itemData(index).toInt());
    qDebug() << int(m_receiveMemType);
    setReceivePsNumMax();
}

void TransferForCheckWidget::receivePsNumberChanged(quint64 value)
{
    m_receivePsNumber = quint32(value);
    qDebug() << m_receivePsNumber;
}

void TransferForCheckWidget::sendMemTypeChanged(int index)
{
    qDebug() << m_ui->sendMemType->itemText(index);
    m_sendMemType = PS::MemType(m_ui->sendMemType->itemData(index).toInt());
    qDebug() << int(m_sendMemType);
    setSendPsNumMax();
}

void TransferForCheckWidget::sendPsNumberChanged(quint64 value)
{
    m_sendPsNumber = quint32(value);
    qDebug() << m_sendPsNumber;
}

void TransferForCheckWidget::setReceivePsNumMax()
{
    // The slider ceiling comes from the area count for this category and memory type. The same
    // count also decides the button state below.
    const qint32 count = checkPageAreaCount(m_receiveCategoryInfo, m_receiveMemType);
    m_ui->receivePsNumber->setMaximum(checkPageHighestArea(count));
    // "ALL" receives the whole backup, which takes no area number.
    m_ui->receiveButton->setEnabled(count > 0 || m_receiveCategory == PS::All);
}

void TransferForCheckWidget::setSendPsNumMax()
{
    // Before the first successful receive there is nothing to send and no category to
    // limit the number by.
    if (!m_sendCategoryInfo) {
        updateSendButton();
        return;
    }
    // Only reached once setSendCategory has filled m_sendCategoryInfo.
    const qint32 count = checkPageAreaCount(*m_sendCategoryInfo, m_sendMemType);
    m_ui->sendPsNumber->setMaximum(checkPageHighestArea(count));
    // The result is kept so updateSendButton can decide without recounting.
    m_sendAreaAvailable = count > 0;
    updateSendButton();
}

void TransferForCheckWidget::setSendCategory(PS::Category category)
{
    // The category and its info are both set before setSendPsNumMax runs, so updateSendButton sees
    // the new category.
    m_sendCategory = category;
    m_sendCategoryInfo = PS::PsUtility::categoryInfo(category);
    m_ui->sendCategory->setText(m_sendCategoryInfo->name);
    setSendPsNumMax();
}

void TransferForCheckWidget::updateSendButton()
{
    // The backup send needs no area; a single item needs an area to go to.
    m_ui->sendButton->setEnabled(m_sendCategory && (*m_sendCategory == PS::All || m_sendAreaAvailable));
}

// ---- receiving ----

void TransferForCheckWidget::on_receiveButton_clicked()
{
    // The category picker decides the path; allReceiveButton always takes the backup path,
    // whatever the picker shows.
    if (m_receiveCategory == PS::All)
        receiveBulkAll();
    else
        receiveBulkNormal();
}

void TransferForCheckWidget::on_allReceiveButton_clicked()
{
    receiveBulkAll();
}

void TransferForCheckWidget::receiveBulkNormal()
{
    comm::UserDataCompareInfo compare;
    // The slots are bound by their signature strings, which Qt resolves at runtime. A renamed slot
    // would fail to connect without any compile error.
    comm::KeyboardCommunicator::ConnectInfo info = m_receiveHooks.connectInfo(
        this, SLOT(receiveFinish(QVariant)), SLOT(receiveStart(QVariant)), SLOT(receiveProgress(int, int)));
    // The call only queues the command; the bytes come back later through receiveFinish.
    communicator()->beginBulkReceive(
        comm::BulkDumpData(m_receiveCategory, m_receiveMemType, m_receivePsNumber), tr("Receive Bulk Data"),
        compare, info);
}

void TransferForCheckWidget::receiveBulkAll()
{
    qDebug() << "ALL Receive";
    comm::KeyboardCommunicator::ConnectInfo info =
        m_receiveHooks.connectInfo(this, SLOT(allReceiveFinish(QVariant)), SLOT(allReceiveStart(QVariant)),
                                   SLOT(allReceiveProgress(int, int)));
    // The backup results go to the allReceive slots, not to receiveFinish.
    communicator()->beginAllDataBulkReceive(info);
}

void TransferForCheckWidget::receiveStart(QVariant info)
{
    qDebug() << "Receive Start: " << info;
}

void TransferForCheckWidget::receiveProgress(int current, int total)
{
    qDebug() << "Progress: " << current << ":" << total;
}

void TransferForCheckWidget::receiveFinish(QVariant result)
{
    qDebug() << "Receive Finish: " << result;
    comm::BulkReceiveCommandResult received;
    comm::recordFromVariant(result, received);
    // A failed receive leaves the earlier bytes, the text view and the send category as they were.
    if (!received.received)
        return;
    // The end command is registered with the category and number the keyboard reported, not with
    // the picker values.
    communicator()->registerMultipleBulkSendEndCommand(PS::Category(received.category), received.number);
    m_itemData = received.data;
    // toHex writes two lowercase digits per byte, so the bytes 0x12 0xAB show as "12ab".
    m_ui->receiveText->setPlainText(QString::fromLatin1(m_itemData.toHex()));
    // The bytes belong to the category they were received as, whatever the list shows now.
    setSendCategory(PS::Category(received.category));
}

void TransferForCheckWidget::allReceiveStart(QVariant info)
{
    qDebug() << "All Receive Start";
    qDebug() << info;
}

void TransferForCheckWidget::allReceiveProgress(int current, int total)
{
    qDebug() << "Progress: " << current << ":" << total;
}

void TransferForCheckWidget::allReceiveFinish(QVariant result)
{
    qDebug() << "All Receive Finish";
    comm::BulkReceiveCommandResult received;
    comm::recordFromVariant(result, received);
    if (!received.received) {
        qDebug() << "Error";
        return;
    }
    communicator()->registerMultipleBulkSendEndCommand(PS::Category(received.category), received.number);
    m_allData = received.data;
    // Only a notice is shown for the backup; its bytes are kept in m_allData but not displayed.
    m_ui->receiveText->setPlainText(tr("All Data Received"));
    // With the All category, updateSendButton enables sending without any area count, so
    // setSendPsNumMax leaves m_sendAreaAvailable as it was.
    setSendCategory(PS::All);
    m_ui->allReceiveButton->setText(tr("All Received"));
    // This is the one place that enables allSendButton in this code.
    m_ui->allSendButton->setEnabled(true);
}

// ---- sending ----

void TransferForCheckWidget::on_sendButton_clicked()
{
    // A click with no category set does nothing.
    if (!m_sendCategory)
        return;
    if (*m_sendCategory == PS::All)
        sendBulkAll();
    else
        sendBulkNormal();
}

void TransferForCheckWidget::on_allSendButton_clicked()
{
    sendBulkAll();
}

void TransferForCheckWidget::sendBulkNormal()
{
    if (!m_sendCategory)
        return;
    comm::UserDataCompareInfo compare;
    comm::KeyboardCommunicator::ConnectInfo info = m_sendHooks.connectInfo(
        this, SLOT(sendFinish(QVariant)), SLOT(sendStart(QVariant)), SLOT(sendProgress(int, int)));
    communicator()->beginBulkSend(
        comm::BulkDumpData(*m_sendCategory, m_sendMemType, m_sendPsNumber, m_itemData),
        tr("Sending Bulk Data"), new etc::AlwaysYesChecker(this), compare, checkPageLcdImage(), info);
    // The bytes are shown when the send is queued, before sendFinish reports its outcome.
    m_ui->sendText->setPlainText(QString::fromLatin1(m_itemData.toHex()));
}

void TransferForCheckWidget::sendBulkAll()
{
    qDebug() << "All Send";
    comm::KeyboardCommunicator::ConnectInfo info = m_sendHooks.connectInfo(
        this, SLOT(allSendFinish(QVariant)), SLOT(allSendStart(QVariant)), SLOT(allSendProgress(int, int)));
    // The page's stored m_allData is what gets sent.
    communicator()->beginAllDataBulkSend(m_allData, tr("ALL Data Send"), info);
}

void TransferForCheckWidget::sendStart(QVariant info)
{
    qDebug() << "Start: " << info;
}

void TransferForCheckWidget::sendProgress(int current, int total)
{
    qDebug() << "Progress: " << current << total;
}

void TransferForCheckWidget::sendFinish(QVariant result)
{
    comm::BulkSendCommandResult sent;
    // A failed conversion leaves the record at its defaults, so errorCode is forced to Canceled
    // here.
    if (!comm::recordFromVariant(result, sent)) {
        // A report without a send result comes from a command that never ran.
        sent.errorCode = comm::CommandErrorCode::Canceled;
    }
    qDebug() << "send Finish: ";
    qDebug() << PS::PsUtility::categoryInfo(PS::Category(sent.category)).name << sent.number << sent.memType;
    if (sent.errorCode == comm::CommandErrorCode::None) {
        // finishCheckPageSend is called only for a clean send; cancels and errors are just logged.
        finishCheckPageSend(communicator(), sent);
    } else if (sent.errorCode == comm::CommandErrorCode::Canceled) {
        qDebug() << "Cancel";
    } else {
        qDebug() << "Error";
    }
}

void TransferForCheckWidget::allSendStart(QVariant)
{
    qDebug() << "All Send Start";
}

void TransferForCheckWidget::allSendProgress(int current, int total)
{
    qDebug() << "All Send" << current << ":" << total;
}

void TransferForCheckWidget::allSendFinish(QVariant result)
{
    qDebug() << "All Send Finish";
    comm::BulkSendCommandResult sent;
    // The conversion result is not checked, so after a failed conversion the log shows default
    // record values.
    comm::recordFromVariant(result, sent);
    qDebug() << "Category: " << sent.category;
    qDebug() << "MemType: " << sent.memType;
    qDebug() << "Area: " << sent.number;
}

// ---- cancel, suspend, session query ----

void TransferForCheckWidget::on_receiveCancel_clicked()
{
    qDebug() << "Receive Cancel";
}

void TransferForCheckWidget::on_sendCancel_clicked()
{
    qDebug() << "Send Cancel";
}

void TransferForCheckWidget::on_receiveSuspend_clicked()
{
    // The toggle returns the new state. The signal carries it into the hooks of any command that
    // was queued with them.
    emit receiveSuspend(toggleCheckPageSuspendButton(m_ui->receiveSuspend));
    qDebug() << "Receive Suspend";
}

void TransferForCheckWidget::on_sendSuspend_clicked()
{
    emit sendSuspend(toggleCheckPageSuspendButton(m_ui->sendSuspend));
    qDebug() << "Send Susupend";
}

void TransferForCheckWidget::on_sendEnable_clicked()
{
    // The query waits as a keyboard wait: the windows answer the window system meanwhile,
    // and what the user clicks or types during it is refused instead of carried out later.
    const WaitingNotifierWindow keyboardWait;
    bool ok = false;
    // This call blocks until an answer or a failure, and ok reports whether an answer came.
    const unsigned int value = communicator()->receiveParameter(PS::System, PsId::System::BulksessionEnabled,
                                                                0, 0, {}, PS::User, &ok);
    // "ERR" also covers answers outside 0 to 2; for example, ok with a value of 5 falls through to
    // the default case and keeps "ERR".
    QString text = QStringLiteral("ERR");
    // A request that got no answer says nothing about the session; only answers count.
    if (ok) {
        switch (value) {
        case 1:
            text = QStringLiteral("OK");
            break;
        case 0:
            text = QStringLiteral("NG");
            break;
        case 2:
            text = QStringLiteral("NOW");
            break;
        default:
            break;
        }
    }
    m_ui->sendEnableLabel->setText(text);
}

}  // namespace kyv::vyro::gui

#include "moc_transferforcheckwidget.cpp"
