#pragma once

#include "midi/decoder.h"

namespace kyv::vyro::sysex {

// Checks the CRC of a bulk packet (HBS) and unpacks its data.
class HBSDecoder : public Decoder
{
public:
    HBSDecoder() = default;

    const QByteArray &getData() const { return m_data; }
    // Bytes the CRC covers in a message of n bytes (everything after F0 before the CRC).
    static unsigned long crc_data_length(unsigned long n) { return n - 7; }
    // The first of the five CRC bytes (the sixth from the end).
    static const char *get_crc_top(const QByteArray &message) { return message.constData() + message.size() - 6; }

    // Category, memory type and number of the last decoded packet.
    PS::Category category() const { return m_category; }
    PS::MemType memType() const { return m_memType; }
    unsigned int number() const { return m_number; }

protected:
    void checkMsgBody(const QByteArray &message) override;
    void decodeMsg(const QByteArray &message) override;

private:
    QByteArray m_data;
    PS::Category m_category = PS::NoCategory;
    PS::MemType m_memType = PS::User;
    unsigned int m_number = 0;
};

}  // namespace kyv::vyro::sysex
