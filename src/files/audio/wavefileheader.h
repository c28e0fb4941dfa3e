#pragma once

#include "base/types/fileerrors.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace kyv::vyro::file {

// The header of a RIFF/WAVE file: its PCM format, where the samples lie and the sampler
// chunk's loops. Reads any well-formed PCM WAV file and writes the canonical 44-byte form
// (optionally with a sampler chunk). All numbers in the file are little-endian.
class WaveFileHeader
{
public:
    using ParseResult = WaveParseResult;

    // Why the last parse gave Unsupported.
    enum class Refusal {
        None,
        NotWave,  // no RIFF/WAVE header
        Damaged,  // a chunk cut short or malformed, the fmt or data chunk missing
        Ambiguous,  // a second fmt or data chunk, a frame size against the channels
        Encoding,  // samples that are not integer PCM (m_formatTag says which)
    };
    // The format tag of the plain PCM form and of the extensible form.
    static constexpr quint16 kFormatPcm = 1;
    static constexpr quint16 kFormatFloat = 3;
    static constexpr quint16 kFormatExtensible = 0xFFFE;

    struct Loop {
        quint32 start = 0;  // sample frames, as the smpl chunk stores them
        quint32 end = 0;
        bool operator==(const Loop &) const = default;
    };

    struct SmplChunkData {
        bool present = false;
        quint8 midiUnityNote = 65;
        quint32 midiPitchFraction = 0;
        QList<Loop> loops;
        bool operator==(const SmplChunkData &) const = default;
    };

    // Longest play time the keyboard's audio player accepts, in whole seconds.
    static constexpr quint32 kMaxPlaySeconds = 5999;
    // The sample rates taken from outside files. Below the lowest a small file would
    // grow by orders of magnitude when brought to the keyboard's rates (a 24 KB file
    // declaring 1 Hz would fill a gigabyte); above the highest nearly all of it would
    // be lost.
    static constexpr quint32 kMinImportRate = 8000;
    static constexpr quint32 kMaxImportRate = 384000;

    quint32 m_dataSize = 0;  // as the data chunk declares it (without pad byte)
    quint32 m_sampleRate = 0;
    quint32 m_dataOffset = 0;  // file offset of the first sample byte
    quint32 m_dataEnd = 0;  // file offset of the data chunk's last byte, pad included
    quint16 m_bitsPerSample = 0;
    quint16 m_blockAlign = 0;
    quint16 m_channels = 0;
    quint32 m_fmtOffset = 0;  // file offset of the fmt chunk's body
    // The samples' encoding: the fmt chunk's format tag, or for the extensible form the
    // code of its sub-format.
    quint16 m_formatTag = 0;
    // Whether the fmt chunk has the extensible form (then with PCM samples when parsed).
    bool m_extensible = false;
    Refusal m_refusal = Refusal::None;
    SmplChunkData m_smplChunkData;

    // Reads the header of the WAV file at path. Integer PCM is taken in the plain form
    // and in the extensible form with the PCM sub-format (whose samples lie as in the
    // plain form of the same bits per sample; valid bits fewer than those are the upper
    // ones). Anything malformed or of another encoding gives Unsupported, and so does a
    // header that leaves the samples ambiguous (a second fmt or data chunk, a block align
    // other than channels x bytes per sample); m_refusal says which. An odd data chunk
    // ending the file without its pad byte is taken. A file that cannot be opened, or is
    // no regular file once links are followed (a FIFO), gives OpenFailed.
    ParseResult::E parse(const QString &path);

    // Why a WAV file is not taken in, as a sentence: the parse's refusal, or for a
    // parsed file what hasImportableSound() refuses; empty when it is taken.
    QString importRefusalText() const;
    // The WAV files hasImportableSound() takes, as a sentence.
    static QString importableFormatText();

    // Header bytes up to and including the data chunk's size field.
    static QByteArray createHeader(quint32 dataSize, quint32 sampleRate, quint16 bitsPerSample,
                                   quint16 channels, const SmplChunkData &smpl);
    static QByteArray createHeader(quint32 dataSize, quint32 sampleRate, quint16 bitsPerSample,
                                   quint16 channels);
    // "RIFF", totalSize - 8, "WAVE".
    static QByteArray riffHeader(quint32 totalSize);
    // The canonical 44-byte header of this format, without a sampler chunk.
    QByteArray toByteArray() const;

    // 1 for 42819 Hz, 2 for 44100 Hz (the SD card's audio type codes), -1 otherwise.
    int audioType() const;
    bool availablePlayTimeOnKeyboardPlayer() const;
    bool availableOnKeyboardPlayer() const;

    // Whether the sound can be taken in: at least one whole frame, at a sample rate in
    // [kMinImportRate, kMaxImportRate], of a sample size the converters read.
    bool hasImportableSound() const
    {
        return frames() > 0 && m_sampleRate >= kMinImportRate && m_sampleRate <= kMaxImportRate &&
            hasConvertibleDepth();
    }
    // 8, 16, 24 or 32 bits per sample.
    bool hasConvertibleDepth() const
    {
        return m_bitsPerSample == 8 || m_bitsPerSample == 16 || m_bitsPerSample == 24 ||
            m_bitsPerSample == 32;
    }
    // Whole frames in the data chunk (0 when the block align is 0).
    quint32 frames() const { return m_blockAlign ? m_dataSize / m_blockAlign : 0; }
    // Bytes one sample of one channel takes (12 bits take 2).
    quint16 bytesPerSample() const { return quint16((m_bitsPerSample + 7) / 8); }
};

}  // namespace kyv::vyro::file
