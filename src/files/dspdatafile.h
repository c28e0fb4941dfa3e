#pragma once

#include "files/commonformatfile.h"

namespace kyv::vyro::file {

// DSP data in the older common format (data id "DS7F").
class DspDataFile : public CommonFormatFile
{
public:
    QString correctDataId() const override;
    const data::DataCategory *dataCategory() const override;
};

}  // namespace kyv::vyro::file
