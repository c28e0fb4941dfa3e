/*
 * Supplies the DSP id and category that CommonFormatFile uses when it initialises and checks a
 * file.
 */
#include "files/dspdatafile.h"

#include "base/dspdatacategory.h"

namespace kyv::vyro::file {

QString DspDataFile::correctDataId() const
{
    return QStringLiteral("DS7F");
}

const data::DataCategory *DspDataFile::dataCategory() const
{
    return data::dspDataCategory();
}

}  // namespace kyv::vyro::file
