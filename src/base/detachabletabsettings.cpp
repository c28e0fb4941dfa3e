/*
 * Reads and writes one tab's detached flag and geometry as the keys "<id>-Detached" and
 * "<id>-Geometry" inside the settings group. A null settings pointer makes both calls do nothing.
 */
#include "base/detachabletabsettings.h"

#include <QSettings>

namespace kyv::vyro::etc {

namespace {
const QString kGroup = QStringLiteral("DetachableTab");
}

QString DetachableTabSettings::detachedKey(const QString &id)
{
    return QStringLiteral("%1-Detached").arg(id);
}

QString DetachableTabSettings::geometryKey(const QString &id)
{
    return QStringLiteral("%1-Geometry").arg(id);
}

void DetachableTabSettings::load(QSettings *settings, const QString &tabId)
{
    if (!settings)
        return;
    settings->beginGroup(kGroup);
    detached = settings->value(detachedKey(tabId), false).toBool();
    // A tab that was never saved reads back as an empty QRect.
    geometry = settings->value(geometryKey(tabId)).toRect();
    settings->endGroup();
}

void DetachableTabSettings::save(QSettings *settings) const
{
    if (!settings)
        return;
    settings->beginGroup(kGroup);
    settings->setValue(detachedKey(id), detached);
    // Skipping the write keeps the last unmaximised geometry in the file.
    if (!maximized)
        settings->setValue(geometryKey(id), geometry);
    settings->endGroup();
    settings->sync();
}

}  // namespace kyv::vyro::etc
