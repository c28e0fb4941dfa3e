/*
 * Copies each listed file into the folder through DirectoryManager::copyFile, trying every file
 * even after one fails, and reports whether all succeeded.
 */
#include "base/shellfilecopy.h"

#include "base/directorymanager.h"

namespace kyv::vyro::etc {

bool ShellFileCopy::execute(const QList<QFileInfo> &files, const QDir &dir)
{
    if (files.isEmpty())
        return false;
    bool allCopied = true;
    for (const QFileInfo &file : files) {
        if (!DirectoryManager::copyFile(file.absoluteFilePath(), dir))
            allCopied = false;
    }
    return allCopied;
}

}  // namespace kyv::vyro::etc
