#pragma once

#include <QString>

namespace kyv::ted::data {

// Opens and closes the keyboard connection of the tone editor's communicator by device
// names. No state of its own.
class MidiDeviceSwitcher
{
public:
    MidiDeviceSwitcher() = delete;

    static void close();
    // True when a device pair is open afterwards. An open pair is kept as it is, whatever
    // the names; to change devices, close() first. Otherwise the first input and output
    // devices whose names equal the given ones exactly are opened as a pair; false, with
    // nothing changed, when either name matches no device.
    static bool openByName(const QString &inName, const QString &outName);
    // openByName with the device names of the current settings, as they are in memory.
    static bool openBySetting();
};

}  // namespace kyv::ted::data
