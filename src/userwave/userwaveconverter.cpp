/*
 * Runs the WAV converter's steps on scratch files and reads or writes sample data in blocks. Every
 * conversion goes through convertFile, which sets lastError from the step's result.
 * convertWaveFormat and framesAtRate first write their input to a scratch file. prepareImportFile
 * chains a cut or a uniformize, then stereo, 16-bit and an optional rate change, each step's
 * output becoming the next step's input. forEachDataBlock reads a data chunk in pieces for
 * splitFrames and appendFrames, while readDataChunk reads it whole; scratch files are shared
 * pointers, so each one lives exactly as long as some step still holds it.
 */
#include "userwave/userwaveconverter.h"

#include "base/directorymanager.h"
#include "base/errorconverter.h"
#include "base/regularfile.h"
#include "files/audio/waveconverter.h"
#include "files/audio/wavefileheader.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <algorithm>
#include <limits>

namespace kyv::vyro::gui {

namespace {

// True only when the file opened, every byte was written and the flush succeeded; an existing file
// is truncated first.
bool userWaveConverterWriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
        file.flush();
}

// *ok carries the result of the open, and a failed open gives an empty array, so the caller must
// check *ok rather than emptiness.
QByteArray userWaveConverterReadAll(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = etc::RegularFile::open(file);
    return *ok ? file.readAll() : QByteArray();
}

}  // namespace

std::shared_ptr<QTemporaryFile> UserWaveConverter::scratchFile()
{
    const QDir dir = etc::DirectoryManager::getTemporaryDirectory();
    if (!dir.exists()) {
        // The folder is made, with its parents, only when it is missing, and is then limited to
        // its owner; a failed mkpath gives null.
        if (!QDir().mkpath(dir.absolutePath()))
            return nullptr;
        QFile::setPermissions(dir.absolutePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    auto file = std::make_shared<QTemporaryFile>(dir.absoluteFilePath(QStringLiteral("userwave-XXXXXX.wav")));
    // open() creates the file under a unique name in place of XXXXXX. It is closed at once so the
    // converter can open it by name, while the object keeps the name and removes the file when it
    // is destroyed.
    if (!file->open())
        return nullptr;
    file->close();
    return file;
}

bool UserWaveConverter::readDataChunk(const QString &path, QByteArray *data)
{
    file::WaveFileHeader header;
    if (header.parse(path) != file::WaveParseResult::Success)
        return false;
    QFile file(path);
    if (!etc::RegularFile::open(file) || !file.seek(header.m_dataOffset))
        return false;
    // An odd chunk is read with its pad byte: a 1001-byte chunk asks for 1002 bytes.
    const qint64 size = qint64(header.m_dataSize) + (header.m_dataSize & 1);
    // The +1 lets a chunk whose pad byte is missing at the end of the file pass: with 1001 bytes
    // left after the offset, 1002 is not more than 1001 + 1.
    if (size > file.size() - qint64(header.m_dataOffset) + 1)
        return false;
    QByteArray bytes = file.read(size);
    // A pad byte missing at the very end of the file is tolerated.
    if (bytes.size() < qint64(header.m_dataSize))
        return false;
    *data = std::move(bytes);
    return true;
}

bool UserWaveConverter::forEachDataBlock(const QString &path, qint64 blockBytes,
                                         const std::function<bool(const char *bytes, qint64 size)> &visit,
                                         quint32 *dataSize)
{
    file::WaveFileHeader header;
    if (header.parse(path) != file::WaveParseResult::Success)
        return false;
    QFile file(path);
    if (!etc::RegularFile::open(file) || !file.seek(header.m_dataOffset))
        return false;
    if (dataSize)
        *dataSize = header.m_dataSize;
    // The buffer is never larger than the chunk. With blocks of 262144 bytes and a 300000-byte
    // chunk, the rounds read 262144 and then 37856 bytes. A zero-size chunk runs no round and
    // succeeds.
    QByteArray block(qsizetype(std::min<qint64>(blockBytes, header.m_dataSize)), Qt::Uninitialized);
    for (qint64 left = header.m_dataSize; left > 0;) {
        const qint64 want = std::min<qint64>(left, block.size());
        // A short read or a false from visit ends the walk with false; blocks already visited stay
        // handled.
        if (file.read(block.data(), want) != want || !visit(block.constData(), want))
            return false;
        left -= want;
    }
    return true;
}

int UserWaveConverter::convertFile(ConvType::E type, const QString &source, const QString &target,
                                   quint32 param)
{
    audio::WaveConverter converter;
    // A generator of its own for the dither: the shared global one locks on every sample.
    QRandomGenerator dither(QRandomGenerator::global()->generate());
    converter.setRandomGenerator(&dither);
    audio::WaveConvertResult::E result;
    // param is the target rate, the bit depth or the frame count of the cut, depending on the
    // step; Stereo and Uniformize ignore it.
    switch (type) {
    case ConvType::SamplingRate:
        result = converter.convertSamplingRate(source, target, param);
        break;
    case ConvType::BitRate:
        result = converter.convertBitRate(source, target, int(param));
        break;
    case ConvType::Stereo:
        result = converter.stereoize(source, target);
        break;
    case ConvType::Cut:
        result = converter.cut(source, target, param);
        break;
    case ConvType::Uniformize:
        result = converter.uniformize(source, target);
        break;
    // Any other type counts as Unsupported and still sets lastError.
    default:
        result = audio::WaveConvertResult::Unsupported;
        break;
    }
    m_lastError = etc::ErrorConverter::waveConverterResultToCommandError(result);
    return result;
}

QByteArray UserWaveConverter::convertWaveFormat(ConvType::E type, const QByteArray &wav, quint32 param,
                                                bool extractData)
{
    // Types outside SamplingRate..Uniformize return empty without touching lastError.
    if (type < ConvType::SamplingRate || type > ConvType::Uniformize)
        return QByteArray();
    const auto source = scratchFile();
    const auto target = scratchFile();
    // Both scratch files must exist before anything is written; a failure of either one, or of the
    // write, is reported as TargetUnwritable.
    if (!source || !target || !userWaveConverterWriteFile(source->fileName(), wav)) {
        m_lastError = comm::CommandErrorCode::TargetUnwritable;
        return QByteArray();
    }
    const int result = convertFile(type, source->fileName(), target->fileName(), param);
    // NothingToDo means the source already fits, so the source written here is read back instead
    // of the untouched target.
    QString chosen;
    if (result == audio::WaveConvertResult::Done)
        chosen = target->fileName();
    else if (result == audio::WaveConvertResult::NothingToDo)
        chosen = source->fileName();
    else
        return QByteArray();
    QByteArray out;
    bool ok = false;
    // With extractData only the data chunk, pad byte included, is returned; otherwise the whole
    // file as it stands.
    if (extractData)
        ok = readDataChunk(chosen, &out);
    else
        out = userWaveConverterReadAll(chosen, &ok);
    return ok ? out : QByteArray();
}

std::shared_ptr<QTemporaryFile> UserWaveConverter::prepareImportFile(const QString &path, quint32 sampleRate,
                                                                     quint32 targetRate)
{
    // The cut comes first and reads only the usable part of the file: a long WAV is never
    // copied or held whole. A shorter file only gets its plain header.
    std::shared_ptr<QTemporaryFile> current = scratchFile();
    if (!current) {
        m_lastError = comm::CommandErrorCode::TargetUnwritable;
        return nullptr;
    }
    // A file that needs no cut is uniformized instead, so the steps below only ever start from a
    // converted copy in a scratch file, never from the user's file.
    int result =
        convertFile(ConvType::Cut, path, current->fileName(), UserWaveRules::usableFrames(sampleRate));
    if (result == audio::WaveConvertResult::NothingToDo)
        result = convertFile(ConvType::Uniformize, path, current->fileName(), 0);
    if (result != audio::WaveConvertResult::Done)
        return nullptr;

    struct Step {
        ConvType::E type;
        quint32 param;
    };
    // The order is stereo, then 16-bit, then the rate; a step that returns NothingToDo leaves
    // current as it was.
    QList<Step> steps = {{ConvType::Stereo, 0}, {ConvType::BitRate, 16}};
    if (targetRate != 0)
        steps.append({ConvType::SamplingRate, targetRate});
    for (const Step &step : steps) {
        // Each step gets a fresh target, so current stays whole until the step has succeeded.
        std::shared_ptr<QTemporaryFile> target = scratchFile();
        if (!target) {
            m_lastError = comm::CommandErrorCode::TargetUnwritable;
            return nullptr;
        }
        result = convertFile(step.type, current->fileName(), target->fileName(), step.param);
        // Each step's input goes as soon as its output is there.
        if (result == audio::WaveConvertResult::Done)
            current = std::move(target);
        else if (result != audio::WaveConvertResult::NothingToDo)
            return nullptr;
    }
    return current;
}

bool UserWaveConverter::splitFrames(const QString &path, qsizetype frames, bool mono, qsizetype tail,
                                    QByteArray *left, QByteArray *right)
{
    // Both buffers start zeroed, so the tail and any frames the file lacks stay silent; for mono
    // the right buffer is empty.
    QByteArray l(frames * 2 + tail, '\0');
    QByteArray r(mono ? 0 : frames * 2 + tail, '\0');
    qsizetype frame = 0;
    // Each 4-byte frame splits in two: bytes 0–1 go to left and bytes 2–3 go to right. Frame 3
    // lands in left[6..7] and right[6..7].
    const bool read = forEachDataBlock(path, kBlockFrames * 4, [&](const char *in, qint64 size) {
        char *lOut = l.data();
        char *rOut = mono ? nullptr : r.data();
        // frame carries over between blocks and stops at `frames`, so extra data in the file is
        // skipped instead of overflowing the buffers; a trailing partial frame is dropped.
        for (qint64 i = 0; i + 3 < size && frame < frames; i += 4, ++frame) {
            lOut[2 * frame] = in[i];
            lOut[2 * frame + 1] = in[i + 1];
            if (rOut) {
                rOut[2 * frame] = in[i + 2];
                rOut[2 * frame + 1] = in[i + 3];
            }
        }
        return true;
    });
    if (!read)
        return false;
    *left = std::move(l);
    *right = std::move(r);
    return true;
}

QByteArray UserWaveConverter::framesAtRate(const QByteArray &left, const QByteArray &right,
                                           quint32 sourceRate, quint32 rate)
{
    // Samples are 16-bit, so a 10-byte left holds 5 samples; an empty right reuses left for both
    // sides.
    const qsizetype samples = left.size() / 2;
    const char *leftPcm = left.constData();
    const char *rightPcm = right.isEmpty() ? leftPcm : right.constData();
    // Frames [from, from + count) of the interleaved stereo source, at out.
    const auto interleave = [&](qsizetype from, qsizetype count, char *out) {
        for (qsizetype i = 0; i < count; ++i) {
            const qsizetype k = from + i;
            out[4 * i] = leftPcm[2 * k];
            out[4 * i + 1] = leftPcm[2 * k + 1];
            out[4 * i + 2] = rightPcm[2 * k];
            out[4 * i + 3] = rightPcm[2 * k + 1];
        }
    };
    QByteArray frames;
    // At the same rate there is one interleaved copy in memory and no converter step.
    if (rate == sourceRate) {
        frames = QByteArray(samples * 4, Qt::Uninitialized);
        interleave(0, samples, frames.data());
        return frames;
    }
    // The source goes to the converter through a file written in blocks, so that no
    // second, interleaved copy of it is held.
    if (samples * 4 > qsizetype(std::numeric_limits<quint32>::max()) - 44)
        return QByteArray();
    const auto source = scratchFile();
    const auto target = scratchFile();
    if (!source || !target)
        return QByteArray();
    {
        // The scope closes the file before the converter opens it by name; the size check above
        // keeps samples*4 plus the 44-byte header within 32 bits.
        QFile file(source->fileName());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QByteArray();
        // The header declares a 16-bit stereo chunk of samples*4 bytes at sourceRate; a header of
        // any length other than 44 counts as a failed write.
        bool written =
            file.write(file::WaveFileHeader::createHeader(quint32(samples * 4), sourceRate, 16, 2)) == 44;
        // With 100000 samples, the loop writes rounds of 65536 and 34464 frames.
        QByteArray block(qsizetype(kBlockFrames) * 4, Qt::Uninitialized);
        for (qsizetype from = 0; written && from < samples; from += kBlockFrames) {
            const qsizetype count = std::min<qsizetype>(kBlockFrames, samples - from);
            interleave(from, count, block.data());
            written = file.write(block.constData(), count * 4) == count * 4;
        }
        if (!written || !file.flush())
            return QByteArray();
    }
    const int converted = convertFile(ConvType::SamplingRate, source->fileName(), target->fileName(), rate);
    // The converted chunk is read whole into frames; a conversion that reports NothingToDo returns
    // empty here.
    if (converted != audio::WaveConvertResult::Done || !readDataChunk(target->fileName(), &frames))
        return QByteArray();
    return frames;
}

bool UserWaveConverter::appendFrames(QIODevice &out, const QString &path, bool *written, quint32 *chunkBytes)
{
    return forEachDataBlock(
        path, kBlockFrames * 4,
        [&](const char *bytes, qint64 size) {
            // Only whole 4-byte frames are written: a 1002-byte block writes 1000 bytes.
            const qint64 whole = size - size % 4;
            *written = *written && out.write(bytes, whole) == whole;
            // The walk goes on after a failed write; the failure shows only in *written, which
            // stays false once it is false.
            return true;
        },
        chunkBytes);
}

}  // namespace kyv::vyro::gui
