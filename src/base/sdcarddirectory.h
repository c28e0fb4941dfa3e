#pragma once

#include <QFileInfo>
#include <QList>
#include <QStringList>

namespace kyv::vyro::etc {

// Lists the mounted volumes that may be SD cards.
class SdCardDirectory
{
public:
    // The candidates under the mount folders of the settings (Settings::m_sdCardMountRoots).
    static QList<QFileInfo> get();
    // The folders directly under each mount folder, in the order of the mount folders and
    // by name within one: folders and symbolic links to folders, without hidden entries.
    // A mount folder that does not exist gives nothing; a volume reached twice is listed once.
    static QList<QFileInfo> get(const QStringList &mountRoots);
};

}  // namespace kyv::vyro::etc
