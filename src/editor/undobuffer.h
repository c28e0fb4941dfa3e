#pragma once

#include "editor/undobufferitem.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSharedPointer>

#include <functional>

namespace kyv::ted::gui {

// One undo history: steps with a current position. Index 0 always holds the shared
// start marker; position 0 means there is nothing to undo. No size limit. GUI thread.
class UndoBuffer : public QObject
{
    Q_OBJECT

public:
    explicit UndoBuffer(QObject *parent = nullptr);

    // Adds a copy of the step after the current position (discarding the redo tail),
    // unless a lock is held or the step is not appendable.
    void append(const UndoBufferItem *item);

    // The step at the current position; a position outside the list is pulled back
    // into it and the start marker is returned.
    UndoBufferItem *current();
    UndoBufferItem *select(int index);
    // The step at `index`, or the start marker outside the list.
    UndoBufferItem *peek(int index) const;
    UndoBufferItem *peekPrevious() const { return peek(m_position - 1); }
    UndoBufferItem *peekNext() const { return peek(m_position + 1); }
    // current(), then one step back (never below 0).
    UndoBufferItem *back();
    // One step forward, then current(); past the end the start marker, and the
    // position stays on the last index.
    UndoBufferItem *next();

    int position() const { return m_position; }
    int count() const { return int(m_items.size()); }
    bool isBeginIndex() const { return m_position == 0; }
    bool isEndIndex() const { return m_position == m_items.size() - 1; }

    bool isLocked() const { return m_lockCount > 0; }
    int lockCount() const { return m_lockCount; }
    void lock() { ++m_lockCount; }
    void unlock();
    static bool isLockedGlobal();
    static void lockGlobal();
    static void unlockGlobal();
    // Where steps take their time stamps from; an empty function restores the system
    // clock. Pages that share one history order their steps by these stamps, so tests
    // set them to show ties and orders that a real clock gives only by chance.
    static void setClock(std::function<QDateTime()> clock);

    void removeAfterCurrent();
    // The start marker (index 0) is never replaced or removed.
    void replace(int index, UndoBufferItem *item);
    void remove(int index);
    void clear();

    QSharedPointer<UndoBufferItem> nullItem() const;
    bool isNullItem(const UndoBufferItem *item) const { return item == nullItem().data(); }

signals:
    void appended();
    void changed();

private:
    QList<QSharedPointer<UndoBufferItem>> m_items;
    int m_position = 0;
    int m_lockCount = 0;
};

}  // namespace kyv::ted::gui
