#include "files/abstractfile.h"

#include "base/diskinformation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return Error::Read;
    QFile file(info.absoluteFilePath());
    return loadFromFile(&file);
}

AbstractFile::Error::E AbstractFile::loadFromFile(QIODevice *device)
{
    if (!device || !device->open(QIODevice::ReadOnly))
        return Error::Read;
    const qint64 limit = maxFileSize();
    QByteArray bytes;
    if (limit < 0) {
        bytes = device->readAll();
    } else {
        // A file of gigabytes is refused by its size, never read into memory.
        if (!device->isSequential() && device->size() > limit) {
            device->close();
            return Error::Format;
        }
        bytes = device->read(limit + 1);
        if (bytes.size() > limit) {
            device->close();
            return Error::Format;
        }
    }
    device->close();
    return load(bytes);
}

AbstractFile::Error::E AbstractFile::saveToFile(const QString &path) const
{
    QByteArray bytes;
    const Error::E result = save(bytes);
    if (result != Error::None)
        return result;

    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        return Error::Write;
    const etc::DiskInformation disk(info.absoluteDir());
    if (disk.m_availableBytes < quint64(bytes.size()))
        return Error::Write;

    QSaveFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return Error::Write;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return Error::Write;
    }
    return file.commit() ? Error::None : Error::Write;
}

AbstractFile::Error::E AbstractFile::saveToFile(QIODevice *device) const
{
    QByteArray bytes;
    const Error::E result = save(bytes);
    if (result != Error::None)
        return result;
    if (!device || !device->open(QIODevice::WriteOnly))
        return Error::Write;
    const qint64 written = device->write(bytes);
    device->close();
    return written == bytes.size() ? Error::None : Error::Write;
}

}  // namespace kyv::vyro::file
