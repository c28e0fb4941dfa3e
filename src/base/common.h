#pragma once

#include <QDir>
#include <QString>

namespace kyv::vyro::data {

class Common
{
public:
    // The folder of an SD card in which the keyboard keeps its audio data.
    static const QString musicDatDirName;

    // QDir(path), after creating the folder with every missing parent (a failure is ignored).
    static QDir setupDir(const QString &path);
};

}  // namespace kyv::vyro::data
