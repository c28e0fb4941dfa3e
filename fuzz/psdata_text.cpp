// Feeds arbitrary bytes to the text readers of the parameter-set data model: the DSP
// algorithm list and parameter files, name lists and display-string list files.
#include "fuzztemp.h"

#include "psdata/dspalgorithmlist.h"
#include "psdata/psdatalist.h"
#include "psdata/psitemstringtable.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzztemp::folder().isValid())
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString list = fuzztemp::path(QStringLiteral("in.lst"));
    const QString pls = fuzztemp::path(QStringLiteral("P.pls"));
    // Both files hold the same bytes; the parameter reader takes the .pls copy, and every list
    // reader takes the .lst copy.
    if (!fuzztemp::write(list, bytes) || !fuzztemp::write(pls, bytes))
        return 0;

    using namespace kyv::ted::data;
    DspParameters parameters;
    parameters.loadFromFile(pls);
    // Each typed parameter's default value goes through its type's string, range and user-value
    // conversions, results discarded; parameters whose type() is null are skipped.
    for (const DspParameter7 &p : parameters.parameters7()) {
        if (const DspParameterType *t = p.type()) {
            (void)t->getString(p.defaultValue());
            (void)t->midiValueRange(p.defaultValue());
            (void)t->midiValueToUserValue(p.defaultValue());
        }
    }
    DspAlgorithmList algorithms;
    algorithms.loadFromFile(list);

    PsDataList names;
    // A FileError thrown by load is caught here, so the static string-list reader below still runs
    // on the same file.
    try {
        names.load(list);
    } catch (QFile::FileError) {
    }
    (void)PsItemStringTable::loadStringListFromFile(list);
    return 0;
}
