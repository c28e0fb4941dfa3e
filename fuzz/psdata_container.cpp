// Feeds arbitrary bytes to the parameter-set container and the whole-set conversions: as
// a binary body of one of the categories with a bit-placement table (assigned, then
// packed again: the result must be the body's fields repacked), as a container file, and
// as bit-placement table text. A container file's values are then read by the one rule
// every reader takes (fitted into their ranges): a second reading must find nothing left
// to change.
#include "fuzztemp.h"

#include "psdata/bitplacecsvhandler.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/setvaluefit.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

namespace PS = kyv::vyro::sysex::PS;

const PS::Category kCategories[] = {PS::Patch, PS::Tone,     PS::Melody, PS::Drum,      PS::Drawbar,
                                    PS::LayerTone, PS::Synth, PS::Sampling, PS::Inst,   PS::WaveParam,
                                    PS::WaveData, PS::Dsp,   PS::Spec};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kyv::ted::data;
    if (size == 0)
        return 0;
    // The first byte chooses the category and, with its top bit, what the rest is: a
    // binary body (and table text), or a container file. Each run takes one way only,
    // as every way passes the whole parameter set through the container.
    const PS::Category category = kCategories[data[0] % std::size(kCategories)];
    const bool asFile = (data[0] & 0x80) != 0;
    const QByteArray body(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

    PsDataContainer container(category);
    container.unlock();
    if (asFile) {
        const QString path = fuzztemp::path(QStringLiteral("in.set"));
        if (fuzztemp::folder().isValid() && fuzztemp::write(path, body)) {
            try {
                container.load(path, QString(), PS::User, 0);
            } catch (QFile::FileError) {
            }
            (void)fitValuesToRanges(&container);
            if (!fitValuesToRanges(&container).isEmpty())
                std::abort();
            (void)PsAllParameterHandler::psDataToBinary(&container);
            for (auto it = container.data().begin(); it != container.data().end(); ++it)
                (void)container.getDataAsPsValue(it.key());
        }
        return 0;
    }
    PsAllParameterHandler::assignBinaryToPsData(&container, body);
    const QByteArray packed = PsAllParameterHandler::psDataToBinary(&container);
    const QByteArray expected = BitPlaceCsvHandler::psTableToBinary(
        category, BitPlaceCsvHandler::binaryToPsTable(category, body), PsAllParameterHandler::getDefaultAlignment(category));
    if (packed != expected)
        std::abort();

    (void)BitPlaceCsvHandler::parse(body);
    return 0;
}
