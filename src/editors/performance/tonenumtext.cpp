#include "editors/performance/tonenumtext.h"

#include "catalogue/psutility.h"
#include "editor/editdataselector.h"
#include "psdata/toneareaswitchinfo.h"

namespace kyv::ted::gui {

QPair<QString, QString> toneNumToAreaAndNameText(unsigned int toneNumber)
{
    namespace PS = kyv::vyro::sysex::PS;
    // Past the Tone category's numbering there is no tone; the model's table would still
    // name some category for it, and the button would show another tone's text.
    const PS::PsCategoryInfo &tones = PS::PsUtility::categoryInfo(PS::Tone);
    const qint64 toneCount = qint64(tones.presetCount) + tones.userCount + tones.storeCount + tones.fourthCount;
    if (qint64(toneNumber) >= toneCount)
        return {};
    const kyv::vyro::data::ToneAreaSwitchInfo info;
    PS::Category timbre = PS::NoCategory;
    bool preset = false;
    unsigned int area = 0;
    info.toneNumToMemTypeAndArea(toneNumber, &timbre, &preset, &area);
    if (timbre == PS::NoCategory)
        return {};
    return kyv::ped::gui::EditDataSelector::getDataSelectorButtonText(timbre, preset ? PS::Preset : PS::Store, int(area));
}

}  // namespace kyv::ted::gui
