#include "editor/editorpartsslidermixin.h"

#include "editor/editorpartsmixin.h"
#include "editor/editorwidgetbase.h"
#include "psdata/psdatacontainer.h"

#include <QAbstractSlider>

namespace kyv::ted::gui {

namespace {

// The stored value string of `part` in `page`'s container; null without one.
QString storedValue(EditorWidgetBase *page, EditorPartsMixin *part)
{
    if (!page || !page->container() || !part)
        return QString();
    return page->container()->getData(page->getPsKeyFromParts(part->asWidget()));
}

}  // namespace

EditorPartsSliderMixin::~EditorPartsSliderMixin() = default;

void EditorPartsSliderMixin::updateSliderStartValue()
{
    auto *part = dynamic_cast<EditorPartsMixin *>(this);
    if (part)
        m_startValue = storedValue(part->ownerPage(), part);
}

void EditorPartsSliderMixin::updateSynchronizedSlidersStartValue()
{
    auto *part = dynamic_cast<EditorPartsMixin *>(this);
    if (!part)
        return;
    for (EditorPartsMixin *p : EditorWidgetBase::getSyncedAndLinkedPartsSet(part))
        if (auto *slider = dynamic_cast<EditorPartsSliderMixin *>(p))
            slider->m_startValue = storedValue(part->ownerPage(), p);
}

bool EditorPartsSliderMixin::isChangedFromStartValue()
{
    auto *part = dynamic_cast<EditorPartsMixin *>(this);
    if (!part)
        return true;
    return storedValue(part->ownerPage(), part) != m_startValue;
}

bool EditorPartsSliderMixin::checkUndoBufferAppendable()
{
    auto *part = dynamic_cast<EditorPartsMixin *>(this);
    auto *own = part ? qobject_cast<QAbstractSlider *>(part->asWidget()) : nullptr;
    if (!own)
        return false;
    if (own->isSliderDown())
        return false;
    if (!part->ownerPage())
        return true;
    for (EditorPartsMixin *p : EditorWidgetBase::getSyncedAndLinkedPartsSet(part))
        if (auto *slider = p ? qobject_cast<QAbstractSlider *>(p->asWidget()) : nullptr)
            if (slider->isSliderDown())
                return false;
    return true;
}

QString EditorPartsSliderMixin::takeStartValue()
{
    if (!checkUndoBufferAppendable() || m_startValue.isEmpty())
        return QString();
    QString taken = m_startValue;
    m_startValue.clear();
    return taken;
}

}  // namespace kyv::ted::gui
