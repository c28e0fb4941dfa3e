#pragma once

#include <QtGlobal>

// Converters between raw pitch values of a parameter set and the values of the faders
// that show them. Raw pitch values are 16 bits wide; "signed 16-bit" below means the low
// 16 bits read as two's complement. Out-of-range inputs are limited or wrap to 16 bits;
// nothing here fails.
namespace kyv::ted::data::PsDataConverter {

// A signed 7-bit semitone count above 9 fine bits (512 fine steps per semitone), shown
// on a coarse fader 0..127 (64 = no transposition) and a fine fader around 512.
class PitchKeyCent
{
public:
    int coarseMax() const { return 63; }
    int coarseMin() const { return -64; }
    int fineBits() const { return m_fineBits; }

    // Rounds to the nearest semitone; the fine part is then -256..+256 around 512.
    void psToSimpleFader(unsigned ps, unsigned long long *coarse, unsigned long long *fine) const;
    unsigned simpleFaderToPs(unsigned long long coarse, unsigned long long fine) const;

private:
    int m_fineBits = 9;
};

// 0x8000 = no transposition, 512 raw units per semitone.
class PitchEnv
{
public:
    int fineResolution() const { return m_fineResolution; }
    unsigned psCenter() const { return 0x8000; }
    int coarseMax() const { return 63; }
    int coarseMin() const { return -64; }

    void psToSimpleFader(unsigned ps, unsigned long long *coarse, unsigned long long *fine) const;
    unsigned simpleFaderToPs(unsigned long long coarse, unsigned long long fine) const;

private:
    int m_fineResolution = 512;
};

// A signed 16-bit raw value shown on a fader centred at 512.
class PitchCent
{
public:
    unsigned simpleFaderToPs(unsigned long long fader) const;
    int psToSimpleFader(unsigned ps) const;
    int centre() const { return m_centre; }

private:
    int m_centre = 512;
};

// Fader 0..511 (256 = no transposition) against a signed 16-bit raw value of
// +-12288, 48 raw units per fader step.
class SynthOscPitch
{
public:
    static const int s_specResolution;
    static const int s_psResolution;

    static unsigned toPs(unsigned fader);
    static unsigned fromPs(unsigned ps);
};

// Fine tune in cents (-99..+100) against a raw fine value 0..1023 (512 = 0 cents).
class OzvCentPitch
{
public:
    static int fromPs(unsigned ps);
    static unsigned toPs(int cents);
};

// Fader 0..511 against a signed 16-bit raw value in steps of 2 around 0.
class LayerToneOscPitch
{
public:
    static unsigned toPs(unsigned long long fader);
    static int fromPs(unsigned long long ps);
};

// The conversion tables, exposed read-only for checks.
namespace tables {
// Cents + 99 (cents -99..+100) to the 14-bit MIDI fine-tune value; eight zeros follow.
const quint16 *cent2MidiConvert();
inline constexpr int kCent2MidiSize = 208;
// Fine value 0..1023 to cents + 99.
const quint8 *psFine2Cent();
inline constexpr int kPsFine2CentSize = 1024;
// Hz offset + 245 (offsets -245..+259) to the MIDI fine-tune value; seven zeros follow.
const quint16 *hz2MidiConvert();
inline constexpr int kHz2MidiSize = 512;
// Fine value 0..1023 to the Hz offset at A 440.0 Hz in tenths of a Hz.
const qint16 *gen2HzConvert();
inline constexpr int kGen2HzSize = 1024;
}  // namespace tables

}  // namespace kyv::ted::data::PsDataConverter
