/*
 * Gives the performance file its extension, description and category, and loads it by running the
 * inherited single-body load on a copy and then reconciling the copy's stored data version with
 * the version the current keyboard expects for Patch. Only the pair 1 to 2 rewrites the body; 2 to
 * 1 only relabels it, equal versions pass through, and any other pair is refused. The object is
 * overwritten only after every step has succeeded.
 */
#include "files/zqperformancedatafile.h"

#include "base/keyboardinfo.h"
#include "psdata/bitplacecsvhandler.h"
#include "psdata/psallparameterhandler.h"

namespace kyv::vyro::file {

namespace PS = sysex::PS;

QString ZqPerformanceDataFile::fileExt() const { return QStringLiteral("ZPF"); }
QString ZqPerformanceDataFile::description() const { return QStringLiteral("Performance File"); }
sysex::PS::Category ZqPerformanceDataFile::category() const { return sysex::PS::Patch; }

AbstractFile::Error::E ZqPerformanceDataFile::load(QByteArray bytes)
{
    // Working on a copy means any early return leaves this object exactly as it was.
    ZqPerformanceDataFile loaded(*this);
    const Error::E result = loaded.Zq0File::load(bytes);
    if (result != Error::None)
        return result;

    const quint32 m = data::KeyboardInfo::sm_nowKeyboard->getDataVersion(PS::Patch);
    const quint32 v = loaded.m_version;
    if (v == 1 && m == 2) {
        using ted::data::BitPlaceCsvHandler;
        QHash<QString, uint> values = BitPlaceCsvHandler::binaryToPsTableHash(PS::Patch, loaded.m_body);
        for (int block = 0; block < 25; ++block) {
            const QString b = QString::number(block);
            // Keys have the form "<block>|<name>|0"; a key missing from the table reads as 0, so a
            // block without a target of 5 is left alone.
            if (values.value(b + QStringLiteral("|PATCH_ETC_MULTIFUNCKEY_KEYSETTING_TARGET|0")) == 5) {
                values.insert(b + QStringLiteral("|PATCH_ETC_MULTIFUNCKEY_KEYSETTING_INDEX2|0"), 0);
                values.insert(b + QStringLiteral("|PATCH_ETC_MULTIFUNCKEY_KEYSETTING_INDEX3|0"), 0);
            }
        }
        const QByteArray body = BitPlaceCsvHandler::psTableToBinary(
            PS::Patch, values, ted::data::PsAllParameterHandler::getDefaultAlignment(PS::Patch));
        // An empty pack result is refused rather than stored as the body.
        if (body.isEmpty())
            return Error::Format;
        loaded.m_body = body;
        loaded.m_version = 2;
    } else if (v == 2 && m == 1) {
        loaded.m_version = 1;
    } else if (v != m) {
        return Error::Format;
    }
    *this = loaded;
    return Error::None;
}

}  // namespace kyv::vyro::file
