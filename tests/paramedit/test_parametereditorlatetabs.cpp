// The Parameter Edit page builds each tab, and each timbre family's page of the Tone tab,
// when it is first shown. Values the other tabs relayed before then must reach it as
// they reach a tab built at once: the links into every tab are part of the mode's setup.
#include "../editor/latebuildcheck.h"
#include "parameditortesthelpers.h"

#include "editors/mixer/mixereditorwidget.h"
#include "paramedit/parametereditorrootwidget.h"
#include "paramedit/patcheditorwidgetforpublish.h"

#include <QStackedWidget>
#include <QTabWidget>

using kyv::ped::gui::ParameterEditorPage;
using kyv::ped::gui::ParameterEditorRootWidget;
using kyv::ped::gui::ParameterEditorWidget;
namespace PatchId = kyv::PsId::Patch;

namespace {

class ParamEditLateTabsTest : public zqtest::ParamEditTabTest
{
protected:
    // Everything each built tab's editors hold and show, by tab, page and editor.
    static QMap<QString, QString> rootState(ParameterEditorRootWidget *root)
    {
        QMap<QString, QString> state;
        for (auto *tab : root->findChildren<ParameterEditorWidget *>()) {
            for (int p = 0; p < tab->pages()->count(); ++p) {
                auto *page = qobject_cast<ParameterEditorPage *>(tab->pages()->widget(p));
                const QList<kyv::ted::gui::EditorWidgetBase *> editors = page->editorWidgets();
                for (qsizetype e = 0; e < editors.size(); ++e) {
                    const QString prefix = QStringLiteral("%1/%2/%3").arg(tab->objectName()).arg(p).arg(e);
                    zqtest::addContainerState(state, prefix, editors.at(e)->container());
                    zqtest::addPartsState(state, prefix, editors.at(e));
                }
            }
        }
        return state;
    }

    // The page set up and shown on its Performance (or Mixer) tab; values relayed from
    // it and from the Tone and DSP tabs; then every tab and every Tone page shown in
    // turn. `atOnce` builds every tab right after the set-up.
    QMap<QString, QString> run(bool atOnce, bool mixerFirst = false)
    {
        zqtest::freshProcessLists();
        auto root = std::make_unique<ParameterEditorRootWidget>();
        root->initialize();
        if (atOnce)
            root->buildAllTabs();
        auto *tabs = root->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        tabs->setCurrentWidget(
            root->findChild<ParameterEditorWidget *>(QLatin1String(mixerFirst ? "tabMixer" : "tabPatch")));
        root->resize(1400, 1000);
        root->show();
        if (!atOnce) {
            EXPECT_EQ(root->patchEditorWidget() == nullptr, mixerFirst);
            EXPECT_EQ(root->mixerEditorWidget() == nullptr, !mixerFirst);
        }

        if (mixerFirst) {
            // The Mixer tab: the reverb level (the Performance's effect unit mirrors it),
            // part 2's volume and part 1's chorus send (the Performance and the tones
            // follow).
            kyv::ted::gui::MixerEditorWidget *mixer = root->mixerEditorWidget();
            mixer->container()->setData(77u, PatchId::SgSysRevLevel.id, {}, 0, true);
            mixer->container()->setData(70u, PatchId::SgPartVolume.id, {1}, 0, true);
            mixer->container()->setData(33u, PatchId::SgPartChoSend.id, {0}, 0, true);
        } else {
            // The Performance tab: the reverb level (the Mixer's effect unit mirrors it)
            // and part 1's volume and chorus send (the Mixer and the tones follow).
            kyv::ted::gui::PatchEditorWidgetForPublish *patch = root->patchEditorWidget();
            patch->container()->setData(101u, PatchId::SgSysRevLevel.id, {}, 0, true);
            patch->container()->setData(90u, PatchId::SgPartVolume.id, {0}, 0, true);
            emit patch->part1234ChangedFromInternal(0, PatchId::SgPartVolume.id, QStringLiteral("90"));
            emit patch->part1234ChangedFromInternal(0, PatchId::SgPartChoSend.id, QStringLiteral("40"));
        }
        // The Tone and DSP tabs' relays.
        emit root->dspAreaChanged(3);
        emit root->toneDspLineSelectChanged(true);
        emit root->lineSelectStateChanged_PatchToTone(true);
        emit root->midiDeviceConnectionSucceeded();

        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            auto *tab = qobject_cast<ParameterEditorWidget *>(tabs->widget(i));
            for (int p = 0; tab && p < tab->pages()->count(); ++p)
                tab->pages()->setCurrentIndex(p);
        }
        if (!atOnce) {
            EXPECT_NE(root->mixerEditorWidget(), nullptr);
        }
        QMap<QString, QString> state = rootState(root.get());
        root.reset();
        return state;
    }
};

}  // namespace

TEST_F(ParamEditLateTabsTest, TabsBuiltOnFirstShowHoldAndShowWhatTabsBuiltAtOnceDo)
{
    const QMap<QString, QString> late = run(false);
    const QMap<QString, QString> atOnce = run(true);
    const QStringList differences = zqtest::stateDifferences(late, atOnce);
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();

    // What was seen lost before: the Mixer's reverb level and part 1's volume.
    const QString mixer = QStringLiteral("tabMixer/0/0|data|");
    EXPECT_EQ(
        late.value(mixer +
                   kyv::ted::data::PsDataContainer::getKey(PS::Patch, PatchId::SgSysRevLevel.id, {}, 0)),
        QStringLiteral("101"));
    EXPECT_EQ(
        late.value(mixer +
                   kyv::ted::data::PsDataContainer::getKey(PS::Patch, PatchId::SgPartVolume.id, {0}, 0)),
        QStringLiteral("90"));
}

// The same with the Mixer tab built first and edited before the Performance tab is.
TEST_F(ParamEditLateTabsTest, TabsBuiltAfterTheMixerHoldWhatTabsBuiltAtOnceDo)
{
    const QMap<QString, QString> late = run(false, true);
    const QMap<QString, QString> atOnce = run(true, true);
    const QStringList differences = zqtest::stateDifferences(late, atOnce);
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
    const QString patch = QStringLiteral("tabPatch/0/0|data|");
    EXPECT_EQ(
        late.value(patch +
                   kyv::ted::data::PsDataContainer::getKey(PS::Patch, PatchId::SgSysRevLevel.id, {}, 0)),
        QStringLiteral("77"));
    EXPECT_EQ(
        late.value(patch +
                   kyv::ted::data::PsDataContainer::getKey(PS::Patch, PatchId::SgPartVolume.id, {1}, 0)),
        QStringLiteral("70"));
}
