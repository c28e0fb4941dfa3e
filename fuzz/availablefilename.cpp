// Names from outside (keyboard data, SD-card directories, package entries) made into file
// and data names: whatever comes in, the result must be safe to use as one file name.
#include "base/availablefilename.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>

using kyv::vyro::etc::AvailableFileName;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkName(const QString &input)
{
    const QString name = AvailableFileName::get(input);
    check(!name.isEmpty());
    check(name != QLatin1String(".") && name != QLatin1String(".."));
    check(!name.startsWith(QLatin1Char('.')));
    check(name.toUtf8().size() <= AvailableFileName::maxFileNameBytes);
    check(!AvailableFileName::unavailableFileBaseNameSet().contains(name.toLower()));
    for (const QChar c : name) {
        check(c.unicode() >= 0x20 && c.unicode() != 0x7F);
        check(!AvailableFileName::unavailableFileNameCharSet().contains(c));
    }

    const QString data = AvailableFileName::toAvailableDataName(input);
    check(data.size() == input.size());
    for (const QChar c : data)
        check(c.unicode() >= 0x20 && c.unicode() <= 0x7E);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    checkName(QString::fromUtf8(bytes, qsizetype(size)));
    checkName(QString::fromLatin1(bytes, qsizetype(size)));
    // The same bytes as UTF-16 units, lone surrogates included.
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, size_t(units.size()) * sizeof(QChar));
    checkName(units);
    return 0;
}
