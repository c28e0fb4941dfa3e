#pragma once

#include "catalogue/psutility.h"

#include <QList>
#include <QMap>

namespace kyv::vyro::midi::sim {

// How many areas each category has per memory type and how large its memory is.
struct SimCategoryLayout {
    int areas[4] = {0, 0, 0, 0};  // User, Preset, Store, Reset
    quint32 areaSize = 0;         // bytes of the category's user memory (SYSTEM_AREA_SIZE)
};

// The simulated keyboard's memory layout. Configurable, so that tests can model any
// keyboard; model852() seeds it with the figures known for the ZQ-M4.
class SimMemoryLayout
{
public:
    static constexpr quint32 DEFAULT_AREA_SIZE = 4u * 1024u * 1024u;

    // Area counts from the catalogue's per-category counts, the 852 model's area
    // counts for the librarian's categories, and its 55 backup blocks.
    static SimMemoryLayout model852();

    QMap<int, SimCategoryLayout> categories;
    // Byte counts of the all-data (backup) blocks, category All, memory Store.
    QList<quint32> allDataBlockSizes;

    int areaCount(sysex::PS::Category category, sysex::PS::MemType memType) const;
    quint32 areaSize(sysex::PS::Category category) const;
    void setAreaSize(sysex::PS::Category category, quint32 bytes);
};

}  // namespace kyv::vyro::midi::sim
