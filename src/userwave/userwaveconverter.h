#pragma once

#include "base/types/commanderrorcode.h"
#include "userwave/userwaverules.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QTemporaryFile;

namespace kyv::vyro::gui {

// The file work of the User Wave Convert page, without a widget: the WAV converter's
// steps on files and on whole WAV images, the preparation of an imported WAV, its split
// into left and right samples, the rate change of the page's source samples and the
// copying of a prepared file into a joined one. Large data goes through scratch files
// in blocks. Failures leave lastError() set and are reported by the caller.
class UserWaveConverter
{
public:
    using ConvType = UserWaveRules::ConvType;

    // Frames per block when sample data is read or written in pieces.
    static constexpr qint64 kBlockFrames = 65536;

    // A scratch file in the application's per-user temporary folder; it is removed when
    // the last owner lets it go, whichever way the work ends. Null when none can be made.
    static std::shared_ptr<QTemporaryFile> scratchFile();
    // Visits the data chunk of a WAV file in blocks of whole frames (blockBytes a
    // multiple of the frame size), so that a long chunk is never held whole. False when
    // the header cannot be parsed, the chunk cannot be read to its end or visit refuses
    // a block.
    static bool forEachDataBlock(const QString &path, qint64 blockBytes,
                                 const std::function<bool(const char *bytes, qint64 size)> &visit,
                                 quint32 *dataSize = nullptr);

    // The data chunk of a WAV file (with the pad byte behind an odd size); false when the
    // header cannot be parsed or the chunk cannot be read whole.
    static bool readDataChunk(const QString &path, QByteArray *data);

    // One converter step from file to file; the step's result, with lastError() set.
    int convertFile(ConvType::E type, const QString &source, const QString &target, quint32 param);
    // One step on a complete WAV image; the result (its data chunk only when
    // extractData), empty on failure.
    QByteArray convertWaveFormat(ConvType::E type, const QByteArray &wav, quint32 param, bool extractData);
    // The WAV at path cut to its usable length (for its rate `sampleRate`) as 16-bit
    // stereo at targetRate (0: its own rate), in a scratch file that goes with its last
    // owner; null on failure.
    std::shared_ptr<QTemporaryFile> prepareImportFile(const QString &path, quint32 sampleRate,
                                                      quint32 targetRate);
    // The frames of a prepared (16-bit stereo) WAV as left and right samples, each
    // followed by `tail` bytes of silence; the right side stays empty for a mono source.
    // False when the file cannot be read.
    static bool splitFrames(const QString &path, qsizetype frames, bool mono, qsizetype tail,
                            QByteArray *left, QByteArray *right);
    // Interleaved 16-bit stereo frames of the source samples (right empty: left on
    // both sides) at `rate`, converted from `sourceRate`; empty on failure.
    QByteArray framesAtRate(const QByteArray &left, const QByteArray &right, quint32 sourceRate,
                            quint32 rate);
    // Appends the whole frames of a prepared WAV's data chunk to `out`; `written` turns
    // false when a write fails. False when the file cannot be read.
    static bool appendFrames(QIODevice &out, const QString &path, bool *written, quint32 *chunkBytes);

    comm::CommandErrorCode::T lastError() const { return m_lastError; }
    void setLastError(comm::CommandErrorCode::T code) { m_lastError = code; }

private:
    comm::CommandErrorCode::T m_lastError = comm::CommandErrorCode::None;
};

}  // namespace kyv::vyro::gui
