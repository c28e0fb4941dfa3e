// Arbitrary bytes as keywords and parameter names: the look-ups must answer the neutral
// values and never read outside their tables.
#include "catalogue/psutility.h"

#include <QString>

#include <cstddef>
#include <cstdint>

using namespace kyv::vyro::sysex::PS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte is read below, so an empty input is skipped.
    if (size == 0)
        return 0;
    // The byte is taken as signed, so 0xFF gives -1, which yields negative and out-of-range
    // categories.
    const qint32 number = static_cast<qint8>(data[0]);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    const QString utf8 = QString::fromUtf8(bytes);
    const QString latin1 = QString::fromLatin1(bytes);

    const Category c = PsUtility::stringToCategory(utf8);
    // A category found from a keyword must give back that keyword in upper case.
    if (c != NoCategory && PsUtility::keyword(c) != utf8.toUpper())
        __builtin_trap();
    PsUtility::stringToCategory(latin1);

    // Each check runs with both the arbitrary category and the parsed one, which may be
    // NoCategory.
    for (const Category cat : {Category(number), c}) {
        const unsigned id = PsUtility::stringToId(cat, latin1);
        const QString back = PsUtility::idToString(cat, id);
        // A nonzero id must map back to the exact input; 0 means not found.
        if (id != 0 && back != latin1)
            __builtin_trap();
        PsGetParameterAttrib(cat, id);
        // size times 97 gives ids far past any table.
        PsGetParameterAttrib(cat, static_cast<unsigned>(size) * 97u);
    }
    return 0;
}
