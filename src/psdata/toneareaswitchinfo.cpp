/*
 * Maps the tone tab's list rows and the tone number part 1 plays onto the areas and timbre
 * categories the editors use, through the current keyboard model's tables. The tab always
 * addresses part 1's tone-number parameter of the Patch category.
 * getCurrentMemTypeAndAreaFromKeyboard() takes the tone number the keyboard reports and passes it
 * through toneNumToMemTypeAndArea(), which splits preset numbers from user numbers at
 * FIRST_NON_PRESET_TONE.
 */
#include "psdata/toneareaswitchinfo.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "base/tonedatacategory.h"
#include "catalogue/psids.h"
#include "psdata/tonecommon.h"

#include <algorithm>
#include <limits>

namespace kyv::vyro::data {

namespace PS = sysex::PS;

namespace {

// Tone numbers below this are presets. Fixed by the keyboard's numbering, not the tone
// category's preset count.
constexpr unsigned int FIRST_NON_PRESET_TONE = 420;

}  // namespace

ToneAreaSwitchInfo::ToneAreaSwitchInfo(PS::Category toneCategory, QObject *parent)
    : AreaSwitchInfo(parent)
    , m_toneCategory(toneCategory)
{
}

PS::Category ToneAreaSwitchInfo::category() const
{
    return PS::Patch;
}

unsigned short ToneAreaSwitchInfo::psId() const
{
    return PsId::Patch::SgPartToneNum;
}

QVector<unsigned short> ToneAreaSwitchInfo::psBlock() const
{
    return {0};
}

unsigned int ToneAreaSwitchInfo::listIndexToArea(unsigned int index) const
{
    // When a data category is registered for the tab's tone category, its psId() is the category
    // the model's table is looked up by; otherwise the category given at creation is used as it
    // stands.
    const DataCategory *dataCategory = DataCategory::fromPsId(m_toneCategory, 0);
    const PS::Category category = dataCategory ? dataCategory->psId() : m_toneCategory;
    // An index past int's range is passed as -1 instead of being cast.
    const int area = index > unsigned(std::numeric_limits<int>::max()) ? -1 : int(index);
    return unsigned(KeyboardInfo::sm_nowKeyboard->correspondingArea(category, area, PS::Tone));
}

PS::Category ToneAreaSwitchInfo::getPageCategoryFromKeyboard() const
{
    // Timbre types 0 and 2 to 6 name pages; 1, the -1 of an unanswered read, and any other value
    // give NoCategory.
    switch (ted::data::ToneCommon::getCurrentPart1Timbre()) {
    case 0: return PS::Melody;
    case 2: return PS::Drum;
    case 3: return PS::Drawbar;
    case 4: return PS::LayerTone;
    case 5: return PS::Synth;
    case 6: return PS::Sampling;
    default: return PS::NoCategory;
    }
}

bool ToneAreaSwitchInfo::getCurrentMemTypeAndAreaFromKeyboard(PS::MemType *memType, unsigned int *area) const
{
    // A negative tone means no tone number could be read, so false is returned and both outputs
    // are left untouched.
    const int tone = getCurrentAreaFromKeyboard();
    if (tone < 0)
        return false;
    bool preset = false;
    unsigned int timbreArea = 0;
    // Only the preset flag and the area are needed here, so the category output is skipped.
    toneNumToMemTypeAndArea(unsigned(tone), nullptr, &preset, &timbreArea);
    if (memType)
        *memType = preset ? PS::Preset : PS::Store;
    if (area)
        *area = timbreArea;
    return true;
}

bool ToneAreaSwitchInfo::isRequiredAreaSwitch() const
{
    return true;
}

void ToneAreaSwitchInfo::toneNumToMemTypeAndArea(unsigned int toneNumber, PS::Category *timbreCategory,
                                                 bool *isPreset, unsigned int *area) const
{
    const bool preset = toneNumber < FIRST_NON_PRESET_TONE;
    // Tone numbers come from a 14-bit parameter; anything larger lies outside every table.
    const int tone = toneNumber > unsigned(std::numeric_limits<int>::max()) ? -1 : int(toneNumber);
    const PS::Category category = KeyboardInfo::sm_nowKeyboard->toneAreaToTimbreCategory(tone);
    int timbreArea = KeyboardInfo::sm_nowKeyboard->toneAreaToTimbreArea(tone);
    // Example: if the model's table gives timbre area 25 and the category counts 20 presets, the
    // area shown is 5; std::max keeps a result below zero at 0.
    if (!preset) {
        // A category without tone data category has no presets to skip.
        if (const auto *toneCategory = qobject_cast<const ToneDataCategory *>(DataCategory::fromPsId(category, 0)))
            timbreArea = std::max(0, timbreArea - toneCategory->uiPresetDataCount());
    }
    if (timbreCategory)
        *timbreCategory = category;
    if (isPreset)
        *isPreset = preset;
    if (area)
        *area = unsigned(timbreArea);
}

}  // namespace kyv::vyro::data

#include "moc_toneareaswitchinfo.cpp"
