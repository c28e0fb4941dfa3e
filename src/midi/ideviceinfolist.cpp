/*
 * Refills each list from the backend's current endpoints, numbering them by position.
 */
#include "midi/ideviceinfolist.h"

#include "midi/midiclient.h"

namespace kyv::vyro::midi {

void InDeviceInfoList::construct()
{
    clear();
    const QList<MidiEndpoint> endpoints = MidiClient::getRef()->sources();
    // The index is the position in this enumeration, so a reload after endpoints change may give
    // an endpoint a different index.
    for (qsizetype i = 0; i < endpoints.size(); ++i)
        append(InDeviceInfo(qint32(i), endpoints[i]));
}

void OutDeviceInfoList::construct()
{
    clear();
    const QList<MidiEndpoint> endpoints = MidiClient::getRef()->destinations();
    for (qsizetype i = 0; i < endpoints.size(); ++i)
        append(OutDeviceInfo(qint32(i), endpoints[i]));
}

}  // namespace kyv::vyro::midi
