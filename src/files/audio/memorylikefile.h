#pragma once

#include <QFile>
#include <QTemporaryFile>
#include <QtGlobal>

#include <algorithm>
#include <vector>
#include <memory>

namespace kyv::vyro::etc {

// An array of T that lives in a file, with a window of elements in memory (1024 unless
// the owner asks for a larger one), so that sample data of any length is processed in
// constant memory. Access is meant to be mostly sequential; a jump outside the window
// writes the window back and loads the one at the new index.
//
// The file is never grown by the window: size it first (create(), or a file of the right
// length). Any failed seek, read or write of the file marks the object as failed
// (hasError()), so that a caller can refuse results computed from missing data.
template <typename T>
class MemoryLikeFile
{
public:
    static constexpr quint64 kWindowSize = 1024;

    // Over an already opened file, which stays the caller's.
    explicit MemoryLikeFile(QFile *file, quint64 windowSize = kWindowSize)
        : m_file(file), m_window(std::max<quint64>(windowSize, 1)), m_fileSize(file->size())
    {
    }

    // Over a temporary file of its own, removed on destruction; call create() before use.
    explicit MemoryLikeFile(quint64 windowSize = kWindowSize)
        : m_ownsFile(true), m_file(new QTemporaryFile), m_window(std::max<quint64>(windowSize, 1))
    {
    }

    ~MemoryLikeFile()
    {
        close();
        if (m_ownsFile)
            delete m_file;  // closes and removes the temporary file
    }

    MemoryLikeFile(const MemoryLikeFile &) = delete;
    MemoryLikeFile &operator=(const MemoryLikeFile &) = delete;

    // Opens the own temporary file and sizes it for n elements.
    bool create(quint64 n)
    {
        auto *temp = static_cast<QTemporaryFile *>(m_file);
        if (!m_ownsFile || !temp->open() || !temp->resize(qint64(n * sizeof(T)))) {
            m_error = true;
            return false;
        }
        m_windowLoaded = false;
        m_fileSize = temp->size();
        return true;
    }

    T &operator[](quint64 i)
    {
        if (!m_windowLoaded || i - m_windowStart >= m_window.size()) [[unlikely]]
            load(i);
        m_dirty = true;
        return m_window[i - m_windowStart];
    }

    // Element i for reading only: a window that was only read is not written back.
    T value(quint64 i)
    {
        if (!m_windowLoaded || i - m_windowStart >= m_window.size()) [[unlikely]]
            load(i);
        return m_window[i - m_windowStart];
    }

    // Writes the window back, but never past the end of the file. A window that was
    // only read, or a file opened read-only, is not written.
    void flush()
    {
        if (!m_windowLoaded || !m_dirty || !m_file->isWritable())
            return;
        m_dirty = false;
        const qint64 pos = qint64(m_windowStart * sizeof(T));
        if (pos >= m_fileSize)
            return;
        const qint64 bytes = std::min<qint64>(m_fileSize - pos, qint64(m_window.size() * sizeof(T)));
        if (!m_file->seek(pos)
            || m_file->write(reinterpret_cast<const char *>(m_window.data()), bytes) != bytes)
            m_error = true;
    }

    void close() { flush(); }

    // Raw access around the window; the caller keeps the two consistent.
    qint64 readRawData(char *buffer, quint64 bytePos, quint64 length)
    {
        if (!m_file->seek(qint64(bytePos))) {
            m_error = true;
            return -1;
        }
        const qint64 n = m_file->read(buffer, qint64(length));
        if (n < 0)
            m_error = true;
        return n;
    }
    qint64 writeRawData(const char *buffer, quint64 bytePos, quint64 length)
    {
        if (!m_file->seek(qint64(bytePos))
            || m_file->write(buffer, qint64(length)) != qint64(length)) {
            m_error = true;
            return -1;
        }
        m_fileSize = std::max(m_fileSize, qint64(bytePos + length));
        return qint64(length);
    }

    bool hasError() const { return m_error; }
    QFile *file() const { return m_file; }

private:
    void load(quint64 i)
    {
        flush();
        m_dirty = false;
        m_windowStart = i;
        m_windowLoaded = true;
        const qint64 pos = qint64(i * sizeof(T));
        qint64 got = 0;
        if (pos < m_fileSize) {
            if (!m_file->seek(pos)) {
                m_error = true;
            } else {
                got = m_file->read(reinterpret_cast<char *>(m_window.data()),
                                   qint64(m_window.size() * sizeof(T)));
                if (got < 0) {
                    m_error = true;
                    got = 0;
                }
            }
        }
        // Elements beyond the end of the file read as zero.
        std::fill(reinterpret_cast<char *>(m_window.data()) + got,
                  reinterpret_cast<char *>(m_window.data()) + m_window.size() * sizeof(T), 0);
    }

    bool m_ownsFile = false;
    QFile *m_file = nullptr;
    std::vector<T> m_window;
    qint64 m_fileSize = 0;  // the file changes size only through this object
    bool m_windowLoaded = false;
    bool m_dirty = false;
    quint64 m_windowStart = 0;
    bool m_error = false;
};

}  // namespace kyv::vyro::etc
