#pragma once

#include "catalogue/psutility.h"

#include <functional>

namespace kyv::ted::comm {
class KeyboardCommunicatorTed;
}

namespace kyv::ped::gui {

// Selecting a tab's area on the keyboard again (a reset), without a widget.
class ParameterEditorReselect
{
public:
    using Category = kyv::vyro::sysex::PS::Category;

    enum class Outcome {
        Done,
        // `reselect` ran and failed.
        Failed,
        // The keyboard did not tell its performance filter: nothing was changed and
        // `reselect` did not run.
        FilterUnread,
    };

    // Runs `reselect`. For a performance the keyboard's performance filter would keep the
    // performance's own settings from being taken over while its area is selected again:
    // the filter is read, lifted meanwhile, and put back to what it was afterwards.
    static Outcome withPerformanceFilterLifted(kyv::ted::comm::KeyboardCommunicatorTed *comm,
                                               Category category, const std::function<bool()> &reselect);
};

}  // namespace kyv::ped::gui
