#pragma once

#include <QRect>
#include <QString>

class QSettings;

namespace kyv::vyro::etc {

// Detached state and window geometry of one detachable tab, kept in the settings file
// under the group "DetachableTab".
struct DetachableTabSettings
{
    QString id;              // the tab's identifier, composed by the main window
    bool detached = false;
    QRect geometry;          // geometry of the tab's own window
    bool maximized = false;  // a maximised window's geometry is not worth keeping

    // Fills detached and geometry for the tab `id`; leaves `id` and `maximized` alone.
    void load(QSettings *settings, const QString &id);
    // Writes the detached state, and the geometry unless maximised, then syncs the file.
    void save(QSettings *settings) const;

    static QString detachedKey(const QString &id);
    static QString geometryKey(const QString &id);
};

}  // namespace kyv::vyro::etc
