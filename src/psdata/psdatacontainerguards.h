#pragma once

#include "base/scopedcount.h"
#include "psdata/psdatacontainer.h"

namespace kyv::ted::data {

// Scoped forms of the container's counted switches (see ScopedCount): a thrown QString
// leaves the counts as they were.

// Holds the container locked: part requests are not stored while it is held.
using PsDataContainerLock = kyv::vyro::etc::ScopedCount<PsDataContainer, &PsDataContainer::lock, &PsDataContainer::unlock>;
// Keeps what is stored from being sent: the send-enable count is lowered for the scope.
using PsDataSendSuppression
    = kyv::vyro::etc::ScopedCount<PsDataContainer, &PsDataContainer::disableSend, &PsDataContainer::enableSend>;

}  // namespace kyv::ted::data
