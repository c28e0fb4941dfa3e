#pragma once

#include "files/audio/ndpcmconverter.h"

#include <QString>

#include <memory>

class QIODevice;

namespace kyv::ted::data {

// Writes count bytes of one value at the device's position, in pieces (nothing for a
// count of 0 or less). Throws the device's error text (a QString) when a write fails.
void writeRepeatedByte(QIODevice *device, qint64 count, char byte);

// The layout rules of one wave format in the wave memory image: which data file holds
// the wave (its base name plus suffix()) and what fill goes before it.
class WaveDataInfo
{
public:
    virtual ~WaveDataInfo();

    // The rules for a wave format's display text: one containing "EDPCM" gives the EDPCM
    // rules, else one containing "NDPCM" the NDPCM rules, else the others (case-sensitive).
    static std::shared_ptr<WaveDataInfo> forWaveFormat(const QString &format);

    virtual QString suffix() const = 0;
    // The fill a wave of this format needs when it would start at the position.
    virtual qint64 paddingSize(quint64 position) const;
    // Writes that fill (bytes of 0xFF) at the device's position; returns its size.
    qint64 padding(QIODevice *device) const;
};

class EdpcmWaveDataInfo : public WaveDataInfo
{
public:
    QString suffix() const override;
};

// NDPCM waves start on a frame boundary of the keyboard's decoder.
class NdpcmWaveDataInfo : public WaveDataInfo
{
public:
    static constexpr int border = kyv::vyro::audio::NdpcmConverter::ND_FLAME_ALL_SIZE;

    QString suffix() const override;
    qint64 paddingSize(quint64 position) const override;
};

class EtcWaveDataInfo : public WaveDataInfo
{
public:
    QString suffix() const override;
};

}  // namespace kyv::ted::data
