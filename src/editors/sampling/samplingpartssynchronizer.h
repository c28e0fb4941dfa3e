#pragma once

#include "editor/partssynchronizer.h"

namespace kyv::ted::gui {

// Links the controls of the sampled-tone page's splits: every linked change is copied.
class SamplingPartsSynchronizer : public PartsSynchronizer
{
    Q_OBJECT

public:
    using PartsSynchronizer::PartsSynchronizer;

protected:
    bool isSkip(EditorPartsMixin *source, EditorPartsMixin *target) override;
};

}  // namespace kyv::ted::gui
