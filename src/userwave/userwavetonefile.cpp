/*
 * Turns the User Wave Convert page's state into a sampling tone file and reads one back. Each body
 * is worked on as a table of "block|NAME|index" keys to unsigned values: getPsHash unpacks it and
 * setPsHash packs it in the category's default alignment. compose builds the wave data body first,
 * because its split parameters and crest pairs feed the WaveParam and Sampling bodies. It then
 * rewrites the Tone, WaveParam and Sampling bodies of a copy of a base file. decode collects the
 * same bodies, checks them, decodes each channel's NDPCM back to PCM, writes the saved crest bytes
 * back, and turns the stored points into page points.
 */
#include "userwave/userwavetonefile.h"

#include "base/availablefilename.h"
#include "files/audio/ndpcmconverter.h"
#include "psdata/bitplacecsvhandler.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/sampling.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace kyv::vyro::gui {

namespace {

namespace PS = sysex::PS;

// The tone name field holds 16 codes; at most the first 12 come from the WAV name and the rest are
// spaces.
constexpr int kUserWaveToneNameLength = 16;
constexpr int kUserWaveToneNameUsed = 12;

QString userWaveToneBlockKey(int block, const char *name)
{
    // Example: block 7 and "SAMPLING_SPLIT_PAN" give "7|SAMPLING_SPLIT_PAN|0".
    return QString::number(block) + QLatin1Char('|') + QLatin1String(name) + QStringLiteral("|0");
}

uint userWaveToneCrestValue(const QByteArray &value)
{
    // Fewer than four saved bytes happens when the stretch began in front of the channel; it is
    // stored as 0. Otherwise the first four bytes are read as one little-endian value.
    return value.size() < 4 ? 0u : qFromLittleEndian<quint32>(value.constData());
}

}  // namespace

UserWaveToneFile::Table UserWaveToneFile::getPsHash(const file::ZqFileBody &body)
{
    return ted::data::BitPlaceCsvHandler::binaryToPsTableHash(body.category, body.data);
}

void UserWaveToneFile::setPsHash(file::ZqFileBody &body, const Table &table)
{
    body.data = ted::data::BitPlaceCsvHandler::psTableToBinary(
        body.category, table, ted::data::PsAllParameterHandler::getDefaultAlignment(body.category));
}

bool UserWaveToneFile::splitExists(const Point3 &p)
{
    // A split exists when end is positive and either the start lies at least two points before the
    // end or the loop lies before it. The end > 0 test keeps end - 1 from wrapping. {0, 0, 1}
    // exists through its loop; {9, 10, 10} does not.
    return p.end > 0 && (p.start < p.end - 1 || p.loop < p.end);
}

void UserWaveToneFile::applyTone(Table &table, const QString &firstWavFileName)
{
    if (!firstWavFileName.isEmpty()) {
        // The WAV's base name passes through the keyboard's name rules before its codes are
        // stored.
        const QString name = etc::AvailableFileName::toAvailableDataName(QFileInfo(firstWavFileName).completeBaseName());
        for (int i = 0; i < kUserWaveToneNameLength; ++i) {
            const uint code = i < kUserWaveToneNameUsed && i < name.size() ? name.at(i).unicode() : uint(' ');
            table.insert(QStringLiteral("|TONE_NAME|") + QString::number(i), code);
        }
    }
    // A name read from a file may hold characters the keyboard cannot show: they go out
    // as the keyboard's name rules replace them.
    QString kept;
    for (int i = 0; i < kUserWaveToneNameLength; ++i) {
        // Keys missing from the table read as spaces, so the names rules below see all 16
        // positions.
        const uint code = table.value(QStringLiteral("|TONE_NAME|") + QString::number(i), uint(' '));
        // A code past 16 bits cannot fit a QChar; it goes in as 0x1F so that the name rules
        // replace it.
        kept.append(code > 0xFFFF ? QChar(0x1F) : QChar(char16_t(code)));
    }
    const QString shown = etc::AvailableFileName::toAvailableDataName(kept);
    for (int i = 0; i < kUserWaveToneNameLength; ++i) {
        const QString key = QStringLiteral("|TONE_NAME|") + QString::number(i);
        // Only keys already in the table are written, and only where the rules changed a
        // character.
        if (table.contains(key) && shown.at(i) != kept.at(i))
            table.insert(key, shown.at(i).unicode());
    }
    table.insert(QStringLiteral("|TONE_CHANGED|0"), 1);
}

void UserWaveToneFile::applyWaveParameter(Table &table, const audio::NdpcmParameter &p, bool pointsAre42k,
                                          quint32 rate)
{
    // Points held at 42819 Hz take key cent 0, and 21k points take kKeyCent21k. Both integral
    // exponents are always written as 0.
    table.insert(QStringLiteral("|WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT|0"), pointsAre42k ? 0u : kKeyCent21k);
    table.insert(QStringLiteral("|WAVEPARAM_SAMPLING_RATE|0"), rate);
    table.insert(QStringLiteral("|WAVEPARAM_WAVE_FORMAT|0"), kWaveFormat);
    table.insert(QStringLiteral("|WAVEPARAM_NORMALIZATION_VALUE|0"), kNormalizationValue);
    table.insert(QStringLiteral("0|WAVEPARAM_START_POINTS_POINT|0"), p.start);
    table.insert(QStringLiteral("0|WAVEPARAM_LOOP_POINTS_TOP|0"), p.loop);
    table.insert(QStringLiteral("0|WAVEPARAM_LOOP_POINTS_END|0"), p.end);
    table.insert(QStringLiteral("0|WAVEPARAM_START_POINTS_INTEGRAL_WAVE|0"), uint(p.startIntegralWave));
    table.insert(QStringLiteral("0|WAVEPARAM_START_POINTS_INTEGRAL_EXP|0"), 0);
    table.insert(QStringLiteral("0|WAVEPARAM_LOOP_POINTS_INTEGRAL_WAVE|0"), uint(p.loopIntegralWave));
    table.insert(QStringLiteral("0|WAVEPARAM_LOOP_POINTS_INTEGRAL_EXP|0"), 0);
}

void UserWaveToneFile::applySampling(Table &table, const SaveInput &input, const QList<CrestPointPair> &crests)
{
    const int splits = UserWaveConvertWidget::kSplitCount;
    // The right channel's blocks take every split parameter of the left one but the pan.
    static const QRegularExpression blockKey(QStringLiteral("^(\\d+)\\|"));
    // The loop reads from a copy because it inserts into table, and so every right block copies a
    // left block's original value. Example: "3|SAMPLING_SPLIT_KEY_RANGE_LOW|0" is copied to block
    // 8.
    const Table original = table;
    for (auto it = original.cbegin(); it != original.cend(); ++it) {
        const QRegularExpressionMatch match = blockKey.match(it.key());
        if (!match.hasMatch() || it.key().contains(QStringLiteral("SAMPLING_SPLIT_PAN")))
            continue;
        const int block = match.captured(1).toInt();
        // Blocks past 4 are right blocks already and are not copied again.
        if (block > 4)
            continue;
        table.insert(QString::number(block + splits) + it.key().mid(match.capturedLength(1)), it.value());
    }

    int existing = 0;
    for (int j = 0; j < splits; ++j) {
        const bool exists = j < input.points.size() && splitExists(input.points.at(j));
        table.insert(userWaveToneBlockKey(j, "SAMPLING_SPLIT_EXISTENCE"), exists ? 1 : 0);
        // A right block exists only in stereo and only beside an existing left split. existing
        // counts the existing left splits.
        table.insert(userWaveToneBlockKey(j + splits, "SAMPLING_SPLIT_EXISTENCE"), exists && input.stereo ? 1 : 0);
        existing += exists ? 1 : 0;
    }

    if (input.isNewData) {
        for (int j = 0; j < splits; ++j) {
            // Key ranges are by split index. With three existing splits: split 0 gets 0 to 47
            // around 41, split 1 gets 48 to 59 around 53, split 2 (the last) gets 60 to 127 around
            // 65, and split 3 gets 72 to 83 around 77.
            uint centre = 41 + 12 * uint(j);
            uint low = j == 0 ? 0 : centre - 5;
            uint high = j != 0 && j == existing - 1 ? 127 : centre + 6;
            // With a single existing split, every split covers the whole keyboard around key 65.
            if (existing == 1) {
                centre = 65;
                low = 0;
                high = 127;
            }
            for (const int block : {j, j + splits}) {
                table.insert(userWaveToneBlockKey(block, "SAMPLING_SPLIT_KEY_RANGE_LOW"), low);
                table.insert(userWaveToneBlockKey(block, "SAMPLING_SPLIT_KEY_RANGE_HIGH"), high);
                table.insert(userWaveToneBlockKey(block, "SAMPLING_SPLIT_KEY_FOLLOW_BASE"), centre);
                table.insert(userWaveToneBlockKey(block, "SAMPLING_SPLIT_ORIGINAL_KEY"), centre);
            }
        }
    }

    // Pans are converted only when the channel mode differs from the loaded file's. Going to mono,
    // the left and right blocks get the same clamped pan.
    if (input.stereo != input.loadedStereo) {
        for (int j = 0; j < splits; ++j) {
            const QString leftKey = userWaveToneBlockKey(j, "SAMPLING_SPLIT_PAN");
            const QString rightKey = userWaveToneBlockKey(j + splits, "SAMPLING_SPLIT_PAN");
            if (input.stereo) {
                int left = 0;
                int right = 0;
                ted::data::Sampling::stereoSplitUiPanValueToLRPan(int(table.value(leftKey)), left, right);
                table.insert(leftKey, uint(left));
                table.insert(rightKey, uint(right));
            } else {
                const int mono = std::clamp(
                    ted::data::Sampling::stereoPanToMonoPan(int(table.value(leftKey)), int(table.value(rightKey))), 0,
                    127);
                table.insert(leftKey, uint(mono));
                table.insert(rightKey, uint(mono));
            }
        }
    }

    table.insert(QStringLiteral("|SAMPLING_LOOPER_CHANNEL|0"), input.stereo ? 1 : 0);

    for (int k = 0; k < 2 * splits; ++k) {
        // Each stored crest point is offset by the channel's base, and decode treats a point below
        // that base as no crest. In mono all five right blocks are zeroed.
        const quint32 base = k < splits ? kCrestBaseLeft : kCrestBaseRight;
        const bool zero = !input.stereo && k >= splits;
        // A missing crest pair is written as point 0 and value 0, which still stores the base.
        const CrestPointPair pair = k < crests.size() ? crests.at(k) : CrestPointPair();
        const auto put = [&](const char *name, uint value) {
            table.insert(userWaveToneBlockKey(k, name), zero ? 0u : value);
        };
        put("SAMPLING_SPLIT_CRESTVALUE_BEFORE_START_POINT", base + quint32(pair.first.point));
        put("SAMPLING_SPLIT_CRESTVALUE_BEFORE_START_VALUE", userWaveToneCrestValue(pair.first.value));
        put("SAMPLING_SPLIT_CRESTVALUE_AFTER_END_POINT", base + quint32(pair.second.point));
        put("SAMPLING_SPLIT_CRESTVALUE_AFTER_END_VALUE", userWaveToneCrestValue(pair.second.value));
    }
}

file::ZqSamplingDataFile UserWaveToneFile::compose(const file::ZqSamplingDataFile &base, const SaveInput &input)
{
    file::ZqSamplingDataFile copy = base;
    QList<file::ZqFileBody> bodies = copy.dataList();

    // The wave data body yields the split parameters and crests the other bodies take.
    UserWaveDataBody::Result wave;
    bool waveBuilt = false;
    for (file::ZqFileBody &body : bodies) {
        if (body.category != PS::WaveData)
            continue;
        wave = UserWaveDataBody::build(input.wave, input.points, input.gain, input.stereo);
        body.data = wave.body;
        waveBuilt = true;
    }
    // A base without a WaveData body still needs the parameters and crests for the other bodies.
    if (!waveBuilt)
        wave = UserWaveDataBody::build(input.wave, input.points, input.gain, input.stereo);

    int waveParamIndex = 0;
    for (file::ZqFileBody &body : bodies) {
        Table table;
        switch (body.category) {
        case PS::Tone:
            table = getPsHash(body);
            applyTone(table, input.firstWavFileName);
            setPsHash(body, table);
            break;
        case PS::WaveParam: {
            // WaveParam bodies are counted in file order: the first five take left parameters,
            // later ones take right parameters in stereo, and otherwise a default parameter.
            const int i = waveParamIndex++;
            audio::NdpcmParameter p;
            if (i < UserWaveConvertWidget::kSplitCount)
                p = i < wave.left.size() ? wave.left.at(i) : p;
            else if (input.stereo)
                p = i - 5 < wave.right.size() ? wave.right.at(i - 5) : p;
            table = getPsHash(body);
            applyWaveParameter(table, p, input.pointsAre42k, input.rate);
            setPsHash(body, table);
            break;
        }
        case PS::Sampling:
            table = getPsHash(body);
            applySampling(table, input, wave.crests);
            setPsHash(body, table);
            break;
        default: break;
        }
    }
    // Only the copy's bodies change; base is left as it was.
    copy.setDataList(bodies);
    return copy;
}

file::FileError::E UserWaveToneFile::decode(const file::ZqSamplingDataFile &file, Loaded *out, quint32 fallbackRate)
{
    const int splits = UserWaveConvertWidget::kSplitCount;
    quint32 rate = 0;
    bool stereo = false;
    bool hasSampling = false;
    bool hasWave = false;
    QList<audio::NdpcmParameter> parameters;
    QList<CrestPointPair> crests;
    QByteArray waveBytes;

    for (const file::ZqFileBody &body : file.dataList()) {
        if (body.category == PS::WaveParam) {
            const Table t = getPsHash(body);
            // The rate is read from the first WaveParam body only.
            if (parameters.isEmpty())
                rate = t.value(QStringLiteral("|WAVEPARAM_SAMPLING_RATE|0"));
            audio::NdpcmParameter p;
            p.start = t.value(QStringLiteral("0|WAVEPARAM_START_POINTS_POINT|0"));
            p.loop = t.value(QStringLiteral("0|WAVEPARAM_LOOP_POINTS_TOP|0"));
            p.end = t.value(QStringLiteral("0|WAVEPARAM_LOOP_POINTS_END|0"));
            p.startIntegralWave = qint32(t.value(QStringLiteral("0|WAVEPARAM_START_POINTS_INTEGRAL_WAVE|0")));
            p.loopIntegralWave = qint32(t.value(QStringLiteral("0|WAVEPARAM_LOOP_POINTS_INTEGRAL_WAVE|0")));
            parameters.append(p);
        } else if (body.category == PS::Sampling) {
            const Table t = getPsHash(body);
            hasSampling = true;
            stereo = t.value(QStringLiteral("|SAMPLING_LOOPER_CHANNEL|0")) != 0;
            // If several Sampling bodies are present, the last one's crests and channel mode are
            // kept.
            crests.clear();
            for (int k = 0; k < 2 * splits; ++k) {
                const quint32 base = k < splits ? kCrestBaseLeft : kCrestBaseRight;
                const auto crest = [&](const char *pointName, const char *valueName) {
                    CrestPointInfo c;
                    c.value = QByteArray(4, '\0');
                    const quint32 point = t.value(userWaveToneBlockKey(k, pointName));
                    // A point below the channel base leaves the crest invalid, with four zero
                    // bytes.
                    if (point >= base) {
                        c.valid = true;
                        // Anything past 2^31 lies outside every channel; it stays invalid.
                        if (point - base > quint32(std::numeric_limits<qint32>::max()))
                            c.valid = false;
                        else
                            c.point = qint32(point - base);
                        qToLittleEndian<quint32>(t.value(userWaveToneBlockKey(k, valueName)), c.value.data());
                    }
                    return c;
                };
                crests.append({crest("SAMPLING_SPLIT_CRESTVALUE_BEFORE_START_POINT",
                                     "SAMPLING_SPLIT_CRESTVALUE_BEFORE_START_VALUE"),
                               crest("SAMPLING_SPLIT_CRESTVALUE_AFTER_END_POINT",
                                     "SAMPLING_SPLIT_CRESTVALUE_AFTER_END_VALUE")});
            }
        } else if (body.category == PS::WaveData) {
            waveBytes = body.data;
            hasWave = true;
        }
    }

    // Ten parameter sets are needed, five per channel even in mono, and the body must be exactly
    // 524,284 bytes long.
    if (!hasSampling || !hasWave || parameters.size() < 2 * splits || waveBytes.size() != UserWaveDataBody::kBodySize)
        return file::FileError::Format;
    // A rate that is neither supported rate is replaced by fallbackRate; a fallback of 0 makes the
    // file unreadable.
    if (rate != UserWaveConvertWidget::kRate21k && rate != UserWaveConvertWidget::kRate42k) {
        if (fallbackRate == 0)
            return file::FileError::Format;
        rate = fallbackRate;
    }

    // In stereo the left data runs from byte 508 up to 262,140 (261,632 bytes) and the right data
    // from 262,652 to the end; in mono the left data runs to the end.
    const QByteArray leftArea =
        stereo ? waveBytes.mid(UserWaveDataBody::kLeftDataOffset,
                               UserWaveDataBody::kLeftPartSize - UserWaveDataBody::kLeftDataOffset)
               : waveBytes.mid(UserWaveDataBody::kLeftDataOffset);
    const QByteArray rightArea = stereo ? waveBytes.mid(UserWaveDataBody::kRightDataOffset) : QByteArray();

    const audio::NdpcmConverter converter;
    const audio::NdpcmConverterIoData left = converter.ndpcmToPcm({leftArea, parameters.mid(0, splits)});
    QByteArray pcmL = left.data;
    QByteArray pcmR;
    if (stereo) {
        // The right channel keeps its own integral wave values, but it takes the left channel's
        // start, loop and end.
        QList<audio::NdpcmParameter> rightParameters = parameters.mid(splits, splits);
        for (int i = 0; i < splits; ++i) {
            rightParameters[i].start = parameters.at(i).start;
            rightParameters[i].loop = parameters.at(i).loop;
            rightParameters[i].end = parameters.at(i).end;
        }
        pcmR = converter.ndpcmToPcm({rightArea, rightParameters}).data;
    }

    // The bytes saving overwrote around each split; a crest outside the decoded channel
    // is not the file's own and never grows the channel.
    const auto restore = [](QByteArray &pcm, const CrestPointInfo &c) {
        // A crest needs all four of its bytes inside the decoded channel: a point of 10 needs at
        // least 14 bytes.
        if (!c.valid || c.point < 0 || qsizetype(c.point) + 4 > pcm.size())
            return;
        pcm.replace(qsizetype(c.point), 4, c.value);
    };
    for (int j = 0; j < splits && j < crests.size(); ++j) {
        restore(pcmL, crests.at(j).first);
        restore(pcmL, crests.at(j).second);
        if (stereo && j + splits < crests.size()) {
            restore(pcmR, crests.at(j + splits).first);
            restore(pcmR, crests.at(j + splits).second);
        }
    }
    // An odd trailing byte is dropped; the right channel is cut or zero-padded to the left one's
    // length so their samples pair up.
    if (pcmL.size() % 2)
        pcmL.chop(1);
    if (stereo && pcmR.size() != pcmL.size())
        pcmR.resize(pcmL.size(), '\0');

    out->rate = rate;
    out->stereo = stereo;
    out->pcmL = pcmL;
    out->pcmR = pcmR;
    out->points.clear();
    for (int i = 0; i < splits; ++i) {
        // The page points come from the parameters the left decode returns, with the loop
        // converted as a loop point and the start and end as plain points.
        const audio::NdpcmParameter p = i < left.parameters.size() ? left.parameters.at(i) : audio::NdpcmParameter();
        out->points.append({ted::data::Sampling::calcPoint_PsDataToGui(false, p.start),
                            ted::data::Sampling::calcPoint_PsDataToGui(true, p.loop),
                            ted::data::Sampling::calcPoint_PsDataToGui(false, p.end)});
    }
    return file::FileError::None;
}

}  // namespace kyv::vyro::gui
