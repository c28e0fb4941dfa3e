#pragma once

#include "midi/abstractindevice.h"
#include "midi/abstractoutdevice.h"
#include "midi/ideviceinfolist.h"
#include "midi/imidiinhandler.h"

#include <QMutex>
#include <QRecursiveMutex>
#include <QWaitCondition>

#include <atomic>
#include <memory>

namespace kyv::vyro::midi {

class DeviceFactory;

// Finds the keyboard: sends one request of system parameter 24 to every pair of
// endpoints named like the keyboard, destination by destination and, for each, source
// by source, and takes the first pair that answers within the probe timeout.
class DeviceSearcher : public IMidiInHandler
{
public:
    static constexpr int DEFAULT_PROBE_TIMEOUT_MS = 499;

    explicit DeviceSearcher(std::shared_ptr<DeviceFactory> factory = {});

    bool search(const InDeviceInfoList &sources, const OutDeviceInfoList &destinations,
                const InDeviceInfo **foundSource, const OutDeviceInfo **foundDestination);
    bool checkCommunicatable(AbstractInDevice *in, AbstractOutDevice *out);

    int probeTimeout() const { return m_probeTimeoutMs; }
    void setProbeTimeout(int ms) { m_probeTimeoutMs = ms; }
    void setFactory(std::shared_ptr<DeviceFactory> factory);

    void midiInCallback() override;
    // The probe request, as sent to every candidate.
    static QByteArray probeMessage();

protected:
    virtual void midiInCallbackInternal();

private:
    std::shared_ptr<DeviceFactory> m_factory;
    AbstractInDevice *m_device = nullptr;
    std::atomic<bool> m_answered{false};
    QRecursiveMutex m_searcherMutex;
    // Wakes the probing thread when an answer arrives.
    QMutex m_waitMutex;
    QWaitCondition m_answerArrived;
    int m_probeTimeoutMs = DEFAULT_PROBE_TIMEOUT_MS;
};

}  // namespace kyv::vyro::midi
