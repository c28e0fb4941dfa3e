/*
 * Lists of sources and destinations that are plain QLists and can also refill themselves through
 * construct.
 */
#pragma once

#include "midi/ideviceinfo.h"

#include <QList>

namespace kyv::vyro::midi {

class IDeviceInfoList
{
public:
    virtual ~IDeviceInfoList() = default;
    // Re-reads the list from the current backend.
    virtual void construct() = 0;
};

// Inheriting from both gives list access and the refill hook in one object.
class InDeviceInfoList : public IDeviceInfoList, public QList<InDeviceInfo>
{
public:
    void construct() override;
};

class OutDeviceInfoList : public IDeviceInfoList, public QList<OutDeviceInfo>
{
public:
    void construct() override;
};

}  // namespace kyv::vyro::midi
