/*
 * Answers a bulk send's overwrite question. execute() serialises its callers and returns early on
 * a stop or on a remembered to-all answer. Otherwise it turns the target into readable area text,
 * asks the user, and stores the answer for later calls. Anything other than a
 * BulkSendCommandResult whose area can be named is refused without asking.
 */
#include "ui/datareplaceuserconfirmchecker.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "base/types/commandrecords.h"
#include "ui/messagedialog.h"

namespace kyv::vyro::gui {

DataReplaceUserConfirmChecker::DataReplaceUserConfirmChecker(QObject *parent) : etc::GenericChecker(parent) {}

void DataReplaceUserConfirmChecker::clearLastSelected()
{
    QMutexLocker lock(&m_lastMutex);
    m_lastSelected = QMessageBox::NoButton;
}

QString DataReplaceUserConfirmChecker::areaText(int category, int number)
{
    const data::DataCategory *dataCategory = data::DataCategory::fromPsId(sysex::PS::Category(category), number);
    if (!dataCategory)
        return QString();
    const data::KeyboardInfo *model = data::KeyboardInfo::sm_nowKeyboard;
    // k is the number's offset from the model's first area of this category; the store area is
    // read at the UI's index.
    const int k = number - model->getAreaMinNum(dataCategory);
    const int storeArea =
        dataCategory->getStoreAreaCorresponding(dataCategory->basePsIdIndex(), k).value(dataCategory->uiPsIdIndex());
    return dataCategory->name() + QStringLiteral(" Area ")
           + model->areaNumberToUiString(dataCategory->psId(), sysex::PS::Store, storeArea);
}

bool DataReplaceUserConfirmChecker::execute(QVariant item)
{
    // This flag is never set, so a plain execute() is never stopped, and only a remembered answer
    // avoids the question.
    static const std::atomic<bool> never{false};
    return executeUnlessStopped(std::move(item), never);
}

bool DataReplaceUserConfirmChecker::executeUnlessStopped(QVariant item, const std::atomic<bool> &stop)
{
    // Held across the whole question, so a second worker waits and then sees the first one's
    // to-all answer.
    QMutexLocker serial(&m_executeMutex);
    if (stop.load())
        return false;
    {
        QMutexLocker lock(&m_lastMutex);
        if (m_lastSelected == QMessageBox::YesToAll)
            return true;
        if (m_lastSelected == QMessageBox::NoToAll)
            return false;
    }
    if (item.metaType() != QMetaType::fromType<comm::BulkSendCommandResult>())
        return false;
    const auto target = item.value<comm::BulkSendCommandResult>();
    const QString text = areaText(target.category, int(target.number));
    // An area this program cannot name is not one the user could agree to overwrite.
    if (text.isEmpty())
        return false;

    // Connected only while the dialog is open, so wait ticks are forwarded only during that time.
    setConnectionToConfirmDialog(true);
    const QMessageBox::StandardButton answer = MessageDialog::confirmReplace(text, &stop);
    setConnectionToConfirmDialog(false);
    {
        QMutexLocker lock(&m_lastMutex);
        // Every answer is stored, but only Yes to All and No to All skip later questions.
        m_lastSelected = answer;
    }
    return answer == QMessageBox::Yes || answer == QMessageBox::YesToAll;
}

void DataReplaceUserConfirmChecker::setConnectionToConfirmDialog(bool on)
{
    // Direct: the tick is emitted in the waiting worker, where the bulk send sends its
    // keep-alive message.
    MessageDialog::setConnection(on, SIGNAL(waitRequired()), this, SIGNAL(waitRequired()), Qt::DirectConnection);
}

}  // namespace kyv::vyro::gui

#include "moc_datareplaceuserconfirmchecker.cpp"
