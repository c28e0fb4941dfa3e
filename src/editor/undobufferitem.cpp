/*
 * Applies undo steps back to the data. Part steps write each part's value through the part and
 * reload it, paste steps write key entries into the page's set and reload the page, and key-choice
 * steps move a combo box. Each holds its buffer's lock while writing, so the writes add no steps.
 * Part and paste steps go through assignWithLinkedValues(), which writes the current set with its
 * links detached and then gives each linked set its own recorded values. Two file-level markers
 * let pages ask, through the static isAssigning() calls, whether a step is writing.
 */
#include "editor/undobufferitem.h"

#include "editor/editorpartsmixin.h"
#include "editor/editorscopedguards.h"
#include "editor/editorwidgetbase.h"
#include "editor/undobuffer.h"
#include "psdata/psdatacontainer.h"

#include <QComboBox>
#include <QPair>
#include <QScopedValueRollback>

#include <algorithm>

namespace kyv::ted::gui {

namespace {

// Set by a part step's assignToCurrent() for its duration and restored afterwards, so nested steps
// see the innermost one.
const EditorPartsUndoBufferItem *undoBufferItemAssigningStep = nullptr;
// Read by CopyAndPasteUndoBufferItem::isAssigning(); an Assigning object marks it through its
// ScopedFlag.
bool undoBufferItemPasting = false;

}  // namespace

EditorPartsValueTransition::EditorPartsValueTransition(EditorPartsMixin *part, QString previousValue,
                                                       QString newValue)
    : part(part)
    , previousValue(std::move(previousValue))
    , newValue(std::move(newValue))
    , widget(part ? part->asWidget() : nullptr)
{ }

void UndoBufferItem::assignWithLinkedValues(data::PsDataContainer *container, bool redo,
                                            const std::function<void()> &assignCurrent) const
{
    if (!container) {
        assignCurrent();
        return;
    }
    QList<data::PsDataContainer *> links;
    // The swap leaves the container with an empty link list while assignCurrent runs, so its
    // writes are not repeated into the linked sets; the list is put back afterwards.
    links.swap(container->linkedContainers());
    assignCurrent();
    container->linkedContainers() = links;
    // A set linked again after a new selection is another container of the same file.
    const auto linkedSet = [&links](const data::PsDataContainer::LinkedValue &v) -> data::PsDataContainer * {
        if (v.container && links.contains(v.container.data()))
            return v.container.data();
        // Falls back to a set of the same name when the recorded set is gone or no longer linked.
        for (data::PsDataContainer *linked : std::as_const(links))
            if (linked && linked->name() == v.setName)
                return linked;
        return nullptr;
    };
    // Undone last to first, so that a value written twice by the edit gets its first
    // previous value back.
    const qsizetype count = linkedValues.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Example: with three values, redo writes 0, 1, 2 and undo writes 2, 1, 0.
        const data::PsDataContainer::LinkedValue &v = linkedValues.at(redo ? i : count - 1 - i);
        if (data::PsDataContainer *linked = linkedSet(v))
            linked->setData(redo ? v.value : v.previous, v.id, v.block, v.index, false);
    }
}

bool UndoBufferItem::changesLinkedValues() const
{
    // True if any linked value's before differs from its after; an empty list gives false.
    return std::any_of(linkedValues.cbegin(), linkedValues.cend(),
                       [](const data::PsDataContainer::LinkedValue &v) { return v.previous != v.value; });
}

bool EditorPartsUndoBufferItem::isAssigning()
{
    return undoBufferItemAssigningStep != nullptr;
}

const EditorPartsUndoBufferItem *EditorPartsUndoBufferItem::assigningStep()
{
    return undoBufferItemAssigningStep;
}

bool EditorPartsUndoBufferItem::bufferAppendable() const
{
    if (transitions.isEmpty())
        return false;
    bool changed = false;
    for (const EditorPartsValueTransition &t : transitions) {
        // One part that is gone or refuses makes the whole step unappendable, even if other values
        // changed.
        if (!t.livePart() || !t.part->undoBufferAppendable())
            return false;
        if (t.previousValue != t.newValue)
            changed = true;
    }
    return changed || changesLinkedValues();
}

void EditorPartsUndoBufferItem::assignToCurrent(bool redo) const
{
    // The buffer is locked while a step writes, so the writes add no steps of their
    // own; part steps mark themselves as assigning.
    const QScopedValueRollback<const EditorPartsUndoBufferItem *> assigning(undoBufferItemAssigningStep,
                                                                           this);
    UndoLock locked(ownerBuffer());
    // The parts of one page tree share its set.
    data::PsDataContainer *container = nullptr;
    for (const EditorPartsValueTransition &t : transitions) {
        // The first live part with a page decides the set whose links are held off; when every
        // part is gone, no container is found and only the writes run.
        EditorPartsMixin *part = t.livePart();
        if (EditorWidgetBase *page = part ? part->ownerPage() : nullptr) {
            container = page->container();
            break;
        }
    }
    assignWithLinkedValues(container, redo, [&] {
        // The parts of one value shown on several (a pair, folded switches) each hold it:
        // it is written, and sent, once.
        QList<QPair<const data::PsDataContainer *, QString>> written;
        for (const EditorPartsValueTransition &t : transitions) {
            EditorPartsMixin *part = t.livePart();
            EditorWidgetBase *page = part ? part->ownerPage() : nullptr;
            if (!page)
                continue;
            const QString &value = redo ? t.newValue : t.previousValue;
            const QPair<const data::PsDataContainer *, QString> where{
                page->container(), page->getPsKeyFromParts(part->asWidget())};
            // A repeated key is written again only when its stored value differs from this
            // transition's value; every transition's part is reloaded either way.
            if (!written.contains(where) || part->storedValueIn(page->container()) != value) {
                part->setValueToPsData(page->container(), value);
                written.append(where);
            }
            page->reloadSpecificWidget(part);
        }
    });
}

CopyAndPasteUndoBufferItem::Assigning::Assigning()
    : m_mark(undoBufferItemPasting)
{
}

bool CopyAndPasteUndoBufferItem::isAssigning()
{
    return undoBufferItemPasting;
}

void CopyAndPasteUndoBufferItem::assignToCurrent(bool redo) const
{
    // A destroyed page makes the step do nothing, its linked values included.
    if (!page)
        return;
    UndoLock locked(ownerBuffer());
    data::PsDataContainer *container = page->container();
    assignWithLinkedValues(container, redo, [&] {
        // The mark lives only inside the lambda, so the page's reload() below runs without it.
        Assigning pasting;
        // Each entry's first string is the key, the second the value before and the third the
        // value after.
        if (container)
            for (const kyv::StringTrio &entry : entries)
                container->setData(entry.first, redo ? entry.third : entry.second);
    });
    page->reload();
}

void DrumAssignKeyUndoBufferItem::assignToCurrent(bool redo) const
{
    UndoLock locked(ownerBuffer());
    // A destroyed combo box is skipped; the index change runs while the buffer is locked, so it
    // adds no step.
    if (comboBox)
        comboBox->setCurrentIndex(redo ? newIndex : previousIndex);
}

}  // namespace kyv::ted::gui
