/*
 * Picks the icon shown for a file extension. It uses a lookup installed through setLookup when
 * there is one, and otherwise the desktop theme's icon for the MIME type that matches the
 * extension.
 */
#include "base/fileiconsource.h"

#include <QMimeDatabase>
#include <QMutex>

namespace kyv::vyro::etc {

namespace {

QMutex s_mutex;
FileIconSource::Lookup s_lookup;

QIcon themeIcon(const QString &extension)
{
    const QMimeType type
        = QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + extension, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    return icon;
}

}  // namespace

QIcon FileIconSource::icon(const QString &extension)
{
    Lookup lookup;
    {
        QMutexLocker lock(&s_mutex);
        lookup = s_lookup;
    }
    // The lookup is called after the lock is released, so a lookup that itself calls setLookup
    // does not deadlock.
    return lookup ? lookup(extension) : themeIcon(extension);
}

void FileIconSource::setLookup(Lookup lookup)
{
    QMutexLocker lock(&s_mutex);
    s_lookup = std::move(lookup);
}

}  // namespace kyv::vyro::etc
