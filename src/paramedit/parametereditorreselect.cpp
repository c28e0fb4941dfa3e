/*
 * Wraps a reselect callback so that a performance's area can be selected again with the keyboard's
 * performance filter at 0, putting the filter back afterwards; every other category runs the
 * callback directly.
 */
#include "paramedit/parametereditorreselect.h"

#include "catalogue/psids.h"
#include "comm/keyboardcommunicatorted.h"

namespace kyv::ped::gui {

namespace PS = kyv::vyro::sysex::PS;

ParameterEditorReselect::Outcome
ParameterEditorReselect::withPerformanceFilterLifted(kyv::ted::comm::KeyboardCommunicatorTed *comm,
                                                     Category category, const std::function<bool()> &reselect)
{
    if (category != PS::Patch)
        return reselect() ? Outcome::Done : Outcome::Failed;
    const auto filterId = kyv::PsId::Spec::PatchFilter;
    bool filterRead = false;
    const unsigned int filter =
        comm->receiveParameter(filterId.category, filterId.id, 0, 0, {}, PS::User, &filterRead);
    // A filter that could not be read could not be put back, so nothing is sent.
    if (!filterRead)
        return Outcome::FilterUnread;
    comm->sendParameter(filterId.category, filterId.id, 0, 0, 0, {}, PS::User);
    const bool done = reselect();
    // The old filter goes back even when reselect failed; the results of the sends are not
    // checked.
    comm->sendParameter(filterId.category, filterId.id, filter, 0, 0, {}, PS::User);
    return done ? Outcome::Done : Outcome::Failed;
}

}  // namespace kyv::ped::gui
