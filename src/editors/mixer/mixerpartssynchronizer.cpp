/*
 * Synchronizes the mixer strips using the performance synchronizer's skip rule unchanged.
 */
#include "editors/mixer/mixerpartssynchronizer.h"

#include "editors/performance/patchpartssynchronizer.h"

namespace kyv::ted::gui {

MixerPartsSynchronizer::MixerPartsSynchronizer(kyv::ted::data::PsDataContainer *container, QObject *parent)
    : PartsSynchronizer(container, parent)
{
}

bool MixerPartsSynchronizer::isSkip(EditorPartsMixin *source, EditorPartsMixin *target)
{
    // This calls the static rule with this synchronizer's own container.
    return PatchPartsSynchronizer::isSkip(container(), source, target);
}

}  // namespace kyv::ted::gui

#include "moc_mixerpartssynchronizer.cpp"
