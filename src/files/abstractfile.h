#pragma once

#include "base/types/fileerrors.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace kyv::vyro::file {

// A data file as body bytes, with loading, saving and verification. Files are plain
// value objects used by one thread at a time.
class AbstractFile
{
public:
    using Error = FileError;

    AbstractFile() = default;
    AbstractFile(const AbstractFile &) = default;
    AbstractFile &operator=(const AbstractFile &) = default;
    virtual ~AbstractFile();

    virtual void setBody(const QByteArray &body);
    virtual QByteArray body() const;
    virtual void initialize() = 0;
    // Parses a whole file. A failed load leaves the object as it was.
    virtual Error::E load(QByteArray bytes) = 0;
    // Serialises the file into out (cleared first).
    virtual Error::E save(QByteArray &out) const = 0;
    virtual bool verifyData() const = 0;
    // Bytes a file adds around its data; -1 when unknown.
    virtual int surplusSize() const;
    // The largest number of bytes a valid file of this class can have; -1 when there is
    // no such bound. A larger file is refused before it is read.
    virtual qint64 maxFileSize() const;
    virtual QString description() const;

    // Read when the file is missing, is not a regular file once links are followed (a
    // FIFO, a device) or cannot be opened, Format when it is larger than
    // maxFileSize() (nothing of it is read), else the result of load().
    Error::E loadFromFile(const QString &path);
    Error::E loadFromFile(QIODevice *device);

    // Writes the serialised file. The file is replaced atomically: the bytes go to a
    // temporary file in the target's folder, every byte is checked, and only then does
    // it take the target's place, so a failure (unwritable folder or file, too little
    // free space on the volume, a short write) returns Write and leaves a previous file
    // untouched.
    Error::E saveToFile(const QString &path) const;
    // Opens the device write-only, writes the serialised file and closes it; Write when
    // it cannot be opened or takes fewer bytes than given.
    Error::E saveToFile(QIODevice *device) const;

protected:
    // Reads and parses a whole file from an open device of at most limit bytes (limit -1:
    // no bound). The default reads the bytes into memory and hands them to load(); a
    // class with large files overrides it to read piece by piece, with the same results.
    virtual Error::E readFrom(QIODevice &device, qint64 limit);
    // The number of bytes save() would produce, -1 when only serialising can tell.
    virtual qint64 streamedSize() const;
    // Writes the serialised file to an open device, every byte checked (Write on a short
    // write). The default serialises with save(); a class with large files overrides it
    // to write piece by piece, byte for byte what save() produces.
    virtual Error::E writeTo(QIODevice &device) const;

    QByteArray m_body;

private:
    Error::E loadFromOpenDevice(QIODevice *device);
};

}  // namespace kyv::vyro::file
