#pragma once

#include "toneeditor/shell/psfilestore.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QTemporaryFile>
#include <QTimer>

namespace kyv::ted::data {
class PsDataContainer;
}

namespace kyv::ted::gui {

// The edits of one window that are not saved yet: one temporary file per set, in this
// run's buffer folder, holding the set's values as a set file. A set's file is rewritten
// at most once per write interval while edits arrive (a fader drag), the first edit after
// a quiet spell at once; flush() writes what is still waiting.
class UnsavedEditBuffer : public QObject
{
    Q_OBJECT

public:
    using PsDataContainer = kyv::ted::data::PsDataContainer;

    // `problem` is told of every file that cannot be made or written.
    explicit UnsavedEditBuffer(PsFileProblem problem, QObject *parent = nullptr);
    ~UnsavedEditBuffer() override;

    // The values of `source` are an edit of `baseName`; a name that is no file name is
    // not kept. False when no temporary file could be made for it.
    bool edit(const QString &baseName, PsDataContainer *source);
    // Writes the edit of `baseName` that is still waiting, if any.
    void flush(const QString &baseName);
    // Writes every edit still waiting.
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
    // false when it has none or they cannot be read.
    bool read(const QString &baseName, QByteArray &bytes);

    void setWriteInterval(int milliseconds) { m_writeInterval = milliseconds; }
    // Temporary-file writes so far.
    int writeCount() const { return m_writeCount; }

signals:
    // A temporary file was made for `baseName`: the set now has unsaved edits.
    void added(const QString &baseName);
    // The temporary file of `baseName` was rewritten.
    void written(const QString &baseName);

private:
    struct Waiting {
        QPointer<PsDataContainer> container;  // whose values are still to be written
        QElapsedTimer lastWrite;
    };

    bool write(const QString &baseName);
    void schedule();
    void writeDue();

    PsFileProblem m_problem;
    QHash<QString, QSharedPointer<QTemporaryFile>> m_files;
    QHash<QString, Waiting> m_waiting;
    QTimer m_timer;
    int m_writeInterval = 200;
    int m_writeCount = 0;
};

}  // namespace kyv::ted::gui
