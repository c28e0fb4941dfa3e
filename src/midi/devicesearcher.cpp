/*
 * Finds the keyboard by probing endpoint pairs. search creates a short-lived device for each
 * destination and source that passes mayValkoDevice, then hands each pair to checkCommunicatable.
 * checkCommunicatable opens both devices, installs this object as the input's handler, sends
 * probeMessage and sleeps until the receive thread reports a decodable answer through
 * midiInCallback, or until the probe timeout passes.
 */
#include "midi/devicesearcher.h"

#include "midi/devicefactory.h"
#include "midi/ipsdecoder.h"
#include "midi/iprencoder.h"

#include <QDeadlineTimer>

#include <memory>

namespace kyv::vyro::midi {

// A null factory is replaced by a default one, so m_factory is never null after construction.
DeviceSearcher::DeviceSearcher(std::shared_ptr<DeviceFactory> factory)
    : m_factory(factory ? std::move(factory) : std::make_shared<DeviceFactory>())
{
}

void DeviceSearcher::setFactory(std::shared_ptr<DeviceFactory> factory)
{
    m_factory = factory ? std::move(factory) : std::make_shared<DeviceFactory>();
}

QByteArray DeviceSearcher::probeMessage()
{
    sysex::IPREncoder request(sysex::PS::System, sysex::PS::User);
    request.setParameterSetNumber(0);
    request.setBlockNumbers(0, 0, 0, 0);
    request.setParameterID(24);
    request.setDataIndexNumber(0);
    request.setDataLength(0);
    QByteArray message;
    request.encode(message);
    return message;
}

bool DeviceSearcher::search(const InDeviceInfoList &sources, const OutDeviceInfoList &destinations,
                            const InDeviceInfo **foundSource, const OutDeviceInfo **foundDestination)
{
    // Destinations form the outer loop and sources the inner one, and the first pair that answers
    // wins. With 2 destinations and 3 sources named like the keyboard and none answering, the
    // search waits up to 6 × 499 ms, about 3 s.
    for (const OutDeviceInfo &destination : destinations) {
        std::unique_ptr<AbstractOutDevice> out(m_factory->createOutDevice(destination, nullptr));
        if (!out->mayValkoDevice())
            continue;
        for (const InDeviceInfo &source : sources) {
            std::unique_ptr<AbstractInDevice> in(m_factory->createInDevice(source, nullptr));
            if (!in->mayValkoDevice())
                continue;
            if (checkCommunicatable(in.get(), out.get())) {
                if (foundSource)
                    *foundSource = &source;
                if (foundDestination)
                    *foundDestination = &destination;
                return true;
            }
        }
    }
    return false;
}

bool DeviceSearcher::checkCommunicatable(AbstractInDevice *in, AbstractOutDevice *out)
{
    bool result = false;
    // Both devices are opened even if the first fails, and both are closed at the end either way.
    const bool inOpened = in->open();
    const bool outOpened = out->open();
    if (inOpened && outOpened) {
        {
            QMutexLocker lock(&m_searcherMutex);
            m_answered = false;
            m_device = in;
        }
        in->setMidiInHandler(this);
        out->send(probeMessage());

        // Wait for the answer, woken by the receive thread; no polling.
        QDeadlineTimer deadline(m_probeTimeoutMs);
        QMutexLocker waitLock(&m_waitMutex);
        // The loop absorbs spurious wakeups. m_answered is set under m_waitMutex, so an answer
        // that lands before the wait begins is still seen.
        while (!m_answered && !deadline.hasExpired())
            m_answerArrived.wait(&m_waitMutex, deadline);
        result = m_answered;
    }
    {
        // Taking the lock here makes a callback already running on the receive thread finish
        // before the input is closed.
        QMutexLocker lock(&m_searcherMutex);
        in->setMidiInHandler(nullptr);
        m_device = nullptr;
    }
    in->close();
    out->close();
    return result;
}

void DeviceSearcher::midiInCallback()
{
    // Only try the lock: the probing thread holds it while it removes the handler, and
    // the receive thread must never wait for it.
    if (!m_searcherMutex.tryLock())
        return;
    if (m_device)
        midiInCallbackInternal();
    m_searcherMutex.unlock();
}

void DeviceSearcher::midiInCallbackInternal()
{
    const QByteArray message = m_device->get();
    if (message.isEmpty())
        return;
    sysex::IPSDecoder decoder;
    try {
        // Any message that is not a well-formed IPS answer is ignored. No request is stored in
        // this decoder, so any well-formed answer counts as a reply.
        decoder.decode(message);
    } catch (const sysex::msg_error &) {
        return;
    }
    if (decoder.getData().isEmpty())
        return;
    QMutexLocker waitLock(&m_waitMutex);
    m_answered = true;
    m_answerArrived.wakeAll();
}

}  // namespace kyv::vyro::midi
