/*
 * Builds the simulated keyboard's memory layout as a table, keyed by category, of area counts per
 * memory type and a memory size. model852 fills the table from the catalogue's counts and appends
 * the backup block sizes. The lookups answer 0 for any category or memory type the table lacks, so
 * callers never need to check for a missing entry first.
 */
#include "midi/sim/simmemorylayout.h"

namespace kyv::vyro::midi::sim {

using namespace kyv::vyro::sysex;

SimMemoryLayout SimMemoryLayout::model852()
{
    SimMemoryLayout layout;
    for (const PS::PsCategoryInfo &info : PS::PsUtility::categoryList()) {
        SimCategoryLayout c;
        c.areas[PS::User] = info.userCount;
        c.areas[PS::Preset] = info.presetCount;
        c.areas[PS::Store] = info.storeCount;
        c.areaSize = DEFAULT_AREA_SIZE;
        layout.categories.insert(info.category, c);
    }
    // The catalogue's counts already give this model's librarian areas (Patch, Synth,
    // Melody, Dsp, StepSeq, ... 100 Store areas; Sampling and Drum 10; one Spec set).
    layout.allDataBlockSizes.append(167932);
    for (int i = 0; i < 50; ++i)
        layout.allDataBlockSizes.append(65532);
    layout.allDataBlockSizes << 131068 << 65532 << 8188 << 65532;
    // The All category's Store count is taken from the list's length, 1 + 50 + 4 = 55 blocks, so
    // any size appended above also adds a backup area.
    layout.categories[PS::All].areas[PS::Store] = int(layout.allDataBlockSizes.size());
    return layout;
}

int SimMemoryLayout::areaCount(PS::Category category, PS::MemType memType) const
{
    // Memory types index the four-slot areas array, so a value outside 0..3 answers 0 rather than
    // reading past it.
    if (memType < 0 || memType > 3)
        return 0;
    const auto it = categories.constFind(category);
    return it == categories.constEnd() ? 0 : it->areas[memType];
}

quint32 SimMemoryLayout::areaSize(PS::Category category) const
{
    const auto it = categories.constFind(category);
    return it == categories.constEnd() ? 0 : it->areaSize;
}

void SimMemoryLayout::setAreaSize(PS::Category category, quint32 bytes)
{
    // operator[] inserts a default entry with all counts 0 for an unknown category, so sizing such
    // a category also adds it to the layout, with no areas.
    categories[category].areaSize = bytes;
}

}  // namespace kyv::vyro::midi::sim
