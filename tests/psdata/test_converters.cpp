/*
 * Checks the pitch, note-name and sampling converters against worked values and, where the domain
 * is small, every raw value in it. Most pitch converters map a 16-bit raw parameter to one or two
 * fader positions and back, so each test checks a few hand-traced examples first and then a full
 * round trip. The pitch tables are compared with the formula each entry rounds. The last tests
 * check that the note-name list built on first use is complete when many threads ask at once, and
 * check the sampling helpers for areas, pan splits and point scaling.
 */
#include "psdata/midinotename.h"
#include "psdata/psdataconverter.h"
#include "psdata/sampling.h"
#include "psdata/tonecommon.h"


#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

using namespace kyv::ted::data;
using namespace kyv::ted::data::PsDataConverter;

namespace {

// Holds a raw value and the coarse and fine fader positions expected for it.
struct TwoFader {
    unsigned ps;
    unsigned long long coarse;
    unsigned long long fine;
};

}  // namespace

TEST(PitchConverters, KeyCentExamplesAndWholeDomain)
{
    // A semitone is 512 raw units: coarse is 64 plus the nearest semitone, and fine is 512 plus
    // what is left over. For example, 0x0101 = 257 rounds up to one semitone, giving coarse 65 and
    // fine 512 + 257 - 512 = 257, while 0x0100 = 256 is exactly half and stays at coarse 64, fine
    // 768. At the ends 0x7FFF stops at coarse 127 with fine 1023, and 0x8000 = -32768 stops at
    // coarse 1 with fine 0.
    const TwoFader cases[] = {
        {0x0000, 64, 512}, {0x0100, 64, 768}, {0x0101, 65, 257}, {0x7FFF, 127, 1023},
        {0x8000, 1, 0},    {0xFE00, 63, 512}, {0xFFFF, 64, 511},
    };
    PitchKeyCent c;
    EXPECT_EQ(c.coarseMax(), 63);
    EXPECT_EQ(c.coarseMin(), -64);
    for (const TwoFader &t : cases) {
        SCOPED_TRACE(t.ps);
        unsigned long long coarse = 0, fine = 0;
        c.psToSimpleFader(t.ps, &coarse, &fine);
        EXPECT_EQ(coarse, t.coarse);
        EXPECT_EQ(fine, t.fine);
        EXPECT_EQ(c.simpleFaderToPs(t.coarse, t.fine), t.ps);
    }
    // Every one of the 65536 raw values must survive a round trip, clamped ends included.
    for (unsigned ps = 0; ps <= 0xFFFF; ++ps) {
        unsigned long long coarse = 0, fine = 0;
        c.psToSimpleFader(ps, &coarse, &fine);
        ASSERT_EQ(c.simpleFaderToPs(coarse, fine), ps) << ps;
        // Rounded to the nearest semitone: the fine part stays within half a semitone,
        // except at the two ends of the range.
        ASSERT_GE(coarse, 1u) << ps;
        ASSERT_LE(coarse, 127u) << ps;
        if (coarse != 1 && coarse != 127) {
            ASSERT_TRUE(fine >= 256 && fine <= 768) << ps;
        }
    }
}

TEST(PitchConverters, EnvelopeExamplesAndWholeDomain)
{
    // This uses the same semitone scheme, but measured from 0x8000 and with no clamp. 0x0000 is 64
    // semitones below, giving coarse 0. 0xFFFF is 32767 above, which rounds to 64 semitones,
    // giving coarse 128 and fine 512 + 32767 - 32768 = 511.
    const TwoFader cases[] = {
        {0x8000, 64, 512}, {0x8101, 65, 257}, {0x7EFF, 63, 767}, {0xFFFF, 128, 511}, {0x0000, 0, 512},
    };
    PitchEnv e;
    EXPECT_EQ(e.psCenter(), 0x8000u);
    EXPECT_EQ(e.fineResolution(), 512);
    for (const TwoFader &t : cases) {
        SCOPED_TRACE(t.ps);
        unsigned long long coarse = 0, fine = 0;
        e.psToSimpleFader(t.ps, &coarse, &fine);
        EXPECT_EQ(coarse, t.coarse);
        EXPECT_EQ(fine, t.fine);
        EXPECT_EQ(e.simpleFaderToPs(t.coarse, t.fine), t.ps);
    }
    for (unsigned ps = 0; ps <= 0xFFFF; ++ps) {
        unsigned long long coarse = 0, fine = 0;
        e.psToSimpleFader(ps, &coarse, &fine);
        ASSERT_EQ(e.simpleFaderToPs(coarse, fine), ps) << ps;
        // Since nothing is clamped, fine stays within half a semitone across the whole domain.
        ASSERT_TRUE(fine >= 256 && fine <= 768) << ps;
    }
    // No limit: below the range the result is the sign-extended negative number.
    EXPECT_EQ(e.simpleFaderToPs(0, 0), 0xFFFFFE00u);
}

TEST(PitchConverters, CentAndLayerTone)
{
    PitchCent p;
    // Fader 512 is raw 0: raw is fader - 512 in 16 bits, so fader 0 gives 0xFE00.
    EXPECT_EQ(p.simpleFaderToPs(512), 0u);
    EXPECT_EQ(p.simpleFaderToPs(0), 0xFE00u);
    EXPECT_EQ(p.psToSimpleFader(0xFE00), 0);
    EXPECT_EQ(p.psToSimpleFader(0x7FFF), 0x7FFF + 512);
    // 0x18000 keeps only 0x8000, which is -32768 as a signed 16-bit value, so the result is -32768
    // + 512.
    EXPECT_EQ(p.psToSimpleFader(0x18000), -32768 + 512);  // only the low 16 bits count

    struct Case {
        unsigned long long fader;
        unsigned ps;
    };
    // Each fader step around 256 is two raw units, so 510 gives (510 - 256) * 2 = 508. The top
    // position, 511, gives 512 instead of 510.
    const Case cases[] = {{0, 0xFE00}, {256, 0}, {510, 508}, {511, 512}};
    for (const Case &c : cases)
        EXPECT_EQ(LayerToneOscPitch::toPs(c.fader), c.ps) << c.fader;
    EXPECT_EQ(LayerToneOscPitch::fromPs(512), 512);
    EXPECT_EQ(LayerToneOscPitch::fromPs(0xFE00), 0);
    // Faders 0..510 come back; the top position jumps to +512 and reads as 512.
    for (unsigned long long f = 0; f <= 510; ++f)
        ASSERT_EQ(LayerToneOscPitch::fromPs(LayerToneOscPitch::toPs(f)), int(f)) << f;
}

TEST(PitchConverters, SynthOscillator)
{
    struct ToPs {
        unsigned fader;
        unsigned ps;
    };
    // Each fader step around 256 is 48 raw units: 510 gives 254 * 48 = 12192, and 255 gives -48 =
    // 0xFFD0. Both 511 and 512 give 256 * 48 = 12288.
    for (const ToPs &c : {ToPs{511, 12288}, ToPs{512, 12288}, ToPs{510, 12192}, ToPs{256, 0}, ToPs{0, 0xD000},
                          ToPs{255, 0xFFD0}})
        EXPECT_EQ(SynthOscPitch::toPs(c.fader), c.ps) << c.fader;
    struct FromPs {
        unsigned ps;
        unsigned fader;
    };
    // fromPs truncates toward zero: 12191 is 253 whole steps, giving 509, and -1 (0xFFFF) gives
    // 256. Values below 12288 are held at 510 at most, while 12288 and above read 511. -32768
    // reads 0.
    for (const FromPs &c : {FromPs{12240, 510}, FromPs{12288, 511}, FromPs{0xFFFF, 256}, FromPs{0xD000, 0},
                            FromPs{12192, 510}, FromPs{12287, 510}, FromPs{0x7FFF, 511}, FromPs{0x8000, 0},
                            FromPs{12191, 509}})
        EXPECT_EQ(SynthOscPitch::fromPs(c.ps), c.fader) << c.ps;
    // All 512 fader positions survive a round trip, including the jump at 511.
    for (unsigned f = 0; f <= 511; ++f)
        ASSERT_EQ(SynthOscPitch::fromPs(SynthOscPitch::toPs(f)), f) << f;
    // Every raw value maps into the fader range.
    for (unsigned ps = 0; ps <= 0xFFFF; ++ps)
        ASSERT_LE(SynthOscPitch::fromPs(ps), 511u) << ps;
}

TEST(PitchConverters, OzvCentsAndTables)
{
    struct Case {
        unsigned ps;
        int cents;
    };
    // Raw 512 is 0 cents, and results are held to -99 to +99, so 5000 reads 99.
    for (const Case &c : {Case{512, 0}, Case{937, 83}, Case{0, -99}, Case{1023, 99}, Case{5000, 99}})
        EXPECT_EQ(OzvCentPitch::fromPs(c.ps), c.cents) << c.ps;
    struct ToPs {
        int cents;
        unsigned ps;
    };
    // -500 gives the same raw value as -99, while +100 reaches 1023, above the 1018 given for +99.
    for (const ToPs &c : {ToPs{0, 512}, ToPs{-99, 5}, ToPs{99, 1018}, ToPs{100, 1023}, ToPs{-500, 5}})
        EXPECT_EQ(OzvCentPitch::toPs(c.cents), c.ps) << c.cents;
    for (int cents = -99; cents <= 99; ++cents)
        ASSERT_EQ(OzvCentPitch::fromPs(OzvCentPitch::toPs(cents)), cents) << cents;
    // Cents only grow with the fine value.
    for (unsigned ps = 1; ps < 1024; ++ps)
        ASSERT_LE(OzvCentPitch::fromPs(ps - 1), OzvCentPitch::fromPs(ps)) << ps;

    // The index is cents + 99. 8192 stands for 0 cents, and each cent adds 81.92, so 100 cents
    // span 8192. Entries from 200 on are zero.
    const quint16 *c2m = tables::cent2MidiConvert();
    EXPECT_EQ(c2m[0], 82);  // -99 cents
    EXPECT_EQ(c2m[99], 8192);
    // Index 199 is +100 cents, exactly 16384, clipped to 16383.
    EXPECT_EQ(c2m[199], 16383);
    for (int i = 200; i < tables::kCent2MidiSize; ++i)
        EXPECT_EQ(c2m[i], 0) << i;
    // Each entry is the fine-tune value of its cents, rounded; only +100 is clipped.
    for (int cents = -99; cents < 100; ++cents)
        ASSERT_NEAR(c2m[cents + 99], 8192 + cents * 81.92, 0.5) << cents;

    // The index is offset + 245 for offsets -245 to 259, with 8192 at index 245. Each entry is
    // 8192 / 100 per cent times the cents of the frequency ratio, rounded and kept below 16384.
    const quint16 *h2m = tables::hz2MidiConvert();
    EXPECT_EQ(h2m[245], 8192);
    for (int offset = -245; offset <= 259; ++offset) {
        const double exact = 8192 + 8192.0 / 100 * 1200 * std::log2((4400.0 + offset) / 4400);
        ASSERT_NEAR(h2m[offset + 245], exact, 0.5) << offset;
        ASSERT_LT(h2m[offset + 245], 16384) << offset;
    }
    for (int i = 505; i < tables::kHz2MidiSize; ++i)
        EXPECT_EQ(h2m[i], 0) << i;

    // The table maps a fine value to a signed offset: -247 at 0, 0 at 512, 261 at 1023, and it
    // never decreases between them.
    const qint16 *g2h = tables::gen2HzConvert();
    EXPECT_EQ(g2h[0], -247);
    EXPECT_EQ(g2h[512], 0);
    EXPECT_EQ(g2h[1023], 261);
    for (int fine = 1; fine < tables::kGen2HzSize; ++fine)
        ASSERT_LE(g2h[fine - 1], g2h[fine]) << fine;
}

TEST(NoteNames, FourCharactersEach)
{
    // There is one name for each MIDI note, 0 to 127.
    const QStringList names = MidiNoteName::get();
    ASSERT_EQ(names.size(), 128);
    for (const QString &n : names)
        ASSERT_EQ(n.size(), 4) << n.toStdString();
    struct Case {
        int note;
        const char *name;
    };
    // Note 0 is in octave -1, so note 60 is C 4. Sharps and flats both appear, and naturals are
    // padded with spaces so that every name has four characters.
    for (const Case &c : {Case{0, "C -1"}, Case{1, "C#-1"}, Case{3, "Eb-1"}, Case{11, "B -1"}, Case{12, "C  0"},
                          Case{60, "C  4"}, Case{69, "A  4"}, Case{72, "C  5"}, Case{127, "G  9"}})
        EXPECT_EQ(names.at(c.note), QLatin1String(c.name)) << c.note;
}

TEST(NoteNames, FirstUseFromManyThreads)
{
    std::vector<std::thread> threads;
    std::vector<int> sizes(8, 0);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&sizes, i] { sizes[i] = int(MidiNoteName::get().size()); });
    for (std::thread &t : threads)
        t.join();
    for (int s : sizes)
        EXPECT_EQ(s, 128);
}

TEST(SamplingHelpers, AreasPansAndPoints)
{
    // Only tones 426 to 428 count as user tones; 425, 429 and 0 are checked to lie outside that
    // range.
    for (unsigned tone : {425u, 426u, 427u, 428u, 429u, 0u}) {
        const bool user = tone >= 426 && tone <= 428;
        EXPECT_EQ(ToneCommon::isMemUserTone(tone), user) << tone;
        EXPECT_EQ(Sampling::memUserWaveParamBaseArea(tone), user ? 10u : 0u) << tone;
        EXPECT_EQ(Sampling::memUserSamplingBaseArea(tone), user ? 1u : 0u) << tone;
    }
    struct Pan {
        int value, left, right;
    };
    // Pan 64 is the centre and gives the full width 1 to 127. Values toward 0 or 127 narrow the
    // pair toward that side, and 63 and 127 show where each side's limit falls.
    for (const Pan &p : {Pan{64, 1, 127}, Pan{0, 0, 64}, Pan{63, 0, 127}, Pan{127, 64, 127}}) {
        int l = -1, r = -1;
        Sampling::stereoSplitUiPanValueToLRPan(p.value, l, r);
        EXPECT_EQ(l, p.left) << p.value;
        EXPECT_EQ(r, p.right) << p.value;
    }
    // The stereo pair 1 and 127 folds back to the centre pan, 64.
    EXPECT_EQ(Sampling::stereoPanToMonoPan(1, 127), 64);

    // Without blocks, GUI point 0 is raw 4, and raw 3, below that, reads as 0. With blocks, GUI
    // point 1 is raw 1536.
    EXPECT_EQ(Sampling::calcPoint_GuiToPsData(false, 0), 4u);
    EXPECT_EQ(Sampling::calcPoint_PsDataToGui(false, 3), 0u);
    EXPECT_EQ(Sampling::calcPoint_GuiToPsData(true, 1), 1536u);
    EXPECT_EQ(Sampling::calcPoint_PsDataToGui(true, 1536), 1u);
    // Points 0 to 4999 must survive a round trip, both with and without blocks.
    for (bool blocks : {false, true})
        for (unsigned v = 0; v < 5000; ++v)
            ASSERT_EQ(Sampling::calcPoint_PsDataToGui(blocks, Sampling::calcPoint_GuiToPsData(blocks, v)), v);
}
