/*
 * Decides which synced changes between oscillator parts are dropped. isSkip defers to the static
 * isSkipPair, which lets every parameter through except the split UI number. That number passes
 * only between blocks 0 and 1, or between blocks 2 and 3.
 */
#include "editors/synth/synthpartssynchronizer.h"

#include "catalogue/psids.h"
#include "editor/editorpartsmixin.h"
#include "editor/editorwidgetbase.h"

#include <QSet>
#include <QWidget>

namespace kyv::ted::gui {

SynthPartsSynchronizer::SynthPartsSynchronizer(data::PsDataContainer *container, QObject *parent)
    : PartsSynchronizer(container, parent)
{ }

bool SynthPartsSynchronizer::isSkip(EditorPartsMixin *source, EditorPartsMixin *target)
{
    return isSkipPair(source, target);
}

bool SynthPartsSynchronizer::isSkipPair(EditorPartsMixin *source, EditorPartsMixin *target)
{
    // A missing part on either side is always skipped.
    if (!source || !target)
        return true;
    QWidget *sourceWidget = source->asWidget();
    if (EditorWidgetBase::getPsIdFromParts(sourceWidget) != kyv::PsId::Synth::OscSplitUiNumber.id)
        return false;
    const EditorWidgetBase::Block sourceBlock = EditorWidgetBase::getPsBlockFromParts(sourceWidget);
    const EditorWidgetBase::Block targetBlock = EditorWidgetBase::getPsBlockFromParts(target->asWidget());
    // A split UI number part with no block on either side is skipped.
    if (sourceBlock.isEmpty() || targetBlock.isEmpty())
        return true;
    static const QSet<unsigned short> synthSet{0, 1};
    static const QSet<unsigned short> pcmSet{2, 3};
    // The blocks become a set. Same-block pairs shrink to one element and so are skipped, and {0,
    // 2} matches neither pair set and is skipped too.
    const QSet<unsigned short> pair{sourceBlock.first(), targetBlock.first()};
    return pair != synthSet && pair != pcmSet;
}

}  // namespace kyv::ted::gui

#include "moc_synthpartssynchronizer.cpp"
