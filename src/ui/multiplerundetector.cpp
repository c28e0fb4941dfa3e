#include "ui/multiplerundetector.h"

#include <QDir>
#include <QLockFile>
#include <QMutex>
#include <QStandardPaths>

#include <memory>

#include <unistd.h>

namespace kyv::vyro::etc {

namespace {
const QString kApplicationName = QStringLiteral("BrenvoM4");
}  // namespace

QString MultipleRunDetector::lockFilePath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(kApplicationName + QStringLiteral(".lock"));
    // No usable runtime folder: the shared temporary folder, made per user by name.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("%1-%2.lock").arg(kApplicationName).arg(getuid()));
}

bool MultipleRunDetector::multipleRun()
{
    static QMutex mutex;
    static std::unique_ptr<QLockFile> held;
    QMutexLocker lock(&mutex);
    if (held)
        return false;

    auto file = std::make_unique<QLockFile>(lockFilePath());
    // A running copy's lock never becomes stale with age; only a lock whose process is
    // gone is taken over.
    file->setStaleLockTime(0);
    if (file->tryLock(0)) {
        held = std::move(file);
        return false;
    }
    if (file->error() == QLockFile::LockFailedError)
        return true;
    // The lock cannot be made at all (unwritable folder): refusing would keep the
    // program from ever starting, so it runs without the guard.
    qWarning("MultipleRunDetector: cannot create %s", qPrintable(lockFilePath()));
    return false;
}

}  // namespace kyv::vyro::etc
