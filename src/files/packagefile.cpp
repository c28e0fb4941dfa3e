/*
 * A package is a zip archive holding one controller text entry (title, version, model name, one
 * line per category) and one entry for each area with data. Loading reads only the controller;
 * each element then either names an entry in the archive or points at a local file, as m_inArchive
 * says, and getData fetches the bytes on demand. Saving builds a new archive through a
 * WholeFileWriter. Archived elements are copied from the archive at m_filePath and local ones are
 * read from disk. The written archive is read back and checked against the recorded names, sizes
 * and CRCs before the commit.
 */
#include "files/packagefile.h"

#include "files/ziphandler.h"

#include "base/keyboardinfo.h"
#include "base/regularfile.h"
#include "base/wholefilewriter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <minizip/ioapi.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <limits>

namespace kyv::vyro::file {

using etc::ZipHandler;

namespace {

// What was written for one entry, to check the archive against before it is used.
struct WrittenEntry {
    QString name;
    quint64 size = 0;
    // This is the CRC-32 of the uncompressed data, the same value the zip directory records.
    quint32 crc = 0;
};

quint32 crcOf(const QByteArray &data)
{
    // crc32 with a null buffer returns the starting value.
    uLong crc = crc32(0L, Z_NULL, 0);
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        // crc32 takes a uInt length, so the data goes in pieces of at most 1 GiB; a 3 GiB array
        // takes three calls.
        const uInt chunk = uInt(qMin<qsizetype>(left, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef *>(p), chunk);
        p += chunk;
        left -= chunk;
    }
    return quint32(crc);
}

// Reads every entry of the archive back and compares it with what was written: the
// same names in the same order, each entry's data complete, of the written size and CRC.
bool verifyArchive(const QString &path, const QList<WrittenEntry> &written)
{
    void *archive = ZipHandler::open(path);
    if (!archive)
        return false;
    bool ok = true;
    // The archive's entries are walked in order, each paired with the next written entry.
    int step = unzGoToFirstFile(archive);
    for (const WrittenEntry &expected : written) {
        unz_file_info info;
        QString name;
        QByteArray data;
        // The directory's name, size and CRC are checked first. The entry is then decompressed and
        // its CRC recomputed, which catches data that does not match its own header.
        if (step != UNZ_OK || !ZipHandler::getCurrentUnzipInfo(archive, info, name) || name != expected.name
            || info.uncompressed_size != expected.size || info.crc != expected.crc
            || !ZipHandler::unzipCurrent(archive, data) || crcOf(data) != expected.crc) {
            ok = false;
            break;
        }
        step = unzGoToNextFile(archive);
    }
    // Any entry left after the written ones also fails the check.
    if (ok && step != UNZ_END_OF_LIST_OF_FILE)
        ok = false;
    // The archive is closed even after a mismatch, and a failed close makes the result false too.
    return ZipHandler::close(archive) && ok;
}

// The archive's output: the zip writer's calls on the whole-file writer. The writer is
// open before the archive is; its close is the save's commit, not the archive's.
struct PackageFileOutput {
    etc::WholeFileWriter *writer;
    bool failed = false;
};

// The name argument is ignored. Write mode hands back the PackageFileOutput as the stream, so
// every other callback can cast its stream to it, and any other mode fails to open.
voidpf ZCALLBACK packageFileOutputOpen(voidpf opaque, const void *, int mode)
{
    return (mode & ZLIB_FILEFUNC_MODE_WRITE) ? opaque : nullptr;
}

uLong ZCALLBACK packageFileOutputRead(voidpf, voidpf, void *, uLong)
{
    // The output is never read; a read always returns 0 bytes.
    return 0;
}

uLong ZCALLBACK packageFileOutputWrite(voidpf, voidpf stream, const void *buffer, uLong size)
{
    auto *output = static_cast<PackageFileOutput *>(stream);
    // A short write marks the output as failed, so the save reports the writer's own error string.
    if (output->writer->write(static_cast<const char *>(buffer), qint64(size)) == qint64(size))
        return size;
    output->failed = true;
    return 0;
}

ZPOS64_T ZCALLBACK packageFileOutputTell(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<PackageFileOutput *>(stream)->writer->pos());
}

long ZCALLBACK packageFileOutputSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *output = static_cast<PackageFileOutput *>(stream);
    qint64 base = 0;
    // SEEK_SET keeps base 0. SEEK_END with offset 0 moves to the writer's size.
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = output->writer->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = output->writer->size();
    if (output->writer->seek(base + qint64(offset)))
        return 0;
    output->failed = true;
    return -1;
}

int ZCALLBACK packageFileOutputClose(voidpf, voidpf)
{
    // Reports success without closing, so zipClose succeeds while the writer stays open for the
    // check and the commit.
    return 0;
}

int ZCALLBACK packageFileOutputError(voidpf, voidpf stream)
{
    // This reports 1 once any write or seek has failed.
    return static_cast<PackageFileOutput *>(stream)->failed ? 1 : 0;
}

zlib_filefunc64_def packageFileOutputFunctions(PackageFileOutput *output)
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = packageFileOutputOpen;
    functions.zread_file = packageFileOutputRead;
    functions.zwrite_file = packageFileOutputWrite;
    functions.ztell64_file = packageFileOutputTell;
    functions.zseek64_file = packageFileOutputSeek;
    functions.zclose_file = packageFileOutputClose;
    functions.zerror_file = packageFileOutputError;
    // opaque reaches packageFileOutputOpen, which returns it as the stream.
    functions.opaque = output;
    return functions;
}

}  // namespace

// Categories with a count of 0 or less are skipped, and each of the others gets count empty
// elements. A repeated id replaces the earlier entry in the map.
PackageFile PackageFile::createInitialData(const QList<QPair<QString, int>> &categories, const QString &modelName)
{
    PackageFile package;
    package.m_modelName = modelName;
    for (const auto &[id, count] : categories) {
        if (count <= 0)
            continue;
        PackageFileDataCategory category;
        category.m_name = id;
        for (int i = 0; i < count; ++i)
            category.m_elements.append(PackageFileElement());
        package.m_categories.insert(id, category);
    }
    return package;
}

bool PackageFile::load(const QString &path)
{
    // The controller is read by absolute path. The load fails when the archive cannot be opened or
    // closed, or when the entry is missing or empty.
    const QByteArray bytes = loadPackageControllerBinary(QFileInfo(path).absoluteFilePath());
    if (bytes.isEmpty())
        return false;
    // The path is taken only with the contents: a package whose file path named another
    // archive than its elements came from would save the wrong entries.
    PackageFile loaded(*this);
    // Parsing works on a copy, so a rejected controller leaves this package unchanged.
    if (!loaded.loadController(bytes))
        return false;
    // The path is stored as given, not made absolute.
    loaded.m_filePath = path;
    *this = loaded;
    return true;
}

bool PackageFile::updateFileSizeInfoFromZip()
{
    // Sizes come from the archive's directory. An element whose entry name is empty or not found,
    // or whose size exceeds maxEntrySize or int, keeps its old size and makes the result false,
    // while the rest are still updated.
    void *archive = ZipHandler::open(m_filePath);
    if (!archive)
        return false;
    bool all = true;
    for (PackageFileDataCategory &category : m_categories) {
        for (PackageFileElement &e : category.m_elements) {
            // Entry names are looked up in the local 8-bit encoding, the same encoding
            // appendFileToZip writes them in.
            const QByteArray name = e.m_archiveName.toLocal8Bit();
            unz_file_info info;
            QString stored;
            if (!name.isEmpty() && unzLocateFile(archive, name.constData(), 0) == UNZ_OK
                && ZipHandler::getCurrentUnzipInfo(archive, info, stored)
                && info.uncompressed_size <= ZipHandler::maxEntrySize()
                && info.uncompressed_size <= uLong(std::numeric_limits<int>::max())) {
                e.m_size = int(info.uncompressed_size);
            } else {
                all = false;
            }
        }
    }
    ZipHandler::close(archive);
    return all;
}

bool PackageFile::save(const QString &target, QString *why) const
{
    // The reason is stored only when why is non-null, and the save always reports false.
    const auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QFileInfo targetInfo(target);
    // A target such as "folder/" has an empty file name.
    if (targetInfo.fileName().isEmpty())
        return refuse(QStringLiteral("no file name"));
    if (targetInfo.isDir())
        return refuse(QStringLiteral("not a regular file"));

    // The archive this package came from, in its state on disk now: archived elements
    // are copied from it under their own entry names.
    void *source = nullptr;
    // The source is opened only when the package has a path. Without one, archived elements are
    // skipped further down.
    if (!m_filePath.isEmpty()) {
        source = ZipHandler::open(m_filePath);
        if (!source)
            return refuse(QStringLiteral("the package's own entries cannot be read"));
    }
    // This closes the source archive on every return from here on.
    struct SourceCloser {
        void *archive;
        ~SourceCloser()
        {
            if (archive)
                ZipHandler::close(archive);
        }
    } sourceCloser{source};

    // The archive is written through the whole-file writer and takes the target's place
    // through it, under the rules of every other save: every write is checked as it is
    // made (the writer keeps the reason of the first that fails), a link is written
    // through, anything but a regular file is refused before it is opened, the temporary
    // stays locked against a clean-up until the commit, which syncs it, and the
    // temporaries that killed saves left go.
    etc::WholeFileWriter writer(targetInfo.absoluteFilePath());
    if (!writer.open(QIODevice::WriteOnly))
        return refuse(writer.errorString());
    PackageFileOutput output{&writer};
    zlib_filefunc64_def functions = packageFileOutputFunctions(&output);
    // The name only reaches the open callback, which ignores it. All writes go through the
    // callbacks to the writer, and APPEND_STATUS_CREATE starts a fresh archive.
    zipFile archive = zipOpen2_64(QFile::encodeName(writer.temporaryPath()).constData(), APPEND_STATUS_CREATE,
                                  nullptr, &functions);
    // The writer's own error is preferred when a callback failed.
    const auto writeFailure = [&] {
        return refuse(output.failed ? writer.errorString() : QStringLiteral("the archive cannot be made"));
    };
    if (!archive)
        return writeFailure();

    QList<WrittenEntry> written;
    // An entry is recorded for the check only after it was fully added.
    auto add = [&](const QString &name, const QByteArray &data) {
        if (!appendFileToZip(archive, name, data))
            return false;
        written.append({name, quint64(data.size()), crcOf(data)});
        return true;
    };

    // The controller goes in first, so verifyArchive expects it as the first entry.
    bool ok = add(s_packageControllerFileName, getControlFileByteArray());
    QString unreadable;
    // Categories are written in the map's key order, and the first failure stops both loops.
    for (auto it = m_categories.cbegin(); ok && it != m_categories.cend(); ++it) {
        const PackageFileDataCategory &category = it.value();
        for (int i = 0; ok && i < category.m_elements.size(); ++i) {
            const PackageFileElement &e = category.m_elements.at(i);
            // An empty display name marks an empty area. An archived element with no entry name,
            // or with no source archive, is skipped without an error, as is a local element with
            // no path.
            if (e.m_displayName.isEmpty())
                continue;
            QByteArray data;
            if (e.m_inArchive) {
                if (e.m_archiveName.isEmpty() || !source)
                    continue;
                const QByteArray name = e.m_archiveName.toLocal8Bit();
                ok = unzLocateFile(source, name.constData(), 0) == UNZ_OK && ZipHandler::unzipCurrent(source, data);
                if (!ok)
                    unreadable = QStringLiteral("%1 cannot be read from the package").arg(e.m_displayName);
            } else {
                if (e.m_localPath.isEmpty())
                    continue;
                QFile local(e.m_localPath);
                ok = etc::RegularFile::open(local);
                if (ok) {
                    data = local.readAll();
                    // A read error after a successful open also counts as unreadable.
                    ok = local.error() == QFileDevice::NoError;
                }
                if (!ok)
                    unreadable = QStringLiteral("%1 cannot be read").arg(QFileInfo(e.m_localPath).fileName());
            }
            if (ok)
                ok = add(category.getFileNameForArchive(i), data);
        }
    }
    // The archive is closed on every path, even after a failure, and a failed close is itself a
    // failure.
    if (zipClose(archive, nullptr) != ZIP_OK)
        ok = false;
    // An unreadable source element is reported before any write failure.
    if (!unreadable.isEmpty())
        return refuse(unreadable);
    if (!ok)
        return writeFailure();
    if (!verifyArchive(writer.temporaryPath(), written))
        return refuse(QStringLiteral("the written archive does not read back whole"));
    // Every earlier refusal returns before this commit.
    if (!writer.commit())
        return refuse(writer.errorString());
    return true;
}

QByteArray PackageFile::getControlFileByteArray() const
{
    // The controller text is the title line, then the version line, the model line and one line
    // per category, each ended by s_lineFeed.
    QString text = s_packageTitle + s_lineFeed;
    text += s_packageVersionKey + s_separator + s_packageVersion + s_lineFeed;
    text += s_packageModelNameKey + s_separator + m_modelName + s_lineFeed;
    for (const PackageFileDataCategory &category : m_categories)
        text += category.toString() + s_lineFeed;
    // This uses the local 8-bit encoding, matching the fromLocal8Bit in byteArrayToStringList.
    return text.toLocal8Bit();
}

void PackageFile::setLocalFileData(const QString &category, int area, const QString &localPath)
{
    // A negative area is ignored.
    if (area < 0)
        return;
    const QFileInfo info(localPath);
    // A path that is empty, missing or not a regular file gives an empty element, which clears the
    // area.
    const bool exists = !localPath.isEmpty() && info.exists() && info.isFile();
    PackageFileElement local;
    if (exists) {
        local.m_localPath = localPath;
        local.m_inArchive = false;
        local.m_displayName = info.fileName();
        // The size is capped at the largest int.
        local.m_size = int(qMin<qint64>(info.size(), std::numeric_limits<int>::max()));
    }
    auto it = m_categories.find(category);
    if (it == m_categories.end()) {
        // Clearing an area of an absent category does nothing; a real file creates the category.
        if (!exists)
            return;
        PackageFileDataCategory added;
        added.m_name = category;
        added.assign(area, local);
        m_categories.insert(category, added);
        return;
    }
    it->assign(area, local);
}

void PackageFile::cleanInvalidLocalFile()
{
    for (auto it = m_categories.begin(); it != m_categories.end(); ++it) {
        // The loop runs over a copy because setLocalFileData changes this category's elements
        // during it.
        const QList<PackageFileElement> elements = it->m_elements;
        for (int i = 0; i < elements.size(); ++i) {
            const PackageFileElement &e = elements.at(i);
            // Archived elements are left alone. A local element with an empty path also takes this
            // branch, because QFileInfo::exists is false for an empty path.
            if (!e.m_inArchive && !QFileInfo::exists(e.m_localPath))
                setLocalFileData(it->m_name, i, QString());
        }
    }
}

int PackageFile::getData(const QString &category, int area, QByteArray &out) const
{
    const PackageFileDataCategory *c = getCategoryData(category);
    // An unknown category or an area out of range gives NoData.
    if (!c || area < 0 || area >= c->m_elements.size())
        return NoData;
    const PackageFileElement &e = c->m_elements.at(area);
    if (e.m_inArchive) {
        if (e.m_archiveName.isEmpty())
            return NoData;
        // The entry is unzipped from m_filePath on every call.
        return ZipHandler::unzipOne(m_filePath, e.m_archiveName, out) == ZipHandler::Error::None ? DataRead
                                                                                                 : DataUnreadable;
    }
    // A local element reports DataRead even when its path is empty or the file cannot be opened;
    // out is then empty.
    out = fileToByteArray(e.m_localPath);
    return DataRead;
}

QString PackageFile::getDisplayFileName(const QString &category, int area) const
{
    const PackageFileDataCategory *c = getCategoryData(category);
    if (!c || area < 0 || area >= c->m_elements.size())
        return {};
    const PackageFileElement &e = c->m_elements.at(area);
    // An archived element shows its display name, and a local one shows its full path.
    return e.m_inArchive ? e.m_displayName : e.m_localPath;
}

// The element is taken from the other package at the same category and area. A missing package,
// category or area gives a default element.
PackageFileElement PackageFile::getSamePosElement(const PackageFile *other, const QString &category, int area) const
{
    if (!other)
        return {};
    const PackageFileDataCategory *c = other->getCategoryData(category);
    if (!c || area < 0 || area >= c->m_elements.size())
        return {};
    return c->m_elements.at(area);
}

PackageFileDataCategory *PackageFile::getCategoryData(const QString &category)
{
    auto it = m_categories.find(category);
    return it == m_categories.end() ? nullptr : &it.value();
}

const PackageFileDataCategory *PackageFile::getCategoryData(const QString &category) const
{
    auto it = m_categories.constFind(category);
    return it == m_categories.cend() ? nullptr : &it.value();
}

bool PackageFile::isEmpty() const
{
    for (const PackageFileDataCategory &category : m_categories) {
        for (const PackageFileElement &e : category.m_elements) {
            if (e.isFilled())
                return false;
        }
    }
    return true;
}

bool PackageFile::isModelMatched(const QString &name) const
{
    // Both names are trimmed before they are compared.
    return name.trimmed() == m_modelName.trimmed();
}

QByteArray PackageFile::fileToByteArray(const QString &path)
{
    QFile file(path);
    return fileToByteArray(&file);
}

QByteArray PackageFile::fileToByteArray(QFile *file)
{
    // A null file or a failed open gives an empty array, which looks the same as an empty file.
    if (!file || !etc::RegularFile::open(*file))
        return {};
    const QByteArray bytes = file->readAll();
    file->close();
    return bytes;
}

QStringList PackageFile::byteArrayToStringList(const QByteArray &bytes)
{
    // The text is split on '\n' and a trailing '\r' is dropped. The first blank line ends the
    // list, so "A\r\nB\n\nC" gives "A" and "B".
    const QString text = QString::fromLocal8Bit(bytes);
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QString line = text.mid(start, end - start);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            break;
        lines.append(line);
        start = end + 1;
    }
    return lines;
}

bool PackageFile::checkHeader(const QStringList &lines)
{
    if (lines.size() < 3 || lines.at(0) != s_packageTitle)
        return false;
    const QStringList version = lines.at(1).split(s_separator, Qt::KeepEmptyParts);
    if (version.size() != 2 || version.at(0) != s_packageVersionKey || version.at(1) != s_packageVersion)
        return false;
    const QStringList model = lines.at(2).split(s_separator, Qt::KeepEmptyParts);
    // Exactly two fields means the model name cannot contain the separator, and the name must not
    // be empty.
    if (model.size() != 2 || model.at(0) != s_packageModelNameKey || model.at(1).isEmpty())
        return false;
    // Control characters and DEL are refused in the model name.
    for (const QChar c : model.at(1)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

QMap<QString, int> PackageFile::categoryLimits(const QString &modelName)
{
    QList<const data::KeyboardInfo *> models;
    // A known model gives its own limits. An unknown name falls back to the largest count for each
    // category over every known model.
    if (const data::KeyboardInfo *model = data::KeyboardInfo::fromName(modelName))
        models.append(model);
    else
        models = data::KeyboardInfo::keyboardInfoList();
    QMap<QString, int> limits;
    for (const data::KeyboardInfo *model : models) {
        for (const auto &[id, count] : model->getCategoryNameAndAreaNumList()) {
            if (count > 0)
                limits[id] = qMax(limits.value(id), count);
        }
    }
    return limits;
}

QByteArray PackageFile::loadPackageControllerBinary(const QString &path)
{
    void *archive = ZipHandler::open(QFileInfo(path).absoluteFilePath());
    if (!archive)
        return {};
    const QByteArray bytes = loadPackageControllerBinary(archive);
    // A failed close throws the bytes away.
    if (!ZipHandler::close(archive))
        return {};
    return bytes;
}

QByteArray PackageFile::loadPackageControllerBinary(void *archive)
{
    return loadFileFromPackage(archive, s_packageControllerFileName);
}

QByteArray PackageFile::loadFileFromPackage(void *archive, const QString &name)
{
    const QByteArray local = name.toLocal8Bit();
    QByteArray bytes;
    // A null archive, a missing entry or a failed unzip gives an empty array.
    if (!archive || unzLocateFile(archive, local.constData(), 0) != UNZ_OK
        || !ZipHandler::unzipCurrent(archive, bytes))
        return {};
    return bytes;
}

bool PackageFile::loadController(const QByteArray &bytes)
{
    const QStringList lines = byteArrayToStringList(bytes);
    if (lines.size() < 3 || !checkHeader(lines))
        return false;
    // This takes everything after the first separator; checkHeader already proved there is exactly
    // one.
    const QString modelName = lines.at(2).section(s_separator, 1);
    const QMap<QString, int> limits = categoryLimits(modelName);
    QMap<QString, PackageFileDataCategory> categories;
    for (int i = 3; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype fields = line.count(s_separator) + 1;
        // A category line is a name followed by pairs, so its field count is odd; lines with an
        // even count are skipped.
        if (fields % 2 == 0)
            continue;
        // Checked before the line is split, so a hostile line costs nothing.
        const QString name = line.section(s_separator, 0, 0);
        const auto limit = limits.constFind(name);
        // An unknown or repeated category, or more pairs than the limit, fails the whole load.
        // With a limit of 10, a line of 23 fields holds 11 pairs and fails.
        if (limit == limits.cend() || categories.contains(name) || (fields - 1) / 2 > limit.value())
            return false;
        PackageFileDataCategory category;
        if (!category.fromString(line))
            return false;
        categories.insert(category.m_name, category);
    }
    // The model and categories are replaced only after every line has passed.
    m_modelName = modelName;
    m_categories = categories;
    return true;
}

bool PackageFile::loadController(const QString &path)
{
    // This reads the controller from a plain file on disk rather than from an archive.
    return loadController(fileToByteArray(path));
}

bool PackageFile::appendFileToZip(void *archive, const QString &name, const QByteArray &data)
{
    if (!archive)
        return false;
    // Entries carry the time they were written (a zeroed date reads as day 0 of 1980).
    zip_fileinfo info{};
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    // The year is clamped to the range a zip date can hold, and tm_mon counts from 0.
    info.tmz_date.tm_year = uInt(std::clamp(date.year(), 1980, 2107));
    info.tmz_date.tm_mon = uInt(date.month() - 1);
    info.tmz_date.tm_mday = uInt(date.day());
    info.tmz_date.tm_hour = uInt(time.hour());
    info.tmz_date.tm_min = uInt(time.minute());
    info.tmz_date.tm_sec = uInt(time.second());
    const QByteArray local = name.toLocal8Bit();
    // The entry has no extra fields and no comment, and is deflated at zlib's default level.
    if (zipOpenNewFileInZip(archive, local.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION)
        != ZIP_OK)
        return false;
    const bool written = zipWriteInFileInZip(archive, data.constData(), unsigned(data.size())) == ZIP_OK;
    // The entry is closed even after a failed write, so the archive stays usable for zipClose.
    const bool closed = zipCloseFileInZip(archive) == ZIP_OK;
    return written && closed;
}

bool PackageFile::appendFileToZip(void *archive, const QString &name, const QString &localPath)
{
    QFile file(localPath);
    if (!etc::RegularFile::open(file))
        return false;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    return appendFileToZip(archive, name, data);
}

bool PackageFile::appendFilesToZip(void *archive, const QStringList &names, const QStringList &localPaths)
{
    // Lists of different lengths fail before anything is added. A later failure leaves the earlier
    // entries in the archive.
    if (names.size() != localPaths.size())
        return false;
    for (int i = 0; i < names.size(); ++i) {
        if (!appendFileToZip(archive, names.at(i), localPaths.at(i)))
            return false;
    }
    return true;
}

}  // namespace kyv::vyro::file
