/*
 * Fetches the current stored size of each number in a range of one category, so one queued command
 * returns a list of sizes in number order.
 */
#include "comm/datasizesgetcommand.h"

namespace kyv::vyro::comm {

using namespace sysex::PS;

DataSizesGetCommand::DataSizesGetCommand(midi::DeviceHandler *deviceHandler, QObject *parent)
    : SystemParameterCommand(deviceHandler, parent)
{
    registerCommandRecordTypes();
}

void DataSizesGetCommand::setRequest(Category category, unsigned int first, unsigned int last)
{
    m_category = category;
    m_first = first;
    m_last = last;
}

void DataSizesGetCommand::mainProcess()
{
    if (!checkMidiDeviceConnection())
        return;
    sendMemType(Store);
    sendCategory(m_category);
    // A 64-bit counter, so a last number of 0xFFFFFFFF ends the loop instead of wrapping; a first
    // number above the last yields an empty list.
    for (quint64 number = m_first; number <= m_last; ++number) {
        sendNumber(unsigned(number));
        const QVector<unsigned int> size = request(0, CurrentPsSizeId, 0);
        if (size.isEmpty()) {
            // One missing reply discards every size gathered so far: the result is the whole range
            // or empty.
            m_sizes.clear();
            break;
        }
        m_sizes.append(size.first());
    }
    finish();
}

QVariant DataSizesGetCommand::result() const
{
    return QVariant::fromValue(m_sizes);
}

}  // namespace kyv::vyro::comm

#include "moc_datasizesgetcommand.cpp"
