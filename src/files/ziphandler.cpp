/*
 * Reads zip archive entries through minizip. open swaps in an open callback that accepts only
 * regular files, and every read, seek and close then goes through stdio on the stream that
 * callback returns. Each entry is read into memory whole, after its declared size is checked
 * against maxEntrySize(); it is then returned, or written to a path, or written into a directory
 * once its stored name passes isSafeEntryName. unzipOne and unzipAll open, locate, read and close
 * in one call, and a failed close turns a success into Read.
 */
#include "files/ziphandler.h"

#include "base/keyboardinfo.h"
#include "base/regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <minizip/ioapi.h>
#include <minizip/unzip.h>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace kyv::vyro::etc {

namespace {

// 0 means no limit was set, so maxEntrySize computes one from the current model; atomic because it
// can be set and read from different threads.
std::atomic<quint64> s_maxEntrySize{0};

// Room for the largest control file a package can have (about 1200 elements with long
// display names) when the model's all-data file is smaller than that.
constexpr quint64 MinimumEntryLimit = 4 * 1024 * 1024;

QByteArray localPath(const QString &path)
{
    return QFile::encodeName(QFileInfo(path).absoluteFilePath());
}

// The archive reader's open: only a regular file, reached through any number of links,
// is opened, tested on the opened descriptor as every reader of the user's files does (a
// FIFO would block the open for ever, a device never end).
voidpf ZCALLBACK zipHandlerOpenRegular(voidpf, const void *filename, int mode)
{
    // Only plain read mode is served, and the archive is never written.
    if (!filename || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    QFile file(QFile::decodeName(static_cast<const char *>(filename)));
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return nullptr;
    // The QFile closes its own descriptor when it goes out of scope, so a close-on-exec duplicate
    // is handed to stdio instead.
    const int fd = ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    FILE *stream = ::fdopen(fd, "rb");
    // When fdopen fails it does not take the descriptor, so it is closed here.
    if (!stream)
        ::close(fd);
    return stream;
}

}  // namespace

quint64 ZipHandler::maxEntrySize()
{
    const quint64 set = s_maxEntrySize.load();
    if (set)
        return set;
    const data::KeyboardInfo *model = data::KeyboardInfo::sm_nowKeyboard;
    // Example: blocks of 1 MiB and 2 MiB give 32 + 1048584 + 2097160 = 3145776, below 4 MiB, so
    // 4194304 is returned; with no model only the minimum remains.
    quint64 allData = 32;  // multi-data header around the blocks
    if (model) {
        const QList<quint32> blocks = model->allDataBlockSizes();
        for (const quint32 b : blocks)
            allData += b + 8;
    }
    return qMax(allData, MinimumEntryLimit);
}

void ZipHandler::setMaxEntrySize(quint64 bytes)
{
    s_maxEntrySize.store(bytes);
}

bool ZipHandler::isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // Rejects both separators and control characters, so a name like "a/../b" or "x\\y" never
        // becomes a path.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    // A drive letter would make the name absolute elsewhere.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;
    return true;
}

void *ZipHandler::open(const QString &archivePath)
{
    if (archivePath.isEmpty())
        return nullptr;
    zlib_filefunc64_def functions;
    // The stock stdio functions are filled in first; only the open is replaced, and the others
    // work on the FILE* it returns.
    fill_fopen64_filefunc(&functions);
    functions.zopen64_file = zipHandlerOpenRegular;
    return unzOpen2_64(localPath(archivePath).constData(), &functions);
}

bool ZipHandler::close(void *archive)
{
    return archive && unzClose(archive) == UNZ_OK;
}

bool ZipHandler::getCurrentUnzipInfo(void *archive, unz_file_info_s &info, QString &name)
{
    char buffer[600];
    // One byte is kept back for the terminator; longer names are cut to 599 bytes.
    if (unzGetCurrentFileInfo(archive, &info, buffer, sizeof buffer - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    buffer[qMin<uLong>(info.size_filename, sizeof buffer - 1)] = '\0';
    name = QString::fromLocal8Bit(buffer);
    return true;
}

bool ZipHandler::unzipCurrent(void *archive, QByteArray &out)
{
    unz_file_info info;
    QString name;
    if (!getCurrentUnzipInfo(archive, info, name))
        return false;
    const quint64 size = info.uncompressed_size;
    // The second bound is there because unzReadCurrentFile takes an unsigned count and returns an
    // int.
    if (size > maxEntrySize() || size > quint64(std::numeric_limits<int>::max()))
        return false;
    if (unzOpenCurrentFile(archive) != UNZ_OK)
        return false;
    QByteArray buffer(qsizetype(size), Qt::Uninitialized);
    const int read = size ? unzReadCurrentFile(archive, buffer.data(), unsigned(size)) : 0;
    // Bytes beyond the declared size mean the entry lied about its size.
    char extra = 0;
    const int more = unzReadCurrentFile(archive, &extra, 1);
    const int closed = unzCloseCurrentFile(archive);
    // minizip checks the CRC when the current file is closed after it was read through, so a
    // mismatch shows up as closed != UNZ_OK.
    if (read < 0 || quint64(read) != size || more != 0 || closed != UNZ_OK)
        return false;
    out = buffer;
    return true;
}

ZipHandler::Error::T ZipHandler::unzipCurrent(void *archive, const QString &path)
{
    QByteArray bytes;
    if (!unzipCurrent(archive, bytes))
        return Error::Read;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Error::Write;
    const qint64 written = file.write(bytes);
    file.close();
    // A write that fell short leaves no partial file behind.
    if (written != bytes.size() || file.error() != QFileDevice::NoError) {
        file.remove();
        return Error::Write;
    }
    return Error::None;
}

ZipHandler::Error::T ZipHandler::unzipCurrent(void *archive, const QDir &dir)
{
    unz_file_info info;
    QString name;
    if (!getCurrentUnzipInfo(archive, info, name) || !isSafeEntryName(name))
        return Error::Read;
    return unzipCurrent(archive, dir.absoluteFilePath(name));
}

namespace {

template<typename Output>
ZipHandler::Error::T unzipOneTo(const QString &archivePath, const QString &entryName, Output &&output)
{
    void *archive = ZipHandler::open(archivePath);
    if (!archive)
        return ZipHandler::Error::Read;
    ZipHandler::Error::T result = ZipHandler::Error::Read;
    const QByteArray name = entryName.toLocal8Bit();
    // Case sensitivity 0 leaves the comparison to minizip's default rule; an empty name never
    // matches.
    if (!name.isEmpty() && unzLocateFile(archive, name.constData(), 0) == UNZ_OK)
        result = output(archive);
    if (!ZipHandler::close(archive) && result == ZipHandler::Error::None)
        result = ZipHandler::Error::Read;
    return result;
}

}  // namespace

ZipHandler::Error::T ZipHandler::unzipOne(const QString &archivePath, const QString &entryName, QByteArray &out)
{
    return unzipOneTo(archivePath, entryName, [&out](void *archive) {
        return unzipCurrent(archive, out) ? Error::None : Error::Read;
    });
}

ZipHandler::Error::T ZipHandler::unzipOne(const QString &archivePath, const QString &entryName,
                                          const QString &targetPath)
{
    return unzipOneTo(archivePath, entryName, [&targetPath](void *archive) {
        return unzipCurrent(archive, targetPath);
    });
}

ZipHandler::Error::T ZipHandler::unzipAll(const QString &archivePath, const QDir &dir)
{
    void *archive = open(archivePath);
    if (!archive)
        return Error::Read;
    Error::T result = Error::None;
    int step = unzGoToFirstFile(archive);
    // Files already written into dir stay there when a later entry fails.
    while (step == UNZ_OK) {
        result = unzipCurrent(archive, dir);
        if (result != Error::None)
            break;
        step = unzGoToNextFile(archive);
    }
    // The loop can stop on an error from unzGoToNextFile; only the end-of-list code counts as a
    // complete run.
    if (result == Error::None && step != UNZ_END_OF_LIST_OF_FILE)
        result = Error::Read;
    if (!close(archive) && result == Error::None)
        result = Error::Read;
    return result;
}

}  // namespace kyv::vyro::etc
