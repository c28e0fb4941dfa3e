/*
 * Reads and switches the keyboard's current performance. Reading splits the performance number
 * into preset memory (below 100) or store memory. Switching does not write the parameter. Instead
 * it queues MIDI messages on the keyboard's basic channel between two waits, and the PatchPcEnable
 * parameter chooses between an NRPN and a bank select with program change.
 */
#include "psdata/performanceareaswitchinfo.h"

#include "catalogue/psids.h"
#include "comm/commandqueue.h"
#include "comm/keyboardcommunicatorted.h"

#include <algorithm>

namespace kyv::vyro::data {

namespace PS = sysex::PS;
using ted::comm::KeyboardCommunicatorTed;

namespace {

constexpr unsigned int PERFORMANCE_PRESET_COUNT = 100;
// The largest value whose number within its memory still fits a 7-bit data byte.
constexpr unsigned int PERFORMANCE_LARGEST_VALUE = PERFORMANCE_PRESET_COUNT + 0x7F;

// Each value becomes one byte, and only values below 256 pass the char cast intact.
QByteArray message(std::initializer_list<unsigned int> bytes)
{
    QByteArray m;
    for (unsigned int b : bytes)
        m.append(char(b));
    return m;
}

}  // namespace

PerformanceAreaSwitchInfo::PerformanceAreaSwitchInfo(QObject *parent)
    : AreaSwitchInfo(parent)
{
}

PS::Category PerformanceAreaSwitchInfo::category() const
{
    return PS::Spec;
}

unsigned short PerformanceAreaSwitchInfo::psId() const
{
    return PsId::Spec::PatchNumber;
}

unsigned int PerformanceAreaSwitchInfo::listIndexToArea(unsigned int index) const
{
    // List rows and performance numbers are the same, so row 0 is preset 0.
    return index;
}

PS::Category PerformanceAreaSwitchInfo::getPageCategoryFromKeyboard() const
{
    return PS::Patch;
}

bool PerformanceAreaSwitchInfo::getCurrentMemTypeAndAreaFromKeyboard(PS::MemType *memType,
                                                                     unsigned int *area) const
{
    const int value = getCurrentAreaFromKeyboard();
    if (value < 0)
        return false;
    const bool preset = unsigned(value) < PERFORMANCE_PRESET_COUNT;
    if (memType)
        *memType = preset ? PS::Preset : PS::Store;
    if (area)
        *area = preset ? unsigned(value) : unsigned(value) - PERFORMANCE_PRESET_COUNT;
    return true;
}

bool PerformanceAreaSwitchInfo::isRequiredAreaSwitch() const
{
    return true;
}

bool PerformanceAreaSwitchInfo::isSpecialWay() const
{
    return true;
}

void PerformanceAreaSwitchInfo::exeSpecialWay(unsigned int value) const
{
    // A data byte above 127 would read as a status byte and garble the stream.
    if (value > PERFORMANCE_LARGEST_VALUE)
        return;
    KeyboardCommunicatorTed *communicator = KeyboardCommunicatorTed::instance();
    // A failed read counts as 0: bank select and program change on channel 1.
    const unsigned int pcEnable = communicator->receiveParameter(PS::Spec, PsId::Spec::PatchPcEnable, 0, 0, {}, PS::User);
    const unsigned int channel = communicator->receiveParameter(PS::Spec, PsId::Spec::BasicCh, 0, 0, {}, PS::User) & 0x0F;
    // The low four bits give a channel from 0 to 15, which keeps the status byte in 0xB0..0xBF.
    const unsigned int cc = 0xB0 + channel;
    const bool preset = value < PERFORMANCE_PRESET_COUNT;
    // The number within its memory: 150 becomes 50, and after the check above it is never more
    // than 127.
    const unsigned int number = preset ? value : value - PERFORMANCE_PRESET_COUNT;

    const auto level = vyro::comm::CommandQueue::Normal;
    // A negative wait is queued as 0.
    communicator->registerWaitCommand(unsigned(std::max(0, m_waitBeforeMs)), level);
    if (pcEnable != 0) {
        // NRPN 36/0 selects the performance: MSB 0 for a preset, 64 for a user one.
        communicator->sendMidiMessage(message({cc, 99, 36}));
        communicator->sendMidiMessage(message({cc, 98, 0}));
        communicator->sendMidiMessage(message({cc, 6, preset ? 0u : 64u}));
        communicator->sendMidiMessage(message({cc, 38, number}));
        // Resetting the parameter number to 127/127 afterwards keeps later data entry messages
        // from changing this NRPN.
        communicator->sendMidiMessage(message({cc, 101, 127}));
        communicator->sendMidiMessage(message({cc, 100, 127}));
    } else {
        // Bank select has to come before the program change, which carries the number within the
        // bank; for example, 150 sends bank 113 and program 50.
        communicator->sendMidiMessage(message({cc, 0, preset ? 112u : 113u}));
        communicator->sendMidiMessage(message({cc, 32, 0}));
        communicator->sendMidiMessage(message({0xC0 + channel, number}));
    }
    communicator->registerWaitCommand(unsigned(std::max(0, m_waitAfterMs)), level);
}

}  // namespace kyv::vyro::data

#include "moc_performanceareaswitchinfo.cpp"
