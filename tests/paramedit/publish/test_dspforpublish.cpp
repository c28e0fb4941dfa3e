// The DSP page of the Parameter Edit page leaves the keyboard's DSP edit screen before a
// new algorithm only on a model that lets the computer drive its panel.
#include "../../editor/editortesthelpers.h"

#include "paramedit/dspeditorwidgetforpublish.h"

#include "base/keyboardinfo.h"
#include "base/mx852info.h"
#include "catalogue/psids.h"
#include "editors/dsp/dspalgorithmcombobox.h"
#include "midi/sim/simkeyboard.h"
#include "midi/sysex.h"
#include "psdata/psdatacontainer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace PS = kyv::vyro::sysex::PS;

namespace {

// The same model without remote panel access.
class PublishDspNoPanelModel : public kyv::vyro::data::Mx852Info
{
public:
    bool uimAccessAvailable() const override { return false; }
};

class PublishDspTest : public zqtest::EditorKeyboardTest
{
protected:
    void TearDown() override
    {
        page.reset();
        kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
        zqtest::EditorKeyboardTest::TearDown();
    }
    void build()
    {
        page = std::make_unique<kyv::ted::gui::DspEditorWidgetForPublish>();
        page->m_dspListResourcePath = QStringLiteral(":/dsp/dsp.lst");
        container = new kyv::ted::data::PsDataContainer(PS::Dsp, page.get());
        page->setPsData(container);
        page->reloadListItems();
        page->initialize();
        container->unlock();
        page->reload();
        QCoreApplication::processEvents();
    }
    // The messages of the keyboard's remote panel (System 64 to 69) that reached it,
    // sends and requests.
    int panelMessages()
    {
        drain();
        int n = 0;
        for (const zqtest::ParamMessage &m : sentParams())
            n += m.category == PS::System && m.id >= kyv::PsId::System::UimMode.id && m.id <= kyv::PsId::System::UimEventParam2.id ? 1 : 0;
        return n;
    }

    std::unique_ptr<kyv::ted::gui::DspEditorWidgetForPublish> page;
    kyv::ted::data::PsDataContainer *container = nullptr;
};

}  // namespace

TEST_F(PublishDspTest, ANewAlgorithmLeavesThePanelsDspEditOnlyWithRemotePanelAccess)
{
    const PublishDspNoPanelModel noPanel;
    const struct {
        const kyv::vyro::data::KeyboardInfo *model;
        int panelMessages;
    } cases[] = {
        // Mode request, state request, and the three messages that leave the screen.
        {kyv::vyro::data::mx852Info(), 6},
        {&noPanel, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model->uimAccessAvailable());
        kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = c.model;
        build();
        // The keyboard's panel shows the DSP edit screen.
        keyboard->setParameter(PS::System, kyv::PsId::System::UimMode.id, 16);
        keyboard->setParameter(PS::System, kyv::PsId::System::UimSelectedModeState.id, 0);
        clearSent();
        auto *algorithm = page->findChild<kyv::ted::gui::DspAlgorithmComboBox *>(QStringLiteral("algorithm"));
        ASSERT_NE(algorithm, nullptr);
        ASSERT_GT(algorithm->count(), 1);
        algorithm->setCurrentIndex(algorithm->currentIndex() == 1 ? 2 : 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(panelMessages(), c.panelMessages);
        EXPECT_GT(sendCount(), 0) << "the algorithm itself is still sent";
    }
}
