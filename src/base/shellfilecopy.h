#pragma once

#include <QDir>
#include <QFileInfo>
#include <QList>

namespace kyv::vyro::etc {

// Copies files into a folder, each under a name that is free there.
class ShellFileCopy
{
public:
    // Copies every file (see DirectoryManager::copyFile for the names), going on after a
    // failure. False for an empty list or when any copy failed.
    static bool execute(const QList<QFileInfo> &files, const QDir &dir);
};

}  // namespace kyv::vyro::etc
