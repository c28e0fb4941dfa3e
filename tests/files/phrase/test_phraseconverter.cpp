/*
 * Tests the phrase converter end to end. Each case builds a MIDI file with the smf writer, runs
 * PhraseConverter through ConverterTest::convert, and compares the body's head and five-byte
 * records as hex. In a record, byte 0 is the delta from the previous record. Notes carry key,
 * velocity and a two-byte gate; "FF" records carry longer deltas, and "FC" ends the phrase. The
 * groups cover the body layout, time base, event filter, channel, gates, ordering, start and end
 * modes, and the result codes for broken input, bad paths and limits. The last group covers the
 * wrapper's lock around the module's global state.
 */
#include "phrasetestsupport.h"
#include "smfwriter.h"

#include "files/phrase/phraseconv.h"

#include <QDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace phrasetest;
using Event = PhraseConverterParameter::Event;
using Records = std::vector<std::string>;

namespace {

// The end record with delta 0, which follows a no-operation record whenever the end is more than
// one byte's worth of ticks away.
const std::string End = "00 FC 00 00 00";

// One note of a quarter at division 96 on channel 0, the smallest file that converts.
QByteArray oneNote(int division = 96)
{
    // A format-0 file with one track: a note on key 60 lasting one quarter, then the end of track.
    return smf::file(0, division, {smf::Track().note(0, 60, quint32(division)).end()});
}

}  // namespace

// ---- the phrase body ------------------------------------------------------------

TEST_F(ConverterTest, WritesHeaderNameAndRecords)
{
    ASSERT_EQ(convert(smf::file(0, 96, {smf::Track().name(0, "Abcd").note(0, 60, 96).end(96)})), 0);
    const QByteArray b = body();
    // Bytes 4 to 7 hold the body size little-endian: 30 head bytes plus two records of five is 40
    // = 0x28.
    EXPECT_EQ(hex(b.left(18)), "50 56 4C 4B 28 00 00 00 01 00 01 48 00 00 01 00 00 00");
    // The name field is bytes 18 to 29: twelve characters, padded with spaces.
    EXPECT_EQ(b.mid(18, 12), QByteArray("Abcd        "));
    // The end record's delta 0xC0 = 192 counts from the note's start: its 96-tick gate plus the 96
    // ticks before the end of track.
    EXPECT_EQ(records(), (Records{"00 3C 64 00 60", "C0 FC 00 00 00"}));
}

TEST_F(ConverterTest, NoOperationRecordCarriesLongDelta)
{
    // 384 ticks of silence, then a delta of 0x12345 ticks: the low byte leads, the
    // higher bytes follow the 0xFF marker, and the record itself gets delta 0.
    ASSERT_EQ(convert(smf::file(0, 96, {smf::Track().note(384, 60, 96).note(0x12345 - 96, 62, 96).end()})), 0);
    EXPECT_EQ(records(), (Records{"80 FF 01 00 00", "00 3C 64 00 60", "45 FF 23 01 00", "00 3E 64 00 60",
                                  "60 FC 00 00 00"}));
    // 30 head bytes plus five records; bytes 4 to 7 below give the same 55 = 0x37.
    EXPECT_EQ(body().size(), 30 + 5 * 5);
    EXPECT_EQ(hex(body().mid(4, 4)), "37 00 00 00");
}

TEST_F(ConverterTest, PhraseNameComesFromFirstTrackAndIsCleaned)
{
    struct Case {
        const char *what;
        QByteArray firstTrackName;   // empty: none
        QByteArray secondTrackName;  // empty: none
        QByteArray expected;
    } cases[] = {
        {"short name padded", "Abcd", "", "Abcd        "},
        {"long name cut", "A very long phrase name", "", "A very long "},
        {"no name", "", "", "Untitled    "},
        {"other tracks ignored", "", "Second", "Untitled    "},
        {"first track wins", "Lead", "Second", "Lead        "},
        {"non-ASCII byte", "Caf\xE9 1", "", "Caf_ 1      "},
        {"control character", QByteArray("Tab\there\0x", 10), "", "Tab_here_x  "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The first track holds at most a name and no notes, so any name in the result must come
        // from it, while the notes sit on the second track.
        smf::Track first, second;
        if (!c.firstTrackName.isEmpty())
            first.name(0, c.firstTrackName);
        if (!c.secondTrackName.isEmpty())
            second.name(0, c.secondTrackName);
        // Format 1, so the converter reads the tracks separately; the second track's name must
        // never reach the name field.
        ASSERT_EQ(convert(smf::file(1, 96, {first.end(), second.note(0, 60, 96).end()})), 0);
        EXPECT_EQ(body().mid(18, 12), c.expected);
    }
}

TEST(PhraseConverterName, ReplaceSongNameKeepsPrintableAsciiAndLength)
{
    struct Case {
        QByteArray in, out;
    } cases[] = {
        {"A~ !        ", "A~ !        "},
        {"Caf\xE9 1      ", "Caf_ 1      "},
        {QByteArray("\x01\x7F\x80\xFFname    ", 12), "____name    "},
    };
    for (const Case &c : cases) {
        QByteArray buffer = c.in;
        // Cleans the buffer in place: bytes outside space to '~' (0x7F and above 0x7F included)
        // become '_', and the length stays the same.
        PhraseConverter::replaceSongName(buffer.data(), int(buffer.size()));
        EXPECT_EQ(buffer, c.out);
    }
}

// ---- time base ------------------------------------------------------------------

TEST_F(ConverterTest, ConvertsDivisionsToNinetySixPerQuarter)
{
    struct Case {
        int division;
        Records expected;
    } cases[] = {
        {96, {"00 3C 64 00 60", "60 3E 64 00 60", "60 FC 00 00 00"}},
        {480, {"00 3C 64 00 60", "60 3E 64 00 60", "60 FC 00 00 00"}},  // divisor 5
        {48, {"00 3C 64 00 60", "60 3E 64 00 60", "60 FC 00 00 00"}},   // deltas doubled
        {120, {"00 3C 64 00 78", "78 3E 64 00 78", "78 FC 00 00 00"}},  // divisor 1
    };
    // At 480 the quarter of 480 ticks divided by 5 gives 0x60. At 48 it is doubled to 0x60, and at
    // 120 it stays 0x78.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.division);
        const quint32 q = quint32(c.division);
        // Two quarter notes back to back, so the second note's delta and the end's delta both
        // equal one quarter.
        ASSERT_EQ(convert(smf::file(0, c.division, {smf::Track().note(0, 60, q).note(0, 62, q).end()})), 0);
        EXPECT_EQ(records(), c.expected);
    }
}

// ---- event filter ---------------------------------------------------------------

TEST_F(ConverterTest, EachEventSwitchKeepsOrDropsItsRecords)
{
    // The kind of -1 marks events that no switch keeps: channel volume, program change, channel
    // pressure and polyphonic pressure.
    struct Case {
        int kind;  // -1: never kept
        QByteArray event;
        std::string record;  // bytes 1 to 4 of the record it gives
    } cases[] = {
        {Event::Note, smf::bytes({0x90, 0x3C, 0x50}), "3C 50 00 00"},
        {Event::Bend, smf::bytes({0xE0, 0x12, 0x34}), "80 E0 12 34"},
        {Event::Hold, smf::bytes({0xB0, 64, 64}), "A9 FF 00 00"},
        {Event::Hold, smf::bytes({0xB0, 64, 63}), "A9 00 00 00"},
        {Event::Soft, smf::bytes({0xB0, 67, 127}), "A9 FF 00 00"},
        {Event::Sostenuto, smf::bytes({0xB0, 66, 0}), "A9 00 00 00"},
        {Event::Modulation, smf::bytes({0xB0, 1, 0x55}), "80 B0 01 55"},
        {Event::Knob1, smf::bytes({0xB0, 74, 0x11}), "A8 00 00 11"},
        {Event::Knob2, smf::bytes({0xB0, 71, 0x22}), "A8 00 01 22"},
        {Event::Knob3, smf::bytes({0xB0, 73, 0x33}), "A8 00 02 33"},
        {Event::Knob4, smf::bytes({0xB0, 72, 0x44}), "A8 00 03 44"},
        {-1, smf::bytes({0xB0, 7, 100}), ""},
        {-1, smf::bytes({0xC0, 5}), ""},
        {-1, smf::bytes({0xD0, 0x40}), ""},
        {-1, smf::bytes({0xA0, 0x3C, 0x40}), ""},
    };
    // For pedals, values from 64 give "A9 FF" and lower ones "A9 00". The four knob controllers
    // give "A8 00" with their index 0 to 3 and the value.
    for (const Case &c : cases) {
        SCOPED_TRACE(hex(c.event));
        // An anchor record of another kind, so that the phrase never ends up empty.
        smf::Track track;
        track.raw(0, c.event);
        // The anchor is a bend, except when the tested event is itself a bend; then it is a
        // modulation controller. Either way it comes 10 ticks after the tested event.
        if (c.kind == Event::Bend)
            track.cc(10, 1, 9);
        else
            track.bend(10, 0, 64);
        // The Note case's note ends 20 ticks in (gate 0x14).
        const QByteArray midi = smf::file(0, 96, {track.off(10, 0x3C).end()});
        // The anchor's delta 0x0A counts from the tested event at tick 0; the end record's 0x0A
        // runs from the anchor to the note-off at tick 20.
        const std::string anchor = c.kind == Event::Bend ? "0A 80 B0 01 09" : "0A 80 E0 00 40";
        const std::string expected =
            "00 " + (c.kind == Event::Note ? std::string("3C 50 00 14") : c.record);

        ASSERT_EQ(convert(midi), 0);
        // A kept event gives its record, the anchor and the end; an event no switch keeps leaves
        // only the bend anchor and the end.
        if (c.kind >= 0)
            EXPECT_EQ(records(), (Records{expected, anchor, "0A FC 00 00 00"}));
        else
            EXPECT_EQ(records(), (Records{"0A 80 E0 00 40", "0A FC 00 00 00"}));

        if (c.kind >= 0) {
            PhraseConverterParameter without = allEvents();
            without.validEvents.remove(static_cast<Event>(c.kind));
            ASSERT_EQ(convert(midi, without), 0);
            // With the switch off, the tested event writes no record, and the anchor still has
            // delta 0x0A, counted from tick 0.
            EXPECT_EQ(records(), (Records{"0A" + anchor.substr(2), "0A FC 00 00 00"}));
        }
    }
}

TEST_F(ConverterTest, KeepsOnlyTheChosenChannel)
{
    // Format 1 with one track per channel: 0, 3 and 15, on keys 60, 63 and 75.
    const QByteArray midi = smf::file(1, 96, {smf::Track().note(0, 60, 96, 100, 0).end(),
                                              smf::Track().note(0, 63, 96, 100, 3).end(),
                                              smf::Track().note(0, 75, 96, 100, 15).end()});
    struct Case {
        quint32 channel;
        int result;
        Records expected;
    } cases[] = {
        {0, 0, {"00 3C 64 00 60", "60 FC 00 00 00"}},
        {3, 0, {"00 3F 64 00 60", "60 FC 00 00 00"}},
        {15, 0, {"00 4B 64 00 60", "60 FC 00 00 00"}},
        {4, 2, {}},
        {99, 2, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.channel);
        // Channel 4 has no events and channel 99 matches none of them; both give result 2 and no
        // body is checked.
        ASSERT_EQ(convert(midi, allEvents(c.channel)), c.result);
        if (c.result == 0) {
            EXPECT_EQ(records(), c.expected);
        }
    }
}

TEST_F(ConverterTest, RunningStatusAndZeroVelocityNoteOff)
{
    // 90 3C 64, then "3C 00" and "3E 50" under running status, then 80 3E 00.
    smf::Track t;
    // The running-status "3C 00" at tick 48 is a note-off by zero velocity, so key 60 gets gate
    // 0x30. Key 62 sounds from 48 to its note-off at 96, again 0x30.
    t.on(0, 60).raw(48, smf::bytes({0x3C, 0x00})).raw(0, smf::bytes({0x3E, 0x50})).off(48, 62).end();
    ASSERT_EQ(convert(smf::file(0, 96, {t})), 0);
    EXPECT_EQ(records(), (Records{"00 3C 64 00 30", "30 3E 50 00 30", "30 FC 00 00 00"}));
}

TEST_F(ConverterTest, GateTimeEndsAtNextEventOfSameKeyOrAtTheEnd)
{
    struct Case {
        const char *what;
        smf::Track track;
        Records expected;
    } cases[] = {
        {"never released", smf::Track().on(0, 60).end(200), {"00 3C 64 00 C8", "C8 FC 00 00 00"}},
        {"struck again", smf::Track().on(0, 60).on(50, 60).off(50, 60).end(),
         {"00 3C 64 00 32", "32 3C 64 00 32", "32 FC 00 00 00"}},
        {"other keys do not end it", smf::Track().on(0, 60).note(10, 61, 10).off(80, 60).end(),
         {"00 3C 64 00 64", "0A 3D 64 00 0A", "5A FC 00 00 00"}},
        {"long gate keeps bits 8 to 14", smf::Track().note(0, 60, 0x1234).end(),
         {"00 3C 64 12 34", "34 FF 12 00 00", End}},
        {"gate beyond 15 bits is held at the longest", smf::Track().note(0, 60, 0x9000).end(),
         {"00 3C 64 7F FF", "00 FF 90 00 00", End}},
    };
    // The gate runs until the key's next note event, even a new note-on. With no note-off it runs
    // to the end of track, as 200 = 0xC8 shows. The gate is written high byte then low byte:
    // 0x1234 gives "12 34". A gate of 0x9000 is held at 0x7FFF. The delta to the end then needs a
    // no-operation record, such as "00 FF 90 00 00" for 0x9000 ticks.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(convert(smf::file(0, 96, {c.track})), 0);
        EXPECT_EQ(records(), c.expected);
    }
}

TEST_F(ConverterTest, SortsTracksStablyByTime)
{
    // Equal times keep file order: the controller of track 1 precedes the bend and note
    // of track 2; the second track's earlier note comes first.
    const QByteArray midi = smf::file(1, 96,
        {smf::Track().timeSignature(0, 4, 2).cc(96, 1, 5).end(),
         smf::Track().note(48, 62, 10).bend(38, 0, 64).note(0, 60, 96).end()});
    ASSERT_EQ(convert(midi), 0);
    // Note 62 starts at tick 48 (0x30). The controller, bend and note 60 all sit at tick 96, so
    // the controller gets delta 0x30 and the other two 0.
    EXPECT_EQ(records(), (Records{"30 3E 64 00 0A", "30 80 B0 01 05", "00 80 E0 00 40", "00 3C 64 00 60",
                                  "60 FC 00 00 00"}));
}

TEST_F(ConverterTest, SkipsSystemExclusiveAndMetaEvents)
{
    smf::Track t;
    t.raw(0, smf::bytes({0xF0, 0x03, 0x7E, 0x01, 0xF7}))    // complete message
        .raw(0, smf::bytes({0xF0, 0x02, 0x43, 0x10}))        // first packet of a split one
        .raw(0, smf::bytes({0xF7, 0x02, 0x4C, 0xF7}))        // its continuation
        .meta(0, 0x51, smf::bytes({0x07, 0xA1, 0x20}))       // tempo
        .meta(0, 0x01, "text")
        .raw(0, smf::bytes({0xF6}))                          // no data
        .note(0, 60, 96)
        .end();
    ASSERT_EQ(convert(smf::file(0, 96, {t})), 0);
    EXPECT_EQ(records(), (Records{"00 3C 64 00 60", "60 FC 00 00 00"}));
}

// ---- start and end modes --------------------------------------------------------

TEST_F(ConverterTest, StartModes)
{
    // 4/4 at division 96 (measure 384): bend at 100, modulation at 400, a note at 480.
    const QByteArray midi = smf::file(0, 96,
        {smf::Track().timeSignature(0, 4, 2).bend(100, 0, 64).cc(300, 1, 10).note(80, 60, 96).end(192)});
    // A controller at the tick of the first note belongs to it in modes 1 and 2.
    const QByteArray sameTick = smf::file(0, 96,
        {smf::Track().cc(100, 1, 3).cc(380, 1, 10).note(0, 60, 96).end()});
    // No note at all: modes 1 and 2 start at the first event.
    const QByteArray noNote = smf::file(0, 96, {smf::Track().cc(100, 1, 3).bend(10, 0, 64).end()});
    // tail1 is the note, 80 ticks after the modulation at 400. tail2 covers the 288 ticks from the
    // note at 480 to the end of track at 768, as 0x120 in a no-operation record.
    const std::string tail1 = "50 3C 64 00 60", tail2 = "20 FF 01 00 00";

    struct Case {
        const char *what;
        QByteArray midi;
        quint32 start;
        Records expected;
    } cases[] = {
        {"0 keeps leading silence", midi, 0,
         {"64 80 E0 00 40", "2C FF 01 00 00", "00 80 B0 01 0A", tail1, tail2, End}},
        {"1 starts at the first note", midi, 1, {"00 3C 64 00 60", tail2, End}},
        {"2 starts at the first note's measure", midi, 2, {"10 80 B0 01 0A", tail1, tail2, End}},
        {"3 starts at the first event", midi, 3,
         {"00 80 E0 00 40", "2C FF 01 00 00", "00 80 B0 01 0A", tail1, tail2, End}},
        {"4 starts at the first event's measure", midi, 4,
         {"64 80 E0 00 40", "2C FF 01 00 00", "00 80 B0 01 0A", tail1, tail2, End}},
        {"unknown mode is 0", midi, 7,
         {"64 80 E0 00 40", "2C FF 01 00 00", "00 80 B0 01 0A", tail1, tail2, End}},
        {"1 with a controller at the note's tick", sameTick, 1, {"00 80 B0 01 0A", "00 3C 64 00 60", "60 FC 00 00 00"}},
        {"2 back to the measure start", sameTick, 2, {"60 80 B0 01 0A", "00 3C 64 00 60", "60 FC 00 00 00"}},
        {"1 without notes", noNote, 1, {"00 80 B0 01 03", "0A 80 E0 00 40", End}},
        {"3 without leading silence", noNote, 3, {"00 80 B0 01 03", "0A 80 E0 00 40", End}},
        {"4 back to the measure start", noNote, 4, {"64 80 B0 01 03", "0A 80 E0 00 40", End}},
    };
    // Mode 0 keeps the bend at 100 (0x64) and the 300-tick gap to 400 as "2C FF 01". Mode 1 drops
    // all before the note at 480. Mode 2 starts at the bar line at 384, so the modulation at 400
    // gets 0x10. Mode 3 starts at the bend, and mode 4 at the bend's bar line, tick 0, like mode
    // 0. In sameTick, mode 2 starts at 384, 96 ticks (0x60) before the controller at 480.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(convert(c.midi, allEvents(0, c.start)), 0);
        EXPECT_EQ(records(), c.expected);
    }
}

TEST_F(ConverterTest, EndModes)
{
    // 4/4 at 96: a quarter note on the first beat of the second measure; the track
    // runs on to tick 1000.
    const QByteArray onBeat = smf::file(0, 96, {smf::Track().timeSignature(0, 4, 2).note(384, 60, 96).end(520)});
    // A quarter note on the last beat: it ends exactly at the bar line.
    const QByteArray lastBeat = smf::file(0, 96, {smf::Track().timeSignature(0, 4, 2).note(288, 60, 96).end(100)});
    // 3/4 at division 48: every time is doubled, the measure too.
    const QByteArray waltz = smf::file(0, 48, {smf::Track().timeSignature(0, 3, 2).note(0, 60, 48).end(100)});
    // The signature changes to 3/4 at the second measure.
    const QByteArray change = smf::file(0, 96,
        {smf::Track().timeSignature(0, 4, 2).timeSignature(384, 3, 2).note(0, 60, 96).end()});
    // The last record is a controller, not a note.
    const QByteArray control = smf::file(0, 96, {smf::Track().note(0, 60, 96).cc(104, 1, 3).end(50)});
    // The 384 ticks before the note, written as a no-operation record, then the note itself.
    const std::string noteAt384[] = {"80 FF 01 00 00", "00 3C 64 00 60"};
    // Division 480 (divisor 5), a note one tick after the beat, as abc2midi writes them:
    // from tick 1 to 480, and from tick 1 to the bar line at 1920.
    const QByteArray offBeat = smf::file(0, 480, {smf::Track().note(1, 60, 479).end()});
    const QByteArray offBeatToBar = smf::file(0, 480, {smf::Track().note(1, 60, 1919).end()});

    struct Case {
        const char *what;
        QByteArray midi;
        quint32 end;
        Records expected;
    } cases[] = {
        {"0 ends with the track", onBeat, 0, {noteAt384[0], noteAt384[1], "68 FF 02 00 00", End}},
        {"1 ends with the note", onBeat, 1, {noteAt384[0], noteAt384[1], "60 FC 00 00 00"}},
        {"2 fills the measure", onBeat, 2, {noteAt384[0], noteAt384[1], "80 FF 01 00 00", End}},
        {"unknown mode is 0", onBeat, 3, {noteAt384[0], noteAt384[1], "68 FF 02 00 00", End}},
        {"2 at a bar line adds nothing", lastBeat, 2, {"20 FF 01 00 00", "00 3C 64 00 60", "60 FC 00 00 00"}},
        {"1 in 3/4 at division 48", waltz, 1, {"00 3C 64 00 60", "60 FC 00 00 00"}},
        {"2 in 3/4 at division 48", waltz, 2, {"00 3C 64 00 60", "20 FF 01 00 00", End}},
        {"2 after a change to 3/4", change, 2, {"80 FF 01 00 00", "00 3C 64 00 60", "20 FF 01 00 00", End}},
        {"1 after a controller", control, 1, {"00 3C 64 00 60", "C8 80 B0 01 03", End}},
        {"0 after a controller", control, 0, {"00 3C 64 00 60", "C8 80 B0 01 03", "32 FC 00 00 00"}},
        {"2 off the beat at division 480: one full bar", offBeat, 2, {"00 3C 64 00 5F", "80 FF 01 00 00", End}},
        {"2 off the beat ending at the bar line", offBeatToBar, 2, {"00 3C 64 01 7F", "80 FF 01 00 00", End}},
        {"1 off the beat keeps the gate", offBeat, 1, {"00 3C 64 00 5F", "5F FC 00 00 00"}},
    };
    // onBeat's note runs from 384 to 480. Mode 0 ends at 1000, 616 = 0x268 ticks after the note.
    // Mode 1 ends at 480, and mode 2 at the next bar line, 768, 0x180 after the note. In 3/4, the
    // bar is 288 ticks at 96 per quarter, 0x120 from the note's start. At division 480, the start
    // tick 1 becomes 0. The gates match 479 / 5 = 95 (0x5F) and 1919 / 5 = 383 (0x017F),
    // truncated, and the bar lies at 1920 / 5 = 384.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(convert(c.midi, allEvents(0, 0, c.end)), 0);
        EXPECT_EQ(records(), c.expected);
    }
}

// ---- failures -------------------------------------------------------------------

TEST_F(ConverterTest, BrokenFilesEndInTheirResult)
{
    const smf::Track note = smf::Track().note(0, 60, 96).end();
    smf::Track noEnd;
    noEnd.note(0, 60, 96);
    smf::Track manySignatures;
    // One more signature than the converter's table holds, each one tick after the last; result 3.
    for (int i = 0; i < PHRASECONV_MAX_BEATS + 1; ++i)
        manySignatures.timeSignature(1, 4, 2);
    smf::Track hugeTimes;
    // Three deltas of 0x0FFFFFFF, the largest four-byte delta, at division 1. Scaling them to 96
    // per quarter gives about 7.7e10 ticks, beyond 32 bits.
    for (int i = 0; i < 3; ++i)
        hugeTimes.cc(0x0FFFFFFF, 1, 1);

    struct Case {
        const char *what;
        QByteArray midi;
        int result;
    } cases[] = {
        {"format 2", smf::file(2, 96, {note}), 4},
        {"text file", "This is a text file, not a MIDI file.\n", 4},
        {"empty file", "", 4},
        {"header cut short", smf::header(0, 1, 96).left(11), 4},
        {"header length below 6", QByteArray("MThd") + smf::be(4, 4) + smf::be(0, 2) + smf::be(1, 2), 4},
        {"header length beyond the file", QByteArray("MThd") + smf::be(0x7FFFFFFF, 4) + smf::header(0, 1, 96).mid(8), 4},
        {"division 0", smf::header(0, 1, 0) + note.chunk(), 4},
        {"time-code division", smf::header(0, 1, 0xE728) + note.chunk(), 4},
        {"track not MTrk", smf::header(0, 1, 96) + QByteArray("MTrX") + note.chunk().mid(4), 2},
        {"unknown chunk before the track", smf::header(0, 1, 96) + QByteArray("XFIH") + smf::be(0, 4) + note.chunk(), 2},
        {"fewer tracks than announced", smf::header(1, 2, 96) + note.chunk(), 2},
        {"no end of track", smf::file(0, 96, {noEnd}), 2},
        {"track length beyond the file", smf::header(0, 1, 96) + note.chunk(0x10000), 2},
        {"meta length beyond the file",
         smf::file(0, 96, {smf::Track().note(0, 60, 96).raw(0, smf::bytes({0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0x7F}))}), 2},
        {"system exclusive beyond the file",
         smf::file(0, 96, {smf::Track().note(0, 60, 96).raw(0, smf::bytes({0xF0, 0x8F, 0x7F, 0x01}))}), 2},
        {"five-byte delta", smf::header(0, 1, 96) + QByteArray("MTrk") + smf::be(16, 4)
             + smf::bytes({0x00, 0x90, 60, 100, 0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 0, 0x00, 0xFF, 0x2F, 0x00}), 2},
        {"no events of the channel", smf::file(0, 96, {smf::Track().note(0, 60, 96, 100, 1).end()}), 2},
        {"note-offs only", smf::file(0, 96, {smf::Track().off(0, 60).off(10, 61).end()}), 2},
        {"no tracks", smf::file(0, 96, {}), 2},
        {"more time signatures than the table holds", smf::file(0, 96, {manySignatures.note(0, 60, 96).end()}), 3},
        {"times beyond 32 bits", smf::file(0, 1, {hugeTimes.end()}), 3},
    };
    // Result 4 marks files whose header makes them unusable. Result 2 covers broken chunks, tracks
    // and events, including a delta of five bytes, one more than the format allows, and files with
    // nothing to convert. Result 3 marks exceeded limits.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(convert(c.midi), c.result);
        // A failed conversion leaves no half-written phrase behind.
        if (c.result >= 2) {
            // convert removes the old output first, so an empty body means no output file, or an
            // empty one, was left.
            EXPECT_EQ(body().size(), 0);
        }
    }
}

TEST_F(ConverterTest, AllKindsDisabledGivesNothingToWrite)
{
    PhraseConverterParameter none = allEvents();
    none.validEvents.clear();
    // With every switch off, no event is kept, which gives the same result 2 as a file without
    // events of the channel.
    EXPECT_EQ(convert(smf::file(0, 96, {smf::Track().note(0, 60, 96).cc(0, 64, 127).bend(0, 0, 64).end()}), none), 2);
}

TEST_F(ConverterTest, UnusableTimeSignaturesAreIgnored)
{
    // Numerator 0 and a huge denominator power give no measure; the 4/4 default stays.
    for (int signature : {0x0002, 0x0440, 0x04FF}) {
        SCOPED_TRACE(signature);
        const QByteArray midi = smf::file(0, 96,
            {smf::Track().timeSignature(0, signature >> 8, signature & 0xFF).note(0, 60, 96).end()});
        ASSERT_EQ(convert(midi, allEvents(0, 0, 2)), 0);
        // End mode 2 still fills to the default 4/4 bar line: the note covers 0 to 96, and the 384
        // ticks to tick 384 follow as a no-operation record.
        EXPECT_EQ(records(), (Records{"00 3C 64 00 60", "80 FF 01 00 00", End}));
    }
}

TEST_F(ConverterTest, MissingInputDirectoryAndUnwritableOutput)
{
    PhraseConverter converter;
    const PhraseConverterParameter p = allEvents();
    EXPECT_EQ(converter.execute(&p, m_dir.filePath("missing.mid"), outputPath()), 1);
    // A directory given as input fails like a missing file, with result 1.
    EXPECT_EQ(converter.execute(&p, m_dir.path(), outputPath()), 1);

    QFile in(inputPath());
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(oneNote());
    in.close();
    EXPECT_EQ(converter.execute(&p, inputPath(), m_dir.filePath("no/such/folder/out.phr")), 2);
    // Output paths that cannot be created give result 2.
    EXPECT_EQ(converter.execute(&p, inputPath(), m_dir.path()), 2);
    // The same converter object still succeeds after the failed runs.
    EXPECT_EQ(converter.execute(&p, inputPath(), outputPath()), 0);
}

// ---- limits ---------------------------------------------------------------------

TEST_F(ConverterTest, KeptEventLimit)
{
    // Note-offs are kept but write no record; a 10000th kept event stops the reading.
    for (int offs : {PHRASECONV_MAX_EVENTS - 2, PHRASECONV_MAX_EVENTS - 1}) {
        SCOPED_TRACE(offs);
        smf::Track t;
        for (int i = 0; i < offs; ++i)
            t.off(0, 60);
        // The note-offs all fall at tick 0; the single note-on comes one tick later, and the end
        // ten ticks after it.
        const int result = convert(smf::file(0, 96, {t.on(1, 60).end(10)}));
        // offs + 1 counts the note-on with the note-offs as kept events.
        EXPECT_EQ(result, offs + 1 < PHRASECONV_MAX_EVENTS ? 0 : 3);
    }
}

TEST_F(ConverterTest, RecordByteLimit)
{
    struct Case {
        const char *what;
        quint32 firstDelta;  // 384 puts a no-operation record in front
        int notes;           // plus the end record
        int result;
    } cases[] = {
        {"1638 records fit", 1, 1637, 0},
        {"the 1639th is too many", 1, 1638, 3},
        {"no-operation records count", 384, 1636, 0},
        {"no-operation records count, one more", 384, 1637, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        smf::Track t;
        for (int i = 0; i < c.notes; ++i)
            t.note(i == 0 ? c.firstDelta : 1, 60 + i % 12, 0);
        ASSERT_EQ(convert(smf::file(0, 96, {t.end()})), c.result);
        if (c.result == 0) {
            // 8190 record bytes are 1638 records of five bytes, the last of them the end record.
            EXPECT_EQ(body().size(), 30 + 8190);
            EXPECT_EQ(records().back(), End);
        }
    }
}

// ---- the wrapper ----------------------------------------------------------------

TEST(PhraseConverterWrapper, ModuleInitializeSetsDefaults)
{
    // The module keeps its settings in the global phraseconv; initializing resets every field.
    Phraseconv_initialize();
    EXPECT_EQ(phraseconv.channel, 0);
    EXPECT_EQ(phraseconv.startmode, 0);
    EXPECT_EQ(phraseconv.endmode, 0);
    for (int flag : phraseconv.validevent)
        EXPECT_EQ(flag, 1);
    EXPECT_STREQ(phraseconv.inputpath, "test.mid");
    EXPECT_STREQ(phraseconv.outputpath, "output.dat");
}

TEST(PhraseConverterWrapper, ConcurrentConversionsRunOneAfterTheOther)
{
    // The module's state is global: without the wrapper's lock two runs would mix their
    // tables. Each thread converts its own file again and again and must always get
    // the phrase a lone run gives.
    QTemporaryDir dir;
    struct Job {
        QByteArray midi;
        PhraseConverterParameter parameter;
        QByteArray expected;
    } jobs[] = {
        {smf::file(0, 96, {smf::Track().name(0, "One").note(0, 60, 96).note(0, 62, 96).end()}), allEvents(), {}},
        {smf::file(1, 480, {smf::Track().name(0, "Two").timeSignature(0, 3, 2).end(),
                            smf::Track().cc(0, 64, 127).note(480, 70, 240, 90, 5).end(480)}),
         allEvents(5, 1, 2), {}},
    };
    // Each job's reference phrase comes from a lone run before any thread starts.
    for (int j = 0; j < 2; ++j) {
        QFile f(dir.filePath(QStringLiteral("in%1.mid").arg(j)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jobs[j].midi);
        f.close();
        PhraseConverter converter;
        const QString out = dir.filePath(QStringLiteral("ref%1").arg(j));
        ASSERT_EQ(converter.execute(&jobs[j].parameter, f.fileName(), out), 0);
        QFile r(out);
        ASSERT_TRUE(r.open(QIODevice::ReadOnly));
        jobs[j].expected = r.readAll();
    }
    // The two references must differ, or mixing the runs could go unnoticed.
    ASSERT_NE(jobs[0].expected, jobs[1].expected);

    int mismatches[2] = {0, 0};
    // Each thread uses its own converter, output file and counter slot; only the module behind the
    // wrapper is shared.
    auto run = [&](int j) {
        PhraseConverter converter;
        const QString in = dir.filePath(QStringLiteral("in%1.mid").arg(j));
        const QString out = dir.filePath(QStringLiteral("out%1").arg(j));
        for (int round = 0; round < 40; ++round) {
            QFile::remove(out);
            const int result = converter.execute(&jobs[j].parameter, in, out);
            QFile r(out);
            if (result != 0 || !r.open(QIODevice::ReadOnly) || r.readAll() != jobs[j].expected)
                ++mismatches[j];
        }
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    EXPECT_EQ(mismatches[0], 0);
    EXPECT_EQ(mismatches[1], 0);
}

TEST(PhraseConverterWrapper, ConstructorInstallsTheCallbackUnderTheModuleLock)
{
    // While a conversion holds the module, a converter made on another thread waits
    // before it touches the module's callback.
    std::atomic<bool> constructed{false};
    {
        // Holds the module lock on this thread and clears the callback, as a running conversion
        // would.
        QMutexLocker held(&PhraseConverter::moduleLock());
        Phraseconv_setphrasenamereplacer(nullptr);
        std::thread maker([&] {
            PhraseConverter converter;
            constructed = true;
        });
        // After 100 ms the other thread's constructor must still be waiting for the lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(constructed.load());
        // Releasing the lock lets the constructor finish; join then waits for it.
        held.unlock();
        maker.join();
    }
    EXPECT_TRUE(constructed.load());

    // And the callback it installed is in use: the name comes back cleaned.
    QTemporaryDir dir;
    QFile in(dir.filePath(QStringLiteral("in.mid")));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(smf::file(0, 96, {smf::Track().name(0, "a\x01b").note(0, 60, 96).end()}));
    in.close();
    PhraseConverterParameter parameter = allEvents();
    PhraseConverter converter;
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_EQ(converter.execute(&parameter, in.fileName(), out), 0);
    QFile r(out);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    const QByteArray body = r.readAll();
    // The name "a\x01b" must not come back with its control byte.
    EXPECT_TRUE(body.contains("a")) << body.toHex().constData();
    EXPECT_FALSE(body.contains("a\x01b"));
}
