/*
 * Queries one stored parameter set in a single step. It selects memory type, category and number,
 * then asks whether data exists there. If it does, it reads the name and size. result() packs
 * these with the error code into an AreaData.
 */
#include "comm/areadatacommand.h"

namespace kyv::vyro::comm {

AreaDataCommand::AreaDataCommand(midi::DeviceHandler *deviceHandler, QObject *parent)
    : SystemParameterCommand(deviceHandler, parent)
{
    registerCommandRecordTypes();
}

void AreaDataCommand::setRequest(sysex::PS::Category category, unsigned int number, sysex::PS::MemType memType)
{
    m_category = category;
    m_number = number;
    m_memType = memType;
}

void AreaDataCommand::mainProcess()
{
    if (!checkMidiDeviceConnection())
        return;
    sendMemType(m_memType);
    sendCategory(m_category);
    sendNumber(m_number);

    const QVector<unsigned int> existence = checkDataExistence(m_memType, m_category, int(m_number));
    // Anything but exactly one value is a communication failure; exists, name and size keep their
    // previous values.
    if (existence.size() != 1) {
        setErrorCode(CommandErrorCode::Communication);
        finish();
        return;
    }
    m_exists = existence.first() != 0;
    if (m_exists) {
        bool ok = false;
        const QString name = requestName(&ok);
        if (!ok) {
            setErrorCode(CommandErrorCode::Communication);
            finish();
            return;
        }
        m_name = name;
        const QVector<unsigned int> size = request(0, CurrentPsSizeId, 0);
        if (size.size() != 1) {
            setErrorCode(CommandErrorCode::Communication);
            finish();
            return;
        }
        m_size = size.first();
    }
    // Also reached when no data exists, since absence is a valid answer and not an error.
    setErrorCode(CommandErrorCode::None);
    finish();
}

QVariant AreaDataCommand::result() const
{
    AreaData data;
    data.errorCode = errorCode();
    data.category = m_category;
    data.number = m_number;
    data.exists = m_exists;
    data.name = m_name;
    data.size = m_size;
    return QVariant::fromValue(data);
}

}  // namespace kyv::vyro::comm

#include "moc_areadatacommand.cpp"
