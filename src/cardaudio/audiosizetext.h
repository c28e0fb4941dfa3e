#pragma once

#include <QString>
#include <QtGlobal>

namespace kyv::vyro::gui {

// The sizes of the Audio page, in whole megabytes (1048576 bytes).
struct AudioSizeText {
    // bytes / 1048576 with the remainder dropped, but 1 for anything from 1 byte to just
    // under a megabyte, so that a short recording never shows as nothing. Capped at the
    // largest int, which the capacity bar takes.
    static int megabytes(quint64 bytes);
    // "0 MB" for 0 bytes, else the megabytes in the default locale followed by " MB".
    static QString text(quint64 bytes);
};

}  // namespace kyv::vyro::gui
