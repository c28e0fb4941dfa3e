#include "editor/dsplineselectbutton.h"

#include "psdata/tonecommon.h"

namespace kyv::ted::gui {

namespace {
constexpr int SoloSynthTimbre = 5;
}

DspLineSelectButton::DspLineSelectButton(QWidget *parent)
    : EditorPartsIlluminatedSwitchButton(parent)
    , m_timbreQuery(&kyv::ted::data::ToneCommon::getCurrentPart1Timbre)
{
}

void DspLineSelectButton::setTimbreQuery(TimbreQuery query)
{
    m_timbreQuery = query ? std::move(query) : TimbreQuery(&kyv::ted::data::ToneCommon::getCurrentPart1Timbre);
}

void DspLineSelectButton::setOnOff(bool on)
{
    if (!m_isPart1) {
        EditorPartsIlluminatedSwitchButton::setOnOff(on);
        return;
    }
    const int timbre = m_timbreQuery();
    if (timbre < 0)
        return;
    EditorPartsIlluminatedSwitchButton::setOnOff(timbre == SoloSynthTimbre ? true : on);
}

}  // namespace kyv::ted::gui

#include "moc_dsplineselectbutton.cpp"
