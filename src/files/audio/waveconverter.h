#pragma once

#include "base/types/fileerrors.h"
#include "files/audio/conversioncontrol.h"
#include "files/audio/memorylikefile.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QRandomGenerator;

namespace kyv::vyro::file {
class WaveFileHeader;
}

namespace kyv::vyro::audio {

// File-to-file conversions that bring a WAV file into the form the keyboard needs:
// another sample rate, bit depth, stereo, normalised loudness, a plain 44-byte header,
// a cut length. Each reads a source and writes a destination the caller owns, and
// returns a Result; nothing is thrown to the caller.
//
// Long conversions (rate, depth, stereo, normalise) report progress through progress()
// and poll the cancel/suspend state (ConversionControl) once per mebibyte of source.
class WaveConverter : public QObject
{
    Q_OBJECT
public:
    using Result = WaveConvertResult;

    static constexpr qint64 m_sampleValueMin = -2147483647LL - 1;
    static constexpr qint64 m_sampleValueMax = 2147483647LL;
    static constexpr double ratioMax = 3.5;           // largest normalisation gain
    static constexpr qint64 kCopyBlockSize = 102400;  // uniformize and cut
    static constexpr qint64 kProgressInterval = 1 << 20;

    explicit WaveConverter(QObject *parent = nullptr);

    // Kept for the command that prepares the dither generator once; the default
    // generator is Qt's global one, which the system seeds.
    static void init();
    static Result::E WfhResultToWcResult(file::WaveParseResult::E r);

    // Connects progress(double) directly to receiver's slot (given with SLOT()); false,
    // with a warning naming the signal and the slot, when that connection cannot be made.
    [[nodiscard]] bool setProgressSlot(const QObject *receiver, const char *slot);
    // Signals (given with SIGNAL()) that a running sample-rate conversion follows, with
    // direct connections: the cancel signal drives cancel(), the suspend signal
    // suspendChangeRequired(bool). False, with a warning naming signal and slot, for a
    // signal the object does not have or whose arguments do not fit; none is kept then.
    [[nodiscard]] bool setCanceller(QObject *canceller, const char *cancelSignal);
    [[nodiscard]] bool setSuspender(QObject *suspender, const char *suspendSignal);

    // An outside cancel/suspend state (nullptr: the converter's own).
    void setControl(ConversionControl *control);
    ConversionControl *control() const { return m_control; }
    // The owning command's cancel; never reset.
    void cancel() { m_control->canceled = true; }

    // Source of the dither of convertBitRate (nullptr: QRandomGenerator::global()).
    void setRandomGenerator(QRandomGenerator *generator) { m_random = generator; }

    Result::E convertSamplingRate(const QString &source, const QString &destination, unsigned rate);
    Result::E convertBitRate(const QString &source, const QString &destination, int bits);
    Result::E stereoize(const QString &source, const QString &destination);
    Result::E normalize(const QString &source, const QString &destination);
    Result::E uniformize(const QString &source, const QString &destination);
    Result::E cut(const QString &source, const QString &destination, unsigned frames);

    // One little-endian sample; 8-bit samples are unsigned around 128 and come back
    // signed, wider ones are sign-extended.
    static qint64 read1Sample(etc::MemoryLikeFile<unsigned char> &file, qint64 position,
                              unsigned bytes, unsigned short bits);
    // Truncates value toward zero and stores its low bytes (8-bit: offset by 128).
    static void write1Sample(etc::MemoryLikeFile<unsigned char> &file, qint64 position,
                             double value, unsigned bytes, unsigned short bits);
    static double upBitRate(qint64 value, int fromBits, int toBits);
    // Shifted down, plus a dither of up to half a step either way from random.
    static double downBitRate(qint64 value, int fromBits, int toBits, QRandomGenerator &random);

signals:
    void progress(double current);

public slots:
    void suspendChangeRequired(bool b);

private:
    enum class Poll { Go, Canceled };
    Poll reportAndPoll(double fraction);
    // The frame of the sample-wise conversions: opens the source and the destination,
    // sizes the destination and writes its header, runs the passes, and on success
    // reports the end and flushes, turning any read or write fault into a result.
    Result::E convertSamples(const QString &source, const QString &destination,
                             const QByteArray &header, qint64 totalSize,
                             const std::function<Result::E(etc::MemoryLikeFile<unsigned char> &in,
                                                           etc::MemoryLikeFile<unsigned char> &out)> &passes);
    // Visits the data chunk's samples in order, visit(index, byte position) answering
    // Done to go on or the result that ends the pass. Once per mebibyte of source it
    // reports first + share x the position's fraction of the file, then waits while
    // suspended and ends with Canceled when canceled.
    template <typename Visit>
    Result::E samplePass(const file::WaveFileHeader &h, quint64 samples, unsigned bytes, double first,
                         double share, Visit visit);
    QRandomGenerator &random() const;

    ConversionControl m_ownControl;
    ConversionControl *m_control = &m_ownControl;
    QPointer<QObject> m_canceller;
    const char *m_cancelSignal = "";
    QPointer<QObject> m_suspender;
    const char *m_suspendSignal = "";
    QRandomGenerator *m_random = nullptr;
};

}  // namespace kyv::vyro::audio
