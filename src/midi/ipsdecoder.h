#pragma once

#include "midi/decoder.h"

#include <QVector>

namespace kyv::vyro::sysex {

// Checks and decodes an individual-parameter answer (IPS), optionally against the
// request it must answer.
class IPSDecoder : public Decoder
{
public:
    IPSDecoder() = default;

    // Stores the first 24 bytes of an IPR as the header the answer must repeat.
    void setIPRInfo(QByteArray &request);
    void clearIPRInfo() { m_request.clear(); }
    const QVector<unsigned int> &getData() const { return m_values; }

    // Category, memory type, set number, block numbers (0 first), id and data index of
    // the last decoded message.
    struct Header {
        PS::Category category = PS::System;
        PS::MemType memType = PS::User;
        unsigned int setNumber = 0;
        unsigned int blocks[4] = {0, 0, 0, 0};
        unsigned int id = 0;
        unsigned int index = 0;
        unsigned int count = 0;
    };
    const Header &header() const { return m_header; }

protected:
    void checkMsgBody(const QByteArray &message) override;
    void decodeMsg(const QByteArray &message) override;

private:
    QVector<unsigned int> m_values;
    QByteArray m_request;
    Header m_header;
};

}  // namespace kyv::vyro::sysex
