#pragma once

#include "midi/encoder.h"

namespace kyv::vyro::sysex {

// One bulk packet: category, memory type, number, length, packed data and CRC-32.
class HBSEncoder : public Encoder
{
public:
    HBSEncoder(const PS::Category &category, const PS::MemType &memType, const unsigned short &number);

    // At most HBS_MAX_DATA_LENGTH bytes; a longer array is cut there, so the length
    // field always describes the packed bytes that follow it.
    void setData(const QByteArray &data);
    const QByteArray &data() const { return m_data; }

    // Appends the packed form of the data to `message`.
    void e2c(QByteArray &message) const;

protected:
    void encodeBody(QByteArray &message) override;

private:
    PS::Category m_category;
    PS::MemType m_memType;
    unsigned short m_number;
    QByteArray m_data;
};

}  // namespace kyv::vyro::sysex
