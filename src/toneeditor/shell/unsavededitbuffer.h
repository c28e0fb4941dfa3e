#pragma once

#include "toneeditor/shell/psfilestore.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QTemporaryFile>
#include <QTimer>

#include <functional>
#include <memory>

namespace kyv::ted::data {
class PsDataContainer;
}

namespace kyv::ted::gui {

class UnsavedBufferWriter;

// The edits of one window that are not saved yet: one temporary file per set, in this
// run's buffer folder, holding the set's values as a set file. While edits arrive (a
// fader drag, with every selected row linked) the sets are written in rounds, at most one
// round per write interval and one write per set in a round, the first edit after a quiet
// spell at once; all waiting sets share that one due time, however many rows are linked.
// A round only copies the values on the calling thread: a writer thread beside it puts
// them on disk, the newest copy of a set replacing one that has not been written yet.
// flush() makes a set's file hold its newest values before the caller reads or saves it.
class UnsavedEditBuffer : public QObject
{
    Q_OBJECT

public:
    using PsDataContainer = kyv::ted::data::PsDataContainer;
    // Puts `bytes` into the file `path`, replacing it whole; false when it cannot.
    using DiskWrite = std::function<bool(const QString &path, const QByteArray &bytes)>;

    // `problem` is told of every file that cannot be made or written.
    explicit UnsavedEditBuffer(PsFileProblem problem, QObject *parent = nullptr);
    // Waits for the write under way; writes not begun go with the files.
    ~UnsavedEditBuffer() override;

    // The values of `source` are an edit of `baseName`; a name that is no file name is
    // not kept. False when no temporary file could be made for it.
    bool edit(const QString &baseName, PsDataContainer *source);
    // Hands every waiting edit to the writer now, without waiting for the disk (before
    // the containers that hold them go).
    void handOver();
    // Makes the file of `baseName` hold its newest values: waits for its write under way
    // and writes what is still to be written on the calling thread. False when its last
    // write failed, so that the file holds older values.
    bool flush(const QString &baseName);
    // The same for every set.
    void flushAll();
    // Drops the edits of `baseName` with their file.
    void remove(const QString &baseName);

    bool contains(const QString &baseName) const { return m_files.contains(baseName); }
    QStringList names() const { return m_files.keys(); }
    // The names in the order of `listed`, names not listed after them in name order.
    QStringList orderedNames(const QStringList &listed) const;
    // The temporary file of `baseName`; empty when it has none.
    QString path(const QString &baseName) const;
    // The edits of `baseName` as a set file's bytes, written out first when waiting;
    // false when it has none, its file could not be written or cannot be read.
    bool read(const QString &baseName, QByteArray &bytes);

    void setWriteInterval(int milliseconds);
    // Temporary-file writes so far, finished or failed.
    int writeCount() const;

    // What the writes cost: disk writes and folder listings in all, and those made on
    // the thread that owns the buffer (the window's).
    struct DiskWork {
        int writes = 0;
        int ownerWrites = 0;
        int listings = 0;
        int ownerListings = 0;
    };
    DiskWork diskWork() const;
    // Test seams: the clock that decides when a round is due (milliseconds), and the
    // disk write itself (called on the writer thread, or on the owner's in a flush).
    void setClock(std::function<qint64()> now);
    void setDiskWrite(DiskWrite write);
    // Starts the round that is due by the clock, if any; the timer calls it.
    void writeDue();

    // A set's values as its set file holds them.
    static QByteArray setFileBytes(const QMap<QString, QString> &values);

signals:
    // A temporary file was made for `baseName`: the set now has unsaved edits.
    void added(const QString &baseName);
    // The temporary file of `baseName` was rewritten.
    void written(const QString &baseName);

private:
    void schedule();
    void handOver(const QString &baseName);
    void wrote(const QString &baseName, const QString &path, bool saved);

    PsFileProblem m_problem;
    QHash<QString, QSharedPointer<QTemporaryFile>> m_files;
    // The sets edited since their last hand-over, with the container that holds them.
    QHash<QString, QPointer<PsDataContainer>> m_waiting;
    QTimer m_timer;
    std::function<qint64()> m_clock;
    qint64 m_lastRound = 0;
    bool m_roundDone = false;
    int m_writeInterval = 200;
    std::unique_ptr<UnsavedBufferWriter> m_writer;
};

}  // namespace kyv::ted::gui
