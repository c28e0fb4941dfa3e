#include "editor/undobufferitem.h"

#include "editor/editorpartsmixin.h"
#include "editor/editorwidgetbase.h"
#include "editor/undobuffer.h"
#include "psdata/psdatacontainer.h"

#include <QComboBox>

namespace kyv::ted::gui {

namespace {

bool s_assigning = false;

// Holds the owning buffer locked (and, for part steps, the assigning flag set) while a
// step writes, so the writes add no steps of their own; released on every way out.
class ApplyGuard
{
public:
    ApplyGuard(UndoBuffer *buffer, bool assigning)
        : m_buffer(buffer)
        , m_assigning(assigning)
    {
        if (m_assigning)
            s_assigning = true;
        if (m_buffer)
            m_buffer->lock();
    }
    ~ApplyGuard()
    {
        if (m_buffer)
            m_buffer->unlock();
        if (m_assigning)
            s_assigning = false;
    }
    ApplyGuard(const ApplyGuard &) = delete;
    ApplyGuard &operator=(const ApplyGuard &) = delete;

private:
    UndoBuffer *m_buffer;
    bool m_assigning;
};

}  // namespace

EditorPartsValueTransition::EditorPartsValueTransition(EditorPartsMixin *part, QString previousValue,
                                                       QString newValue)
    : part(part)
    , previousValue(std::move(previousValue))
    , newValue(std::move(newValue))
    , widget(part ? part->asWidget() : nullptr)
{
}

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
    ApplyGuard guard(ownerBuffer(), true);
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
    ApplyGuard guard(ownerBuffer(), false);
    if (data::PsDataContainer *container = page->container())
        for (const kyv::StringTrio &entry : entries)
            container->setData(entry.first, redo ? entry.third : entry.second);
    page->reload();
}

void DrumAssignKeyUndoBufferItem::assignToCurrent(bool redo) const
{
    ApplyGuard guard(ownerBuffer(), false);
    if (comboBox)
        comboBox->setCurrentIndex(redo ? newIndex : previousIndex);
}

}  // namespace kyv::ted::gui
