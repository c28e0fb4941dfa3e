/*
 * Installs the performance item lists into the shared string table unless both probe parameters
 * already have delegates.
 */
#include "editors/mixer/mixeritemlists.h"

#include "catalogue/psids.h"
#include "editors/performance/patchitemlists.h"
#include "psdata/psitemstringtable.h"

namespace kyv::ted::gui {

void installMixerItemListsIfMissing()
{
    using Table = kyv::ted::data::PsItemStringTable;
    Table &table = Table::s_instance;
    const kyv::vyro::sysex::PS::Category patch = kyv::vyro::sysex::PS::Patch;
    // If either delegate is missing, the whole set is installed.
    if (!table.existDelegate({patch, kyv::PsId::Patch::SgPartToneNum.id})
        || !table.existDelegate({patch, kyv::PsId::Patch::SgAnalogInputAutoLevelControl.id}))
        PatchItemLists::install(table);
}

}  // namespace kyv::ted::gui
