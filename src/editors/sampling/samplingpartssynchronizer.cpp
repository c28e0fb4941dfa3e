/*
 * Never skips a source-target pair, so every linked split receives the copy.
 */
#include "editors/sampling/samplingpartssynchronizer.h"

namespace kyv::ted::gui {

bool SamplingPartsSynchronizer::isSkip(EditorPartsMixin *, EditorPartsMixin *)
{
    return false;
}

}  // namespace kyv::ted::gui

#include "moc_samplingpartssynchronizer.cpp"
