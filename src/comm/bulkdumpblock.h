#pragma once

#include "catalogue/psutility.h"

#include <QByteArray>

namespace kyv::vyro::comm {

// One block of a bulk session: who sends it, which area it belongs to, the bytes to
// send (Send) or the byte count expected from the keyboard (Receive).
class BulkDumpBlock
{
public:
    struct Direction {
        enum T { Send = 0, Receive = 1 };
    };

    BulkDumpBlock() = default;
    BulkDumpBlock(Direction::T direction, sysex::PS::Category category, quint32 number, sysex::PS::MemType memType,
                  const QByteArray &data, quint32 size, quint32 packetLength)
        : m_direction(direction)
        , m_category(category)
        , m_number(number)
        , m_memType(memType)
        , m_data(data)
        , m_size(size)
        , m_packetLength(packetLength)
    {
    }

    Direction::T direction() const { return m_direction; }
    sysex::PS::Category category() const { return m_category; }
    quint32 number() const { return m_number; }
    sysex::PS::MemType memType() const { return m_memType; }
    const QByteArray &data() const { return m_data; }
    quint32 size() const { return m_size; }
    quint32 packetLength() const { return m_packetLength; }

private:
    Direction::T m_direction = Direction::Send;
    sysex::PS::Category m_category = sysex::PS::NoCategory;
    quint32 m_number = 0;
    sysex::PS::MemType m_memType = sysex::PS::User;
    QByteArray m_data;
    quint32 m_size = 0;
    quint32 m_packetLength = 0;
};

}  // namespace kyv::vyro::comm
