/*
 * Tests PacedOutput and writeMessage against a fake sequencer whose write answers follow a
 * per-case plan. The fake records every event it accepts as MIDI bytes and counts each call of the
 * wait-for-room callback, so the tests can compare what went out, in order, against what was sent
 * and match waits to refusals.
 */
#include "midi/alsa/alsaevent.h"
#include "midi/alsa/pacedoutput.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

using namespace kyv::vyro::midi::alsa;

namespace {

// Stands in for the sequencer: refuses events as "full" by a plan, records what it
// takes, and counts the waits for room.
struct FakeSequencer {
    // The argument is the zero-based count of all attempts so far across every event, not per
    // event.
    std::function<int(int attempt)> answer;  // for the n-th attempt overall
    int attempts = 0;
    int waits = 0;
    // Returned by each wait for room; the case tables set 0 or a negative error to make waiting
    // fail.
    int roomAnswer = 1;
    QByteArray taken;
    QList<QByteArray> events;

    // Both callbacks capture this, so the returned PacedOutput must not outlive the fake.
    PacedOutput output()
    {
        return PacedOutput(
            [this](snd_seq_event_t &ev) {
                // Only attempts with a non-negative answer are recorded, so refused events never
                // appear in taken.
                const int r = answer(attempts++);
                if (r >= 0) {
                    events.append(eventToBytes(ev));
                    taken += events.last();
                }
                return r;
            },
            [this](int) {
                ++waits;
                return roomAnswer;
            });
    }
};

std::unique_ptr<snd_midi_event_t, decltype(&snd_midi_event_free)> encoder()
{
    snd_midi_event_t *e = nullptr;
    // The encoder's buffer holds 256 bytes, the same chunk size the tests pass to writeMessage.
    snd_midi_event_new(256, &e);
    return {e, &snd_midi_event_free};
}

void address(snd_seq_event_t &ev)
{
    snd_seq_ev_set_direct(&ev);
}

// Builds a sysex message of at least two bytes: F0, a body of i % 0x7F that stays below 0x80, then
// F7.
QByteArray sysex(int size)
{
    QByteArray m(size, 0);
    m[0] = char(0xF0);
    for (int i = 1; i < size - 1; ++i)
        m[i] = char(i % 0x7F);
    m[size - 1] = char(0xF7);
    return m;
}

}  // namespace

// A burst that keeps finding the output full: every event waits for room and goes out,
// none is lost and the order stays.
TEST(PacedOutput, FullOutputIsWaitedOutWithoutLosingOrReordering)
{
    struct Case {
        const char *what;
        std::function<int(int)> answer;
    };
    const Case cases[] = {
        {"never full", [](int) { return 0; }},
        {"full three times, then free", [](int n) { return n < 3 ? -EAGAIN : 0; }},
        {"every other attempt full", [](int n) { return n % 2 ? 0 : -EAGAIN; }},
        {"full in long runs", [](int n) { return n % 7 < 5 ? -EAGAIN : 0; }},
        {"pool exhausted reported as no memory", [](int n) { return n % 3 == 0 ? -ENOMEM : 0; }},
    };
    const QList<QByteArray> messages = {sysex(1000), QByteArray::fromHex("b07963"), QByteArray::fromHex("c02a"),
                                        sysex(40), QByteArray::fromHex("b00600"), sysex(257)};
    QByteArray all;
    for (const QByteArray &m : messages)
        all += m;
    auto enc = encoder();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeSequencer seq;
        seq.answer = c.answer;
        PacedOutput out = seq.output();
        for (const QByteArray &m : messages)
            ASSERT_EQ(writeMessage(m, enc.get(), 256, address, out), 0);
        EXPECT_EQ(seq.taken, all);
        // Both -EAGAIN and -ENOMEM count as a full output, so each refused attempt costs exactly
        // one wait.
        EXPECT_EQ(seq.waits, seq.attempts - int(seq.events.size())) << "one wait for each refusal";
    }
}

TEST(PacedOutput, AFailureEndsTheMessageAndIsReported)
{
    struct Case {
        const char *what;
        std::function<int(int)> answer;
        int roomAnswer;
        int expected;
        int expectedWaits;
    };
    // "no room comes" waits once and gets 0, which ends the message with the original -EAGAIN; a
    // device error or a refused second chunk returns at once without waiting.
    const Case cases[] = {
        {"no room comes", [](int) { return -EAGAIN; }, 0, -EAGAIN, 1},
        {"waiting for room fails", [](int) { return -EAGAIN; }, -EIO, -EIO, 1},
        {"device gone: no waiting", [](int) { return -ENODEV; }, 1, -ENODEV, 0},
        {"second chunk refused", [](int n) { return n == 0 ? 0 : -ENXIO; }, 1, -ENXIO, 0},
    };
    auto enc = encoder();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeSequencer seq;
        seq.answer = c.answer;
        seq.roomAnswer = c.roomAnswer;
        PacedOutput out = seq.output();
        EXPECT_EQ(writeMessage(sysex(600), enc.get(), 256, address, out), c.expected);
        EXPECT_EQ(seq.waits, c.expectedWaits);
        EXPECT_LE(seq.events.size(), 1) << "nothing is written after a failed chunk";
    }
}

TEST(PacedOutput, WaitingForRoomEndsAfterTheRoomTimeout)
{
    FakeSequencer seq;
    seq.answer = [](int) { return -EAGAIN; };
    PacedOutput out = seq.output();
    // A room timeout of 0 makes a full output fail at once with -EAGAIN and never calls the wait
    // callback.
    out.setRoomTimeout(0);
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    EXPECT_EQ(out.write(ev), -EAGAIN);
    EXPECT_EQ(seq.waits, 0);
    EXPECT_EQ(PacedOutput::DEFAULT_ROOM_TIMEOUT_MS, 2000);
}
