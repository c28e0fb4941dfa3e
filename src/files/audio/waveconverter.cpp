/*
 * Carries out whole-file operations on WAV files: sample-rate conversion, handed to a
 * SamplingFormatConverter, plus bit-depth change, conversion to stereo, peak normalization,
 * rewriting under a fresh header, and cutting to a frame count. The sample-wise operations share
 * convertSamples, which opens source and destination, sizes the destination and writes its header,
 * runs the given passes over byte windows, then flushes. samplePass steps through the samples from
 * the data offset and reports progress at kProgressInterval byte boundaries through reportAndPoll.
 * That call waits on the shared ConversionControl while it is suspended and reports a cancel.
 * Parse outcomes become Result values through WfhResultToWcResult.
 */
#include "files/audio/waveconverter.h"

#include "base/regularfile.h"
#include "base/types/commanderrorcode.h"
#include "files/audio/samplingformatconverter.h"
#include "files/audio/wavefileheader.h"

#include <QFile>
#include <QMetaObject>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

namespace kyv::vyro::audio {

using etc::MemoryLikeFile;
using file::WaveFileHeader;
using ByteWindow = MemoryLikeFile<unsigned char>;

namespace {

// Only whole-byte depths are accepted; convertBitRate answers UnsupportedBitDepth for any other
// source or target depth.
bool isConvertibleDepth(int bits)
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The sample loops below step by channels x sample size; a frame size that disagrees
// would make them walk the data with the wrong stride.
bool hasConsistentFrames(const WaveFileHeader &h)
{
    // For example, two channels of two-byte samples pass only with a blockAlign of 4.
    return h.m_blockAlign == quint32(h.m_channels) * h.bytesPerSample();
}

// Source opened read-only and destination for reading and writing, as the common
// frame of the sample-wise conversions needs them.
WaveConvertResult::E openPair(QFile &src, const QString &source, QFile &dst,
                              const QString &destination, QIODevice::OpenMode dstMode)
{
    src.setFileName(source);
    if (!etc::RegularFile::open(src))
        return WaveConvertResult::SourceUnreadable;
    dst.setFileName(destination);
    // The source is closed again when the destination cannot be opened, so a failed pair leaves
    // neither file open.
    if (!dst.open(dstMode)) {
        src.close();
        return WaveConvertResult::DestinationUnwritable;
    }
    return WaveConvertResult::Done;
}

// Sizes the destination and writes its header at offset 0.
bool prepareDestination(QFile &dst, const QByteArray &header, qint64 totalSize)
{
    // Resizing first gives the file its final length: an older, longer file is shortened and new
    // bytes are zero. The short-circuit skips the header write when resize or seek fails.
    return dst.resize(totalSize) && dst.seek(0) && dst.write(header) == header.size();
}

}  // namespace

WaveConverter::WaveConverter(QObject *parent) : QObject(parent) {}

void WaveConverter::init() {}

WaveConverter::Result::E WaveConverter::WfhResultToWcResult(file::WaveParseResult::E r)
{
    switch (r) {
    case file::WaveParseResult::Success: return Result::Done;
    case file::WaveParseResult::OpenFailed: return Result::SourceUnreadable;
    // Every parse outcome other than Success and OpenFailed, whatever its cause, is reported as
    // Unsupported.
    default: return Result::Unsupported;
    }
}

bool WaveConverter::setProgressSlot(const QObject *receiver, const char *slot)
{
    // The connection is direct, so the receiver's slot runs on the converting thread, inside the
    // conversion call.
    if (receiver && slot && connect(this, SIGNAL(progress(double)), receiver, slot, Qt::DirectConnection))
        return true;
    // A slot named wrongly would otherwise only show in Qt's own message, while the
    // owner waits for progress that never comes.
    const char *name = slot ? slot : "(none)";
    if (*name == '1' || *name == '2')
        name += 1;  // the code the SLOT() and SIGNAL() macros put in front
    qWarning("WaveConverter::setProgressSlot: could not connect progress(double) to %s::%s",
             receiver ? receiver->metaObject()->className() : "(no receiver)", name);
    return false;
}

namespace {

// Whether sender has the signal (given with SIGNAL()) and it can drive the slot (a plain
// signature) of a SamplingFormatConverter; warns naming both when not.
bool canDrive(const QObject *sender, const char *signal, const char *slot, const char *what)
{
    const char *name = signal ? signal : "(none)";
    if (*name == '2')
        ++name;  // the code the SIGNAL() macro puts in front
    // The normalized name is checked against the sender's signals. checkConnectArgs lets the
    // signal carry more arguments than the slot, so a signal taking a bool can still drive
    // cancel().
    const QByteArray normalized = QMetaObject::normalizedSignature(name);
    if (sender && signal && *signal == '2'
        && sender->metaObject()->indexOfSignal(normalized.constData()) >= 0
        && QMetaObject::checkConnectArgs(normalized.constData(), slot))
        return true;
    qWarning("WaveConverter::%s: %s::%s cannot be connected to SamplingFormatConverter::%s", what,
             sender ? sender->metaObject()->className() : "(no sender)", name, slot);
    return false;
}

}  // namespace

bool WaveConverter::setCanceller(QObject *canceller, const char *cancelSignal)
{
    // A failed check also forgets any earlier canceller, so convertSamplingRate then connects
    // none.
    if (!canDrive(canceller, cancelSignal, "cancel()", "setCanceller")) {
        m_canceller = nullptr;
        m_cancelSignal = "";
        return false;
    }
    m_canceller = canceller;
    m_cancelSignal = cancelSignal;
    return true;
}

bool WaveConverter::setSuspender(QObject *suspender, const char *suspendSignal)
{
    // As with the canceller, a failed check clears any suspender set before.
    if (!canDrive(suspender, suspendSignal, "suspendChangeRequired(bool)", "setSuspender")) {
        m_suspender = nullptr;
        m_suspendSignal = "";
        return false;
    }
    m_suspender = suspender;
    m_suspendSignal = suspendSignal;
    return true;
}

void WaveConverter::setControl(ConversionControl *control)
{
    // A null argument goes back to the converter's own state. convertSamplingRate hands this same
    // control to the rate converter, so a cancel or suspend set here reaches it as well.
    m_control = control ? control : &m_ownControl;
}

void WaveConverter::suspendChangeRequired(bool b)
{
    // Only sets the flag. The wait happens in reportAndPoll, at the next progress report.
    m_control->suspended = b;
}

QRandomGenerator &WaveConverter::random() const
{
    // When m_random is set, it takes the place of the global generator for the dither in
    // downBitRate.
    return m_random ? *m_random : *QRandomGenerator::global();
}

WaveConverter::Poll WaveConverter::reportAndPoll(double fraction)
{
    emit progress(fraction);
    // Sleeps in suspendPoll steps while suspended. A cancel is seen only after the suspension
    // ends.
    while (m_control->suspended)
        std::this_thread::sleep_for(m_control->suspendPoll);
    return m_control->canceled ? Poll::Canceled : Poll::Go;
}

qint64 WaveConverter::read1Sample(ByteWindow &file, qint64 position, unsigned bytes,
                                  unsigned short bits)
{
    // Holding the width to 1 to 8 bytes keeps every shift below 64 bits.
    bytes = std::clamp(bytes, 1u, 8u);
    quint64 v = 0;
    for (unsigned i = 0; i < bytes; ++i)
        v |= quint64(file[quint64(position) + i]) << (8 * i);
    // Eight-bit WAV samples are unsigned with 128 as silence: byte 0x00 reads as -128 and 0xFF as
    // 127.
    if (bits <= 8)
        return qint64(v) - 128;
    // Samples are left-justified in their bytes, so the sign is the container's top bit.
    const unsigned width = 8 * bytes;
    // Sign extension, for example three bytes 0xFF 0xFF 0xFF: v is 0xFFFFFF, bit 23 is set, the
    // upper bits are filled, and the result is -1. The width test avoids an undefined 64-bit
    // shift.
    if (width < 64 && (v & (quint64(1) << (width - 1))))
        v |= ~quint64(0) << width;
    return qint64(v);
}

void WaveConverter::write1Sample(ByteWindow &file, qint64 position, double value, unsigned bytes,
                                 unsigned short bits)
{
    bytes = std::clamp(bytes, 1u, 8u);
    // Truncate toward zero, held inside the 64-bit range.
    const double limited = std::clamp(std::trunc(value), -9.2e18, 9.2e18);
    qint64 v = qint64(limited);
    // Eight-bit output goes back to unsigned, so -128 is stored as 0.
    if (bits <= 8)
        v += 128;
    const quint64 u = quint64(v);
    // Only the low bytes are stored, little-endian. Callers keep the value inside the target
    // depth.
    for (unsigned i = 0; i < bytes; ++i)
        file[quint64(position) + i] = static_cast<unsigned char>(u >> (8 * i));
}

double WaveConverter::upBitRate(qint64 value, int fromBits, int toBits)
{
    // The value is multiplied by 2 to the power of the depth difference: 16 to 24 bits multiplies
    // by 256, so 1000 becomes 256000. The clamp keeps the shift defined and gives a factor of 1
    // for a downward call.
    return double(value) * double(quint64(1) << std::clamp(toBits - fromBits, 0, 62));
}

double WaveConverter::downBitRate(qint64 value, int fromBits, int toBits, QRandomGenerator &random)
{
    const double r = double(random.generate() & 0x7FFFFFFFu) / 2147483647.0;
    // The arithmetic shift drops the low bits, and a dither between -0.5 and 0.5 is added. For
    // example, 24 to 16 bits turns 256000 into 1000 plus dither; convertBitRate then adds 0.5
    // before truncation.
    return double(value >> std::clamp(fromBits - toBits, 0, 63)) + r - 0.5;
}

WaveConverter::Result::E WaveConverter::convertSamplingRate(const QString &source,
                                                           const QString &destination,
                                                           unsigned rate)
{
    WaveFileHeader h;
    const auto parsed = WfhResultToWcResult(h.parse(source));
    if (parsed != Result::Done)
        return parsed;
    // An equal rate writes nothing at all.
    if (h.m_sampleRate == rate)
        return Result::NothingToDo;
    // The rate converter reads interleaved 16-bit stereo only.
    if (h.m_bitsPerSample != 16 || h.m_channels != 2 || h.m_blockAlign != 4
        || rate > unsigned(std::numeric_limits<int>::max()))
        return Result::Unsupported;

    // A fresh converter for each call; the unique_ptr destroys it, and with it the connections
    // below, when the call returns.
    auto converter = std::make_unique<SamplingFormatConverter>();
    converter->setControl(m_control);
    connect(converter.get(), &SamplingFormatConverter::progress, this, &WaveConverter::progress,
            Qt::DirectConnection);
    // These connections are made only after setCanceller or setSuspender accepted the sender and
    // its signal.
    if (m_canceller && *m_cancelSignal)
        connect(m_canceller, m_cancelSignal, converter.get(), SLOT(cancel()), Qt::DirectConnection);
    if (m_suspender && *m_suspendSignal)
        connect(m_suspender, m_suspendSignal, converter.get(), SLOT(suspendChangeRequired(bool)),
                Qt::DirectConnection);
    try {
        // Eight interpolation points. The converter's codes 0, 3, 4 and 5 carry the same numbers
        // as Result, so they are cast through unchanged.
        return Result::E(converter->convert(source, destination, 8, int(rate)));
    } catch (comm::CommandErrorCode::T) {
        // The converter unwinds on cancel; the caller sees the plain result.
        return Result::Canceled;
    }
}

template <typename Visit>
WaveConverter::Result::E WaveConverter::samplePass(const WaveFileHeader &h, quint64 samples, unsigned bytes,
                                                  double first, double share, Visit visit)
{
    const double end = double(h.m_dataEnd) + 1;
    // The first report falls on the first sample at or past the multiple of kProgressInterval that
    // follows the data offset; each later report falls at the next multiple past the current
    // position.
    qint64 nextReport = (qint64(h.m_dataOffset) / kProgressInterval + 1) * kProgressInterval;
    for (quint64 k = 0; k < samples; ++k) {
        const qint64 pos = qint64(h.m_dataOffset) + qint64(k * bytes);
        const Result::E r = visit(k, pos);
        // Any result other than Done from the visitor ends the pass early and is handed back as it
        // is.
        if (r != Result::Done)
            return r;
        if (pos >= nextReport) {
            nextReport = (pos / kProgressInterval + 1) * kProgressInterval;
            // The reported fraction is first plus share times the position over one past the data
            // end. Normalize's second pass, for example, runs from 0.5 to 1.
            if (reportAndPoll(first + share * double(pos) / end) == Poll::Canceled)
                return Result::Canceled;
        }
    }
    return Result::Done;
}

WaveConverter::Result::E WaveConverter::convertSamples(
    const QString &source, const QString &destination, const QByteArray &header, qint64 totalSize,
    const std::function<Result::E(ByteWindow &in, ByteWindow &out)> &passes)
{
    QFile src, dst;
    const auto opened = openPair(src, source, dst, destination, QIODevice::ReadWrite);
    if (opened != Result::Done)
        return opened;
    // On this early return the QFile destructors close both files.
    if (!prepareDestination(dst, header, totalSize))
        return Result::DestinationUnwritable;
    ByteWindow in(&src), out(&dst);
    // The passes read and write only through the two windows, never through the QFile objects
    // directly.
    const Result::E r = passes(in, out);
    if (r != Result::Done)
        return r;
    // The final full progress is emitted only after every pass has returned Done.
    emit progress(1.0);
    out.close();
    // An error recorded by either window, even a read error, or a failing flush is reported as
    // DestinationUnwritable.
    if (out.hasError() || in.hasError() || !dst.flush())
        return Result::DestinationUnwritable;
    return Result::Done;
}

WaveConverter::Result::E WaveConverter::convertBitRate(const QString &source,
                                                      const QString &destination, int bits)
{
    WaveFileHeader h;
    const auto parsed = WfhResultToWcResult(h.parse(source));
    if (parsed != Result::Done)
        return parsed;
    if (h.m_bitsPerSample == bits)
        return Result::NothingToDo;
    if (!isConvertibleDepth(h.m_bitsPerSample) || !isConvertibleDepth(bits))
        return Result::UnsupportedBitDepth;
    if (!hasConsistentFrames(h))
        return Result::Unsupported;

    const unsigned inBytes = h.bytesPerSample();
    const unsigned outBytes = unsigned(bits) / 8;
    const quint64 frames = h.frames();
    // Computed in double so the product cannot overflow before the size check. For example, 2
    // channels, 1,000,000 frames and 3 bytes give 6,000,000.
    const double outSize = double(h.m_channels) * (double(frames) * outBytes);
    if (outSize > double(0xFFFFFFFFu - 44))
        return Result::Unsupported;
    const quint32 dataSize = quint32(outSize);
    const QByteArray header =
        WaveFileHeader::createHeader(dataSize, h.m_sampleRate, quint16(bits), h.m_channels);
    const bool up = h.m_bitsPerSample < bits;
    // One pad byte is added when the data size is odd, for example mono 8-bit audio with an odd
    // frame count.
    return convertSamples(source, destination, header, header.size() + qint64(dataSize) + (dataSize & 1),
                          [&](ByteWindow &in, ByteWindow &out) {
        // The output position advances on its own, because input and output samples differ in
        // size.
        qint64 outPos = header.size();
        return samplePass(h, frames * h.m_channels, inBytes, 0, 1, [&](quint64, qint64 pos) {
            const qint64 v = read1Sample(in, pos, inBytes, h.m_bitsPerSample);
            const double w = up ? upBitRate(v, h.m_bitsPerSample, bits)
                                : downBitRate(v, h.m_bitsPerSample, bits, random());
            // The added 0.5 makes the truncation in write1Sample round the value. It is held
            // within m_sampleValueMin and m_sampleValueMax before it is written.
            const double clamped =
                std::clamp(w + 0.5, double(m_sampleValueMin), double(m_sampleValueMax));
            write1Sample(out, outPos, clamped, outBytes, quint16(bits));
            outPos += outBytes;
            return Result::Done;
        });
    });
}

WaveConverter::Result::E WaveConverter::stereoize(const QString &source, const QString &destination)
{
    WaveFileHeader h;
    const auto parsed = WfhResultToWcResult(h.parse(source));
    if (parsed != Result::Done)
        return parsed;
    // Two channels are left as they are; a file of any other channel count goes on to be
    // converted.
    if (h.m_channels == 2)
        return Result::NothingToDo;
    if (!hasConsistentFrames(h))
        return Result::Unsupported;

    const unsigned bytes = h.bytesPerSample();
    const quint64 frames = h.frames();
    const quint64 outSize = frames * bytes * 2;
    if (outSize > quint64(0xFFFFFFFFu - 44))
        return Result::Unsupported;
    const QByteArray header = WaveFileHeader::createHeader(quint32(outSize), h.m_sampleRate,
                                                           h.m_bitsPerSample, 2);
    return convertSamples(source, destination, header, header.size() + qint64(outSize),
                          [&](ByteWindow &in, ByteWindow &out) {
        qint64 outPos = header.size();
        // Mono is doubled; of more channels the first two stay.
        return samplePass(h, frames * h.m_channels, bytes, 0, 1, [&](quint64 k, qint64 pos) {
            // k modulo the channel count is the channel index; with 4 channels, only channels 0
            // and 1 are written.
            if (h.m_channels != 1 && k % h.m_channels >= 2)
                return Result::Done;
            const qint64 v = read1Sample(in, pos, bytes, h.m_bitsPerSample);
            for (int copies = h.m_channels == 1 ? 2 : 1; copies > 0; --copies) {
                write1Sample(out, outPos, double(v), bytes, h.m_bitsPerSample);
                outPos += bytes;
            }
            return Result::Done;
        });
    });
}

WaveConverter::Result::E WaveConverter::normalize(const QString &source, const QString &destination)
{
    WaveFileHeader h;
    const auto parsed = WfhResultToWcResult(h.parse(source));
    if (parsed != Result::Done)
        return parsed;
    // A depth of 0 or above 32 is rejected so that the shift that gives maximum stays defined; 16
    // bits give 32767.
    if (!hasConsistentFrames(h) || h.m_bitsPerSample == 0 || h.m_bitsPerSample > 32)
        return Result::Unsupported;

    const QByteArray header = h.toByteArray();
    // m_dataEnd is inclusive, hence the added 1.
    const qint64 chunkBytes = qint64(h.m_dataEnd) + 1 - qint64(h.m_dataOffset);
    const unsigned bytes = h.bytesPerSample();
    const quint64 samples = h.m_dataSize / bytes;
    const qint64 maximum = (qint64(1) << (h.m_bitsPerSample - 1)) - 1;
    return convertSamples(source, destination, header, header.size() + chunkBytes,
                          [&](ByteWindow &in, ByteWindow &out) {
        // Peak pass. The most negative value of the depth cannot be scaled up at all.
        qint64 peak = 0;
        const Result::E measured = samplePass(h, samples, bytes, 0, 0.5, [&](quint64, qint64 pos) {
            const qint64 magnitude = std::abs(read1Sample(in, pos, bytes, h.m_bitsPerSample));
            if (magnitude > maximum)
                return Result::NothingToDo;
            peak = std::max(peak, magnitude);
            return Result::Done;
        });
        if (measured != Result::Done)
            return measured;
        // A silent file cannot be scaled, so nothing is written past the header.
        if (peak == 0)
            return Result::NothingToDo;
        // For example, a 16-bit peak of 16384 gives a gain of 32767 / 16384, about 2.0, unless
        // ratioMax is lower.
        const double gain = std::min(double(maximum) / double(peak), ratioMax);
        return samplePass(h, samples, bytes, 0.5, 0.5, [&](quint64 k, qint64 pos) {
            const qint64 v = read1Sample(in, pos, bytes, h.m_bitsPerSample);
            // The output position comes from k and the new header's size, not the source offset,
            // so sample k lines up behind the rewritten header.
            write1Sample(out, header.size() + qint64(k * bytes), double(v) * gain, bytes,
                         h.m_bitsPerSample);
            return Result::Done;
        });
    });
}

namespace {

// Copies length bytes from src at from to dst's current position in blocks; false when
// the destination refuses bytes. A source that ends early ends the copy.
bool copyBlocks(QFile &src, qint64 from, QFile &dst, qint64 length)
{
    // A failed seek counts as success only when nothing was to be copied.
    if (!src.seek(from))
        return length == 0;
    // The buffer is no larger than the copy needs, and never above kCopyBlockSize.
    QByteArray block(int(std::min<qint64>(length, WaveConverter::kCopyBlockSize)), Qt::Uninitialized);
    qint64 left = length;
    while (left > 0) {
        const qint64 got = src.read(block.data(), std::min<qint64>(left, block.size()));
        if (got <= 0)
            break;
        if (dst.write(block.constData(), got) != got)
            return false;
        left -= got;
    }
    return true;
}

}  // namespace

WaveConverter::Result::E WaveConverter::uniformize(const QString &source, const QString &destination)
{
    WaveFileHeader h;
    const auto parsed = WfhResultToWcResult(h.parse(source));
    if (parsed != Result::Done)
        return parsed;
    QFile src, dst;
    // Truncated, so that nothing of an older, longer file stays behind the data.
    const auto opened = openPair(src, source, dst, destination,
                                 QIODevice::ReadWrite | QIODevice::Truncate);
    if (opened != Result::Done)
        return opened;
    const QByteArray header = h.toByteArray();
    // The rebuilt header is followed by exactly m_dataSize bytes taken from the source's data
    // offset.
    if (dst.write(header) != header.size()
        || !copyBlocks(src, h.m_dataOffset, dst, qint64(h.m_dataSize)))
        return Result::DestinationUnwritable;
    // An odd data size gets a zero pad byte behind it.
    if ((h.m_dataSize & 1) && dst.write("\0", 1) != 1)
        return Result::DestinationUnwritable;
    return dst.flush() ? Result::Done : Result::DestinationUnwritable;
}

WaveConverter::Result::E WaveConverter::cut(const QString &source, const QString &destination,
                                           unsigned frames)
{
    WaveFileHeader h;
    const auto parsed = WfhResultToWcResult(h.parse(source));
    if (parsed != Result::Done)
        return parsed;
    // Asking for more frames than the file has leaves it alone. Asking for exactly its frame count
    // copies all of the data under a new header.
    if (h.frames() < frames)
        return Result::NothingToDo;
    QFile src, dst;
    const auto opened = openPair(src, source, dst, destination, QIODevice::ReadWrite);
    if (opened != Result::Done)
        return opened;
    // The byte count is a 32-bit product of the frame count and the frame size.
    const quint32 data = frames * h.m_blockAlign;
    const QByteArray header = WaveFileHeader::createHeader(data, h.m_sampleRate, h.m_bitsPerSample,
                                                           h.m_channels);
    // The pad byte behind an odd size is left as the resize zeroed it.
    if (!prepareDestination(dst, header, header.size() + qint64(data) + (data & 1)))
        return Result::DestinationUnwritable;
    // The copy starts at the data offset and goes to the destination's position behind the header
    // written by prepareDestination.
    if (!copyBlocks(src, h.m_dataOffset, dst, qint64(data)))
        return Result::DestinationUnwritable;
    return dst.flush() ? Result::Done : Result::DestinationUnwritable;
}

}  // namespace kyv::vyro::audio

#include "moc_waveconverter.cpp"
