/*
 * Implements the shared load and save paths of a data file. Both load entry points go through
 * loadFromOpenDevice, which applies maxFileSize() before readFrom() reads the bytes and hands them
 * to the subclass's load(). Saving uses save(), or writeTo() when streamedSize() is known, and
 * checks every byte written. The path-based save also refuses an existing non-file or read-only
 * target, and a volume with too little free space, before anything is written. The base returns -1
 * for surplus, maximum and streamed size, which turns those checks off until a subclass overrides
 * them.
 */
#include "files/abstractfile.h"

#include "base/diskinformation.h"
#include "base/regularfile.h"
#include "base/wholefilewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kyv::vyro::file {

AbstractFile::~AbstractFile() = default;

void AbstractFile::setBody(const QByteArray &body)
{
    m_body = body;
}

QByteArray AbstractFile::body() const
{
    return m_body;
}

int AbstractFile::surplusSize() const
{
    return -1;
}

qint64 AbstractFile::maxFileSize() const
{
    return -1;
}

QString AbstractFile::description() const
{
    return QStringLiteral("Data File");
}

AbstractFile::Error::E AbstractFile::loadFromFile(const QString &path)
{
    // Only a regular file is read: a FIFO or a device in its place would block.
    QFile file(QFileInfo(path).absoluteFilePath());
    // An empty path fails before any open is tried.
    if (path.isEmpty() || !etc::RegularFile::open(file))
        return Error::Read;
    return loadFromOpenDevice(&file);
}

AbstractFile::Error::E AbstractFile::loadFromFile(QIODevice *device)
{
    if (!device || !device->open(QIODevice::ReadOnly))
        return Error::Read;
    return loadFromOpenDevice(device);
}

AbstractFile::Error::E AbstractFile::loadFromOpenDevice(QIODevice *device)
{
    const qint64 limit = maxFileSize();
    // A file of gigabytes is refused by its size, never read into memory.
    if (limit >= 0 && !device->isSequential() && device->size() > limit) {
        device->close();
        return Error::Format;
    }
    // A sequential device has no size to check here, so readFrom() applies the limit again while
    // reading.
    const Error::E result = readFrom(*device, limit);
    device->close();
    return result;
}

AbstractFile::Error::E AbstractFile::readFrom(QIODevice &device, qint64 limit)
{
    QByteArray bytes;
    if (limit < 0) {
        bytes = device.readAll();
    } else {
        // Reading one byte past the limit tells an oversized file from one of exactly limit bytes:
        // with limit 1000, getting 1001 bytes means the file is too big.
        bytes = device.read(limit + 1);
        if (bytes.size() > limit)
            return Error::Format;
    }
    return load(bytes);
}

qint64 AbstractFile::streamedSize() const
{
    return -1;
}

AbstractFile::Error::E AbstractFile::writeTo(QIODevice &device) const
{
    QByteArray bytes;
    const Error::E result = save(bytes);
    if (result != Error::None)
        return result;
    // A partial write, or the -1 of a failed one, differs from the size and gives Write.
    return device.write(bytes) == bytes.size() ? Error::None : Error::Write;
}

AbstractFile::Error::E AbstractFile::saveToFile(const QString &path) const
{
    // Small files are serialised once up front; a class that streams its file knows the
    // size without building it in memory.
    QByteArray bytes;
    qint64 size = streamedSize();
    const bool streamed = size >= 0;
    if (!streamed) {
        const Error::E result = save(bytes);
        if (result != Error::None)
            return result;
        size = bytes.size();
    }

    const QFileInfo info(path);
    // A missing target is accepted; an existing directory or read-only file is refused.
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        return Error::Write;
    const etc::DiskInformation disk(info.absoluteDir());
    // size is either streamedSize() or the serialised length, so this check covers both paths; a
    // zero-byte file passes on any volume.
    if (disk.m_availableBytes < quint64(size))
        return Error::Write;

    etc::WholeFileWriter file(info.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return Error::Write;
    const Error::E written
        = streamed ? writeTo(file) : (file.write(bytes) == bytes.size() ? Error::None : Error::Write);
    if (written != Error::None) {
        // What was written is discarded instead of committed.
        file.cancelWriting();
        return written;
    }
    // Even after every byte is written, a failed commit still reports Write.
    return file.commit() ? Error::None : Error::Write;
}

AbstractFile::Error::E AbstractFile::saveToFile(QIODevice *device) const
{
    // A file that cannot be serialised leaves the device unopened.
    QByteArray bytes;
    const bool streamed = streamedSize() >= 0;
    if (!streamed) {
        const Error::E result = save(bytes);
        if (result != Error::None)
            return result;
    }
    // Because serialising comes first, a save() error returns its own code rather than Write.
    if (!device || !device->open(QIODevice::WriteOnly))
        return Error::Write;
    const Error::E result
        = streamed ? writeTo(*device) : (device->write(bytes) == bytes.size() ? Error::None : Error::Write);
    // The device is closed after a failed write as well as after a good one.
    device->close();
    return result;
}

}  // namespace kyv::vyro::file
