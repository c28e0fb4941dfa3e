/*
 * Keeps, for each dial or slider part, the stored value seen when a press began, and decides when
 * the page may record an undo step, so that a whole drag becomes one step. A press calls
 * updateSliderStartValue and updateSynchronizedSlidersStartValue. A release calls
 * finishSliderPress or finishSliderPressWithStep, which compare the stored value with the start
 * value. While the part, its undo-hold parts or any part synchronized or linked with it has its
 * slider down, checkUndoBufferAppendable refuses, so the drag's intermediate changes record
 * nothing. takeStartValue then gives the start value to the release's step. The mixin finds its
 * own part and page by casting this with dynamic_cast.
 */
#include "editor/editorpartsslidermixin.h"

#include "editor/editorpartsmixin.h"
#include "editor/editorscopedguards.h"
#include "editor/editorwidgetbase.h"
#include "psdata/psdatacontainer.h"

#include <QAbstractSlider>
#include <QSet>

#include <deque>

namespace kyv::ted::gui {

namespace {

// The stored value string of `part` in `page`'s container; null without one.
QString storedValue(EditorWidgetBase *page, EditorPartsMixin *part)
{
    // A missing page or part gives a null string, so comparisons against it treat the value as
    // unknown rather than as some stored text.
    if (!page || !part)
        return QString();
    return part->storedValueIn(page->container());
}

bool sliderMixinIsDown(EditorPartsMixin *part)
{
    // Parts whose widget is not a QAbstractSlider count as never down.
    auto *slider = part ? qobject_cast<QAbstractSlider *>(part->asWidget()) : nullptr;
    return slider && slider->isSliderDown();
}

}  // namespace

EditorPartsSliderMixin::~EditorPartsSliderMixin() = default;

void EditorPartsSliderMixin::updateSliderStartValue()
{
    // Without an EditorPartsMixin base nothing is recorded. Otherwise the stale mark is cleared,
    // so this press's value may be taken by a step.
    auto *part = dynamic_cast<EditorPartsMixin *>(this);
    if (part) {
        m_startValue = storedValue(part->ownerPage(), part);
        m_startValueStale = false;
    }
}

void EditorPartsSliderMixin::updateSynchronizedSlidersStartValue()
{
    auto *part = dynamic_cast<EditorPartsMixin *>(this);
    if (!part)
        return;
    // The set includes this part, so its own start value is written again here with the same
    // value.
    for (EditorPartsMixin *p : EditorWidgetBase::getSyncedAndLinkedPartsSet(part))
        if (auto *slider = dynamic_cast<EditorPartsSliderMixin *>(p)) {
            // Each other slider's value is read under its own key but from this part's page
            // container.
            slider->m_startValue = storedValue(part->ownerPage(), p);
            slider->m_startValueStale = false;
        }
}

bool EditorPartsSliderMixin::finishSliderPress()
{
    // Changed: the start values stay takeable for the step the release is about to request.
    if (isChangedFromStartValue())
        return true;
    // Unchanged: this slider and every synchronized or linked slider are marked stale.
    // takeStartValue then returns null, and a later wheel or typed change records the container's
    // previous value instead.
    m_startValueStale = true;
    if (auto *part = dynamic_cast<EditorPartsMixin *>(this))
        for (EditorPartsMixin *p : EditorWidgetBase::getSyncedAndLinkedPartsSet(part))
            if (auto *slider = dynamic_cast<EditorPartsSliderMixin *>(p))
                slider->m_startValueStale = true;
    return false;
}

void EditorPartsSliderMixin::finishSliderPressWithStep(const std::function<void()> &request)
{
    // A drag that changed nothing requests nothing, because its values were stored and sent as
    // they changed.
    if (!finishSliderPress())
        return;
    // A deque, because emplace_back never relocates guards already constructed in it.
    std::deque<SendSuppression> quiet;
    // Several parts may share one container; each container is suppressed once.
    QSet<kyv::ted::data::PsDataContainer *> sets;
    if (auto *part = dynamic_cast<EditorPartsMixin *>(this))
        for (EditorPartsMixin *p : EditorWidgetBase::getSyncedAndLinkedPartsSet(part))
            if (EditorWidgetBase *page = p ? p->ownerPage() : nullptr)
                if (kyv::ted::data::PsDataContainer *set = page->container(); set && !sets.contains(set)) {
                    sets.insert(set);
                    quiet.emplace_back(set);
                }
    // The flag is set only for the call below, so isRequestingStep is true inside it. It is
    // released before the send suppressions, because it was declared after them.
    const ScopedFlag requesting(m_requestingStep);
    request();
}

QList<EditorPartsMixin *> EditorPartsSliderMixin::undoHoldParts()
{
    // An empty list counts as the part itself; a mixin that is not in a part has no hold parts.
    if (!m_undoHoldParts.isEmpty())
        return m_undoHoldParts;
    auto *part = dynamic_cast<EditorPartsMixin *>(this);
    return part ? QList<EditorPartsMixin *>{part} : QList<EditorPartsMixin *>{};
}

bool EditorPartsSliderMixin::isChangedFromStartValue()
{
    auto *part = dynamic_cast<EditorPartsMixin *>(this);
    // Without a part there is nothing to compare, so the press counts as changed.
    if (!part)
        return true;
    // For example, a start of "64" with "70" stored now counts as changed; a drag back to "64"
    // counts as unchanged, and no step is recorded.
    return storedValue(part->ownerPage(), part) != m_startValue;
}

bool EditorPartsSliderMixin::checkUndoBufferAppendable()
{
    auto *part = dynamic_cast<EditorPartsMixin *>(this);
    // Only a part whose own widget is a slider can ever record a step through this test.
    auto *own = part ? qobject_cast<QAbstractSlider *>(part->asWidget()) : nullptr;
    if (!own)
        return false;
    if (own->isSliderDown())
        return false;
    for (EditorPartsMixin *p : undoHoldParts())
        if (auto *slider = p ? qobject_cast<QAbstractSlider *>(p->asWidget()) : nullptr)
            if (slider->isSliderDown())
                return false;
    // Without a page there are no synchronized or linked parts to ask.
    if (!part->ownerPage())
        return true;
    // Stops at the first down slider instead of building the whole synchronized-and-linked set.
    return !EditorWidgetBase::anySyncedOrLinkedPart(part, sliderMixinIsDown);
}

QString EditorPartsSliderMixin::takeStartValue()
{
    // The cheap tests first: without a start value there is nothing to hold back.
    if (m_startValue.isEmpty() || m_startValueStale || !checkUndoBufferAppendable())
        return QString();
    // An empty start value counts as none, the same as a null one.
    QString taken = m_startValue;
    m_startValue.clear();
    return taken;
}

}  // namespace kyv::ted::gui
