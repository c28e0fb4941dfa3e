/*
 * Converts raw values of pitch parameters to fader positions and back, and builds the lookup
 * tables behind them. The cent and fine-to-cent tables are filled at compile time; the
 * frequency-offset tables are built on first use and then kept. The `tables` functions hand out
 * pointers to all four. Each converter pairs a raw-to-fader and a fader-to-raw method, and several
 * wrap their result to 16 bits and read it back as signed through signed16().
 */
#include "psdata/psdataconverter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kyv::ted::data::PsDataConverter {

namespace {

// floor(num / den + 1/2) for den > 0: rounds halves up, also for negative numerators.
constexpr qint64 roundHalfUpDiv(qint64 num, qint64 den)
{
    // Example: (-3, 2) gives n = -4 and d = 4, so -((4 + 3) / 4) = -1, which is floor(-1.5 + 0.5);
    // the negative branch is needed because C++ division truncates toward zero.
    const qint64 n = 2 * num + den;
    const qint64 d = 2 * den;
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

constexpr qint64 ceilDiv(qint64 num, qint64 den)
{
    // For den > 0 only; truncation toward zero is already the ceiling for negatives, so (-7, 2)
    // gives -3.
    return num >= 0 ? (num + den - 1) / den : -((-num) / den);
}

double roundHalfUp(double x)
{
    // Halves go up for negative inputs too: -2.5 gives -2.
    return std::floor(x + 0.5);
}

constexpr std::array<quint16, tables::kCent2MidiSize> makeCent2Midi()
{
    std::array<quint16, tables::kCent2MidiSize> t{};
    // Index is cents + 99; 0 cents gives 8192, and +100 cents gives 16384, which is clipped to
    // 16383.
    for (int cents = -99; cents <= 100; ++cents) {
        // 8192 steps per 100 cents around the centre 8192; the top of the 14-bit range
        // stands for +100 cents.
        const qint64 v = roundHalfUpDiv(8192 * 100 + qint64(cents) * 8192, 100);
        t[cents + 99] = static_cast<quint16>(std::min<qint64>(v, 16383));
    }
    return t;
}

constexpr std::array<quint8, tables::kPsFine2CentSize> makePsFine2Cent()
{
    std::array<quint8, tables::kPsFine2CentSize> t{};
    for (int fine = 0; fine < tables::kPsFine2CentSize; ++fine) {
        // Fine 512 is 0 cents; fine 0 gives -100, which the clamp raises to -99. The +99 offset
        // makes the value fit an unsigned byte.
        qint64 cents = ceilDiv((qint64(fine) - 512) * 100, 512);
        cents = std::clamp<qint64>(cents, -99, 99);
        t[fine] = static_cast<quint8>(cents + 99);
    }
    // The one value that does not follow the ceiling rule: it keeps 83 cents (and so
    // the cent -> fine -> cent round trip) where the rule would give 84.
    t[937] = 83 + 99;
    return t;
}

constexpr auto kCent2Midi = makeCent2Midi();
constexpr auto kPsFine2Cent = makePsFine2Cent();

const std::array<quint16, tables::kHz2MidiSize> &hz2Midi()
{
    static const std::array<quint16, tables::kHz2MidiSize> t = [] {
        std::array<quint16, tables::kHz2MidiSize> a{};
        // Index is offset + 245; offset 0 gives 0 cents and so 8192.
        for (int offset = -245; offset <= 259; ++offset) {
            const double cents = 1200.0 * std::log2((4400.0 + offset) / 4400.0);
            a[offset + 245] = static_cast<quint16>(roundHalfUp(8192.0 + 8192.0 / 100.0 * cents));
        }
        return a;
    }();
    return t;
}

const std::array<qint16, tables::kGen2HzSize> &gen2Hz()
{
    static const std::array<qint16, tables::kGen2HzSize> t = [] {
        std::array<qint16, tables::kGen2HzSize> a{};
        for (int fine = 0; fine < tables::kGen2HzSize; ++fine) {
            // Fine 512 gives 0 octaves and so 0, the offset from 4400 in the same units.
            const double octaves = (fine - 512) * 100.0 / 512.0 / 1200.0;
            a[fine] = static_cast<qint16>(roundHalfUp(4400.0 * (std::exp2(octaves) - 1.0)));
        }
        return a;
    }();
    return t;
}

int clampCents(int cents)
{
    return std::clamp(cents, -99, 100);
}

int OZV_Cent2PSFine(int cents)
{
    // Drops the 4 low bits of the 14-bit value: 0 cents gives 8192 >> 4 = 512, the fine value that
    // the other table reads back as 0 cents.
    return static_cast<qint16>(kCent2Midi[clampCents(cents) + 99]) >> 4;
}

int OZV_PSFine2Cent(int fine)
{
    // A fine value outside the table reads as its nearer end.
    return int(kPsFine2Cent[std::clamp(fine, 0, tables::kPsFine2CentSize - 1)]) - 99;
}

// Low 16 bits as two's complement.
int signed16(unsigned long long v)
{
    // 0xFFFF gives -1.
    return static_cast<qint16>(static_cast<quint16>(v & 0xFFFF));
}

}  // namespace

namespace tables {
const quint16 *cent2MidiConvert() { return kCent2Midi.data(); }
const quint8 *psFine2Cent() { return kPsFine2Cent.data(); }
const quint16 *hz2MidiConvert() { return hz2Midi().data(); }
const qint16 *gen2HzConvert() { return gen2Hz().data(); }
}  // namespace tables

// --- PitchKeyCent -------------------------------------------------------------------

void PitchKeyCent::psToSimpleFader(unsigned ps, unsigned long long *coarse, unsigned long long *fine) const
{
    // The bits above m_fineBits are a 7-bit two's-complement semitone. With 4 fine bits, ps 0x19
    // is semitone 1 with fine 9 > 8, so it becomes semitone 2 with fine -7, giving coarse 66 and
    // fine 9.
    const int fineSteps = 1 << m_fineBits;
    qint64 c = ps >> m_fineBits;
    qint64 f = ps & (fineSteps - 1);
    // Round up to the next semitone past the half; the most negative semitone always
    // shows as one above it with a negative fine part. +63 semitones is never rounded.
    if ((f > fineSteps / 2 || c == 64) && c != 63) {
        c += 1;
        f -= fineSteps;
    }
    *coarse = static_cast<unsigned long long>(c <= 63 ? c + 64 : c - 64);
    *fine = static_cast<unsigned long long>(f + fineSteps);
}

unsigned PitchKeyCent::simpleFaderToPs(unsigned long long coarse, unsigned long long fine) const
{
    const qint64 fineSteps = 1 << m_fineBits;
    qint64 semitone;
    qint64 finePart;
    // Fine at or above fineSteps is a non-negative fine part; below it, the fine part was borrowed
    // from the next semitone. Coarse 66 with fine 9 gives (1 << 4) | 9 = 0x19 again.
    if (fine >= static_cast<unsigned long long>(fineSteps)) {
        semitone = qint64(coarse) - 64;
        finePart = qint64(fine) - fineSteps;
    } else {
        semitone = qint64(coarse) - 65;
        finePart = qint64(fine);
    }
    return static_cast<unsigned>(((semitone & 0x7F) << m_fineBits) | (finePart & (fineSteps - 1)));
}

// --- PitchEnv -----------------------------------------------------------------------

void PitchEnv::psToSimpleFader(unsigned ps, unsigned long long *coarse, unsigned long long *fine) const
{
    // Division truncates toward zero; the correction keeps the remainder within half a step. With
    // resolution 100, d = -160 gives q = -1 and r = -60, which becomes q = -2 and r = 40, so
    // coarse 62 and fine 140.
    const qint64 d = qint64(ps) - qint64(psCenter());
    qint64 q = d / m_fineResolution;
    qint64 r = d % m_fineResolution;
    const int half = m_fineResolution / 2;
    if (r < -half) {
        q -= 1;
        r += m_fineResolution;
    } else if (r > half) {
        q += 1;
        r -= m_fineResolution;
    }
    *coarse = static_cast<unsigned long long>(q + 64);
    *fine = static_cast<unsigned long long>(r + m_fineResolution);
}

unsigned PitchEnv::simpleFaderToPs(unsigned long long coarse, unsigned long long fine) const
{
    // Computed in 32 signed bits and handed back sign-extended, without a limit.
    const qint32 v = static_cast<qint32>(static_cast<qint64>(fine) - m_fineResolution
                                         + (static_cast<qint64>(coarse) - 64) * m_fineResolution
                                         + qint64(psCenter()));
    return static_cast<unsigned>(v);
}

// --- PitchCent ----------------------------------------------------------------------

unsigned PitchCent::simpleFaderToPs(unsigned long long fader) const
{
    // Negative offsets from m_centre wrap into 16 bits; psToSimpleFader() reads them back as
    // signed.
    return static_cast<unsigned>((qint64(fader) - m_centre) & 0xFFFF);
}

int PitchCent::psToSimpleFader(unsigned ps) const
{
    return signed16(ps) + m_centre;
}

// --- SynthOscPitch ------------------------------------------------------------------

const int SynthOscPitch::s_specResolution = 256;
const int SynthOscPitch::s_psResolution = 12288;

namespace {
int synthUnitsPerStep()
{
    // 12288 / 256 = 48 raw units per fader step.
    static const int units = SynthOscPitch::s_psResolution / SynthOscPitch::s_specResolution;
    return units;
}
}  // namespace

unsigned SynthOscPitch::toPs(unsigned fader)
{
    // Fader 256 is the centre. From d = 255 on the value jumps to the full +256, so fader 511
    // gives 12288 and fader 510 gives 12192.
    qint64 d = qint64(fader) - s_specResolution;
    if (d < -s_specResolution)
        d = -s_specResolution;
    if (d >= s_specResolution - 1)
        d = s_specResolution;
    return static_cast<unsigned>((d * synthUnitsPerStep()) & 0xFFFF);
}

unsigned SynthOscPitch::fromPs(unsigned ps)
{
    const int units = synthUnitsPerStep();
    int v = signed16(ps);
    if (v < 0) {
        // The division truncates toward zero, so -47 still shows as the centre 256 and -48 as 255.
        v = std::max(v, -s_psResolution);
        return static_cast<unsigned>(s_specResolution - (-v) / units);
    }
    v = std::min(v, s_psResolution);
    // The two steps below the top show as the second-last fader position, so that the
    // last one is reached only by the full range.
    if (v >= s_psResolution - 2 * units && v < s_psResolution)
        v = s_psResolution - 2 * units;
    return static_cast<unsigned>(std::min(s_specResolution + v / units, 2 * s_specResolution - 1));
}

// --- OzvCentPitch -------------------------------------------------------------------

int OzvCentPitch::fromPs(unsigned ps)
{
    // The raw value must be 0..1023; anything above reads as 1023.
    return OZV_PSFine2Cent(static_cast<int>(std::min(ps, 1023u)));
}

unsigned OzvCentPitch::toPs(int cents)
{
    return static_cast<unsigned>(OZV_Cent2PSFine(cents));
}

// --- LayerToneOscPitch --------------------------------------------------------------

unsigned LayerToneOscPitch::toPs(unsigned long long fader)
{
    // From fader 511 on, the doubled position skips 2 more, so fader 510 gives 1020 and 511 gives
    // 1024.
    const unsigned long long x = fader < 511 ? 2 * fader : 2 * fader + 2;
    return PitchCent().simpleFaderToPs(x);
}

int LayerToneOscPitch::fromPs(unsigned long long ps)
{
    // Only the low 16 bits count; halving the signed PitchCent position truncates toward zero.
    return PitchCent().psToSimpleFader(static_cast<unsigned>(ps & 0xFFFF)) / 2;
}

}  // namespace kyv::ted::data::PsDataConverter
