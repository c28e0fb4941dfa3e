#pragma once

#include <QString>

namespace kyv::vyro::etc {

class SdCardVolumeName
{
public:
    // The volume name of a card path: its last component ("NO NAME" for /media/u/NO NAME).
    static QString get(const QString &path);
};

}  // namespace kyv::vyro::etc
