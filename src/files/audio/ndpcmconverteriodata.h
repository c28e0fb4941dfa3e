#pragma once

#include "files/audio/ndpcmparameter.h"

#include <QByteArray>
#include <QList>

namespace kyv::vyro::audio {

// Input and output of the NDPCM coder: sample bytes and the split parameters whose
// addresses are translated along with them.
struct NdpcmConverterIoData {
    QByteArray data;
    QList<NdpcmParameter> parameters;
};

}  // namespace kyv::vyro::audio
