/*
 * Finds files next to the target whose names are the target's name, a dot and six letters or
 * digits, and deletes the regular ones.
 */
#include "base/stalesavetemporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kyv::vyro::etc {

int StaleSaveTemporaries::remove(const QString &targetPath)
{
    const QFileInfo target(targetPath);
    const QString name = target.fileName();
    // A path ending in a separator has no file name, and the pattern would then match any hidden
    // ".XXXXXX" file.
    if (name.isEmpty())
        return 0;
    const QDir folder = target.absoluteDir();
    // escape() keeps the dot literal: for "a.ini", "a.ini.Ab12Cd" matches but "axini.Ab12Cd" does
    // not.
    const QRegularExpression ours(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(name)));
    int removed = 0;
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    for (const QString &candidate : names) {
        if (!ours.match(candidate).hasMatch())
            continue;
        const QFileInfo info(folder.absoluteFilePath(candidate));
        if (info.isSymLink() || !info.isFile())
            continue;
        if (QFile::remove(info.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

}  // namespace kyv::vyro::etc
