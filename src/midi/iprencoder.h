#pragma once

#include "midi/encoder.h"

namespace kyv::vyro::sysex {

// Individual-parameter request: asks for (length_ + 1) values of one parameter.
class IPREncoder : public Encoder
{
public:
    IPREncoder(const PS::Category &category, const PS::MemType &memType);

    void setParameterSetNumber(unsigned short number) { m_setNumber = number; }
    // Block numbers 0, 1, 2, 3 in this order (sent last first).
    void setBlockNumbers(unsigned short b0, unsigned short b1, unsigned short b2, unsigned short b3);
    void setParameterID(unsigned short id) { id_ = id; }
    void setDataIndexNumber(unsigned short index) { m_dataIndex = index; }
    // Number of values wanted minus 1.
    void setDataLength(unsigned short length) { length_ = length; }

    PS::Category category() const { return cat_; }
    PS::MemType memType() const { return m_memType; }
    unsigned short parameterID() const { return id_; }
    unsigned short blockNumber(int i) const { return m_blocks[i]; }

    // Whether the answer to this request fits into an individual-parameter message.
    bool lengthPreconditionHolds() const;

protected:
    void encodeBody(QByteArray &message) override;

private:
    PS::Category cat_;
    PS::MemType m_memType;
    unsigned short m_setNumber = 0;
    unsigned short id_ = 0;
    unsigned short m_dataIndex = 0;
    unsigned short length_ = 0;
    unsigned short m_blocks[4] = {0, 0, 0, 0};
};

}  // namespace kyv::vyro::sysex
