/*
 * Looks up and caches the desktop icon for a file extension. lookUp() falls back step by step to a
 * generic file icon, associatedFileIcon() caches each result under a mutex, and install() hands
 * that cached lookup to FileIconSource.
 */
#include "ui/iconprovider.h"

#include "base/fileiconsource.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStyle>

namespace kyv::vyro::etc {

namespace {

QIcon lookUp(const QString &extension)
{
    // The icon comes from the file's name (its MIME type and the icon theme); no file
    // needs to exist for that.
    QFileIconProvider provider;
    QIcon icon = provider.icon(QFileInfo(QStringLiteral("file.") + extension));
    // The fallbacks are the provider's generic file icon, then the style's icon, which needs a
    // QApplication; without one the result may stay null.
    if (icon.isNull())
        icon = provider.icon(QAbstractFileIconProvider::File);
    if (icon.isNull()) {
        if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
            icon = app->style()->standardIcon(QStyle::SP_FileIcon);
    }
    return icon;
}

}  // namespace

QIcon IconProvider::associatedFileIcon(const QString &extension)
{
    static QMutex m;
    static QHash<QString, QIcon> iconHash;
    // The mutex guards the shared hash against concurrent callers; a null icon is cached too, so a
    // miss is not looked up again.
    QMutexLocker lock(&m);
    auto it = iconHash.constFind(extension);
    if (it == iconHash.constEnd())
        it = iconHash.insert(extension, lookUp(extension));
    return it.value();
}

QIcon IconProvider::midiFileIcon()
{
    return associatedFileIcon(QStringLiteral("mid"));
}

QIcon IconProvider::waveFileIcon()
{
    return associatedFileIcon(QStringLiteral("wav"));
}

void IconProvider::install()
{
    FileIconSource::setLookup(&IconProvider::associatedFileIcon);
}

}  // namespace kyv::vyro::etc
