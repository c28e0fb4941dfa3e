#pragma once

#include "files/packagefiledatacategory.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

class QFile;

namespace kyv::vyro::file {

// A package (".ZPK"): user data of one keyboard model for every data category, one
// element per area. On disk a zip archive holding the control file "package.dat" and one
// entry per filled element, named "<area>.<suffix>"; the control file lists the
// categories (in ascending id order) with each element's entry name and display name.
//
// Entries are read whole into memory; each entry's declared size is checked against
// ZipHandler::maxEntrySize() before anything is allocated. Only regular files are read,
// the archive and the local files of its elements alike. A save writes the new archive
// through a WholeFileWriter and replaces the target through it, as every save of the
// program does, only when every entry was written and read back intact.
class PackageFile
{
public:
    static inline const QString s_packageControllerFileName = QStringLiteral("package.dat");
    static inline const QString s_packageTitle = QStringLiteral("VALKO KYV VYROSTATION PACKAGE FILE");
    static inline const QString s_packageVersionKey = QStringLiteral("VERSION");
    static inline const QString s_packageVersion = QStringLiteral("1");
    static inline const QString s_packageModelNameKey = QStringLiteral("MODELNAME");
    static inline const QString s_lineFeed = QStringLiteral("\n");
    static constexpr QChar s_separator = QLatin1Char(':');

    // getData results.
    enum DataResult { DataRead = 0, NoData = 1, DataUnreadable = 2 };

    // A package with count empty elements for every (id, count) pair with count above 0.
    static PackageFile createInitialData(const QList<QPair<QString, int>> &categories, const QString &modelName);

    // Reads the archive's control file. False, with the object unchanged, when the
    // archive or its "package.dat" cannot be read or the header is wrong, and at once,
    // before anything is read, for anything but a regular file (a FIFO, a device, a
    // folder).
    bool load(const QString &path);
    // Sizes of archived elements from the archive's entries; false when the archive
    // cannot be opened or some element's entry is not found (an empty element never is).
    bool updateFileSizeInfoFromZip();
    // Writes the package to target; false (target untouched) on any failure, a target
    // that is no regular file once links are followed among them, with the reason in
    // why: the writer's (a full disk, a file-size limit, a refused target) or the entry
    // that could not be read.
    bool save(const QString &target, QString *why = nullptr) const;

    QByteArray getControlFileByteArray() const;
    void setLocalFileData(const QString &category, int area, const QString &localPath);
    void cleanInvalidLocalFile();
    // DataRead with the element's bytes, NoData for an archived element without an entry
    // name, DataUnreadable when its entry cannot be read. A local file that cannot be read
    // gives empty bytes and DataRead.
    int getData(const QString &category, int area, QByteArray &out) const;
    // The display name of an archived element, the local path of a local one, empty when
    // there is no such element.
    QString getDisplayFileName(const QString &category, int area) const;
    PackageFileElement getSamePosElement(const PackageFile *other, const QString &category, int area) const;
    PackageFileDataCategory *getCategoryData(const QString &category);
    const PackageFileDataCategory *getCategoryData(const QString &category) const;
    bool isEmpty() const;
    bool isModelMatched(const QString &name) const;
    bool verifyData() const { return true; }
    void copyFrom(const PackageFile &other) { *this = other; }

    const QMap<QString, PackageFileDataCategory> &categories() const { return m_categories; }
    QString filePath() const { return m_filePath; }
    QString modelName() const { return m_modelName; }

    static QByteArray fileToByteArray(const QString &path);
    static QByteArray fileToByteArray(QFile *file);
    // Lines of the text (LF or CR LF), up to the first empty line.
    static QStringList byteArrayToStringList(const QByteArray &bytes);
    // The title line, "VERSION:1" and "MODELNAME:<non-empty>", exactly; the model name
    // holds no control character (a CR in it would not survive the next save).
    static bool checkHeader(const QStringList &lines);
    // The categories a package for the model may hold, with their area counts. A model
    // this program does not know gets the categories of every model it knows, each with
    // its largest area count, so the sender can still say the model does not match.
    static QMap<QString, int> categoryLimits(const QString &modelName);
    static QByteArray loadPackageControllerBinary(const QString &path);
    static QByteArray loadPackageControllerBinary(void *archive);
    // The whole entry, or empty bytes when it is missing, unreadable, too large or fails
    // its CRC check.
    static QByteArray loadFileFromPackage(void *archive, const QString &name);
    // Parses the control file. Refused: a category the model does not have, a category
    // listed twice, or more elements than the category has areas (so a small file
    // cannot make millions of elements). A line with an even field count is skipped.
    bool loadController(const QByteArray &bytes);
    bool loadController(const QString &path);

    // Adds one entry (deflate, default level, zero date and attributes); false when any
    // step of writing it fails.
    static bool appendFileToZip(void *archive, const QString &name, const QByteArray &data);
    static bool appendFileToZip(void *archive, const QString &name, const QString &localPath);
    static bool appendFilesToZip(void *archive, const QStringList &names, const QStringList &localPaths);

    bool operator==(const PackageFile &) const = default;

private:
    QMap<QString, PackageFileDataCategory> m_categories;
    QString m_filePath;
    QString m_modelName;
};

}  // namespace kyv::vyro::file

Q_DECLARE_METATYPE(kyv::vyro::file::PackageFile)
