#pragma once

#include "midi/msgerror.h"
#include "midi/sysex.h"

#include <QByteArray>

namespace kyv::vyro::sysex {

// Checks the frame of a received message and unpacks its body. Every check throws
// msg_error at its first fault and never reads outside the message.
class Decoder
{
public:
    Decoder() = default;
    virtual ~Decoder() = 0;

    // checkMsg, then decodeMsg; results are fetched from the concrete decoder.
    void decode(const QByteArray &message);
    void checkMsg(const QByteArray &message);
    static void checkMsgHeader(const QByteArray &message);
    static void checkMsgFooter(const QByteArray &message);
    // Byte 5 of a message at least 6 bytes long; checks nothing else.
    static Action getAction(const QByteArray &message);

protected:
    virtual void checkMsgBody(const QByteArray &message) = 0;
    virtual void decodeMsg(const QByteArray &message) = 0;
};

}  // namespace kyv::vyro::sysex
