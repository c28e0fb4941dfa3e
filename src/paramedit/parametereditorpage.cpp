#include "paramedit/parametereditorpage.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "psdata/areaswitchinfo.h"

namespace kyv::ped::gui {

ParameterEditorPage::ParameterEditorPage(QWidget *parent) : QWidget(parent)
{
}

ParameterEditorPage::~ParameterEditorPage() = default;

void ParameterEditorPage::setPsIndividualInfo(kyv::vyro::sysex::PS::Category category,
                                              kyv::vyro::data::AreaSwitchInfo *info)
{
    using kyv::vyro::data::DataCategory;
    using kyv::vyro::data::KeyboardInfo;
    m_presetDataList = KeyboardInfo::sm_nowKeyboard->getPresetDataList(DataCategory::fromPsId(category, 0));
    m_category = category;
    m_areaSwitchInfo = info;
}

}  // namespace kyv::ped::gui
