/*
 * Checks SysExReassembler, which turns a stream of MIDI packets into complete system-exclusive
 * messages from F0 to F7, and InDevice, which feeds packet lists through it into a queue read with
 * get. The table sets the stream rules: real-time bytes are skipped, other status bytes abandon an
 * unfinished message, F0 restarts one, and data outside a message is dropped. Further tests cover
 * the size limit, the dropped and unfinished counters, the queue bound and device name matching.
 */
#include "midi/indevice.h"
#include "midi/sysexreassembler.h"

#include <gtest/gtest.h>

using kyv::vyro::midi::InDevice;
using kyv::vyro::midi::InDeviceInfo;
using kyv::vyro::midi::SysExReassembler;

namespace {

QList<QByteArray> hexList(std::initializer_list<const char *> items)
{
    QList<QByteArray> out;
    for (const char *i : items)
        out.append(QByteArray::fromHex(i));
    return out;
}

}  // namespace

TEST(Reassembly, ExamplesFromTheProtocol)
{
    // Within one packet, bytes after a completed F7 are discarded, yet a later packet may start
    // the next message; a status byte such as B0 or F2 abandons the message, so its remaining data
    // is ignored too.
    const struct {
        const char *name;
        QList<QByteArray> packets;
        QList<QByteArray> messages;
    } cases[] = {
        {"one packet", hexList({"f07d1603f7"}), hexList({"f07d1603f7"})},
        {"split over three packets", hexList({"f07d", "1603", "7f09f7"}), hexList({"f07d16037f09f7"})},
        {"clock inside a split message", hexList({"f07d", "f8", "1603f7"}), hexList({"f07d1603f7"})},
        {"leading data bytes dropped", hexList({"1234f0010203f7"}), hexList({"f0010203f7"})},
        {"two messages in one packet: only the first", hexList({"f001f7f002f7"}), hexList({"f001f7"})},
        {"note on and active sensing ignored", hexList({"903c64", "fe", "f005f7"}), hexList({"f005f7"})},
        {"second message completed by a later packet", hexList({"f001f7", "f002", "03f7"}),
         hexList({"f001f7", "f00203f7"})},
        {"F0 restarts an unfinished message", hexList({"f001", "f002f7"}), hexList({"f002f7"})},
        {"F0 later in a packet restarts", hexList({"f00102", "0304f00506f7"}), hexList({"f00506f7"})},
        {"unplugged mid-reply, then the next reply", hexList({"f07d16", "f07d1603f7"}), hexList({"f07d1603f7"})},
        {"channel status ends an unfinished message", hexList({"f00102", "903c64", "0304f7", "f009f7"}),
         hexList({"f009f7"})},
        {"status inside a packet ends it", hexList({"f00102b07b00", "03f7"}), {}},
        {"system common ends it", hexList({"f001", "f2", "02f7"}), {}},
        {"real-time inside a packet is skipped", hexList({"f001f802", "fe03f7"}), hexList({"f0010203f7"})},
        {"data with no message in progress ignored", hexList({"0102f7", "f001f7"}), hexList({"f001f7"})},
        {"continuation starting with F7", hexList({"f00102", "f7"}), hexList({"f00102f7"})},
        {"empty packet", hexList({""}), {}},
    };
    // A fresh reassembler per case keeps one case's partial message out of the next.
    for (const auto &c : cases) {
        SysExReassembler r;
        EXPECT_EQ(r.feedAll(c.packets), c.messages) << c.name;
    }
}

TEST(Reassembly, MessageOverTheLimitIsDroppedWhole)
{
    SysExReassembler r(64);
    // F0 plus 40, 40 and 10 data bytes and F7 make 92 bytes, over the limit of 64, so the message
    // is discarded whole, counted once, and nothing stays buffered for the next one.
    QList<QByteArray> packets{QByteArray::fromHex("f0") + QByteArray(40, 1), QByteArray(40, 2),
                              QByteArray(10, 3) + QByteArray::fromHex("f7"), QByteArray::fromHex("f00102f7")};
    EXPECT_EQ(r.feedAll(packets), hexList({"f00102f7"}));
    EXPECT_EQ(r.droppedCount(), 1);
    EXPECT_EQ(r.bufferedSize(), 0);
    EXPECT_EQ(SysExReassembler::DEFAULT_MAX_MESSAGE_SIZE, 1024 * 1024);
}

TEST(Reassembly, UnfinishedMessagesAreCountedAndTheNextStartsClean)
{
    SysExReassembler r;
    // f001 is restarted by the next F0 and f002 is ended by the 80 status byte, so two messages
    // are counted unfinished before f003f7 completes.
    EXPECT_EQ(r.feedAll(hexList({"f001", "f002", "80", "f003f7"})), hexList({"f003f7"}));
    EXPECT_EQ(r.unfinishedCount(), 2);
    EXPECT_EQ(r.bufferedSize(), 0);
    // A message being dropped for its size is restarted by the next F0 as well.
    SysExReassembler small(8);
    // F0 and nine data bytes make 10, past the limit of 8, before any F7 arrives.
    EXPECT_EQ(small.feedAll(hexList({"f0010203040506070809", "f00102f7"})), hexList({"f00102f7"}));
    EXPECT_EQ(small.droppedCount(), 1);
}

TEST(InDeviceQueue, PacketListsQueueWholeMessages)
{
    InDevice device(InDeviceInfo(0, {QStringLiteral("VALKO USB-MIDI"), 1}), nullptr);
    EXPECT_TRUE(device.get().isEmpty());
    device.handlePackets(hexList({"f07d", "1603"}));
    EXPECT_TRUE(device.isEmpty());
    // The F7 completes the message begun in the previous call, so a message spanning handlePackets
    // calls is kept, and get returns messages in arrival order.
    device.handlePackets(hexList({"f7", "f00102f7"}));
    EXPECT_EQ(device.get(), QByteArray::fromHex("f07d1603f7"));
    EXPECT_EQ(device.get(), QByteArray::fromHex("f00102f7"));
    EXPECT_TRUE(device.get().isEmpty());
}

TEST(InDeviceQueue, BoundedQueueKeepsTheNewest)
{
    InDevice device(InDeviceInfo(0, {QStringLiteral("x"), 1}), nullptr);
    device.setMaxQueuedMessages(3);
    for (int i = 0; i < 5; ++i)
        device.pushQueue(QByteArray::fromHex("f0") + char(i) + QByteArray::fromHex("f7"));
    EXPECT_EQ(device.queuedCount(), 3);
    EXPECT_EQ(device.get()[1], char(2));
}

TEST(DeviceNames, MayValkoDevice)
{
    // Only an exact, case-sensitive match of the whole name counts; lowercase, suffixed and empty
    // names do not.
    const struct { const char *name; bool matches; } cases[] = {
        {"VALKO USB-MIDI", true},
        {"valko usb-midi", false},
        {"VALKO USB-MIDI 2", false},
        {"VALKO USB-MIDI:VALKO USB-MIDI MIDI 1", false},
        {"", false},
    };
    for (const auto &c : cases) {
        InDevice in(InDeviceInfo(0, {QString::fromLatin1(c.name), 1}), nullptr);
        EXPECT_EQ(in.mayValkoDevice(), c.matches) << c.name;
    }
}
