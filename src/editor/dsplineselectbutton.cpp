#include "editor/dsplineselectbutton.h"

#include "psdata/tonecommon.h"
#include "ui/waitingnotifierwindow.h"

#include <optional>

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
    m_queryAsksKeyboard = !query;
    m_timbreQuery = query ? std::move(query) : TimbreQuery(&kyv::ted::data::ToneCommon::getCurrentPart1Timbre);
}

void DspLineSelectButton::setOnOff(bool on)
{
    if (!m_isPart1) {
        EditorPartsIlluminatedSwitchButton::setOnOff(on);
        return;
    }
    // The query blocks the GUI thread, and the change it lets through moves part 1's lamps
    // of the other pages, each of which asks again: three request pairs and the line's
    // send for one press. The whole change waits as a keyboard wait: the windows answer
    // the window system meanwhile, and what the user clicks or types during it is refused
    // instead of carried out afterwards. Inside another wait this one does nothing. The
    // window has no parent: the change may delete the page that holds the lamp.
    std::optional<vyro::gui::WaitingNotifierWindow> keyboardWait;
    if (m_queryAsksKeyboard)
        keyboardWait.emplace();
    const int timbre = m_timbreQuery();
    if (timbre < 0)
        return;
    EditorPartsIlluminatedSwitchButton::setOnOff(timbre == SoloSynthTimbre ? true : on);
}

}  // namespace kyv::ted::gui

#include "moc_dsplineselectbutton.cpp"
