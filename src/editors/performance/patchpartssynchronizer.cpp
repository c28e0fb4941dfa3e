/*
 * Decides which zone-to-zone copies the performance's synchronizer leaves out. The member isSkip
 * only forwards to the static one with the synchronizer's own container, so the page and the mixer
 * strips apply the same rule. The rule looks only at the source control: its parameter id, its
 * block and the value it shows.
 */
#include "editors/performance/patchpartssynchronizer.h"

#include "catalogue/psids.h"
#include "editor/editorpartsmixin.h"
#include "editor/editorwidgetbase.h"
#include "psdata/psdatacontainer.h"
#include "psdata/toneareaswitchinfo.h"

#include <QWidget>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;

PatchPartsSynchronizer::PatchPartsSynchronizer(data::PsDataContainer *container, QObject *parent)
    : PartsSynchronizer(container, parent)
{
}

bool PatchPartsSynchronizer::isSkip(EditorPartsMixin *source, EditorPartsMixin *target)
{
    return isSkip(container(), source, target);
}

bool PatchPartsSynchronizer::isSkip(data::PsDataContainer *container, EditorPartsMixin *source, EditorPartsMixin *)
{
    // With no container or no source there is nothing to check, and the change is copied.
    if (!container || !source)
        return false;
    QWidget *widget = source->asWidget();
    const unsigned int id = EditorWidgetBase::getPsIdFromParts(widget);
    // Every parameter other than the tone number is always copied.
    if (id != kyv::PsId::Patch::SgPartToneNum.id)
        return false;
    const EditorWidgetBase::Block block = EditorWidgetBase::getPsBlockFromParts(widget);
    // Block 0 is zone 1. An empty block or any other zone is never skipped.
    if (block.isEmpty() || block.first() != 0)
        return false;
    const QString key = container->getKey(id, block, EditorWidgetBase::getPsIndexFromParts(widget));
    // The value read is the text the control shows, converted to raw through the parameter's key,
    // not a value read back from the container.
    const unsigned int tone = container->stringToPsValue(source->getWidgetValueAsString(), key);
    PS::Category timbre = PS::NoCategory;
    // Only the memory category is wanted, so the other two outputs are passed null.
    kyv::vyro::data::ToneAreaSwitchInfo().toneNumToMemTypeAndArea(tone, &timbre, nullptr, nullptr);
    return timbre == PS::Drawbar || timbre == PS::LayerTone || timbre == PS::Synth;
}

}  // namespace kyv::ted::gui

#include "moc_patchpartssynchronizer.cpp"
