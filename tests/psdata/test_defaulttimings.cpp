/*
 * Pins the default timeout and pause of each communication, file and sampling object to the value
 * the keyboard needs. Each object is built with null or empty arguments, and only its timing
 * getters are read. Each row pairs a description, a lambda that reads one value and the expected
 * number, so a default that changes fails with that row's text.
 */
#include "comm/alldatabulkreceivecommand.h"
#include "comm/alldatabulksendcommand.h"
#include "comm/areadatacommand.h"
#include "comm/bulkreceivecommand.h"
#include "comm/bulksendcommand.h"
#include "comm/keyboardcommunicator.h"
#include "comm/rejectcommand.h"
#include "files/audio/conversioncontrol.h"
#include "files/filecopycommand.h"
#include "midi/devicesearcher.h"
#include "psdata/performanceareaswitchinfo.h"
#include "psdata/sampling.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <functional>

using namespace kyv::vyro::comm;
namespace PS = kyv::vyro::sysex::PS;

// Every test shortens the waits it meets, so nothing else would notice a default that
// drifted from what the keyboard needs: one row per timeout and pause, in milliseconds.
TEST(DefaultTimings, EveryTimeoutAndPauseStartsAtTheKeyboardsValue)
{
    // The buffer is only the device the bulk commands are given; nothing is read from it or
    // written to it here.
    QBuffer buffer;
    const BulkSendCommand send(nullptr, PS::Patch, 0, &buffer);
    const BulkReceiveCommand receive(nullptr, PS::Patch, 0, &buffer);
    const AllDataBulkSendCommand allSend(nullptr, &buffer);
    const AllDataBulkReceiveCommand allReceive(nullptr, &buffer);
    const RejectCommand reject(nullptr, PS::Patch, 0);
    const AreaDataCommand area(nullptr);
    const KeyboardCommunicator communicator;
    const kyv::vyro::midi::DeviceSearcher searcher;
    const kyv::vyro::data::PerformanceAreaSwitchInfo performance;
    const FileCopyCommand copy(QString(), QString(), FileCopyCommand::NoLimit, QDir(), QString(), QString());
    const kyv::vyro::audio::ConversionControl conversion;

    struct Row {
        const char *what;
        std::function<long long()> value;
        long long expected;
    };
    // The lambdas capture the objects above by reference, and they are called only while those
    // objects still exist in this scope.
    const Row rows[] = {
        {"reply timeout of a command", [&] { return area.replyTimeout(); }, 4000},
        {"reply timeout of the communicator", [&] { return communicator.replyTimeout(); }, 4000},
        {"bulk session reply, send", [&] { return send.timeout(); }, 5000},
        {"bulk session reply, receive", [&] { return receive.timeout(); }, 5000},
        {"bulk session reply, all-data send", [&] { return allSend.timeout(); }, 5000},
        {"bulk session reply, all-data receive", [&] { return allReceive.timeout(); }, 5000},
        {"pause after the EBS of an open Spec session", [&] { return send.specEbsWait(); }, 1200},
        {"pause after the EBS of an open Spec session, receive", [&] { return receive.specEbsWait(); }, 1200},
        {"pause after the first all-data image", [&] { return allSend.firstImageWait(); }, 1000},
        {"keep-alive while a send is suspended", [&] { return send.suspendKeepAlive(); }, 256},
        {"pause after a send resumes", [&] { return send.resumePause(); }, 64},
        {"pause between EXI and RJC", [&] { return reject.pauseMs(); }, 100},
        {"keyboard discovery probe", [&] { return searcher.probeTimeout(); }, 499},
        {"wait before a performance area switch", [&] { return performance.waitBeforeMs(); }, 300},
        {"wait after a performance area switch", [&] { return performance.waitAfterMs(); }, 500},
        {"sampling base-state pause", [] { return kyv::ted::data::Sampling::basePauseMs(); }, 500},
        {"sampling load pause", [] { return kyv::ted::data::Sampling::loadPauseMs(); }, 2000},
        {"suspend poll of a file copy", [&] { return copy.suspendPoll().count(); }, 100},
        {"suspend poll of an audio conversion", [&] { return conversion.suspendPoll.count(); }, 100},
    };
    // Each row is checked on its own, so one failure does not hide the others.
    for (const Row &r : rows)
        EXPECT_EQ(r.value(), r.expected) << r.what;
}
