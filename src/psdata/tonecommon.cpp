#include "tonecommon.h"

namespace kyv::ted::data {

bool ToneCommon::isMemUserTone(unsigned tone)
{
    return tone >= 426 && tone <= 428;
}

}  // namespace kyv::ted::data
