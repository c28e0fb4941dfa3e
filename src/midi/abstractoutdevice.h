#pragma once

#include "midi/ideviceinfo.h"

#include <QByteArray>
#include <QObject>

namespace kyv::vyro::midi {

// An output device bound to one destination.
class AbstractOutDevice : public QObject
{
    Q_OBJECT

public:
    AbstractOutDevice(const OutDeviceInfo &info, QObject *parent) : QObject(parent), m_info(info) {}

    // False when the message could not be handed on whole (closed, or the backend
    // refused it).
    virtual bool send(const QByteArray &message) const = 0;
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool mayValkoDevice() = 0;

    const OutDeviceInfo &info() const { return m_info; }

private:
    OutDeviceInfo m_info;
};

}  // namespace kyv::vyro::midi
