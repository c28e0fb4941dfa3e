#pragma once

#include <QIODevice>
#include <QString>

namespace kyv::vyro::etc {

// Writes a file whole or not at all. The bytes go to a temporary file beside the target,
// every write is checked as it is made, and only a temporary that was written whole and
// reached the disk replaces the target, in one rename; a failure (a full disk, a quota,
// a file-size limit) leaves the earlier file as it was and removes the temporary.
//
// The temporaries are named ".zqsave-XXXXXX.part": a name of the program's own, so that
// the clean-up of temporaries left by killed saves never takes a file of the user's
// ("A.tone.backup" beside "A.tone" is theirs). A writer holds an advisory lock on its
// temporary until it ends, and the clean-up passes over a locked one: a save running at
// the same time, in this process or in another program, keeps its temporary.
//
// Only a regular file is replaced; a link to one is written through. A FIFO, a folder or
// a device at the target is refused before anything is opened.
class WholeFileWriter : public QIODevice
{
public:
    explicit WholeFileWriter(const QString &targetPath, QObject *parent = nullptr);
    // Removes the temporary of a save that was neither committed nor canceled.
    ~WholeFileWriter() override;
    WholeFileWriter(const WholeFileWriter &) = delete;
    WholeFileWriter &operator=(const WholeFileWriter &) = delete;

    // The file that commit() replaces, as it was given.
    QString targetPath() const { return m_target; }
    // The temporary being written; empty when none is open. A writer that writes files
    // by name (a library that opens the file itself) may fill it between open() and
    // commit() instead of write(); the temporary stays this writer's, locked, and
    // commit() takes what the name holds then.
    QString temporaryPath() const { return m_temporary; }

    // Opens a fresh temporary for writing (only WriteOnly; Text changes nothing here).
    // Removes first the stale temporaries of the target's folder. False, with the reason
    // in errorString(), when the target is not a regular file, cannot be replaced, or no
    // temporary can be made.
    bool open(OpenMode mode) override;
    // Replaces the target with what was written. False, with the target left as it was
    // and the temporary removed, when any write failed, the bytes cannot be made to
    // reach the disk, or the temporary's name no longer holds this writer's file (taken
    // away and made again by someone else).
    bool commit();
    // Ends writing without touching the target; the temporary is removed.
    void cancelWriting();
    // Same as cancelWriting(): only commit() replaces the target.
    void close() override;

    bool isSequential() const override { return false; }
    bool seek(qint64 pos) override;
    qint64 size() const override;

    // Writes bytes to targetPath whole or not at all. Returns an empty string when they
    // were written, or else why not.
    static QString writeFile(const QString &targetPath, const QByteArray &bytes);
    // Removes the temporaries that killed saves left in folder: only names of the
    // writer's own, only regular files, and none a running save holds. Returns how many
    // were removed.
    static int removeStaleTemporaries(const QString &folder);
    // Whether fileName (no folder) is a name the writer gives its temporaries.
    static bool isTemporaryName(const QString &fileName);
    // Flushes a folder's entries, so that a rename made in it survives a power loss.
    static void syncFolder(const QString &folder);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void fail(int code);
    void discardTemporary();

    QString m_target;
    QString m_resolved;  // the target once links are followed
    QString m_temporary;
    int m_fd = -1;
    bool m_replacesExisting = false;
    unsigned m_existingMode = 0;
    bool m_failed = false;
};

}  // namespace kyv::vyro::etc
