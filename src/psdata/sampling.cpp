/*
 * Converts stored sampling values to the editor's units and back, and runs two blocking dialogues
 * with the keyboard through the editor communicator. The pan and sample-point conversions are
 * plain arithmetic. goToBase() reads the panel mode and, only when the panel is away from its base
 * screen, sends back events and reads the mode again. goToBaseAndLoadSampling() reads the wave
 * format of the tone part 1 plays; unless that wave is already in memory, it brings the panel to
 * the base screen and asks the keyboard to load it.
 */
#include "psdata/sampling.h"

#include "psdata/tonecommon.h"

#include "base/keyboardinfo.h"
#include "catalogue/psids.h"
#include "comm/commandqueue.h"
#include "comm/keyboardcommunicatorted.h"

#include <algorithm>

namespace kyv::ted::data {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::comm::KeyboardCommunicatorTed;
using kyv::vyro::comm::CommandQueue;

namespace {

// What the keyboard reports while its panel shows the base screen, and the panel event
// that steps back towards it.
constexpr unsigned int BASE_MODE = 5;
constexpr unsigned int BASE_STATE = 0;
constexpr unsigned int EVENT_BACK = 42;
constexpr int EVENT_BACK_REPEATS = 10;
// Wave format of a wave already in the keyboard's memory.
constexpr unsigned int FORMAT_PCM = 2;

// Every system parameter is sent to User memory with block and index 0, and `value` is its
// payload.
void sendSystem(KeyboardCommunicatorTed *communicator, unsigned short id, unsigned int value)
{
    communicator->sendParameter(PS::System, id, value, 0, 0, {}, PS::User);
}

// Asks the keyboard for its panel mode: false when a read fails, else whether the panel
// shows its base screen in *atBase.
bool readPanelAtBase(KeyboardCommunicatorTed *communicator, bool *atBase)
{
    // The mode request goes out first, and the two reads that follow take the keyboard's answers.
    // When either read fails, *atBase is left untouched.
    sendSystem(communicator, PsId::System::UimModeGet, 0);
    bool ok = false;
    const unsigned int mode = communicator->receiveParameter(&ok, PS::System, PsId::System::UimMode);
    if (!ok)
        return false;
    const unsigned int state = communicator->receiveParameter(&ok, PS::System, PsId::System::UimSelectedModeState);
    if (!ok)
        return false;
    *atBase = mode == BASE_MODE && state == BASE_STATE;
    return true;
}

// The wave format of the tone's wave; false when the keyboard does not answer.
bool readWaveFormat(KeyboardCommunicatorTed *communicator, unsigned int tone, unsigned int *format)
{
    bool ok = false;
    *format = communicator->receiveParameter(PS::WaveParam, PsId::WaveParam::WaveFormat, 0,
                                             Sampling::memUserWaveParamBaseArea(tone), {}, PS::User, &ok);
    return ok;
}

}  // namespace

std::atomic<int> Sampling::s_basePauseMs{500};
std::atomic<int> Sampling::s_loadPauseMs{2000};

unsigned Sampling::memUserWaveParamBaseArea(unsigned tone)
{
    return ToneCommon::isMemUserTone(tone) ? 10 : 0;
}

unsigned Sampling::memUserSamplingBaseArea(unsigned tone)
{
    return ToneCommon::isMemUserTone(tone) ? 1 : 0;
}

// Example: 40 gives left 0 and right 104, while 100 gives left 37 and right 127.
// stereoPanToMonoPan turns each pair back into the same value for every input from 0 to 127.
void Sampling::stereoSplitUiPanValueToLRPan(int value, int &left, int &right)
{
    left = std::max(value - 63, 0);
    right = std::min(value + 64, 127);
}

int Sampling::stereoPanToMonoPan(int left, int right)
{
    return left + right - 64;
}

// Example with blocks: 2560 >> 8 is 10, minus 4 is 6, and halved is 3. calcPoint_GuiToPsData(true,
// 3) gives (2*3+4) << 8 = 2560. Points under 4 read as 0, and an odd remainder is dropped, so 11
// without blocks reads as 3 and comes back as 10.
unsigned Sampling::calcPoint_PsDataToGui(bool blocks, unsigned point)
{
    if (blocks)
        point >>= 8;
    return (point < 4 ? 0 : point - 4) >> 1;
}

unsigned Sampling::calcPoint_GuiToPsData(bool blocks, unsigned value)
{
    unsigned v = 2 * value + 4;
    if (blocks)
        v <<= 8;
    return v;
}

bool Sampling::goToBase()
{
    // The model check comes before any exchange, so nothing reaches a keyboard without remote
    // panel access.
    if (!kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->uimAccessAvailable())
        return false;
    KeyboardCommunicatorTed *communicator = KeyboardCommunicatorTed::instance();
    bool atBase = false;
    if (!readPanelAtBase(communicator, &atBase))
        return false;
    if (atBase)
        return true;
    // Both event parameters are zeroed before the back events are sent. The back event then goes
    // out a fixed number of times, whatever screen the panel shows.
    sendSystem(communicator, PsId::System::UimEventParam1, 0);
    sendSystem(communicator, PsId::System::UimEventParam2, 0);
    for (int i = 0; i < EVENT_BACK_REPEATS; ++i)
        sendSystem(communicator, PsId::System::UimEvent, EVENT_BACK);
    // A negative pause setting counts as 0. The panel is read again only after this wait, and the
    // result is true only if the panel then reports its base screen.
    communicator->registerWaitCommand(unsigned(std::max(0, basePauseMs())), CommandQueue::Normal);
    return readPanelAtBase(communicator, &atBase) && atBase;
}

bool Sampling::goToBaseAndLoadSampling()
{
    KeyboardCommunicatorTed *communicator = KeyboardCommunicatorTed::instance();
    bool ok = false;
    // Reads the tone number of the part at index 0 from the User patch.
    const unsigned int tone =
        communicator->receiveParameter(PS::Patch, PsId::Patch::SgPartToneNum, 0, 0, {0}, PS::User, &ok);
    if (!ok)
        return false;
    unsigned int format = 0;
    if (!readWaveFormat(communicator, tone, &format))
        return false;
    // A wave already in memory needs no panel change and no load.
    if (format == FORMAT_PCM)
        return true;
    if (!goToBase())
        return false;
    // The load command is sent, a wait is queued, and the command is sent a second time. Success
    // means the wave format reads as in memory afterwards.
    sendSystem(communicator, PsId::System::LoadSamplingWaveToRam, 0);
    communicator->registerWaitCommand(unsigned(std::max(0, loadPauseMs())), CommandQueue::Normal);
    sendSystem(communicator, PsId::System::LoadSamplingWaveToRam, 0);
    return readWaveFormat(communicator, tone, &format) && format == FORMAT_PCM;
}

}  // namespace kyv::ted::data
