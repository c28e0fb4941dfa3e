/*
 * Sends the end-of-bulk message for one category area and finishes without waiting for a reply. It
 * then records that no session is left.
 */
#include "comm/multiplebulksendendcommand.h"

#include "midi/scmencoder.h"

namespace kyv::vyro::comm {

using namespace sysex::PS;

MultipleBulkSendEndCommand::MultipleBulkSendEndCommand(midi::DeviceHandler *handler, Category category,
                                                       unsigned int number, QObject *parent)
    : BulkDumpCommand(handler, category, number, nullptr, parent)
{
    // Left unset here so that mainProcess picks the memory type from the category.
    m_memType = MemTypeUnset;
}

void MultipleBulkSendEndCommand::mainProcess()
{
    MemType memType = m_memType;
    if (memType == MemTypeUnset)
        memType = PsUtility::categoryInfo(m_category).storeCount != 0 ? Store : User;
    sysex::EBSEncoder ebs(m_category, memType, (unsigned short)m_number);
    sendSysEx(ebs);
    // No category and area -1 are recorded as the last session, since this message closed it.
    setLastSessionCategoryAndArea(NoCategory, -1);
    finish();
}

QVariant MultipleBulkSendEndCommand::result() const
{
    return QVariant();
}

bool MultipleBulkSendEndCommand::checkAppendixValidCondition(const BulkDumpBlock &) const
{
    return true;
}

}  // namespace kyv::vyro::comm

#include "moc_multiplebulksendendcommand.cpp"
