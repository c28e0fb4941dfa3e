#pragma once

#include "midi/encoder.h"

#include <QVector>

namespace kyv::vyro::sysex {

// Individual-parameter send: values of one parameter, each in ceil(bitWidth/7) bytes.
class IPSEncoder : public Encoder
{
public:
    IPSEncoder(const PS::Category &category, const PS::MemType &memType);

    void setParameterSetNumber(const unsigned short &number) { m_setNumber = number; }
    // Copies the vector and makes it exactly four entries long (missing ones are 0).
    void setBlockNumber(const QVector<unsigned short> &blocks);
    void setParameterID(const unsigned short &id) { m_id = id; }
    void setDataIndex(const unsigned short &index) { m_dataIndex = index; }
    void setData(const QVector<unsigned int> &values) { m_values = values; }
    void setData(const unsigned int &value) { m_values = {value}; }

    PS::Category category() const { return m_category; }
    PS::MemType memType() const { return m_memType; }
    const BlockNumber &blockNumber() const { return m_blocks; }
    const QVector<unsigned int> &data() const { return m_values; }

    // Whether the message stays below IP_MESSAGE_MAX_LENGTH before its F7.
    bool lengthPreconditionHolds() const;

protected:
    void encodeBody(QByteArray &message) override;

private:
    PS::Category m_category;
    PS::MemType m_memType;
    unsigned short m_setNumber = 0;
    BlockNumber m_blocks{0, 0, 0, 0};
    unsigned short m_id = 0;
    unsigned short m_dataIndex = 0;
    QVector<unsigned int> m_values;
};

}  // namespace kyv::vyro::sysex
