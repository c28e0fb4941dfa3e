/*
 * Reaches the device handler through the communicator held by PsDataContainer; when there is none,
 * close() does nothing and both opens give false. openBySetting() reads the two device names from
 * the current settings and hands them to openByName().
 */
#include "toneeditor/tools/midideviceswitcher.h"

#include "comm/keyboardcommunicatorted.h"
#include "midi/devicehandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/settings.h"

namespace kyv::ted::data {

namespace {

vyro::midi::DeviceHandler *switcherDeviceHandler()
{
    comm::KeyboardCommunicatorTed *comm = PsDataContainer::keyComm();
    return comm ? comm->deviceHandler() : nullptr;
}

template<typename List> qsizetype firstNamed(const List &list, const QString &name)
{
    // Compares each entry's toString() text exactly; the first match wins, -1 when none.
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).toString() == name)
            return i;
    return -1;
}

}  // namespace

void MidiDeviceSwitcher::close()
{
    if (vyro::midi::DeviceHandler *h = switcherDeviceHandler())
        h->close();
}

bool MidiDeviceSwitcher::openByName(const QString &inName, const QString &outName)
{
    vyro::midi::DeviceHandler *h = switcherDeviceHandler();
    if (!h)
        return false;
    if (h->hasInDevice() && h->hasOutDevice())
        return true;
    // Reloaded before searching, so the indices found refer to the same fresh lists that open() is
    // given.
    h->reloadDeviceInfoList();
    const qsizetype in = firstNamed(h->inDeviceInfoList(), inName);
    const qsizetype out = firstNamed(h->outDeviceInfoList(), outName);
    if (in < 0 || out < 0)
        return false;
    return h->open(h->inDeviceInfoList().at(in), h->outDeviceInfoList().at(out));
}

bool MidiDeviceSwitcher::openBySetting()
{
    if (!Settings::s_current)
        return false;
    Settings &settings = *Settings::s_current;
    return openByName(settings[QStringLiteral("MidiInDevice")].toString(),
                      settings[QStringLiteral("MidiOutDevice")].toString());
}

}  // namespace kyv::ted::data
