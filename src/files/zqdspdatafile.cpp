/*
 * Reads DSP files, falling back to the older common format when the current one does not load.
 */
#include "files/zqdspdatafile.h"

#include "files/dspdatafile.h"

namespace kyv::vyro::file {

QString ZqDspDataFile::fileExt() const { return QStringLiteral("DS7"); }
QString ZqDspDataFile::description() const { return QStringLiteral("DSP-Data File"); }
sysex::PS::Category ZqDspDataFile::category() const { return sysex::PS::Dsp; }

AbstractFile::Error::E ZqDspDataFile::load(QByteArray bytes)
{
    if (Zq0File::load(bytes) == Error::None)
        return Error::None;

    DspDataFile old;
    // When both formats fail, the old format's error is returned, not the current one's.
    const Error::E result = old.load(bytes);
    if (result != Error::None)
        return result;
    if (!old.verifyData())
        return Error::Format;
    // The current DSP body carries two more bytes than the old one.
    setBody(old.body() + QByteArray("\x01\x00", 2));
    // A converted file records data version 0.
    m_version = 0;
    return Error::None;
}

qint64 ZqDspDataFile::maxFileSize() const
{
    // The bound also covers the old header with the largest Dsp body, so an old file is not
    // refused by size before conversion.
    return qMax(Zq0File::maxFileSize(), qint64(CommonFormatFile::HeaderSize) + maxBodySize(category()));
}

}  // namespace kyv::vyro::file
