#pragma once

#include "editors/performance/patchmultifunctionkeydelegatebase.h"

namespace kyv::ted::gui {

// The lists and default of a multi-function key's index parameter 2.
class PatchMultiFunctionKeyIndex2Delegate final : public PatchMultiFunctionKeyDelegateBase
{
public:
    int id() const override { return 1; }
};

}  // namespace kyv::ted::gui
