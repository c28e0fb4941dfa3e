#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace kyv::vyro::etc {

// Finds names that are free in one folder, copies files into folders under such names and
// owns the application's private temporary folder. A value type bound to one folder.
class DirectoryManager
{
public:
    explicit DirectoryManager(const QDir &dir);
    explicit DirectoryManager(const QString &path);

    // Absolute path of baseName + extension in the folder, or of baseName + "(2)" +
    // extension, "(3)" and so on while something exists there. The extension includes
    // its dot (".ZPF"). With create set the name is reserved by creating the empty file
    // exclusively: an existing file is never truncated, and a name taken in the meantime
    // makes it try the next number.
    QString getUniqueFilePath(const QString &baseName, const QString &extension, bool create) const;
    QString getUniqueFileName(const QString &baseName, const QString &extension, bool create) const;

    // Absolute path of an eight-character upper-case name (the prefix followed by random
    // hexadecimal digits) + "." + extension that did not exist. The extension has no dot.
    // A prefix of eight characters or more still gets random digits once its plain form
    // is taken, so the search always ends.
    QString getRandomUniqueFilePath(const QString &extension, bool create, const QString &prefix = QString()) const;
    QString getRandomUniqueFileName(const QString &extension, bool create, const QString &prefix = QString()) const;
    // Whether a new file can be made in the folder: one is created under a random name
    // ("dummy" extension) and removed again.
    bool isWritable() const;

    // The application's private temporary folder, one per user: inside the runtime
    // folder (XDG_RUNTIME_DIR) or, without one, the system's temporary folder. Creates nothing.
    static QDir getTemporaryDirectory();
    // Deletes the folder's files and sub-folders; hidden entries and symbolic links stay
    // (and so do the folders that hold them). Failures are ignored.
    static void cleanDirectory(const QDir &dir);
    // Cleans the temporary folder, then removes it.
    static void cleanTemporaryDirectory();
    // Copies the file `name` of this folder (a path is reduced to its file name) into the
    // temporary folder, creating that folder (owner-only access) when needed. Returns the
    // copy's path, or an empty string when the copy fails (also when the name is taken there).
    QString createTemporaryFile(const QString &name) const;
    // A new empty file with a random name and the extension "tmp" in the temporary folder.
    static QString createTemporaryFile();

    // Copies the file into dir under a free name: the file's base name (up to the first
    // dot) numbered as getUniqueFilePath does, followed by the rest of its name, so
    // "My.Song.ZPF" arrives as "My.Song.ZPF" or "My(2).Song.ZPF" and "README" as
    // "README" or "README(2)". False for a folder, a missing file or a missing dir.
    static bool copyFile(const QString &path, const QDir &dir);
    bool copyFileTo(const QString &name, const QDir &dir) const;
    bool copyFileFrom(const QString &path) const;
    void copyFileFrom(const QStringList &paths) const;

    QDir dir() const { return m_dir; }

    static inline const QString m_temporaryDirectoryName =
        QStringLiteral("valkokyv_9fa2ccb4210f461ba59079c868b7d0bd");

private:
    QDir m_dir;
};

}  // namespace kyv::vyro::etc
