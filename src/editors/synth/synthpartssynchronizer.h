#pragma once

#include "editor/partssynchronizer.h"

namespace kyv::ted::gui {

// Links the six oscillators of a solo-synth tone. Every change of a synced oscillator is
// copied to the others, except the split UI number: its numbers mean different lists for
// the synth, PCM, external and noise oscillators, so it is copied only between the two
// synth oscillators and between the two PCM oscillators.
class SynthPartsSynchronizer : public PartsSynchronizer
{
    Q_OBJECT

public:
    explicit SynthPartsSynchronizer(kyv::ted::data::PsDataContainer *container, QObject *parent = nullptr);

    // The skip rule without a synchronizer: true when `source` is bound to the split UI
    // number and `target` is not the other oscillator of the source's pair. A part
    // without an oscillator number never takes the split UI number.
    static bool isSkipPair(EditorPartsMixin *source, EditorPartsMixin *target);

protected:
    bool isSkip(EditorPartsMixin *source, EditorPartsMixin *target) override;
};

}  // namespace kyv::ted::gui
