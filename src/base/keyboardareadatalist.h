#pragma once

#include "base/keyboardareadata.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kyv::vyro::data {

// The user areas of one data category modelled as numbered files (0.ZPF, 1.ZPF, ...) in a
// local folder; index i is area i.
class KeyboardAreaDataList : public QList<KeyboardAreaData>
{
public:
    static inline const QString defaultFolder = QStringLiteral("RemoteDir");

    // Rebuilds the list for a category given by its file-name patterns (the first one
    // names the extension, "*.ZPF") and the model's highest area number; the folder,
    // relative to the current directory, is created when missing. A negative highest
    // area leaves the list empty.
    void reload(const QStringList &fileNameFilters, int areaMaxNum, const QString &folder = defaultFolder);
};

}  // namespace kyv::vyro::data
