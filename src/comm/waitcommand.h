#pragma once

#include "comm/abstractcommand.h"

namespace kyv::ted::comm {

// A pause on the worker thread: while it sleeps no other command runs. Needs no device.
class WaitCommand : public kyv::vyro::comm::AbstractCommand
{
    Q_OBJECT

public:
    explicit WaitCommand(unsigned int milliseconds, QObject *parent = nullptr);

    void mainProcess() override;
    QVariant result() const override;  // invalid
    bool isRequiredClearMidiIn() const override;

    unsigned int milliseconds() const { return m_milliseconds; }

private:
    unsigned int m_milliseconds;
};

}  // namespace kyv::ted::comm
