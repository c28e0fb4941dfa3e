#pragma once

#include "editors/performance/patchmultifunctionkeydelegatebase.h"

namespace kyv::ted::gui {

// The lists and default of a multi-function key's index parameter 3.
class PatchMultiFunctionKeyIndex3Delegate final : public PatchMultiFunctionKeyDelegateBase
{
public:
    int id() const override { return 2; }
};

}  // namespace kyv::ted::gui
