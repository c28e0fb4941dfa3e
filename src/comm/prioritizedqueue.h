#pragma once

#include <QList>
#include <QMutexLocker>
#include <QQueue>
#include <QRecursiveMutex>

#include <functional>

namespace kyv::vyro::comm {

// A queue of first-in first-out levels; dequeue takes from the lowest-numbered level
// that holds something. Every operation runs under one recursive lock.
//
// The consumer can ask to be woken: dequeueOrMarkIdle() returns a null element and
// remembers that the consumer went idle when every level is empty, and the next
// enqueue calls the wake hook once. Test and mark happen under the same lock as the
// insertion, so a wake can never be lost between the two.
//
// Elements dropped by clear() are told so when they provide droppedFromQueue() (a
// waiting caller must not wait forever for a command that will never run).
template<typename T>
class PrioritizedQueue
{
public:
    explicit PrioritizedQueue(unsigned int highestLevel)
        : m_levels(int(highestLevel) + 1)
    {
    }

    // Appends to the tail of `level`; a level outside 0..highest is ignored.
    void enqueue(T &element, int level)
    {
        std::function<void()> wake;
        {
            QMutexLocker locker(&m_mutex);
            if (level < 0 || level >= m_levels.size())
                return;
            m_levels[level].enqueue(element);
            if (m_consumerIdle) {
                m_consumerIdle = false;
                wake = m_wakeHook;
            }
        }
        if (wake)
            wake();
    }

    // The head of the lowest non-empty level, or a default (null) element.
    T dequeue()
    {
        QMutexLocker locker(&m_mutex);
        const int index = findUnemptyQueueIndex();
        if (index < 0)
            return T();
        return m_levels[index].dequeue();
    }

    // As dequeue(); when nothing is queued, also marks the consumer idle so that the
    // next enqueue calls the wake hook.
    T dequeueOrMarkIdle()
    {
        QMutexLocker locker(&m_mutex);
        const int index = findUnemptyQueueIndex();
        if (index < 0) {
            m_consumerIdle = true;
            return T();
        }
        return m_levels[index].dequeue();
    }

    void setWakeHook(std::function<void()> hook)
    {
        QMutexLocker locker(&m_mutex);
        m_wakeHook = std::move(hook);
    }

    bool isEmpty() const
    {
        QMutexLocker locker(&m_mutex);
        for (const auto &level : m_levels)
            if (!level.isEmpty())
                return false;
        return true;
    }

    // Whether `level` holds nothing; a level outside the queue holds nothing.
    bool isEmpty(unsigned int level) const
    {
        QMutexLocker locker(&m_mutex);
        if (level >= unsigned(m_levels.size()))
            return true;
        return m_levels[int(level)].isEmpty();
    }

    // Number of elements over all levels.
    int count() const
    {
        QMutexLocker locker(&m_mutex);
        int n = 0;
        for (const auto &level : m_levels)
            n += level.size();
        return n;
    }

    void clear()
    {
        QList<T> dropped;
        {
            QMutexLocker locker(&m_mutex);
            for (auto &level : m_levels) {
                dropped.append(level);
                level.clear();
            }
        }
        notifyDropped(dropped);
    }

    // Empties one level; a level beyond the highest is ignored.
    void clear(unsigned int level)
    {
        QList<T> dropped;
        {
            QMutexLocker locker(&m_mutex);
            if (level >= unsigned(m_levels.size()))
                return;
            dropped = m_levels[int(level)];
            m_levels[int(level)].clear();
        }
        notifyDropped(dropped);
    }

    // The lowest level number that holds an element, or -1.
    int findUnemptyQueueIndex() const
    {
        QMutexLocker locker(&m_mutex);
        for (int i = 0; i < m_levels.size(); ++i)
            if (isEmpty(unsigned(i)) == false)
                return i;
        return -1;
    }

    int highestLevel() const { return int(m_levels.size()) - 1; }

private:
    // Told outside the lock, so a notified element may queue or clear again.
    static void notifyDropped(const QList<T> &dropped)
    {
        if constexpr (requires(const T &e) { e->droppedFromQueue(); }) {
            for (const T &e : dropped)
                if (e)
                    e->droppedFromQueue();
        }
    }

    QList<QQueue<T>> m_levels;
    mutable QRecursiveMutex m_mutex;
    bool m_consumerIdle = false;
    std::function<void()> m_wakeHook;
};

}  // namespace kyv::vyro::comm
