/*
 * Runs a test page that receives single parameter-set blocks from the keyboard into a send list.
 * Each entry's memory type, area number and send-or-receive flag can be edited before the whole
 * list is queued as one run. Entries marked for receiving come back through sendReceiveFinish into
 * a second list, which can be edited and sent on its own. Every area number is bounded by fader
 * limits from the category record, and the set buttons are disabled when a memory type has no
 * areas.
 */
#include "check/multipletransferforcheckwidget.h"

#include "base/alwaysyeschecker.h"
#include "check/checkpage.h"
#include "comm/keyboardcommunicator.h"
#include "editor/simplefader.h"
#include "ui_multipletransferforcheckwidget.h"

#include <QDebug>

namespace kyv::vyro::gui {

namespace PS = sysex::PS;

namespace {

// Start and finish reports of send commands, counted over the whole process.
int multipleCheckSendStarts = 0;
int multipleCheckSendFinishes = 0;

// Sets a fader's maximum for the areas of a memory type of a category; false when there
// are none, so that the caller offers no transfer there.
bool multipleCheckLimitFader(ted::gui::SimpleFader *fader, PS::Category category, PS::MemType memType)
{
    // For example, a category whose user count is 16 gives User a maximum of 15 and true; a count
    // of 0 gives a maximum of 0 and false.
    const qint32 count = checkPageAreaCount(PS::PsUtility::categoryInfo(category), memType);
    fader->setMaximum(checkPageHighestArea(count));
    return count > 0;
}

}  // namespace

MultipleTransferForCheckWidget::MultipleTransferForCheckWidget(QWidget *parent)
    : ContentsOnShowPage(parent)
{
    // The commands report their results across threads inside QVariant values.
    comm::registerCommandRecordTypes();
    makeContentsUnlessOnShow();
}

void MultipleTransferForCheckWidget::makeContents()
{
    using ted::gui::SimpleFader;
    // setupUi also connects the on_<object>_<signal> slots by name, so those buttons act only once
    // this has run.
    m_ui = std::make_unique<Ui::MultipleTransferForCheckWidget>();
    m_ui->setupUi(this);

    // Built after setupUi because they take the cancel buttons; the suspend signals are this
    // page's own.
    m_receiveHooks = checkPageHooks(m_ui->receiveCancel, this, SIGNAL(receiveSuspend(bool)));
    m_sendHooks = checkPageHooks(m_ui->sendCancel, this, SIGNAL(sendSuspend(bool)));

    // The backup ("ALL") is the other check page's business.
    fillCheckPageCategories(m_ui->categorySelect, false);
    // Connected before TONE is chosen, so choosing it sets m_receiveCategory and the receive fader
    // limit; the first item selected during the fill came before the connection and reported
    // nothing.
    connect(m_ui->categorySelect, &QComboBox::currentIndexChanged, this,
            &MultipleTransferForCheckWidget::receiveCategoryChange);
    m_ui->categorySelect->setCurrentIndex(
        m_ui->categorySelect->findText(QStringLiteral("TONE"), Qt::MatchExactly | Qt::MatchCaseSensitive));

    // Filled before connecting, so its own first selection of User does not reach
    // receiveMemTypeChanged; m_receiveMemType keeps its starting value until the user picks one.
    fillCheckPageMemTypes(m_ui->receiveMemTypeSelect);
    connect(m_ui->receiveMemTypeSelect, &QComboBox::currentIndexChanged, this,
            &MultipleTransferForCheckWidget::receiveMemTypeChanged);
    connect(m_ui->receivePsNumber, qOverload<quint64>(&SimpleFader::valueChanged), this,
            &MultipleTransferForCheckWidget::receivePsNumberChanged);
    // The limit is set first, so that 0 lies within the new maximum and the receive button matches
    // the category.
    setReceivePsNumMax();
    m_ui->receivePsNumber->setValue(0);

    connect(m_ui->sendIndex, &QComboBox::currentIndexChanged, this,
            &MultipleTransferForCheckWidget::sendIndexChanged);
    connect(m_ui->sendMemType, &QComboBox::currentIndexChanged, this,
            &MultipleTransferForCheckWidget::sendMemTypeChanged);
    connect(m_ui->sendPsNumber, qOverload<quint64>(&SimpleFader::valueChanged), this,
            &MultipleTransferForCheckWidget::sendPsNumberChanged);
    // Filled after connecting, so the first item selecting itself calls sendMemTypeChanged and
    // sets m_sendMemType to User; the limit step then returns early while the list is empty.
    fillCheckPageMemTypes(m_ui->sendMemType);

    connect(m_ui->sendReceiveIndex, &QComboBox::currentIndexChanged, this,
            &MultipleTransferForCheckWidget::sendReceiveIndexChanged);
    connect(m_ui->sendReceiveMemType, &QComboBox::currentIndexChanged, this,
            &MultipleTransferForCheckWidget::sendReceiveMemTypeChanged);
    connect(m_ui->sendReceivePsNumber, qOverload<quint64>(&SimpleFader::valueChanged), this,
            &MultipleTransferForCheckWidget::sendReceivePsNumberChanged);
    // As with the send picker, m_sendReceiveMemType starts as User through its change slot.
    fillCheckPageMemTypes(m_ui->sendReceiveMemType);
}

MultipleTransferForCheckWidget::~MultipleTransferForCheckWidget() = default;

comm::KeyboardCommunicator *MultipleTransferForCheckWidget::communicator() const
{
    // Falls back to the process-wide communicator when none was set.
    return m_communicator ? m_communicator : comm::KeyboardCommunicator::instance();
}

// ---- number limits ----

void MultipleTransferForCheckWidget::setReceivePsNumMax()
{
    m_ui->receiveButton->setEnabled(
        multipleCheckLimitFader(m_ui->receivePsNumber, m_receiveCategory, m_receiveMemType));
}

void MultipleTransferForCheckWidget::setSendPsNumMax()
{
    // With no valid entry, the fader and the set button keep their last state.
    if (m_sendList.isEmpty() || m_sendIndex < 0 || m_sendIndex >= m_sendList.size())
        return;
    m_ui->setSendList->setEnabled(multipleCheckLimitFader(
        m_ui->sendPsNumber, m_sendList[m_sendIndex].category, m_sendMemType));
}

void MultipleTransferForCheckWidget::setSendReceivePsNumMax()
{
    if (m_sendReceiveList.isEmpty() || m_sendReceiveIndex < 0 ||
        m_sendReceiveIndex >= m_sendReceiveList.size())
        return;
    m_ui->setSendReceiveList->setEnabled(multipleCheckLimitFader(
        m_ui->sendReceivePsNumber, m_sendReceiveList[m_sendReceiveIndex].category, m_sendReceiveMemType));
}

// ---- pickers ----

void MultipleTransferForCheckWidget::receiveCategoryChange(int index)
{
    m_receiveCategory = PS::Category(m_ui->categorySelect->itemData(index).toInt());
    qDebug() << int(m_receiveCategory);
    setReceivePsNumMax();
}

void MultipleTransferForCheckWidget::receiveMemTypeChanged(int index)
{
    m_receiveMemType = PS::MemType(m_ui->receiveMemTypeSelect->itemData(index).toInt());
    setReceivePsNumMax();
    qDebug() << int(m_receiveMemType);
}

void MultipleTransferForCheckWidget::receivePsNumberChanged(quint64 value)
{
    // The narrowing loses nothing here, because the maximum is at most a qint32 count minus one.
    m_receivePsNumber = quint32(value);
    qDebug() << m_receivePsNumber;
}

void MultipleTransferForCheckWidget::sendIndexChanged(int index)
{
    qDebug() << index;
    // A cleared picker reports -1; the index then falls back to 0 without recomputing the limit,
    // which on_setSendList_clicked does before use.
    if (index < 0) {
        m_sendIndex = 0;
        return;
    }
    m_sendIndex = index;
    setSendPsNumMax();
}

void MultipleTransferForCheckWidget::sendMemTypeChanged(int index)
{
    m_sendMemType = PS::MemType(m_ui->sendMemType->itemData(index).toInt());
    setSendPsNumMax();
}

void MultipleTransferForCheckWidget::sendPsNumberChanged(quint64 value)
{
    m_sendPsNumber = quint32(value);
}

void MultipleTransferForCheckWidget::sendReceiveIndexChanged(int index)
{
    qDebug() << index;
    if (index < 0) {
        m_sendReceiveIndex = 0;
        return;
    }
    m_sendReceiveIndex = index;
    setSendReceivePsNumMax();
}

void MultipleTransferForCheckWidget::sendReceiveMemTypeChanged(int index)
{
    m_sendReceiveMemType = PS::MemType(m_ui->sendReceiveMemType->itemData(index).toInt());
    setSendReceivePsNumMax();
}

void MultipleTransferForCheckWidget::sendReceivePsNumberChanged(quint64 value)
{
    m_sendReceivePsNumber = quint32(value);
}

// ---- list displays ----

void MultipleTransferForCheckWidget::dispReceiveList()
{
    // Each stored line ends in a newline, so the lines are joined with nothing between them.
    m_ui->receiveText->setPlainText(m_receiveTextList.join(QString()));
}

void MultipleTransferForCheckWidget::dispSendList()
{
    QString text;
    // Clearing reports -1 and adding the first item reports 0, so each redisplay selects entry 0
    // again and limits the fader by that entry's category.
    m_ui->sendIndex->clear();
    for (qsizetype i = 0; i < m_sendList.size(); ++i) {
        const MultipleCheck &entry = m_sendList[i];
        // For example, entry 2, a User area 5 marked for receiving, reads "2: <category name> User
        // 5 Receive"; the two-argument arg fills %2 and %3.
        text += QStringLiteral("%1: %2 %3 %4%5\n")
                    .arg(i)
                    .arg(PS::PsUtility::categoryInfo(entry.category).name,
                         PS::PsUtility::memTypeToString(entry.memType))
                    .arg(entry.number)
                    .arg(entry.isReceive ? QStringLiteral(" Receive") : QString());
        m_ui->sendIndex->addItem(QString::number(i), int(i));
    }
    m_ui->sendText->setPlainText(text);
}

void MultipleTransferForCheckWidget::dispSendReceiveList()
{
    QString text;
    m_ui->sendReceiveIndex->clear();
    for (qsizetype i = 0; i < m_sendReceiveList.size(); ++i) {
        const comm::BulkDumpData &entry = m_sendReceiveList[i];
        text += QStringLiteral("%1: %2 %3 %4\n")
                    .arg(i)
                    .arg(PS::PsUtility::categoryInfo(entry.category).name,
                         PS::PsUtility::memTypeToString(entry.memType))
                    .arg(entry.number);
        m_ui->sendReceiveIndex->addItem(QString::number(i), int(i));
    }
    m_ui->sendReceiveText->setPlainText(text);
}

// ---- receiving one item ----

void MultipleTransferForCheckWidget::on_receiveButton_clicked()
{
    comm::UserDataCompareInfo compare;
    comm::KeyboardCommunicator::ConnectInfo info = m_receiveHooks.connectInfo(
        this, SLOT(receiveFinish(QVariant)), SLOT(receiveStart(QVariant)), SLOT(receiveProgress(int, int)));
    // Receives one block, addressed by the three receive pickers; cancel and suspend follow the
    // receive side's hooks.
    communicator()->beginBulkReceive(
        comm::BulkDumpData(m_receiveCategory, m_receiveMemType, m_receivePsNumber), tr("Receive Bulk Data"),
        compare, info);
}

void MultipleTransferForCheckWidget::receiveStart(QVariant info)
{
    qDebug() << "Receive Start: " << info;
}

void MultipleTransferForCheckWidget::receiveProgress(int current, int total)
{
    qDebug() << "Progress: " << current << ":" << total;
}

void MultipleTransferForCheckWidget::receiveFinish(QVariant result)
{
    qDebug() << "Receive Finish: " << result;
    comm::BulkReceiveCommandResult received;
    comm::recordFromVariant(result, received);
    // Only a block reported as received is kept.
    if (!received.received)
        return;
    const auto category = PS::Category(received.category);
    const auto memType = PS::MemType(received.memType);
    // Queues the same end command a finished send gets, for this block's category and number.
    communicator()->registerMultipleBulkSendEndCommand(category, received.number);
    // Kept as a send entry with the received data unchanged, so a run writes it back to the same
    // area unless it is edited.
    m_sendList.append(MultipleCheck{category, memType, received.number, received.data, false});
    // The receive log is kept apart from the send list, and the send list display is not refreshed
    // here.
    m_receiveTextList.append(
        QStringLiteral("%1 %2 %3\n")
            .arg(PS::PsUtility::categoryInfo(category).name, PS::PsUtility::memTypeToString(memType))
            .arg(received.number));
    dispReceiveList();
}

// ---- runs ----

void MultipleTransferForCheckWidget::on_sendButton_clicked()
{
    const QList<MultipleCheck> entries = m_sendList;
    if (entries.isEmpty())
        return;
    comm::KeyboardCommunicator *keyboard = communicator();
    // One checker per run, owned by the page and shared by every send the run queues.
    auto *checker = new etc::AlwaysYesChecker(this);
    const QString title = tr("Sending Bulk Data");
    comm::KeyboardCommunicator::ConnectInfo sendInfo = m_sendHooks.connectInfo(
        this, SLOT(sendFinish(QVariant)), SLOT(sendStart(QVariant)), SLOT(sendProgress(int, int)));
    // Entries marked for receiving report to sendReceiveFinish, so their blocks fill the
    // send-receive list, while cancel and suspend still follow the receive side.
    comm::KeyboardCommunicator::ConnectInfo receiveInfo =
        m_receiveHooks.connectInfo(this, SLOT(sendReceiveFinish(QVariant)), SLOT(receiveStart(QVariant)),
                                   SLOT(receiveProgress(int, int)));
    // Every entry is begun in list order, with sends and receives mixed as the list holds them.
    for (const MultipleCheck &entry : entries) {
        comm::UserDataCompareInfo compare;
        const comm::BulkDumpData block(entry.category, entry.memType, entry.number, entry.data);
        if (entry.isReceive)
            keyboard->beginBulkReceive(block, title, compare, receiveInfo);
        else
            keyboard->beginBulkSend(block, title, checker, compare, checkPageLcdImage(), sendInfo);
    }
}

void MultipleTransferForCheckWidget::on_sendReceiveButton_clicked()
{
    const QList<comm::BulkDumpData> entries = m_sendReceiveList;
    if (entries.isEmpty())
        return;
    comm::KeyboardCommunicator *keyboard = communicator();
    auto *checker = new etc::AlwaysYesChecker(this);
    const QString title = tr("Sending Bulk Data");
    comm::KeyboardCommunicator::ConnectInfo sendInfo = m_sendHooks.connectInfo(
        this, SLOT(sendFinish(QVariant)), SLOT(sendStart(QVariant)), SLOT(sendProgress(int, int)));
    // Every entry of this list is sent, since this list has no receive flag.
    for (const comm::BulkDumpData &entry : entries) {
        comm::UserDataCompareInfo compare;
        keyboard->beginBulkSend(entry, title, checker, compare, checkPageLcdImage(), sendInfo);
    }
}

// ---- command reports ----

void MultipleTransferForCheckWidget::sendStart(QVariant)
{
    // Logged before counting, so the first report shows 0; the counters are shared by all
    // instances.
    qDebug() << "Send Start" << multipleCheckSendStarts;
    ++multipleCheckSendStarts;
}

void MultipleTransferForCheckWidget::sendProgress(int current, int total)
{
    qDebug() << "Send Progress: " << current << ":" << total;
}

void MultipleTransferForCheckWidget::sendFinish(QVariant result)
{
    qDebug() << "Send Finish" << multipleCheckSendFinishes;
    ++multipleCheckSendFinishes;
    comm::BulkSendCommandResult sent;
    const bool hasResult = comm::recordFromVariant(result, sent);
    qDebug() << PS::PsUtility::categoryInfo(PS::Category(sent.category)).name << sent.number << sent.memType;
    // A result that cannot be read counts as cancelled.
    if (!hasResult || sent.errorCode == comm::CommandErrorCode::Canceled) {
        qDebug() << "Cancel";
    } else if (sent.errorCode == comm::CommandErrorCode::None) {
        // Only a send without error closes its session and, for User, selects the category on the
        // panel.
        finishCheckPageSend(communicator(), sent);
    } else {
        qDebug() << "Error";
    }
}

void MultipleTransferForCheckWidget::sendReceiveFinish(QVariant result)
{
    qDebug() << "Send Receive Finish: " << result;
    comm::BulkReceiveCommandResult received;
    comm::recordFromVariant(result, received);
    if (!received.received)
        return;
    communicator()->registerMultipleBulkSendEndCommand(PS::Category(received.category), received.number);
    // Appended without a redisplay; the list shows it after the display button is pressed or an
    // entry is edited.
    m_sendReceiveList.append(comm::BulkDumpData(
        PS::Category(received.category), PS::MemType(received.memType), received.number, received.data));
}

// ---- list editing ----

void MultipleTransferForCheckWidget::on_setSendList_clicked()
{
    // Nothing is selected while the list is empty.
    if (m_sendIndex < 0 || m_sendIndex >= m_sendList.size())
        return;
    // An entry received since the last display has not limited the number yet.
    setSendPsNumMax();
    // The limit step disables the button when this memory type has no areas for the entry's
    // category, and the entry is then left as it was.
    if (!m_ui->setSendList->isEnabled())
        return;
    MultipleCheck &entry = m_sendList[m_sendIndex];
    entry.memType = m_sendMemType;
    entry.number = m_sendPsNumber;
    entry.isReceive = m_ui->isReceive->isChecked();
    dispSendList();
}

void MultipleTransferForCheckWidget::on_setSendReceiveList_clicked()
{
    if (m_sendReceiveIndex < 0 || m_sendReceiveIndex >= m_sendReceiveList.size())
        return;
    // Recomputed first for the same reason as on the send side: a newly received entry has not yet
    // limited the fader.
    setSendReceivePsNumMax();
    if (!m_ui->setSendReceiveList->isEnabled())
        return;
    comm::BulkDumpData &entry = m_sendReceiveList[m_sendReceiveIndex];
    entry.memType = m_sendReceiveMemType;
    entry.number = m_sendReceivePsNumber;
    dispSendReceiveList();
}

void MultipleTransferForCheckWidget::on_clearSendList_clicked()
{
    // Each received block added one log line and one send entry, so both are cleared together.
    m_receiveTextList.clear();
    dispReceiveList();
    m_sendList.clear();
    // Redisplaying the empty list also resets the selected index to 0.
    dispSendList();
}

void MultipleTransferForCheckWidget::on_clearSendReceiveList_clicked()
{
    m_sendReceiveList.clear();
    dispSendReceiveList();
}

void MultipleTransferForCheckWidget::on_dispSendList_clicked()
{
    dispSendList();
}

void MultipleTransferForCheckWidget::on_dispSendReceiveList_clicked()
{
    dispSendReceiveList();
}

// ---- suspend ----

void MultipleTransferForCheckWidget::on_sendSuspend_clicked()
{
    // The toggle returns the new state, and the signal reaches the commands through the suspend
    // hooks.
    emit sendSuspend(toggleCheckPageSuspendButton(m_ui->sendSuspend));
    qDebug() << "Send Susupend";
}

void MultipleTransferForCheckWidget::on_receiveSuspend_clicked()
{
    emit receiveSuspend(toggleCheckPageSuspendButton(m_ui->receiveSuspend));
    qDebug() << "Receive Suspend";
}

}  // namespace kyv::vyro::gui

#include "moc_multipletransferforcheckwidget.cpp"
