/*
 * Talks to the keyboard's system parameters through two reusable encoders. The send encoder
 * selects a category, memory type and number; the request encoder reads values back about the set
 * so selected. The constructor fixes both to parameter set 0 and blocks 0, so each later call
 * changes only id, data, index and length. A query follows the order: select with sends, then
 * request existence, name or size.
 */
#include "comm/systemparametercommand.h"

namespace kyv::vyro::comm {

using namespace sysex::PS;

SystemParameterCommand::SystemParameterCommand(midi::DeviceHandler *deviceHandler, QObject *parent)
    : IndividualParameterCommand(deviceHandler, parent)
    , m_requestEncoder(System, User)
    , m_sendEncoder(System, User)
{
    m_requestEncoder.setParameterSetNumber(0);
    m_requestEncoder.setBlockNumbers(0, 0, 0, 0);
    m_sendEncoder.setBlockNumber({0, 0, 0, 0});
    m_sendEncoder.setDataIndex(0);
    m_sendEncoder.setParameterSetNumber(0);
}

void SystemParameterCommand::sendSystemParameter(unsigned short id, unsigned int value)
{
    m_sendEncoder.setParameterID(id);
    m_sendEncoder.setData(value);
    send(m_sendEncoder);
}

QVector<unsigned int> SystemParameterCommand::request(unsigned int countMinusOne, unsigned int id, unsigned int index)
{
    // The length field holds the count minus one, so 7 reads eight values.
    m_requestEncoder.setDataLength((unsigned short)countMinusOne);
    m_requestEncoder.setParameterID((unsigned short)id);
    m_requestEncoder.setDataIndexNumber((unsigned short)index);
    return request(m_requestEncoder);
}

QVector<unsigned int> SystemParameterCommand::checkDataExistence(MemType memType, Category category, int number)
{
    // A Store tone is checked through its own Changed parameter in tone set `number`. Every other
    // case reads the existence flag of the set already selected by earlier sends.
    if (memType == Store && category == Tone) {
        sysex::IPREncoder tone(Tone, Store);
        tone.setParameterSetNumber((unsigned short)number);
        tone.setBlockNumbers(0, 0, 0, 0);
        tone.setParameterID(ToneChangedId);
        tone.setDataIndexNumber(0);
        tone.setDataLength(0);
        return request(tone);
    }
    return request(0, CurrentPsExistenceId, 0);
}

QString SystemParameterCommand::requestName(bool *ok)
{
    QVector<unsigned int> values = request(7, CurrentPsNameId, 0);
    // The second run is asked for only when the first brought exactly eight values. Any short
    // answer gives an empty name and ok false.
    bool good = values.size() == 8;
    if (good) {
        const QVector<unsigned int> second = request(7, CurrentPsNameId, 8);
        good = second.size() == 8;
        values += second;
    }
    if (ok)
        *ok = good;
    return good ? vectorToString(values) : QString();
}

QList<unsigned int> SystemParameterCommand::getBlockSize(Category category, unsigned int number, MemType memType)
{
    // The set must be selected (category, memory, number) before the size request reports on it.
    sendCategory(category);
    sendMemType(memType);
    sendNumber(number);
    const QVector<unsigned int> size = request(0, CurrentPsSizeId, 0);
    if (size.isEmpty())
        return {};
    return {size.first()};
}

QList<unsigned int> SystemParameterCommand::getBlockSizes(Category category)
{
    sendNumber(0);
    sendCategory(category);
    sendMemType(Store);
    // MaxPsNumber gives how many sets the category holds in Store memory; each one is then
    // selected in turn and sized.
    const QVector<unsigned int> count = request(0, MaxPsNumberId, 0);
    if (count.isEmpty())
        return {};
    QList<unsigned int> sizes;
    for (unsigned int i = 0; i < count.first(); ++i) {
        sendNumber(i);
        const QVector<unsigned int> size = request(0, CurrentPsSizeId, 0);
        // One missing size discards the whole list, so callers get either every size or none.
        if (size.isEmpty())
            return {};
        sizes.append(size.first());
    }
    return sizes;
}

}  // namespace kyv::vyro::comm
