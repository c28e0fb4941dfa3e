// The Parameter Edit synth page makes oscillators 2-6 and the virtual controllers when
// their tabs are first shown. A tone loaded and a keyboard connected before then must
// come out as on a page whose units were all made at once.
#include "../../editor/editortesthelpers.h"
#include "../../editor/latebuildcheck.h"

#include "base/keyboardinfo.h"
#include "base/mx852info.h"
#include "catalogue/psids.h"
#include "paramedit/syntheditorwidgetforpublish.h"
#include "psdata/psdatacontainer.h"
#include "ui/detachabletabwidget.h"

#include <gtest/gtest.h>

#include <memory>

using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::SynthEditorWidgetForPublish;
namespace PS = kyv::vyro::sysex::PS;
namespace SynthId = kyv::PsId::Synth;

namespace {

QString synthKey(PS::ParamId id, unsigned short block)
{
    return PsDataContainer::getKey(PS::Synth, id.id, {block}, 0);
}

class PublishSynthLateTabsTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
    }

    // The page built as the Tone tab builds it, a tone loaded, a keyboard connected, and
    // every tab shown in turn; `atOnce` makes every oscillator and the controllers right
    // after the page is set up.
    QMap<QString, QString> run(bool atOnce)
    {
        zqtest::freshProcessLists();
        auto container = std::make_unique<PsDataContainer>(PS::Synth);
        container->unlock();
        auto page = std::make_unique<SynthEditorWidgetForPublish>();
        page->setPsData(container.get());
        page->reloadListItems();
        page->initialize();
        page->setupForPublish();
        if (atOnce) {
            for (int oscillator = 0; oscillator < 6; ++oscillator)
                page->oscUnit(oscillator);
            page->makeVirtualControllers();
        }

        zqtest::loadRawValues(container.get(),
                              {
                                  {synthKey(SynthId::OscSplitUiNumber, 1), 3},
                                  {synthKey(SynthId::OscSplitUiNumber, 3), 2},
                                  {synthKey(SynthId::OscPitchEnvelopeInitLevel, 2), 70},
                                  {synthKey(SynthId::OscAmpLevel, 1), 90},
                                  {synthKey(SynthId::ControllerSource, 2), 1},
                                  {synthKey(SynthId::ControllerDepth, 5), 100},
                              });
        // As a host does after a load.
        page->reload();
        emit page->keyboardConnected();

        QMap<QString, QString> state;
        zqtest::addContainerState(state, QStringLiteral("before"), container.get());
        page->resize(1200, 900);
        page->show();
        for (int i = 0; i < page->tabWidget()->count(); ++i)
            page->tabWidget()->setCurrentIndex(i);
        if (!atOnce) {
            for (int oscillator = 0; oscillator < 6; ++oscillator)
                EXPECT_NE(page->oscUnits().at(oscillator), nullptr) << oscillator;
            EXPECT_EQ(page->virtualControllerUnits().size(), 8);
        }
        zqtest::addContainerState(state, QStringLiteral("after"), container.get());
        zqtest::addPartsState(state, QStringLiteral("after"), page.get());
        page.reset();
        return state;
    }
};

}  // namespace

TEST_F(PublishSynthLateTabsTest, TabsMadeOnFirstShowHoldAndShowWhatTabsMadeAtOnceDo)
{
    const QMap<QString, QString> late = run(false);
    const QMap<QString, QString> atOnce = run(true);
    const QStringList differences = zqtest::stateDifferences(late, atOnce);
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
    // The state is not empty: the late oscillators' parts are in it.
    EXPECT_TRUE(late.contains(QStringLiteral("after|shown|") + synthKey(SynthId::OscSplitUiNumber, 3)));
}
