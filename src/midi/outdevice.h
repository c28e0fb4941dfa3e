#pragma once

#include "midi/abstractoutdevice.h"
#include "midi/midibackend.h"

#include <QMutex>

#include <atomic>
#include <memory>

namespace kyv::vyro::midi {

// Output device bound to one destination of the current backend. Every message goes
// out whole, at once. Sending while closed does nothing and answers false.
class OutDevice : public AbstractOutDevice
{
    Q_OBJECT

public:
    OutDevice(const OutDeviceInfo &info, QObject *parent);
    ~OutDevice() override;

    bool open() override;
    void close() override;
    bool mayValkoDevice() override;

public slots:
    bool send(const QByteArray &message) const override;

private:
    mutable QMutex m_portMutex;
    std::unique_ptr<MidiOutputPort> m_port;
    std::atomic<bool> m_opened{false};
};

}  // namespace kyv::vyro::midi
