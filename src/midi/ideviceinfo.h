#pragma once

#include "midi/midibackend.h"

#include <QString>

namespace kyv::vyro::midi {

// Name of the keyboard's USB-MIDI endpoints; discovery compares it exactly.
inline const QString KEYBOARD_ENDPOINT_NAME = QStringLiteral("VALKO USB-MIDI");

// Description of one endpoint: its position in the list when enumerated, its name and
// the backend's handle.
class IDeviceInfo
{
public:
    IDeviceInfo() = default;
    IDeviceInfo(qint32 index, const MidiEndpoint &endpoint) : m_index(index), m_endpoint(endpoint) {}
    virtual ~IDeviceInfo() = default;

    virtual QString toString() const { return m_endpoint.name; }
    qint32 index() const { return m_index; }
    const MidiEndpoint &endpoint() const { return m_endpoint; }

private:
    qint32 m_index = -1;
    MidiEndpoint m_endpoint;
};

// A source: the keyboard sends to the computer through it.
class InDeviceInfo : public IDeviceInfo
{
public:
    using IDeviceInfo::IDeviceInfo;
};

// A destination: the computer sends to the keyboard through it.
class OutDeviceInfo : public IDeviceInfo
{
public:
    using IDeviceInfo::IDeviceInfo;
};

}  // namespace kyv::vyro::midi
