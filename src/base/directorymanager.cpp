#include "base/directorymanager.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <unistd.h>

namespace kyv::vyro::etc {

namespace {

// Whether anything, a dangling symbolic link included, holds the path.
bool isTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

enum class Reserve { Created, Taken, Failed };

// Creates the empty file only when nothing exists at the path (O_CREAT | O_EXCL).
Reserve reserve(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        file.close();
        return Reserve::Created;
    }
    return isTaken(path) ? Reserve::Taken : Reserve::Failed;
}

// Splits a file name at its first dot: "My.Song.ZPF" -> "My" and ".Song.ZPF";
// "README" -> "README" and "".
std::pair<QString, QString> splitAtFirstDot(const QString &fileName)
{
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {fileName, QString()};
    return {fileName.left(dot), fileName.mid(dot)};
}

bool makePrivateDirectory(const QDir &dir)
{
    const QString path = dir.absolutePath();
    if (!QDir().mkpath(path))
        return false;
    const QFileInfo info(path);
    // The folder may sit in a shared temporary folder: use it only when it is ours.
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::geteuid())
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ExeOwner);
}

}  // namespace

DirectoryManager::DirectoryManager(const QDir &dir)
    : m_dir(dir)
{
}

DirectoryManager::DirectoryManager(const QString &path)
    : m_dir(path)
{
}

QString DirectoryManager::getUniqueFilePath(const QString &baseName, const QString &extension, bool create) const
{
    QString suffix;
    quint64 n = 2;
    for (;;) {
        const QString candidate = m_dir.absoluteFilePath(baseName + suffix + extension);
        if (!isTaken(candidate)) {
            // Another process may take the name between the check and the creation;
            // then the next number is tried.
            if (!create || reserve(candidate) != Reserve::Taken)
                return candidate;
        }
        suffix = QStringLiteral("(%1)").arg(n);
        ++n;
    }
}

QString DirectoryManager::getUniqueFileName(const QString &baseName, const QString &extension, bool create) const
{
    return QFileInfo(getUniqueFilePath(baseName, extension, create)).fileName();
}

QString DirectoryManager::getRandomUniqueFilePath(const QString &extension, bool create, const QString &prefix) const
{
    constexpr int kNameLength = 8;
    constexpr int kTriesPerLength = 64;
    constexpr int kUuidDigits = 32;
    const int baseDigits = qMax(0, kNameLength - int(prefix.size()));
    for (int attempt = 0;; ++attempt) {
        // Widen the random part after many collisions: a long prefix or a crowded folder
        // cannot keep the search going forever.
        const int digits = qMin(baseDigits + attempt / kTriesPerLength, kUuidDigits);
        const QString hex = QUuid::createUuid().toString(QUuid::Id128);
        const QString name = (prefix + hex.left(digits)).toUpper();
        const QString candidate = m_dir.absoluteFilePath(name) + QLatin1Char('.') + extension;
        if (isTaken(candidate))
            continue;
        if (!create || reserve(candidate) != Reserve::Taken)
            return candidate;
    }
}

bool DirectoryManager::isWritable() const
{
    QFile probe(getRandomUniqueFilePath(QStringLiteral("dummy"), false));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

QString DirectoryManager::getRandomUniqueFileName(const QString &extension, bool create, const QString &prefix) const
{
    return QFileInfo(getRandomUniqueFilePath(extension, create, prefix)).fileName();
}

QDir DirectoryManager::getTemporaryDirectory()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QString name = m_temporaryDirectoryName;
    if (base.isEmpty()) {
        // The shared temporary folder: one folder per user.
        base = QDir::tempPath();
        name += QStringLiteral("-%1").arg(::geteuid());
    }
    return QDir(QDir(base).absoluteFilePath(name));
}

void DirectoryManager::cleanDirectory(const QDir &dir)
{
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot,
        QDir::DirsFirst | QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            const QDir sub(entry.absoluteFilePath());
            cleanDirectory(sub);
            dir.rmdir(entry.fileName());
        } else {
            QFile::remove(entry.absoluteFilePath());
        }
    }
}

void DirectoryManager::cleanTemporaryDirectory()
{
    const QDir tmp = getTemporaryDirectory();
    if (!tmp.exists())
        return;
    cleanDirectory(tmp);
    QDir().rmdir(tmp.absolutePath());
}

QString DirectoryManager::createTemporaryFile(const QString &name) const
{
    const QString fileName = QFileInfo(name).fileName();
    if (fileName.isEmpty())
        return QString();
    const QDir tmp = getTemporaryDirectory();
    if (!makePrivateDirectory(tmp))
        return QString();
    const QString target = tmp.absoluteFilePath(fileName);
    if (!QFile::copy(m_dir.absoluteFilePath(fileName), target))
        return QString();
    return target;
}

QString DirectoryManager::createTemporaryFile()
{
    return DirectoryManager(getTemporaryDirectory()).getRandomUniqueFilePath(QStringLiteral("tmp"), true, QString());
}

bool DirectoryManager::copyFile(const QString &path, const QDir &dir)
{
    const QFileInfo source(path);
    if (source.isDir() || !source.exists() || !dir.exists())
        return false;
    const auto [base, rest] = splitAtFirstDot(source.fileName());
    const DirectoryManager target(dir);
    // QFile::copy never overwrites; a name taken between the check and the copy makes
    // it look for the next free one.
    constexpr int kAttempts = 16;
    for (int i = 0; i < kAttempts; ++i) {
        const QString targetPath = target.getUniqueFilePath(base, rest, false);
        if (QFile::copy(source.absoluteFilePath(), targetPath))
            return true;
        if (!isTaken(targetPath))
            return false;
    }
    return false;
}

bool DirectoryManager::copyFileTo(const QString &name, const QDir &dir) const
{
    return copyFile(m_dir.absoluteFilePath(name), dir);
}

bool DirectoryManager::copyFileFrom(const QString &path) const
{
    return copyFile(path, QDir(m_dir.absolutePath()));
}

void DirectoryManager::copyFileFrom(const QStringList &paths) const
{
    for (const QString &path : paths)
        copyFileFrom(path);
}

}  // namespace kyv::vyro::etc
