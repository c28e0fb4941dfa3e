/*
 * The default factory builds the endpoint lists and creates real devices. constructLists lets each
 * list fill itself in. The create methods return a new device with the given QObject parent.
 */
#include "midi/devicefactory.h"

#include "midi/indevice.h"
#include "midi/outdevice.h"

namespace kyv::vyro::midi {

void DeviceFactory::constructLists(InDeviceInfoList &sources, OutDeviceInfoList &destinations)
{
    sources.construct();
    destinations.construct();
}

AbstractInDevice *DeviceFactory::createInDevice(const InDeviceInfo &info, QObject *parent)
{
    return new InDevice(info, parent);
}

AbstractOutDevice *DeviceFactory::createOutDevice(const OutDeviceInfo &info, QObject *parent)
{
    return new OutDevice(info, parent);
}

}  // namespace kyv::vyro::midi
