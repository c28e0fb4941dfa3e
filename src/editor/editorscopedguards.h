#pragma once

#include "base/scopedcount.h"
#include "editor/editorwidgetbase.h"
#include "editor/partssynchronizer.h"
#include "editor/undobuffer.h"
#include "psdata/psdatacontainerguards.h"

namespace kyv::ted::gui {

// The scoped guards pages take instead of hand-paired calls. Each takes its count on
// construction and gives it back when the scope is left by any way, a QString thrown by
// a part included; a null target is left alone, and so is one destroyed in the scope.

// Container lock (part requests are ignored) and send suppression (stored, not sent).
using ContainerLock = kyv::ted::data::PsDataContainerLock;
using SendSuppression = kyv::ted::data::PsDataSendSuppression;

// Holds a page's reload back.
using ReloadLock = kyv::vyro::etc::ScopedCount<EditorWidgetBase, &EditorWidgetBase::lockReload, &EditorWidgetBase::unlockReload>;

// Holds an undo buffer locked: no step is appended to it. The page form locks the
// buffer current when the guard is taken, and unlocks that one even if the page has
// switched to another container's history meanwhile.
class UndoLock : public kyv::vyro::etc::ScopedCount<UndoBuffer, &UndoBuffer::lock, &UndoBuffer::unlock>
{
public:
    using ScopedCount::ScopedCount;
    explicit UndoLock(EditorWidgetBase *page)
        : ScopedCount(page ? page->getCurrentUndoBuffer() : nullptr)
    {
    }
};

// Switches one synchronizer's linking off.
using SyncDisable
    = kyv::vyro::etc::ScopedCount<PartsSynchronizer, &PartsSynchronizer::disableSync, &PartsSynchronizer::enableSync>;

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
