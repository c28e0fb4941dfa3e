/*
 * Keeps an undo history as a list of shared step copies with a current position; index 0 holds the
 * shared start marker, which clear() puts back. append() drops every step past the position,
 * stores a clone stamped by the settable clock and moves the position onto it. back() and next()
 * walk the position, and current() pulls a position that is out of range back and answers with the
 * marker. A lock count per buffer and a count shared by all buffers both stop append().
 */
#include "editor/undobuffer.h"

namespace kyv::ted::gui {

namespace {

// Shared by every buffer: any nonzero count blocks append() in all of them.
int s_lockCountGlobal = 0;

std::function<QDateTime()> &undoBufferClock()
{
    // Empty until setClock() is given a function; append() then falls back to the system time.
    static std::function<QDateTime()> clock;
    return clock;
}

}  // namespace

void UndoBuffer::setClock(std::function<QDateTime()> clock)
{
    undoBufferClock() = std::move(clock);
}

UndoBuffer::UndoBuffer(QObject *parent)
    : QObject(parent)
{
    // Starts the list with the marker at index 0 and position 0.
    clear();
}

QSharedPointer<UndoBufferItem> UndoBuffer::nullItem() const
{
    // One marker for all buffers, made on first use, so isNullItem() can compare by address.
    static const QSharedPointer<UndoBufferItem> marker(new NullUndoBufferItem);
    return marker;
}

void UndoBuffer::append(const UndoBufferItem *item)
{
    if (!item || m_lockCount > 0 || s_lockCountGlobal > 0)
        return;
    if (!item->bufferAppendable())
        return;
    // Drops the redo tail: with 4 items and position 1, items 3 and 2 are removed and the clone
    // lands at index 2.
    while (m_items.size() > m_position + 1)
        m_items.removeLast();
    QSharedPointer<UndoBufferItem> copy(item->clone());
    copy->m_timeStamp = undoBufferClock() ? undoBufferClock()() : QDateTime::currentDateTime();
    copy->m_ownerBuffer = this;
    m_items.append(copy);
    m_position = int(m_items.size()) - 1;
    emit appended();
}

UndoBufferItem *UndoBuffer::current()
{
    if (m_position < 0) {
        m_position = 0;
        return nullItem().data();
    }
    // Example: with 3 items and position 5, the position becomes 2 and the marker is returned, not
    // item 2.
    if (m_position > m_items.size() - 1) {
        m_position = int(m_items.size()) - 1;
        return nullItem().data();
    }
    return m_items.at(m_position).data();
}

UndoBufferItem *UndoBuffer::select(int index)
{
    m_position = index;
    return current();
}

UndoBufferItem *UndoBuffer::peek(int index) const
{
    if (index < 0 || index >= m_items.size())
        return nullItem().data();
    return m_items.at(index).data();
}

UndoBufferItem *UndoBuffer::back()
{
    UndoBufferItem *item = current();
    // Position 0 is the start marker: there is nothing before it to step to.
    if (m_position > 0)
        --m_position;
    return item;
}

UndoBufferItem *UndoBuffer::next()
{
    ++m_position;
    return current();
}

void UndoBuffer::unlock()
{
    if (m_lockCount > 0)
        --m_lockCount;
}

bool UndoBuffer::isLockedGlobal()
{
    return s_lockCountGlobal > 0;
}

void UndoBuffer::lockGlobal()
{
    ++s_lockCountGlobal;
}

void UndoBuffer::unlockGlobal()
{
    if (s_lockCountGlobal > 0)
        --s_lockCountGlobal;
}

void UndoBuffer::removeAfterCurrent()
{
    // qMax keeps the marker when the position is negative; position 2 keeps items 0 to 2.
    const int keep = qMax(0, m_position) + 1;
    while (m_items.size() > keep)
        m_items.removeLast();
    emit changed();
}

void UndoBuffer::replace(int index, UndoBufferItem *item)
{
    if (!item || index < 1 || index >= m_items.size())
        return;
    QSharedPointer<UndoBufferItem> copy(item->clone());
    // The replacement keeps the stamp of the step it replaces, so its place in time does not
    // change.
    copy->m_timeStamp = m_items.at(index)->m_timeStamp;
    copy->m_ownerBuffer = this;
    m_items[index] = copy;
    emit changed();
}

void UndoBuffer::remove(int index)
{
    if (index < 1 || index >= m_items.size())
        return;
    m_items.removeAt(index);
    // Keeps the position on the same step when an earlier one is removed; removing the current
    // step moves the position to the one before it.
    if (m_position >= index)
        --m_position;
    emit changed();
}

void UndoBuffer::clear()
{
    m_items.clear();
    m_position = 0;
    m_items.append(nullItem());
    emit changed();
}

}  // namespace kyv::ted::gui

#include "moc_undobuffer.cpp"
