/*
 * Declares the SysEx encoders built on Encoder. SCMEncoder writes a category byte, a memory-type
 * byte and a 14-bit number, and its five subclasses differ only in the Action they pass on.
 * SBSEncoder and ERREncoder each append one 7-bit body byte. EXIEncoder does not override
 * encodeBody.
 */
#pragma once

#include "midi/encoder.h"

namespace kyv::vyro::sysex {

// Session-control message: category, memory type and a 14-bit area number.
class SCMEncoder : public Encoder
{
public:
    SCMEncoder(const Action &action, const PS::Category &category, const PS::MemType &memType,
               const unsigned short &number);
    // The pure virtual destructor, defined in scmencoder.cpp, keeps SCMEncoder itself abstract
    // while the subclasses below can still be created and destroyed.
    ~SCMEncoder() override = 0;

protected:
    void encodeBody(QByteArray &message) override;

private:
    PS::Category m_category;
    PS::MemType m_memType;
    unsigned short m_number;
};

class ACKEncoder : public SCMEncoder
{
public:
    ACKEncoder(const PS::Category &c, const PS::MemType &m, const unsigned short &n) : SCMEncoder(ACK, c, m, n) {}
};

class RJCEncoder : public SCMEncoder
{
public:
    RJCEncoder(const PS::Category &c, const PS::MemType &m, const unsigned short &n) : SCMEncoder(RJC, c, m, n) {}
};

class ESSEncoder : public SCMEncoder
{
public:
    ESSEncoder(const PS::Category &c, const PS::MemType &m, const unsigned short &n) : SCMEncoder(ESS, c, m, n) {}
};

class EBSEncoder : public SCMEncoder
{
public:
    EBSEncoder(const PS::Category &c, const PS::MemType &m, const unsigned short &n) : SCMEncoder(EBS, c, m, n) {}
};

class HBREncoder : public SCMEncoder
{
public:
    HBREncoder(const PS::Category &c, const PS::MemType &m, const unsigned short &n) : SCMEncoder(HBR, c, m, n) {}
};

// Opens a bulk session.
class SBSEncoder : public Encoder
{
public:
    explicit SBSEncoder(const BulkDumpType &type) : Encoder(SBS), m_type(type) {}

protected:
    // Masking to 7 bits keeps the body byte below 0x80, so it can never read as a status byte
    // inside the SysEx. ERREncoder masks its code the same way.
    void encodeBody(QByteArray &message) override { message.append(static_cast<char>(m_type & 0x7F)); }

private:
    BulkDumpType m_type;
};

// Reports a faulty message.
class ERREncoder : public Encoder
{
public:
    explicit ERREncoder(const ErrorCode &code) : Encoder(ERR), m_code(code) {}

protected:
    void encodeBody(QByteArray &message) override { message.append(static_cast<char>(m_code & 0x7F)); }

private:
    ErrorCode m_code;
};

// Keep-alive without body.
class EXIEncoder : public Encoder
{
public:
    EXIEncoder() : Encoder(EXI) {}
};

}  // namespace kyv::vyro::sysex
