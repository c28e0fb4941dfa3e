/*
 * Gathers card candidates by listing the subfolders of each mount folder and dropping those that
 * resolve to a volume already seen.
 */
#include "base/sdcarddirectory.h"

#include "base/settings.h"

#include <QDir>
#include <QSet>

namespace kyv::vyro::etc {

QList<QFileInfo> SdCardDirectory::get()
{
    return get(Settings::get()->m_sdCardMountRoots);
}

QList<QFileInfo> SdCardDirectory::get(const QStringList &mountRoots)
{
    QList<QFileInfo> result;
    QSet<QString> seen;
    for (const QString &root : mountRoots) {
        if (root.isEmpty())
            continue;
        const QDir dir(root);
        if (!dir.exists())
            continue;
        const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
            // The canonical path follows links, so a card reached from two mount folders counts
            // once, and a broken link has no canonical path and is skipped. The entry itself, not
            // its canonical path, is returned.
            const QString canonical = entry.canonicalFilePath();
            if (canonical.isEmpty() || seen.contains(canonical))
                continue;
            seen.insert(canonical);
            result.append(entry);
        }
    }
    return result;
}

}  // namespace kyv::vyro::etc
