#pragma once

#include "files/audio/conversioncontrol.h"

#include <QObject>
#include <QString>

#include <vector>

namespace kyv::vyro::audio {

// Converts a 16-bit stereo WAV file to another sample rate: low-pass before
// down-sampling, n-point Lagrange interpolation at the new sample positions, low-pass
// after up-sampling, clipping to 16 bits. The stages stream: each block of input passes
// through all of them and is written out before the next is read, so memory stays
// bounded whatever the file's length, and no temporary file is needed.
//
// Progress runs through the stages' shares in order, in proportion to the input
// consumed; a set cancel flag ends the conversion at the next report by throwing
// comm::CommandErrorCode::Canceled.
class SamplingFormatConverter : public QObject
{
    Q_OBJECT
public:
    struct Stage {
        enum E {
            Prepare = 0,      // read the header, create the work files
            Read = 1,         // read the sample data
            BandLimit = 2,    // low-pass (or copy) into left and right
            Pad = 3,
            Interpolate = 4,
            PostFilter = 5,   // low-pass after up-sampling
            Write = 6,        // clip and write the output file
        };
    };

    // Result codes as WaveConverter::Result: 0 done, 3 unsupported input, 4 source
    // unreadable, 5 destination unwritable.
    static constexpr int kTransferBufferSize = 1048576;
    // Input frames the stages pass on at a time.
    static constexpr quint64 kBlockFrames = 16384;

    explicit SamplingFormatConverter(QObject *parent = nullptr);

    // Shares an outside cancel/suspend state (nullptr: the converter's own).
    void setControl(ConversionControl *control);
    ConversionControl *control() const { return m_control; }

    int convert(const QString &source, const QString &destination, int points, int outputRate);

    // Reports (base + weight * value) / 100 for the stage, when the low 16 bits of count
    // are all zero; then waits while suspended and throws when canceled.
    void emitProgress(Stage::E stage, double value, qint64 count);

signals:
    void progress(double current);

public slots:
    void cancel();
    void suspendChangeRequired(bool b);

private:
    // Where the reports of one conversion stand: the open stage and the last percentage.
    struct Share {
        int stage = Stage::Read;
        double percent = 0;
    };
    // Reports the share done (0 to 1) of the conversion after the preparation, first
    // closing every stage it has passed since the last report; never below that report.
    void reportShare(double done, Share &share);

    ConversionControl m_ownControl;
    ConversionControl *m_control = &m_ownControl;
    std::vector<char> m_buffer;
};

}  // namespace kyv::vyro::audio
