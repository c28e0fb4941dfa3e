#include "editor/undobufferitem.h"

#include "editor/editorpartsmixin.h"
#include "editor/editorscopedguards.h"
#include "editor/editorwidgetbase.h"
#include "editor/undobuffer.h"
#include "psdata/psdatacontainer.h"

#include <QComboBox>

namespace kyv::ted::gui {

namespace {

bool s_assigning = false;

}  // namespace

EditorPartsValueTransition::EditorPartsValueTransition(EditorPartsMixin *part, QString previousValue,
                                                       QString newValue)
    : part(part)
    , previousValue(std::move(previousValue))
    , newValue(std::move(newValue))
    , widget(part ? part->asWidget() : nullptr)
{ }

bool EditorPartsUndoBufferItem::isAssigning()
{
    return s_assigning;
}

bool EditorPartsUndoBufferItem::bufferAppendable() const
{
    if (transitions.isEmpty())
        return false;
    bool changed = false;
    for (const EditorPartsValueTransition &t : transitions) {
        if (!t.livePart() || !t.part->undoBufferAppendable())
            return false;
        if (t.previousValue != t.newValue)
            changed = true;
    }
    return changed;
}

void EditorPartsUndoBufferItem::assignToCurrent(bool redo) const
{
    // The buffer is locked while a step writes, so the writes add no steps of their
    // own; part steps mark themselves as assigning.
    ScopedFlag assigning(s_assigning);
    UndoLock locked(ownerBuffer());
    for (const EditorPartsValueTransition &t : transitions) {
        EditorPartsMixin *part = t.livePart();
        EditorWidgetBase *page = part ? part->ownerPage() : nullptr;
        if (!page)
            continue;
        part->setValueToPsData(page->container(), redo ? t.newValue : t.previousValue);
        page->reloadSpecificWidget(part);
    }
}

void CopyAndPasteUndoBufferItem::assignToCurrent(bool redo) const
{
    if (!page)
        return;
    UndoLock locked(ownerBuffer());
    if (data::PsDataContainer *container = page->container())
        for (const kyv::StringTrio &entry : entries)
            container->setData(entry.first, redo ? entry.third : entry.second);
    page->reload();
}

void DrumAssignKeyUndoBufferItem::assignToCurrent(bool redo) const
{
    UndoLock locked(ownerBuffer());
    if (comboBox)
        comboBox->setCurrentIndex(redo ? newIndex : previousIndex);
}

}  // namespace kyv::ted::gui
