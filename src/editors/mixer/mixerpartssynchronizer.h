#pragma once

#include "editor/partssynchronizer.h"

namespace kyv::ted::gui {

// Links the mixer's sixteen part strips by their sync buttons, with the performance
// page's rule: part 1's tone is not copied when it needs the whole engine.
class MixerPartsSynchronizer : public PartsSynchronizer
{
    Q_OBJECT

public:
    explicit MixerPartsSynchronizer(kyv::ted::data::PsDataContainer *container, QObject *parent = nullptr);

protected:
    bool isSkip(EditorPartsMixin *source, EditorPartsMixin *target) override;
};

}  // namespace kyv::ted::gui
