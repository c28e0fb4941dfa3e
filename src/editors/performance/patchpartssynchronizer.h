#pragma once

#include "editor/partssynchronizer.h"

namespace kyv::ted::gui {

// Links the four zones of a performance. A tone chosen in zone 1 that needs the whole
// keyboard's engine (a drawbar, layer or solo-synth tone) stays in zone 1; every other
// change of a synced zone is copied to the others.
class PatchPartsSynchronizer : public PartsSynchronizer
{
    Q_OBJECT

public:
    explicit PatchPartsSynchronizer(kyv::ted::data::PsDataContainer *container, QObject *parent = nullptr);

    // The skip rule, shared with the mixer page's strips: true when `source` is zone 1's
    // tone number and shows a drawbar, layer or solo-synth tone. `target` is not looked at.
    static bool isSkip(kyv::ted::data::PsDataContainer *container, EditorPartsMixin *source,
                       EditorPartsMixin *target);

protected:
    bool isSkip(EditorPartsMixin *source, EditorPartsMixin *target) override;
};

}  // namespace kyv::ted::gui
