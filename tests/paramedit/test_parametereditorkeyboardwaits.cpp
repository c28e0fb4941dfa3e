// The user's actions on the Parameter Edit page that ask the keyboard and wait for its
// answers: each waits as the mode's other keyboard waits do. Against the simulated keyboard
// with a round trip of its own, as a user on a real display meets it: the windows keep
// answering the window system meanwhile, a click made elsewhere during the wait is refused
// instead of carried out afterwards, and the keyboard is asked and told what it was before.
#include "parameditortesthelpers.h"

#include "editor/editdataselector.h"
#include "editor/splitpointeditor.h"
#include "editors/dsp/dspeditorwidget.h"
#include "editors/mixer/mixereditorwidget.h"
#include "editors/mixer/mixerpartunitwidget.h"
#include "editors/performance/patchetcsequencesunitwidget.h"
#include "editors/performance/patchmultifunctionkeybasewidget.h"
#include "editors/performance/patchmultifunctionkeyunitwidget.h"
#include "editors/performance/patchpartunitwidget.h"
#include "editors/sampling/samplingeditorwidget.h"
#include "editors/sampling/samplingsplitpointunitwidget.h"
#include "editors/sampling/samplingsplitwaveparamunitwidget.h"
#include "keyboardwaitwatch.h"
#include "paramedit/parametereditorrootwidget.h"
#include "paramedit/patcheditorwidgetforpublish.h"
#include "psdata/performanceareaswitchinfo.h"
#include "psdata/sampling.h"
#include "psdata/toneareaswitchinfo.h"
#include "ui/modaldialogrunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDevice>
#include <QMenu>
#include <QPointingDevice>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using kyv::ped::gui::EditDataSelector;
using kyv::ped::gui::ParameterEditorPage;
using kyv::ped::gui::ParameterEditorRootWidget;
using kyv::ped::gui::ParameterEditorWidget;
using kyv::vyro::gui::ModalDialogRunner;
namespace PatchId = kyv::PsId::Patch;

namespace {

class ParamEditKeyboardWaitTest : public zqtest::ParamEditTabTest
{
protected:
    void SetUp() override
    {
        ParamEditTabTest::SetUp();
        QInputDevice::primaryKeyboard();
        QPointingDevice::primaryPointingDevice();
        using kyv::ted::data::Sampling;
        m_basePause = Sampling::basePauseMs();
        m_loadPause = Sampling::loadPauseMs();
        Sampling::setBasePauseMs(0);
        Sampling::setLoadPauseMs(0);
        kyv::ted::data::PsItemStringTable::s_instance.initialize();
        root = std::make_unique<ParameterEditorRootWidget>();
        root->initialize();
        root->buildAllTabs();
        // The keyboard holds every edit set; its panel stands on the base screen and a
        // user sampled tone's wave is in memory.
        for (PS::Category edited :
             {PS::Patch, PS::Tone, PS::Dsp, PS::Synth, PS::Melody, PS::Drum, PS::Sampling})
            putUserAreaRaw(edited, 0, {});
        for (quint32 set = 0; set < 10; ++set) {
            putUserAreaRaw(PS::WaveParam, set, {});
            putUserAreaRaw(PS::Inst, set, {});
        }
        keyboard->setParameter(PS::System, kyv::PsId::System::UimMode.id, 5);
        keyboard->setParameter(PS::System, kyv::PsId::System::UimSelectedModeState.id, 0);
        for (unsigned int set : {0u, 10u})
            keyboard->setParameter(PS::WaveParam, kyv::PsId::WaveParam::WaveFormat.id, 2, 0, PS::User, set);
        auto *info = qobject_cast<kyv::vyro::data::PerformanceAreaSwitchInfo *>(
            pageAt("tabPatch", 0)->m_areaSwitchInfo);
        ASSERT_TRUE(info);
        info->setWaitBeforeMs(0);
        info->setWaitAfterMs(0);
        root->resize(1600, 1000);
        root->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
        elsewhere.resize(120, 40);
        elsewhere.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    }
    void TearDown() override
    {
        ModalDialogRunner::setRunnerFor<EditDataSelector>({});
        root.reset();
        kyv::ted::data::Sampling::setBasePauseMs(m_basePause);
        kyv::ted::data::Sampling::setLoadPauseMs(m_loadPause);
        ParamEditTabTest::TearDown();
    }
    ParameterEditorWidget *tabOf(const char *name) const
    {
        return root->findChild<ParameterEditorWidget *>(QLatin1String(name));
    }
    ParameterEditorPage *pageAt(const char *tab, int index) const
    {
        return qobject_cast<ParameterEditorPage *>(tabOf(tab)->pages()->widget(index));
    }
    void showTab(const char *name)
    {
        root->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentWidget(tabOf(name));
    }
    // The Performance tab's own tab of that object name.
    void showPerformanceTab(const char *name)
    {
        showTab("tabPatch");
        auto *tabs = root->patchEditorWidget()->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        tabs->setCurrentWidget(tabs->findChild<QWidget *>(QLatin1String(name)));
    }
    // The selector answers with this area (accepted).
    static void answerSelector(PS::MemType memType, PS::Category category, int area)
    {
        ModalDialogRunner::setRunnerFor<EditDataSelector>([=](EditDataSelector &selector) {
            selector.m_data->memType = memType;
            selector.m_data->category = category;
            selector.m_data->area = area;
            return 1;
        });
    }
    // The tone number of a user (store) tone of a timbre category.
    static int userTone(PS::Category timbre, int area)
    {
        const auto *category = kyv::vyro::data::DataCategory::fromPsId(timbre, 0);
        const qsizetype presets =
            kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->getPresetDataList(category).size();
        return int(kyv::vyro::data::ToneAreaSwitchInfo(timbre).listIndexToArea(unsigned(presets + area)));
    }
    // Every request, and every send that is not part of a user tone's name read, as the
    // keyboard saw them.
    QStringList requestsAndSends()
    {
        QStringList out;
        for (const QByteArray &message : messagesSent()) {
            const zqtest::ParamMessage m = zqtest::ParamMessage::parse(message);
            if (m.action == kyv::vyro::sysex::IPR)
                out << QStringLiteral("IPR %1:%2").arg(m.category).arg(m.id);
            else if (m.action == kyv::vyro::sysex::IPS)
                out << QStringLiteral("IPS %1:%2").arg(m.category).arg(m.id);
        }
        return out;
    }

    std::unique_ptr<ParameterEditorRootWidget> root;
    QCheckBox elsewhere{QStringLiteral("elsewhere")};
    int m_basePause = 0;
    int m_loadPause = 0;
};

}  // namespace

// Each action the user takes that makes the page ask the keyboard, in the order a user
// could take them; each one is a single wait.
TEST_F(ParamEditKeyboardWaitTest, EveryKeyboardRequestOfAUsersActionWaitsWithTheWindowsAliveAndRefusesInput)
{
    ASSERT_TRUE(tabOf("tabPatch")->onSelectData(PS::Patch, PS::Preset, 2));
    kyv::ted::gui::PatchEditorWidgetForPublish *patch = root->patchEditorWidget();
    const auto zoneTone = [&](int zone) {
        return patch->container()->getDataAsPsValue(PatchId::SgPartToneNum.id, {ushort(zone - 1)}, 0);
    };
    kyv::ted::gui::DspEditorWidget *dsp =
        qobject_cast<kyv::ted::gui::DspEditorWidget *>(pageAt("tabDsp", 0)->m_editorWidgets.first());
    ASSERT_TRUE(dsp);
    auto *algorithm = dsp->findChild<QComboBox *>(QStringLiteral("algorithm"));
    const auto toolButton = [](QWidget *in, const char *name) {
        return in->findChild<QToolButton *>(QLatin1String(name));
    };
    const auto sequences = [&] { return patch->findChild<kyv::ted::gui::PatchEtcSequencesUnitWidget *>(); };
    kyv::ted::gui::PatchMultiFunctionKeyUnitWidget *key = nullptr;
    QComboBox *keyIndex = nullptr;
    int keyIndexBefore = -1;
    kyv::ted::gui::SamplingSplitPointUnitWidget *points = nullptr;
    kyv::ted::data::PsDataContainer *splitOnePoints = nullptr;
    const auto splitOneEnd = [&] {
        return splitOnePoints->getDataAsPsValue(kyv::PsId::WaveParam::LoopPointsEnd.id, {0}, 0);
    };
    uint splitOneEndBefore = 0;

    // What the keyboard sees, in order. A store area's name: the area chosen (memory,
    // category, number), then the name's two halves.
    const QString nameRead = QStringLiteral("IPS 0:26 IPS 0:25 IPS 0:27 IPR 0:33 IPR 0:33");
    // What part 1 plays: its tone, then that tone's timbre type.
    const QString partOne = QStringLiteral("IPR 2:105 IPR 3:6");
    // A DSP taken from the keyboard after its number was read: the bulk-session check, the
    // area's existence, size and name, the keyboard's DSP edit screen left, and part 1's
    // timbre for the algorithm list.
    const QString dspReceived =
        QStringLiteral("IPR 0:40 IPS 0:25 IPS 0:26 IPS 0:27 IPR 0:29 IPS 0:25 IPS 0:26 IPS 0:27 IPR 0:31 ") +
        nameRead + QStringLiteral(" IPS 0:65 IPR 0:64 ") + partOne;

    struct Case {
        const char *name;
        std::function<void()> prepare;  // before the action, not watched
        std::function<void()> action;  // the user's action
        QString exchanged;  // what the keyboard was asked and told, in order
        std::function<bool()> done;  // what the action did
    };
    const Case cases[] = {
        {"a user tone chosen in zone 3's tone selector",
         [&] {
             showPerformanceTab("tabZone");
             answerSelector(PS::Store, PS::Melody, 2);
         },
         [&] { toolButton(patch->partUnits().at(2), "toneSelect")->click(); },
         // The bulk-session check, the tone, and its name once for the zone and the mixer.
         QStringLiteral("IPR 0:40 IPS 2:105 ") + nameRead,
         [&] { return int(zoneTone(3)) == userTone(PS::Melody, 2); }},
        {"a user tone chosen in the Mixer tab's part 4 tone selector",
         [&] {
             showTab("tabMixer");
             answerSelector(PS::Store, PS::Drum, 1);
         },
         [&] { toolButton(root->mixerEditorWidget()->partUnits().at(3), "toneSelect")->click(); },
         QStringLiteral("IPR 0:40 IPS 2:105 ") + nameRead,
         [&] {
             return int(root->mixerEditorWidget()->container()->getDataAsPsValue(
                        PatchId::SgPartToneNum.id, {3}, 0)) == userTone(PS::Drum, 1);
         }},
        {"an algorithm chosen on the DSP tab",
         [&] {
             // Part 1 plays a melody tone, whose DSP takes the ordinary algorithms.
             EXPECT_TRUE(tabOf("tabTone")->onSelectData(PS::Melody, PS::Preset, 0));
             showTab("tabDsp");
         },
         [&] { algorithm->setCurrentIndex(algorithm->findText(QStringLiteral("Reflection"))); },
         // Part 1's timbre, the algorithm, the DSP edit screen left, the new parameters.
         partOne + QStringLiteral(" IPS 19:2 IPS 0:65 IPR 0:64 IPS 19:3 IPS 19:3"),
         [&] {
             return dsp->container()->getData(dsp->algorithmId().id, {}, 0) == QLatin1String("Reflection");
         }},
        {"a DSP chosen through the DSP tab's data-select button",
         [&] { answerSelector(PS::Preset, PS::Dsp, 3); },
         [&] { toolButton(tabOf("tabDsp"), "dataSelect")->click(); },
         // Part 1's timbre (no solo synth), the switch to the DSP and its read-back, the DSP.
         partOne + QStringLiteral(" IPR 0:40 IPS 2:131 IPR 2:131 ") + dspReceived,
         [&] { return tabOf("tabDsp")->pcMemType() == PS::Preset && tabOf("tabDsp")->pcArea() == 3; }},
        {"the DSP tab's receive from the keyboard",
         {},
         [&] {
             QMenu *menu = toolButton(tabOf("tabDsp"), "reloadData")->menu();
             emit menu->aboutToShow();
             for (QAction *action : menu->actions()) {
                 if (action->text().startsWith(QStringLiteral("Receive from")))
                     action->trigger();
             }
         },
         // The keyboard's current DSP, then the DSP.
         QStringLiteral("IPR 2:131 ") + dspReceived,
         [&] { return tabOf("tabDsp")->pcArea() == 3; }},
        {"the Performance tab's Sequencers tab shown the first time",
         {},
         // The names of the two user areas the sequence buttons show.
         [&] { showPerformanceTab("tabSequencers"); },
         nameRead + QLatin1Char(' ') + nameRead,
         [&] { return sequences() != nullptr; }},
        {"a user step sequence chosen on the Sequencers tab",
         [&] { answerSelector(PS::Store, PS::StepSeq, 2); },
         [&] { toolButton(sequences(), "stepSeqNumberButton")->click(); },
         QStringLiteral("IPS 2:161 ") + nameRead,
         [&] {
             return patch->container()->getDataAsPsValue(PatchId::EtcStepseqNumber.id, {}, 0) ==
                 PS::PsUtility::categoryInfo(PS::StepSeq).presetCount + 2u;
         }},
        {"a multi-function key's note chosen",
         [&] {
             showPerformanceTab("tabMultiFuncKey");
             key = patch->multiFunctionKeys()->keyUnits().at(0);
             auto *target = key->findChild<QComboBox *>(QStringLiteral("target"));
             target->setCurrentIndex(target->findText(QStringLiteral("Note")));
             keyIndex = key->findChild<QComboBox *>(QStringLiteral("index1"));
             keyIndexBefore = keyIndex->currentIndex();
         },
         // The key's target on the keyboard, then the note.
         [&] { keyIndex->setCurrentIndex(keyIndexBefore + 1); }, QStringLiteral("IPR 2:180 IPS 2:181"),
         [&] {
             return patch->container()->getDataAsPsValue(PatchId::EtcMultifunckeyKeysettingIndex1.id, {0},
                                                         0) !=
                 patch->container()->stringToPsValue(
                     keyIndex->itemText(keyIndexBefore),
                     patch->container()->getKey(PatchId::EtcMultifunckeyKeysettingIndex1.id, {0}, 0));
         }},
        {"a split point of a user sampled tone moved on its Points tab",
         [&] {
             showTab("tabTone");
             EXPECT_TRUE(tabOf("tabTone")->onSelectData(PS::Sampling, PS::Store, 0));
             ParameterEditorPage *page =
                 qobject_cast<ParameterEditorPage *>(tabOf("tabTone")->pages()->currentWidget());
             points = page->findChild<kyv::ted::gui::SamplingSplitPointUnitWidget *>();
             auto *tabs = page->findChild<QTabWidget *>(QStringLiteral("splitTabWidget"));
             tabs->setCurrentWidget(points->parentWidget());
             splitOnePoints = page->m_editorWidgets.first()->container();
             splitOneEndBefore = splitOneEnd();
         },
         // Part 1's tone and its wave's format (the wave is in memory), then the point.
         [&] { emit points->splitPointChanged(0, kyv::ted::gui::SplitPointType::End, 0.3); },
         QStringLiteral("IPR 2:105 IPR 14:4 IPS 14:13"), [&] { return splitOneEnd() != splitOneEndBefore; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepare)
            c.prepare();
        QCoreApplication::processEvents();
        elsewhere.setChecked(false);
        clearSent();
        zqtest::KeyboardWaitWatch watch(*keyboard, elsewhere.windowHandle(), QPoint(10, 20));
        watch.run(c.action);

        ASSERT_TRUE(watch.asked()) << "the keyboard was asked nothing";
        if (watch.userInTime()) {
            EXPECT_TRUE(watch.paintedDuringAction()) << "the window system waited for the whole action";
            EXPECT_FALSE(elsewhere.isChecked()) << "a click made during the wait was carried out after it";
        }
        EXPECT_TRUE(watch.unwaited().isEmpty()) << "requests made with nothing pumping: "
                                                << watch.unwaited().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(kyv::vyro::gui::WaitingNotifierWindow::count(), 0);
        EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
        EXPECT_EQ(communicationErrors(), 0);
        EXPECT_TRUE(c.done()) << "the action did nothing";
        EXPECT_EQ(requestsAndSends().join(QLatin1Char(' ')).toStdString(), c.exchanged.toStdString());
    }
}
