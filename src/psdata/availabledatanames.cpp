/*
 * Rewrites the characters of a packed parameter body's name parameters so that each one passes the
 * keyboard's data-name rules. Each name element's bit place is found through the category's
 * bit-placement table. The character code at that place is run alone through the file-name rules,
 * and only a code that changed is written back into the body.
 */
#include "psdata/availabledatanames.h"

#include "base/availablefilename.h"
#include "base/bitstreamhandler.h"
#include "catalogue/psids.h"
#include "psdata/bitplacecsvhandler.h"
#include "psdata/psdatacontainer.h"

#include <QHash>
#include <QString>

namespace kyv::ted::data {

namespace PS = kyv::vyro::sysex::PS;

QList<PS::ParamId> AvailableDataNames::nameParameters(Category category)
{
    switch (category) {
    case PS::Patch:
        return {kyv::PsId::Patch::EtcName};
    case PS::Tone:
        // The tone's own DSP goes to the keyboard with the tone and carries its name.
        return {kyv::PsId::Tone::Name, kyv::PsId::Tone::DspName};
    case PS::Dsp:
        return {kyv::PsId::Dsp::DspName};
    default:
        return {};
    }
}

QByteArray AvailableDataNames::toAvailable(Category category, QByteArray body)
{
    const QList<PS::ParamId> names = nameParameters(category);
    if (names.isEmpty())
        return body;
    // A hash keyed by container key gives each name element's place without scanning the table.
    // The pointers stay valid because the table's vector is kept unchanged for the life of the
    // process.
    QHash<QString, const BitPlaceCsvHandler::Line *> places;
    for (const BitPlaceCsvHandler::Line &line : BitPlaceCsvHandler::lines(category))
        places.insert(line.key, &line);

    for (const PS::ParamId &name : names) {
        const int count = PsGetParameterAttrib(category, name.id).elementCount;
        for (int i = 0; i < count; ++i) {
            const BitPlaceCsvHandler::Line *place =
                places.value(PsDataContainer::getKey(category, name.id, {}, uint(i)), nullptr);
            // Elements without a place, or whose last bit lies past the body's end, are skipped,
            // so nothing is ever written outside the body.
            if (!place || place->last / 8 >= quint32(body.size()))
                continue;
            const qint64 code = kyv::BitStreamHandler::read(body, place->first, place->last);
            // A negative read result is taken as unreadable and the element is left untouched.
            if (code < 0)
                continue;
            // A code past 16 bits is no character at all: it is replaced as one.
            const QChar c = code > 0xFFFF ? QChar(0x1F) : QChar(char16_t(code));
            const QChar allowed = kyv::vyro::etc::AvailableFileName::toAvailableDataName(QString(c)).at(0);
            // Writing only on change leaves every allowed character's bits exactly as they were.
            if (allowed != c)
                kyv::BitStreamHandler::write(body, allowed.unicode(), place->first, place->last);
        }
    }
    return body;
}

}  // namespace kyv::ted::data
