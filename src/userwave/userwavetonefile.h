#pragma once

#include "base/types/fileerrors.h"
#include "files/zqfilebody.h"
#include "files/zqsamplingdatafile.h"
#include "userwave/userwavedatabody.h"

#include <QHash>
#include <QString>

namespace kyv::vyro::gui {

// The user wave tone file (.ZWT) as the User Wave Convert page writes and reads it,
// without any widget: composing a file from the page's wave and points on the base of a
// loaded file (or the template), and decoding a loaded file back into PCM and points.
class UserWaveToneFile
{
public:
    using Point3 = UserWaveConvertWidget::Point3;
    using WaveInfo = UserWaveConvertWidget::WaveInfo;
    using Table = QHash<QString, uint>;

    // Stored crest positions are counted from these bases (left, right channel).
    static constexpr quint32 kCrestBaseLeft = 0x1C036AE0;
    static constexpr quint32 kCrestBaseRight = 0x1C09AC78;
    static constexpr uint kKeyCent21k = 0xE800;
    static constexpr uint kWaveFormat = 8;
    static constexpr uint kNormalizationValue = 96;

    struct SaveInput {
        WaveInfo wave;
        QList<Point3> points;
        double gain = 1.0;
        bool stereo = false;          // the selected format's channel mode
        quint32 rate = 0;             // the selected format's rate
        bool pointsAre42k = false;
        bool isNewData = true;        // key ranges are laid out afresh
        bool loadedStereo = false;    // the channel mode the base's pans were set for
        QString firstWavFileName;     // empty when the wave came from a tone file or New
    };

    struct Loaded {
        quint32 rate = 0;
        bool stereo = false;
        QByteArray pcmL;
        QByteArray pcmR;              // empty in mono
        QList<Point3> points;
    };

    static Table getPsHash(const file::ZqFileBody &body);
    static void setPsHash(file::ZqFileBody &body, const Table &table);

    // The base file with its tone, wave data, wave parameter and sampling bodies
    // rewritten from the input; every other value keeps the base's.
    static file::ZqSamplingDataFile compose(const file::ZqSamplingDataFile &base, const SaveInput &input);

    // --- The table edits of compose, one body each ---
    // The tone name from the first WAV's base name (12 characters, then spaces); marks
    // the tone changed. A name character the keyboard cannot show (one kept from a
    // loaded file) is replaced as its name rules replace it.
    static void applyTone(Table &table, const QString &firstWavFileName);
    static void applyWaveParameter(Table &table, const audio::NdpcmParameter &p, bool pointsAre42k, quint32 rate);
    static void applySampling(Table &table, const SaveInput &input, const QList<CrestPointPair> &crests);
    // Whether a split holds a wave: start before end - 1, or loop before end.
    static bool splitExists(const Point3 &p);

    // The PCM, format and points of a loaded file; Format when the file cannot be a
    // saved user wave (wrong body size, unknown rate, missing bodies). Crest bytes that
    // lie outside the decoded channel are ignored. A rate other than the two formats'
    // is taken as fallbackRate when that is not 0 (the program's own template carries
    // the catalogue's default rate), else refused.
    static file::FileError::E decode(const file::ZqSamplingDataFile &file, Loaded *out, quint32 fallbackRate = 0);
};

}  // namespace kyv::vyro::gui
