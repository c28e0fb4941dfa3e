#pragma once

#include "midi/sysex.h"

#include <QByteArray>

namespace kyv::vyro::sysex {

// Base of every message builder: header, the action's body, footer. Built on the stack
// for one message and thrown away.
class Encoder
{
public:
    // Longest individual-parameter message (before its closing F7) the keyboard takes.
    static constexpr int IP_MESSAGE_MAX_LENGTH = 48;

    explicit Encoder(Action action) : m_action(action) {}
    virtual ~Encoder() = 0;

    // Appends the whole message to `message` (callers pass an empty array).
    void encode(QByteArray &message);
    Action action() const { return m_action; }

protected:
    virtual void encodeBody(QByteArray &message);
    void encodeHeader(QByteArray &message) const;
    static void encodeFooter(QByteArray &message);

private:
    Action m_action;
};

}  // namespace kyv::vyro::sysex
