/*
 * Turns byte counts into whole megabytes and a locale-formatted "N MB" text for the Audio page.
 */
#include "cardaudio/audiosizetext.h"

#include <QLocale>

#include <limits>

namespace kyv::vyro::gui {

int AudioSizeText::megabytes(quint64 bytes)
{
    constexpr quint64 Megabyte = 1048576;
    // Example: 1000 bytes gives 1, 0 gives 0, and 3145727 bytes gives 2.
    if (bytes > 0 && bytes < Megabyte)
        return 1;
    const quint64 whole = bytes / Megabyte;
    return whole > quint64(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(whole);
}

QString AudioSizeText::text(quint64 bytes)
{
    return QLocale().toString(megabytes(bytes)) + QStringLiteral(" MB");
}

}  // namespace kyv::vyro::gui
