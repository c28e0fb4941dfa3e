#pragma once

#include "base/types/commandrecords.h"
#include "files/cardaudioinfo.h"

#include <QList>
#include <QMap>
#include <QMimeData>
#include <QStringList>

class QWidget;

namespace kyv::vyro::file {
class PackageFile;
}

namespace kyv::vyro::data {

class DataCategory;

// The payload of every drag inside the librarian: the dragged files, keyboard areas or
// package entries as typed fields. The view that starts the drag fills what applies;
// drop targets recognise it with qobject_cast and read the fields. The payload does not
// own the source widget, the category or the package.
class MimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit MimeData(QWidget *source);

    QStringList m_filePaths;
    // Keyboard areas (the model's first area number plus the row), or package entry
    // indexes when dragged from a package.
    QList<int> m_areas;
    // What the keyboard list showed for each dragged area, compared before receiving.
    QMap<int, comm::UserDataCompareInfo> m_compareInfos;
    QWidget *m_sourceWidget = nullptr;
    const DataCategory *m_category = nullptr;
    file::PackageFile *m_packageFile = nullptr;
    // The SD-card audio directory entries of dragged audio files.
    QList<file::CardAudioInfo> m_audioInfos;
    // Whether the trash accepts the drag.
    bool m_deletable = true;
};

}  // namespace kyv::vyro::data
