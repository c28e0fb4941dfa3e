#pragma once

#include "editors/performance/patchmultifunctionkeydelegatebase.h"

namespace kyv::ted::gui {

// The lists and default of a multi-function key's index parameter 1.
class PatchMultiFunctionKeyIndex1Delegate final : public PatchMultiFunctionKeyDelegateBase
{
public:
    int id() const override { return 0; }
};

}  // namespace kyv::ted::gui
