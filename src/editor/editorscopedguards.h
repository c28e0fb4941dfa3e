#pragma once

#include "base/scopedcount.h"
#include "editor/editorwidgetbase.h"
#include "editor/partssynchronizer.h"
#include "editor/undobuffer.h"
#include "psdata/psdatacontainerguards.h"

#include <QList>
#include <QPointer>

namespace kyv::ted::gui {

// The scoped guards pages take instead of hand-paired calls. Each takes its count on
// construction and gives it back when the scope is left by any way, a QString thrown by
// a part included; a null target is left alone, and so is one destroyed in the scope.

// Container lock (part requests are ignored) and send suppression (stored, not sent).
using ContainerLock = kyv::ted::data::PsDataContainerLock;
using SendSuppression = kyv::ted::data::PsDataSendSuppression;

// Holds a page's reload back.
using ReloadLock = kyv::vyro::etc::ScopedCount<EditorWidgetBase, &EditorWidgetBase::lockReload,
                                               &EditorWidgetBase::unlockReload>;

// Holds the reload of every unit of a list back, each as ReloadLock does; given back in
// the list's order.
class ReloadLocks
{
public:
    template<typename Units> explicit ReloadLocks(const Units &units)
    {
        for (EditorWidgetBase *unit : units)
            if (unit) {
                unit->lockReload();
                m_units.append(unit);
            }
    }
    ~ReloadLocks()
    {
        for (const QPointer<EditorWidgetBase> &unit : std::as_const(m_units))
            if (unit)
                unit->unlockReload();
    }
    ReloadLocks(const ReloadLocks &) = delete;
    ReloadLocks &operator=(const ReloadLocks &) = delete;

private:
    QList<QPointer<EditorWidgetBase>> m_units;
};

// A re-entrance mark: the flag is set while the scope runs.
using ScopedFlag = kyv::vyro::etc::ScopedFlag;

// Holds an undo buffer locked: no step is appended to it. The page form locks the
// buffer current when the guard is taken, and unlocks that one even if the page has
// switched to another container's history meanwhile.
class UndoLock : public kyv::vyro::etc::ScopedCount<UndoBuffer, &UndoBuffer::lock, &UndoBuffer::unlock>
{
public:
    using ScopedCount::ScopedCount;
    explicit UndoLock(EditorWidgetBase *page)
        : ScopedCount(page ? page->getCurrentUndoBuffer() : nullptr)
    { }
};

// Switches one synchronizer's linking off.
using SyncDisable = kyv::vyro::etc::ScopedCount<PartsSynchronizer, &PartsSynchronizer::disableSync,
                                                &PartsSynchronizer::enableSync>;

// Switches the linking of every synchronizer off.
class AllSyncDisable
{
public:
    AllSyncDisable() { PartsSynchronizer::disableAllSync(); }
    ~AllSyncDisable() { PartsSynchronizer::enableAllSync(); }
    AllSyncDisable(const AllSyncDisable &) = delete;
    AllSyncDisable &operator=(const AllSyncDisable &) = delete;
};

}  // namespace kyv::ted::gui
