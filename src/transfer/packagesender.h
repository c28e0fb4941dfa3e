#pragma once

#include "base/types/commandrecords.h"
#include "comm/commandhooks.h"
#include "files/packagefile.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTemporaryFile>

#include <memory>

namespace kyv::vyro::comm {

class KeyboardCommunicator;

// Loads a package, checks it against the connected keyboard (model, and the free memory
// of categories with a package-wide limit) and queues one bulk send per data entry, in
// the keyboard's sending order. Short-lived: the queued sends carry their own data.
//
// Result codes of the checks and of send(): 0 success; 1 the keyboard's area sizes could
// not be had; 2 the package does not fit the keyboard's memory; 4 the file cannot be
// read; 5 the file is no package; 6 the package is for another model; 7 no communicator;
// 8 the working copy cannot be written (a full disk, say).
class PackageSender : public QObject
{
    Q_OBJECT

public:
    enum Result {
        Success = 0,
        SizesUnavailable = 1,
        MemoryFull = 2,
        MemoryFullUnused = 3,
        FileUnreadable = 4,
        NotAPackage = 5,
        ModelMismatch = 6,
        NoCommunicator = 7,
        CopyUnwritable = 8,
        // Not a regular file, or larger than any package of the current model can be;
        // nothing of it was read.
        FileTooLarge = 9,
    };

    PackageSender(KeyboardCommunicator *communicator, QObject *parent = nullptr);

    // The queued commands' start, finish and progress go to these members of receiver;
    // every queued send is announced through newCommandMember (a SIGNAL() or SLOT()).
    void setSignalReceiver(const QObject *receiver, const char *startSlot, const char *finishSlot,
                           const char *progressMember, const char *newCommandMember);

    int loadPackageFile(const QString &path, file::PackageFile &package);
    // Loads the package at `path` through a working copy (the file may change or go away
    // while it is used): Success, FileUnreadable (also what is not a regular file),
    // FileTooLarge, CopyUnwritable or NotAPackage. The size is checked before a byte is
    // read. The
    // package is read from a fresh copy, which replaces `copy` only on Success: a package
    // still read from the old copy keeps its archived entries whatever goes wrong.
    // The largest package the current model can have: every area of every category
    // holding its largest valid file, plus the control file and the archive's overhead.
    static qint64 maxPackageFileSize();
    static int loadThroughCopy(const QString &path, std::unique_ptr<QTemporaryFile> &copy,
                               file::PackageFile &package);
    int checkPackageFile(const QString &path);
    int checkPackageFile(file::PackageFile &package);
    // Whether the category's data fit: the package's entries (their size less the file
    // overhead `surplus`) where it has data, the keyboard's current `sizes` where it
    // leaves an area empty or has no element for it, together below `capacity`.
    static bool checkMemoryFull(const file::PackageFileDataCategory *entries, const QList<unsigned int> &sizes,
                                unsigned int capacity, int surplus);
    int send(const QString &path);
    int send(file::PackageFile &package);

    // One entry of a package made ready to send: the title its progress shows and the
    // blocks that put it into its area.
    struct PreparedEntry {
        QString title;
        QList<BulkDumpData> blocks;
    };
    // Reads and checks every entry of the package in the keyboard's sending order and
    // turns it into its blocks; entries that cannot be read or are refused go to
    // m_unreadableFiles and m_invalidFiles. Makes no keyboard request and touches no
    // widget, so it may run beside the GUI thread.
    QList<PreparedEntry> prepareSend(file::PackageFile &package);
    // Queues one bulk send per prepared entry, all at once (GUI thread).
    void queuePrepared(const QList<PreparedEntry> &entries);

    KeyboardCommunicator *m_communicator = nullptr;
    const QObject *m_receiver = nullptr;
    const char *m_startSlot = nullptr;
    const char *m_finishSlot = nullptr;
    const char *m_progressMember = nullptr;
    CommandHooks m_commandHooks;
    bool m_packageChecked = false;
    std::unique_ptr<QTemporaryFile> m_temporaryFile;
    // Display names of the entries that were skipped: their data could not be read
    // from the package, or the send check refused them.
    QStringList m_unreadableFiles;
    QStringList m_invalidFiles;

signals:
    void newCommandRegistered();
};

}  // namespace kyv::vyro::comm
