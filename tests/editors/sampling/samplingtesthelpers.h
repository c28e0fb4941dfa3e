#pragma once

#include "../../editor/editortesthelpers.h"

#include "base/keyboardinfo.h"
#include "base/mx852info.h"
#include "catalogue/psids.h"
#include "midi/sysex.h"
#include "psdata/sampling.h"

#include <QStringList>

namespace zqtest {

// The simulated keyboard of the ZQ-M4 with the user tone's wave already in memory, so
// that loading the wave is two answered reads; the panel pauses are cut short.
class SamplingKeyboardTest : public EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
        m_basePause = kyv::ted::data::Sampling::basePauseMs();
        m_loadPause = kyv::ted::data::Sampling::loadPauseMs();
        kyv::ted::data::Sampling::setBasePauseMs(0);
        kyv::ted::data::Sampling::setLoadPauseMs(0);
        setWaveLoaded(true);
    }
    void TearDown() override
    {
        kyv::ted::data::Sampling::setBasePauseMs(m_basePause);
        kyv::ted::data::Sampling::setLoadPauseMs(m_loadPause);
        EditorKeyboardTest::TearDown();
    }
    // Whether the wave of the tone part 1 plays (tone 0) is in the keyboard's memory; a
    // keyboard without it at its base screen that does not load it makes loading fail.
    void setWaveLoaded(bool loaded)
    {
        namespace PS = kyv::vyro::sysex::PS;
        keyboard->setParameter(PS::WaveParam, kyv::PsId::WaveParam::WaveFormat.id, loaded ? 2 : 0, 0, PS::User,
                               kyv::ted::data::Sampling::memUserWaveParamBaseArea(0));
        keyboard->setParameter(PS::System, kyv::PsId::System::UimMode.id, 5);
        keyboard->setParameter(PS::System, kyv::PsId::System::UimSelectedModeState.id, 0);
    }
    // The parameter messages of one category the computer sent, "id=value" for a send
    // and "?id" for a request.
    QStringList traffic(int category)
    {
        drain();
        QStringList out;
        for (const ParamMessage &m : sentParams()) {
            if (m.category != category)
                continue;
            if (m.action == kyv::vyro::sysex::IPS)
                out.append(QStringLiteral("%1=%2").arg(m.id).arg(m.value));
            else if (m.action == kyv::vyro::sysex::IPR)
                out.append(QStringLiteral("?%1").arg(m.id));
        }
        return out;
    }

private:
    int m_basePause = 0;
    int m_loadPause = 0;
};

}  // namespace zqtest
