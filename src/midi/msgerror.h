#pragma once

#include "midi/sysex.h"

namespace kyv::vyro::sysex {

// Thrown by value by the decoders when a message fails a check.
class msg_error
{
public:
    explicit msg_error(ErrorCode code) : m_code(code) {}
    ErrorCode code() const { return m_code; }

private:
    ErrorCode m_code;
};

}  // namespace kyv::vyro::sysex
