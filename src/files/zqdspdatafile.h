#pragma once

#include "files/zq0file.h"

namespace kyv::vyro::file {

// The DSP data file ".DS7": one body of category Dsp.
class ZqDspDataFile : public Zq0File
{
public:
    QString fileExt() const override;
    QString description() const override;
    sysex::PS::Category category() const override;
    // Also reads DSP data of the older common format and converts it.
    Error::E load(QByteArray bytes) override;
    // The larger of the two formats: the old one has a 276-byte header.
    qint64 maxFileSize() const override;
};

}  // namespace kyv::vyro::file
