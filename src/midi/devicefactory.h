#pragma once

#include "midi/abstractindevice.h"
#include "midi/abstractoutdevice.h"
#include "midi/ideviceinfolist.h"

namespace kyv::vyro::midi {

// Where the device handler and discovery get their endpoint lists and devices from.
// The default reads the current backend and builds InDevice/OutDevice; tests (and
// anything else that needs other endpoints) derive from it.
class DeviceFactory
{
public:
    virtual ~DeviceFactory() = default;
    virtual void constructLists(InDeviceInfoList &sources, OutDeviceInfoList &destinations);
    virtual AbstractInDevice *createInDevice(const InDeviceInfo &info, QObject *parent);
    virtual AbstractOutDevice *createOutDevice(const OutDeviceInfo &info, QObject *parent);
};

}  // namespace kyv::vyro::midi
