// The Parameter Edit page's Tone, DSP, Performance and Mixer tabs as the root builds
// them, and the links that keep them in step, against the simulated keyboard.
#include "parameditortesthelpers.h"

#include "editor/editdataselector.h"
#include "editor/editorpartslineedit.h"
#include "editor/undobuffer.h"
#include "editors/dsp/dspeditorwidget.h"
#include "editors/dsp/dspparameter7unitwidget.h"
#include "editors/dsp/tonedspeditorwidget.h"
#include "editors/mixer/mixereditorwidget.h"
#include "editors/mixer/mixerpartunitwidget.h"
#include "editors/performance/patchetceffectunitwidget.h"
#include "editors/performance/patchpartunitwidget.h"
#include "editors/sampling/samplingsplitinstunitwidget.h"
#include "editors/sampling/samplingsplitwaveparamunitwidget.h"
#include "editors/tone/toneeditorwidget.h"
#include "files/zqfile.h"
#include "keyboardwaitwatch.h"
#include "paramedit/drumeditorwidgetforpublish.h"
#include "paramedit/dspeditorwidgetforpublish.h"
#include "paramedit/melodyeditorwidgetforpublish.h"
#include "paramedit/parametereditorrootwidget.h"
#include "paramedit/patcheditorwidgetforpublish.h"
#include "paramedit/patchpartunitwidgetforpublish.h"
#include "paramedit/samplingeditorwidgetforpublish.h"
#include "paramedit/samplingsplitunitwidgetforpublish.h"
#include "paramedit/syntheditorwidgetforpublish.h"
#include "psdata/performanceareaswitchinfo.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/toneareaswitchinfo.h"
#include "ui/detachabletabwidget.h"
#include "ui/modaldialogrunner.h"
#include "ui/savefilenamegetter.h"
#include "windowsysteminput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputDevice>
#include <QPointingDevice>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <QWindow>

#include <functional>
#include <memory>

using kyv::ped::gui::EditDataSelector;
using kyv::ped::gui::ParameterEditorPage;
using kyv::ped::gui::ParameterEditorRootWidget;
using kyv::ped::gui::ParameterEditorWidget;
using kyv::vyro::gui::ModalDialogRunner;
namespace PatchId = kyv::PsId::Patch;
namespace ToneId = kyv::PsId::Tone;

namespace {

class ParamEditLinksTest : public zqtest::ParamEditTabTest
{
protected:
    void SetUp() override
    {
        ParamEditTabTest::SetUp();
        kyv::ted::data::PsItemStringTable::s_instance.initialize();
        root = std::make_unique<ParameterEditorRootWidget>();
        root->initialize();
    }
    void TearDown() override
    {
        ModalDialogRunner::setRunnerFor<EditDataSelector>({});
        root.reset();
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
    // Every tab built, the edit areas of `categories` held by the keyboard, and a
    // performance switch without the pauses a real keyboard needs around it.
    void buildTabsOverEditAreas(std::initializer_list<PS::Category> categories)
    {
        root->buildAllTabs();
        for (PS::Category category : categories)
            putUserAreaRaw(category, 0, {});
        auto *info = qobject_cast<kyv::vyro::data::PerformanceAreaSwitchInfo *>(
            pageAt("tabPatch", 0)->m_areaSwitchInfo);
        ASSERT_TRUE(info);
        info->setWaitBeforeMs(0);
        info->setWaitAfterMs(0);
    }
    // The keyboard holds the edit sets of every tone family, with a sampled tone's ten
    // wave-parameter and ten instrument sets.
    void holdToneEditAreas()
    {
        for (PS::Category edited : {PS::Tone, PS::Dsp, PS::Synth, PS::Melody, PS::Drum, PS::Sampling})
            putUserAreaRaw(edited, 0, {});
        for (quint32 set = 0; set < 10; ++set) {
            putUserAreaRaw(PS::WaveParam, set, {});
            putUserAreaRaw(PS::Inst, set, {});
        }
    }
    // The area a tab's selection button shows, with its edited mark.
    static QString selectText(ParameterEditorWidget *tab)
    {
        return tab->findChild<QToolButton *>(QStringLiteral("dataSelect"))->text();
    }
    kyv::ted::data::PsDataContainer *patchData() const { return root->patchEditorWidget()->container(); }
    kyv::ted::data::PsDataContainer *mixerData() const { return root->mixerEditorWidget()->container(); }
    // Every companion tone page of the Tone tab, synth page's first.
    QList<kyv::ted::gui::ToneEditorWidget *> tonePages() const
    {
        QList<kyv::ted::gui::ToneEditorWidget *> out;
        for (int i = 0; i < tabOf("tabTone")->pages()->count(); ++i)
            out << qobject_cast<kyv::ted::gui::ToneEditorWidget *>(
                pageAt("tabTone", i)->m_editorWidgets.last());
        return out;
    }
    // The parameter messages that went out since the last clear, both directions of
    // the computer's side (requests and sends), without the bulk sessions' selection.
    QList<zqtest::ParamMessage> exchanges()
    {
        QList<zqtest::ParamMessage> out;
        for (const QByteArray &message : messagesSent()) {
            const zqtest::ParamMessage m = zqtest::ParamMessage::parse(message);
            if ((m.action == kyv::vyro::sysex::IPS || m.action == kyv::vyro::sysex::IPR) &&
                m.category != PS::System)
                out << m;
        }
        return out;
    }
    static qsizetype indexOf(const QList<zqtest::ParamMessage> &list, int action, int category, unsigned id,
                             qsizetype from = 0)
    {
        for (qsizetype i = from; i < list.size(); ++i) {
            if (list[i].is(action, category, id))
                return i;
        }
        return -1;
    }

    std::unique_ptr<ParameterEditorRootWidget> root;
};

}  // namespace

// What each tab holds once built, in the order that numbers, sends and receives the
// pages' user areas.
TEST_F(ParamEditLinksTest, TheTabsHoldTheirEditorPagesInOrder)
{
    root->buildAllTabs();
    ParameterEditorWidget *tone = tabOf("tabTone");
    ASSERT_EQ(tone->pages()->count(), 4);
    const struct {
        PS::Category category;
        const char *page;
    } toneRows[] = {
        {PS::Synth, "kyv::ted::gui::SynthEditorWidgetForPublish"},
        {PS::Melody, "kyv::ted::gui::MelodyEditorWidgetForPublish"},
        {PS::Drum, "kyv::ted::gui::DrumEditorWidgetForPublish"},
        {PS::Sampling, "kyv::ted::gui::SamplingEditorWidgetForPublish"},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(toneRows[i].page);
        ParameterEditorPage *page = pageAt("tabTone", i);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_category, toneRows[i].category);
        const auto &editors = page->m_editorWidgets;
        ASSERT_GE(editors.size(), 2);
        EXPECT_STREQ(editors[editors.size() - 2]->metaObject()->className(), toneRows[i].page);
        auto *companion = qobject_cast<kyv::ted::gui::ToneEditorWidget *>(editors.last());
        ASSERT_NE(companion, nullptr);
        EXPECT_FALSE(companion->m_syncPartEnabled);
        EXPECT_FALSE(companion->isVisibleTo(page)) << "the companion is never a page of its own";
        EXPECT_EQ(page->m_dataNameLineEdit, static_cast<QLineEdit *>(companion->nameLineEdit()));
        EXPECT_FALSE(companion->container()->data().isEmpty()) << "from the category's empty file";
        EXPECT_FALSE(editors[editors.size() - 2]->undoEnabled());
    }

    // The sampled tone: ten wave-parameter sets, ten instrument sets, the page, its tone.
    const auto &sampling = pageAt("tabTone", 3)->m_editorWidgets;
    ASSERT_EQ(sampling.size(), 22);
    // Selecting a sampled tone numbers the sets per category in list order.
    tone->changePcCurrentArea(PS::Sampling, PS::Store, 0);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(sampling[i]->category(), i < 10 ? PS::WaveParam : PS::Inst) << i;
        EXPECT_EQ(sampling[i]->container()->number(), unsigned(i % 10)) << i;
        EXPECT_EQ(sampling[i]->parentWidget(), nullptr);
    }
    tone->changePcCurrentArea(PS::Synth, PS::Preset, -1);
    EXPECT_EQ(root->ownedUnitCount(), 20);
    auto *samplingPage = qobject_cast<kyv::ted::gui::SamplingEditorWidgetForPublish *>(sampling[20]);
    ASSERT_NE(samplingPage, nullptr);
    for (int i = 0; i < samplingPage->splitUnits().size(); ++i) {
        auto *split =
            qobject_cast<kyv::ted::gui::SamplingSplitUnitWidgetForPublish *>(samplingPage->splitUnits()[i]);
        ASSERT_NE(split, nullptr);
        EXPECT_EQ(split->waveParamUnit(), sampling[i]) << "split " << i;
    }

    // The tab opens on the synth page with its companion's name in the tool bar.
    EXPECT_EQ(tone->pcCategory(), PS::Synth);
    EXPECT_TRUE(pageAt("tabTone", 0)->m_dataNameLineEdit->isVisibleTo(tone));

    const struct {
        const char *tab;
        PS::Category category;
        const char *page;
    } singleRows[] = {
        {"tabDsp", PS::Dsp, "kyv::ted::gui::DspEditorWidgetForPublish"},
        {"tabPatch", PS::Patch, "kyv::ted::gui::PatchEditorWidgetForPublish"},
        {"tabMixer", PS::Patch, "kyv::ted::gui::MixerEditorWidget"},
    };
    for (const auto &row : singleRows) {
        SCOPED_TRACE(row.tab);
        ASSERT_EQ(tabOf(row.tab)->pages()->count(), 1);
        ParameterEditorPage *page = pageAt(row.tab, 0);
        EXPECT_EQ(page->m_category, row.category);
        ASSERT_EQ(page->m_editorWidgets.size(), 1);
        EXPECT_STREQ(page->m_editorWidgets[0]->metaObject()->className(), row.page);
        EXPECT_FALSE(page->m_editorWidgets[0]->undoEnabled());
    }
    EXPECT_EQ(pageAt("tabMixer", 0)->m_dataNameLineEdit, nullptr);
    EXPECT_NE(pageAt("tabDsp", 0)->m_dataNameLineEdit, nullptr);
    auto *dsp = qobject_cast<kyv::ted::gui::DspEditorWidget *>(pageAt("tabDsp", 0)->m_editorWidgets[0]);
    EXPECT_EQ(dsp->m_dspListResourcePath, QStringLiteral(":/dsp/dsp.lst"));
    EXPECT_TRUE(tabOf("tabDsp")->property("RESIZE_AT_DETACH").toBool());

    auto *tabs = root->findChild<kyv::vyro::gui::DetachableTabWidget *>(QStringLiteral("tabWidget"));
    const QIcon performanceIcon = kyv::vyro::data::DataCategory::fromPsId(PS::Patch, 0)->iconSmall();
    EXPECT_EQ(tabs->tabIcon(tabs->indexOf(tabOf("tabPatch"))).pixmap(16, 18).toImage(),
              performanceIcon.pixmap(16, 18).toImage());

    EXPECT_EQ(root->patchEditorWidget()->effectUnit()->twin(), root->mixerEditorWidget()->effectUnit());
    EXPECT_EQ(root->mixerEditorWidget()->effectUnit()->twin(), root->patchEditorWidget()->effectUnit());
}

// The tool bar's data-name field holds what the name parameter holds: the keyboard's
// 16-character names show whole, and an edit stores all 16 (a 12-character field once
// cut them, and an edit stored the cut name).
TEST_F(ParamEditLinksTest, TheToolBarsNameFieldHoldsTheWholeName)
{
    root->buildAllTabs();
    root->show();
    auto *tabs = root->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    for (const char *name : {"tabTone", "tabDsp", "tabPatch"}) {
        SCOPED_TRACE(name);
        tabs->setCurrentWidget(tabOf(name));
        ParameterEditorPage *page = pageAt(name, 0);
        auto *field = qobject_cast<kyv::ted::gui::EditorPartsLineEdit *>(page->m_dataNameLineEdit);
        ASSERT_NE(field, nullptr);
        kyv::ted::gui::EditorWidgetBase *owner = field->ownerPage();
        ASSERT_NE(owner, nullptr);
        ASSERT_EQ(field->elementCount(), 16);
        EXPECT_EQ(field->maxLength(), 16);
        EXPECT_GE(field->width(), 16 * field->fontMetrics().horizontalAdvance(QLatin1Char('M')));

        // A name as the keyboard sends it.
        const QString keyboardName = QStringLiteral("Grand Piano Hall");
        const uint id = kyv::ted::gui::EditorWidgetBase::getPsIdFromParts(field);
        const auto block = kyv::ted::gui::EditorWidgetBase::getPsBlockFromParts(field);
        for (int i = 0; i < 16; ++i)
            owner->container()->setData(uint(keyboardName.at(i).unicode()), id, block, uint(i), false);
        owner->reload();
        EXPECT_EQ(field->text(), keyboardName);

        // Typed by the user.
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Strings Ensemble"));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->getPsData(owner->container()), QStringLiteral("Strings Ensemble"));
    }
}

// The two effect units mirror each other's changes; only the edit itself is a message.
TEST_F(ParamEditLinksTest, TwinEffectUnitsMirrorWithoutASecondMessage)
{
    root->buildAllTabs();
    const struct {
        const char *from;
        kyv::ted::data::PsDataContainer *source;
        kyv::ted::data::PsDataContainer *twin;
        unsigned value;
    } cases[] = {
        {"performance", patchData(), mixerData(), 101},
        {"mixer", mixerData(), patchData(), 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        clearSent();
        c.source->setData(c.value, PatchId::SgSysRevLevel.id, {}, 0, true);
        EXPECT_EQ(c.twin->getDataAsPsValue(PatchId::SgSysRevLevel.id, {}, 0), c.value);
        EXPECT_EQ(sendCount(), 1);
    }
}

// Building is lazy, but a link that needs a tab builds it: the DSP button of the
// performance's effect unit opens the DSP tab's selector although that tab was never
// shown.
TEST_F(ParamEditLinksTest, TheEffectUnitsDspButtonOpensTheDspTabsSelector)
{
    root->show();
    ASSERT_NE(root->patchEditorWidget(), nullptr);
    EXPECT_EQ(tabOf("tabDsp")->pages()->count(), 0);
    EXPECT_EQ(root->mixerEditorWidget(), nullptr);

    int opened = 0;
    QString title;
    ModalDialogRunner::setRunnerFor<EditDataSelector>([&](EditDataSelector &dialog) {
        ++opened;
        title = dialog.windowTitle();
        return 0;
    });
    emit root->patchEditorWidget()->effectUnit()->dspSelectRequired();
    EXPECT_EQ(tabOf("tabDsp")->pages()->count(), 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(title, QStringLiteral("DSP Data Selector"));
}

// The tone's chorus and reverb sends are part 1's on the performance and mixer pages:
// they follow without a message; another part's send leaves the tone alone.
TEST_F(ParamEditLinksTest, ToneSendsShowOnPartOneWithoutAMessage)
{
    root->buildAllTabs();
    kyv::ted::gui::ToneEditorWidget *tone = tonePages().first();
    clearSent();
    tone->container()->setData(QStringLiteral("77"), ToneId::SysFxSendChoSend.id, {}, 0, true);
    EXPECT_EQ(sendCount(), 1) << "the tone's own edit only";
    for (kyv::ted::data::PsDataContainer *part : {patchData(), mixerData()})
        EXPECT_EQ(part->getDataAsPsValue(PatchId::SgPartChoSend.id, {0}, 0), 77u);

    clearSent();
    tone->container()->setData(QStringLiteral("12"), ToneId::SysFxSendRevSend.id, {}, 0, true);
    EXPECT_EQ(patchData()->getDataAsPsValue(PatchId::SgPartRevSend.id, {0}, 0), 12u);
    EXPECT_EQ(sendCount(), 1);

    // Part 2's chorus send on the mixer: the performance page follows, the tone does not.
    clearSent();
    const uint toneChorus = tone->container()->getDataAsPsValue(ToneId::SysFxSendChoSend.id, {}, 0);
    emit root->mixerEditorWidget()->part1234ChangedFromInternal(1, PatchId::SgPartChoSend.id,
                                                                QStringLiteral("5"));
    EXPECT_EQ(tone->container()->getDataAsPsValue(ToneId::SysFxSendChoSend.id, {}, 0), toneChorus);
    EXPECT_EQ(sendCount(), 0);

    // Other tone values are no part values.
    QList<QList<QVariant>> relayed;
    QObject::connect(root.get(), &ParameterEditorRootWidget::zonePart1234Changed, root.get(),
                     [&](uint part, uint id, QString value) {
                         relayed << QList<QVariant>{part, id, value};
                     });
    root->onToneParameterChanged(ToneId::LineSelect.id, QStringLiteral("1"));
    EXPECT_TRUE(relayed.isEmpty());
    root->onToneParameterChanged(ToneId::SysFxSendChoSend.id, QStringLiteral("9"));
    ASSERT_FALSE(relayed.isEmpty());
    for (const QList<QVariant> &row : relayed)
        EXPECT_EQ(row, (QList<QVariant>{0u, PatchId::SgPartChoSend.id, QStringLiteral("9")}));
}

// Choosing a tone: the DSP tab takes the keyboard's DSP, part 1 on both performance
// views plays the tone, both DSP numbers show the tone's own DSP, and the tone's sends
// and line select read before are sent back after everything else.
TEST_F(ParamEditLinksTest, ATonesChoiceMovesPartOneAndTheDspAndKeepsTheTonesEffects)
{
    root->buildAllTabs();
    putUserAreaRaw(PS::Melody, 0, {});
    putUserAreaRaw(PS::Tone, 0, {});
    putUserAreaRaw(PS::Dsp, 0, {});
    for (kyv::ted::data::PsDataContainer *performance : {patchData(), mixerData()})
        performance->setData(5u, PatchId::SgDspSetupNumber.id, {}, 0, false);
    // The chosen tone's own sets as the keyboard holds them and loads them into its edit
    // areas: its sends and line select.
    const kyv::vyro::data::ToneAreaSwitchInfo melody(PS::Melody);
    const uint toneNumber = uint(ParameterEditorWidget::getPsNumber(PS::Melody, PS::Preset, 3, &melody));
    putUserAreaRaw(PS::Melody, 3, {}, PS::Preset);
    putUserAreaRaw(PS::Tone, toneNumber, {{ToneId::SysFxSendRevSend, 40}, {ToneId::SysFxSendChoSend, 30}},
                   PS::Preset);
    clearSent();

    ASSERT_TRUE(tabOf("tabTone")->onSelectData(PS::Melody, PS::Preset, 3));
    EXPECT_EQ(communicationErrors(), 0);
    for (kyv::ted::data::PsDataContainer *performance : {patchData(), mixerData()}) {
        EXPECT_EQ(performance->getDataAsPsValue(PatchId::SgPartToneNum.id, {0}, 0), toneNumber);
        EXPECT_EQ(performance->getDataAsPsValue(PatchId::SgDspSetupNumber.id, {}, 0), 0u);
    }
    EXPECT_EQ(tabOf("tabDsp")->pcCategory(), PS::Dsp);
    EXPECT_EQ(tabOf("tabDsp")->pcMemType(), PS::MemTypeNone) << "the keyboard plays the tone's own DSP";
    EXPECT_EQ(tabOf("tabDsp")->pcArea(), 0);

    const QList<zqtest::ParamMessage> out = exchanges();
    const qsizetype reads = indexOf(out, kyv::vyro::sysex::IPR, PS::Tone, ToneId::SysFxSendRevSend.id);
    ASSERT_GE(reads, 0);
    EXPECT_TRUE(out.value(reads + 1).is(kyv::vyro::sysex::IPR, PS::Tone, ToneId::SysFxSendChoSend.id));
    EXPECT_TRUE(out.value(reads + 2).is(kyv::vyro::sysex::IPR, PS::Tone, ToneId::LineSelect.id));
    const qsizetype dspSwitch = indexOf(out, kyv::vyro::sysex::IPS, PS::Patch, PatchId::SgDspSetupNumber.id);
    ASSERT_GT(dspSwitch, reads) << "the DSP tab follows after the tone's values were read";
    QList<zqtest::ParamMessage> sends;
    for (const zqtest::ParamMessage &m : out) {
        if (m.action == kyv::vyro::sysex::IPS)
            sends << m;
    }
    ASSERT_GE(sends.size(), 3);
    const struct {
        unsigned id;
        unsigned value;
    } back[] = {
        {ToneId::SysFxSendRevSend.id, 40}, {ToneId::SysFxSendChoSend.id, 30}, {ToneId::LineSelect.id, 0}};
    for (int i = 0; i < 3; ++i) {
        const zqtest::ParamMessage &m = sends[sends.size() - 3 + i];
        EXPECT_TRUE(m.is(kyv::vyro::sysex::IPS, PS::Tone, back[i].id)) << i;
        EXPECT_EQ(m.value, back[i].value) << i;
    }
}

// A chosen tone whose line select is on puts part 1 and the master line on in the
// performance views; the tone pages hear that state once, not a passing "off" first.
TEST_F(ParamEditLinksTest, AChosenTonesLineSelectIsNotSwitchedOffOnTheWay)
{
    root->buildAllTabs();
    putUserAreaRaw(PS::Melody, 0, {});
    putUserAreaRaw(PS::Tone, 0, {});
    putUserAreaRaw(PS::Dsp, 0, {});
    for (kyv::ted::data::PsDataContainer *performance : {patchData(), mixerData()}) {
        performance->setData(0u, PatchId::SgMasterLineSelect.id, {}, 0, false);
        performance->setData(0u, PatchId::SgPartLineSelect.id, {0}, 0, false);
    }
    const kyv::vyro::data::ToneAreaSwitchInfo melody(PS::Melody);
    const uint toneNumber = uint(ParameterEditorWidget::getPsNumber(PS::Melody, PS::Preset, 3, &melody));
    putUserAreaRaw(PS::Melody, 3, {}, PS::Preset);
    putUserAreaRaw(PS::Tone, toneNumber, {{ToneId::LineSelect, 1}}, PS::Preset);
    clearSent();

    ASSERT_TRUE(tabOf("tabTone")->onSelectData(PS::Melody, PS::Preset, 3));
    EXPECT_EQ(communicationErrors(), 0);
    for (kyv::ted::data::PsDataContainer *performance : {patchData(), mixerData()}) {
        EXPECT_EQ(performance->getDataAsPsValue(PatchId::SgMasterLineSelect.id, {}, 0), 1u);
        EXPECT_EQ(performance->getDataAsPsValue(PatchId::SgPartLineSelect.id, {0}, 0), 1u);
    }
    QList<unsigned> lineSends;
    for (const zqtest::ParamMessage &m : exchanges()) {
        if (m.is(kyv::vyro::sysex::IPS, PS::Tone, ToneId::LineSelect.id))
            lineSends << m.value;
    }
    EXPECT_FALSE(lineSends.contains(0u)) << "line select sent as " << ::testing::PrintToString(lineSends);
}

// The drum page's DSP switch: its own lamp, and part 1's lamps on the Performance and
// Mixer tabs that follow it, each ask the keyboard what part 1 plays. The press waits for
// those answers as the mode's other keyboard waits do: the windows stay alive meanwhile,
// and the switch is not left pressed.
TEST_F(ParamEditLinksTest, TheDrumPagesDspSwitchWaitsForTheKeyboardWithTheWindowsAlive)
{
    buildTabsOverEditAreas({PS::Patch});
    holdToneEditAreas();
    ASSERT_TRUE(tabOf("tabTone")->onSelectData(PS::Drum, PS::Preset, 0));
    QList<QAbstractButton *> switches =
        pageAt("tabTone", 2)->findChildren<QAbstractButton *>(QStringLiteral("lineSelect"));
    ASSERT_EQ(switches.size(), 1);
    QAbstractButton *dspSwitch = switches.first();
    const unsigned lineBefore = patchData()->getDataAsPsValue(PatchId::SgPartLineSelect.id, {0}, 0);

    clearSent();
    zqtest::KeyboardWaitWatch watch(*keyboard);
    watch.run([&] { dspSwitch->click(); }, {}, 20);

    ASSERT_TRUE(watch.asked()) << "the switch asked the keyboard nothing";
    if (watch.userInTime()) {
        EXPECT_TRUE(watch.paintedDuringAction()) << "the window system waited for the whole press";
    }
    EXPECT_EQ(kyv::vyro::gui::WaitingNotifierWindow::count(), 0);
    EXPECT_FALSE(dspSwitch->isDown());
    EXPECT_EQ(communicationErrors(), 0);
    // The press did what it does: part 1's line follows the tone's.
    EXPECT_NE(patchData()->getDataAsPsValue(PatchId::SgPartLineSelect.id, {0}, 0), lineBefore);
}

// Every control whose change asks the keyboard what part 1 plays: part 1's "DSP" switch
// on the Performance and Mixer tabs, pressed as the user presses it, and the undo, redo
// and paste of a tone's line select. Each asks three times (its own lamp, and part 1's
// lamps of the other tabs that follow it) and sends the line. The change waits as the
// mode's other keyboard waits do: the windows stay alive meanwhile, a click made during
// it is refused instead of carried out afterwards, a press let go during it ends, and
// the keyboard sees what it saw before these changes waited.
TEST_F(ParamEditLinksTest, EveryPartOneDspChangeWaitsWithTheWindowsAliveAndRefusesInputMadeDuringIt)
{
    QInputDevice::primaryKeyboard();
    QPointingDevice::primaryPointingDevice();
    buildTabsOverEditAreas({PS::Patch});
    ASSERT_FALSE(HasFatalFailure());
    holdToneEditAreas();
    ASSERT_TRUE(tabOf("tabTone")->onSelectData(PS::Drum, PS::Preset, 0));
    // The drum page's tone row.
    const QList<QAbstractButton *> toneSwitches =
        pageAt("tabTone", 2)->findChildren<QAbstractButton *>(QStringLiteral("lineSelect"));
    ASSERT_EQ(toneSwitches.size(), 1);
    QAbstractButton *toneSwitch = toneSwitches.first();
    kyv::ted::gui::ToneEditorWidget *tone = nullptr;
    for (kyv::ted::gui::EditorWidgetBase *editor : pageAt("tabTone", 2)->m_editorWidgets)
        tone = tone ? tone : qobject_cast<kyv::ted::gui::ToneEditorWidget *>(editor);
    ASSERT_TRUE(tone);
    const auto partOneSwitch = [](QWidget *unit) { return unit->findChild<QAbstractButton *>(QStringLiteral("dsp")); };
    auto *tabs = root->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    ASSERT_TRUE(tabs);
    root->resize(1600, 1000);
    root->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
    // A switch of another window, where the user clicks during the wait.
    QCheckBox elsewhere(QStringLiteral("elsewhere"));
    elsewhere.resize(120, 40);
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    const auto tabButton = [this](const char *name, const char *button) {
        return tabOf(name)->findChild<QToolButton *>(QLatin1String(button));
    };

    // What the keyboard sees, in order: each lamp's two requests (part 1's tone, then its
    // timbre type) and the sends of the lines; every other send is counted.
    const QStringList ask{QStringLiteral("IPR 2:105"), QStringLiteral("IPR 3:6")};
    const auto times = [](const QStringList &messages, int count) {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << messages;
        return out;
    };
    const auto line = [](int category, unsigned id, unsigned value) {
        return QStringList{QStringLiteral("IPS %1:%2=%3").arg(category).arg(id).arg(value)};
    };
    const QStringList tonesOff = times(line(PS::Tone, ToneId::LineSelect.id, 0) + ask, 4);
    const QStringList undone = line(PS::Tone, ToneId::LineSelect.id, 0) + times(ask, 8) +
        times(line(PS::Tone, ToneId::LineSelect.id, 0) + ask, 3) + ask;
    const QStringList redone = line(PS::Tone, ToneId::LineSelect.id, 1) + times(ask, 8) +
        times(line(PS::Tone, ToneId::LineSelect.id, 1) + ask, 3) + ask;

    struct Case {
        const char *name;
        const char *tab;                             // shown while the user acts
        std::function<QAbstractButton *()> pressed;  // the switch pressed, or none
        std::function<void()> prepare;               // before the change, not waited for
        std::function<void()> change;                // where nothing is pressed
        QStringList asked;                           // the requests and the lines' sends
        int otherSends;
    };
    const Case cases[] = {
        {"the Performance tab's zone 1 switch", "tabPatch",
         [&] { return partOneSwitch(root->patchEditorWidget()->partUnits().at(0)); }, {}, {},
         ask + line(PS::Patch, PatchId::SgPartLineSelect.id, 1) + ask + tonesOff + ask, 0},
        {"the Mixer tab's part 1 switch", "tabMixer",
         [&] { return partOneSwitch(root->mixerEditorWidget()->partUnits().at(0)); }, {}, {},
         ask + line(PS::Patch, PatchId::SgPartLineSelect.id, 0) + ask + ask + tonesOff, 0},
        {"the undo of the tone's switch", "tabTone", {}, [&] { toneSwitch->click(); },
         [&] { tabButton("tabTone", "undo")->click(); }, undone, 0},
        {"the redo of the tone's switch", "tabTone", {},
         [&] {
             toneSwitch->click();
             tabButton("tabTone", "undo")->click();
         },
         [&] { tabButton("tabTone", "redo")->click(); }, redone, 0},
        {"a paste of the tone's values", "tabTone", {},
         [&] {
             QAction copy;
             copy.setProperty("CopyDataKey", QStringLiteral("All Tone"));
             copy.setProperty("RegExpText", QStringLiteral(".+"));
             QObject::connect(&copy, SIGNAL(triggered()), tone, SLOT(copyData()));
             copy.trigger();
             toneSwitch->click();
         },
         [&] { tone->pasteCopiedData(QStringLiteral("All Tone")); }, redone + ask, 58},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tabs->setCurrentWidget(tabOf(c.tab));
        QAbstractButton *dspSwitch = c.pressed ? c.pressed() : nullptr;
        QPoint at;
        if (c.pressed) {
            ASSERT_TRUE(dspSwitch && dspSwitch->isVisible());
            at = dspSwitch->mapTo(root.get(), dspSwitch->rect().center());
            ASSERT_TRUE(root->rect().contains(at));
        }
        if (c.prepare)
            c.prepare();
        QCoreApplication::processEvents();
        const unsigned lineBefore = patchData()->getDataAsPsValue(PatchId::SgPartLineSelect.id, {0}, 0);
        elsewhere.setChecked(false);

        clearSent();
        QWindow *window = root->windowHandle();
        zqtest::KeyboardWaitWatch watch(*keyboard, elsewhere.windowHandle(), QPoint(10, 20));
        // A press made before the change, let go during it.
        const auto release = [&] {
            zqtest::windowSystemMouse<zqtest::DeliverLater>(window, at, Qt::NoButton, Qt::LeftButton,
                                                            QEvent::MouseButtonRelease);
        };
        watch.run(
            [&] {
                if (dspSwitch) {
                    zqtest::windowSystemMouse<zqtest::DeliverNow>(window, at, Qt::LeftButton, Qt::LeftButton,
                                                                  QEvent::MouseButtonPress);
                } else {
                    c.change();
                }
            },
            dspSwitch ? std::function<void()>(release) : std::function<void()>(), 20);

        ASSERT_TRUE(watch.asked()) << "the keyboard was asked nothing";
        if (watch.userInTime()) {
            EXPECT_TRUE(watch.paintedDuringAction()) << "the window system waited for the whole change";
            EXPECT_FALSE(elsewhere.isChecked()) << "a click made during the wait was carried out after it";
        }
        EXPECT_TRUE(watch.unwaited().isEmpty()) << "requests made with nothing pumping: "
                                                << watch.unwaited().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(kyv::vyro::gui::WaitingNotifierWindow::count(), 0);
        if (dspSwitch) {
            EXPECT_FALSE(dspSwitch->isDown()) << "the switch was left down";
        }
        EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
        EXPECT_EQ(communicationErrors(), 0);
        EXPECT_NE(patchData()->getDataAsPsValue(PatchId::SgPartLineSelect.id, {0}, 0), lineBefore)
            << "the change did nothing to part 1's line";
        QStringList asked;
        int otherSends = 0;
        for (const zqtest::ParamMessage &m : exchanges()) {
            if (m.action == kyv::vyro::sysex::IPR)
                asked << QStringLiteral("IPR %1:%2").arg(m.category).arg(m.id);
            else if (m.is(kyv::vyro::sysex::IPS, PS::Patch, PatchId::SgPartLineSelect.id) ||
                     m.is(kyv::vyro::sysex::IPS, PS::Tone, ToneId::LineSelect.id))
                asked << line(m.category, m.id, m.value);
            else
                ++otherSends;
        }
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(otherSends, c.otherSends);
    }
}

// Values that reach a tab from another (the tone part 1 plays, a receive after a save)
// are no edits of its data: they leave its area unmarked.
TEST_F(ParamEditLinksTest, ValuesFromOtherTabsAndASaveLeaveTheAreaUnmarked)
{
    buildTabsOverEditAreas({PS::Patch, PS::Melody, PS::Tone, PS::Dsp});
    ASSERT_FALSE(HasFatalFailure());
    ParameterEditorWidget *performance = tabOf("tabPatch");
    ASSERT_TRUE(performance->onSelectData(PS::Patch, PS::Preset, 2));
    const QString area = performance->currentAreaString();
    EXPECT_EQ(selectText(performance), area);

    ASSERT_TRUE(tabOf("tabTone")->onSelectData(PS::Melody, PS::Preset, 3));
    EXPECT_EQ(communicationErrors(), 0);
    EXPECT_EQ(selectText(performance), area) << "part 1's tone came from the Tone tab";
    EXPECT_FALSE(performance->isParameterEdited());

    // Saved to a file without an edit: sent, received again, still unmarked.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("saved.ZPF"));
    kyv::vyro::etc::SaveFileNameGetter::setDialog([&path](QWidget *, const QString &, const QString &,
                                                          const QString &, QString *,
                                                          QFileDialog::Options) { return path; });
    performance->findChild<QToolButton *>(QStringLiteral("saveToFile"))->click();
    kyv::vyro::etc::SaveFileNameGetter::setDialog({});
    EXPECT_EQ(communicationErrors(), 0);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(selectText(performance), area) << "saved without an edit";
    EXPECT_FALSE(performance->isParameterEdited());
}

// From edit to file on each tab that saves: an area is chosen, one value edited as the
// page stores it (sent to the keyboard), the data saved to a file; the file holds the
// edit and the tab still shows it.
TEST_F(ParamEditLinksTest, EachTabSavesItsEditsToAFile)
{
    buildTabsOverEditAreas({PS::Patch, PS::Melody, PS::Tone, PS::Dsp, PS::Spec});
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char *tab;
        PS::Category category;  // what the tab chooses
        PS::MemType memType;
        PS::ParamId edited;
        QVector<unsigned short> block;
        unsigned int value;
        const char *savedBy;  // the tab whose Save File writes the edit
    };
    // The Mixer tab has no Save File of its own: its edits are the performance's, which
    // the Performance tab saves.
    const Case cases[] = {
        {"tabPatch", PS::Patch, PS::Preset, PatchId::SgPartVolume, {0}, 77, "tabPatch"},
        {"tabTone", PS::Melody, PS::Preset, kyv::PsId::Melody::EditVibratoDepth, {}, 33, "tabTone"},
        {"tabDsp", PS::Dsp, PS::Preset, kyv::PsId::Dsp::DspRevSend, {}, 55, "tabDsp"},
        {"tabSpec", PS::Spec, PS::User, kyv::PsId::Spec::DeviceId, {}, 9, "tabSpec"},
        {"tabMixer", PS::Patch, PS::User, PatchId::SgPartVolume, {1}, 66, "tabPatch"},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case &c : cases) {
        ParameterEditorWidget *tab = tabOf(c.tab);
        ParameterEditorWidget *saving = tabOf(c.savedBy);
        tab->setStoreSettleWait(0);
        saving->setStoreSettleWait(0);
        if (c.memType == PS::User)
            tab->selectDataByKeyboardCurrent();
        else
            ASSERT_TRUE(tab->onSelectData(c.category, c.memType, 1)) << c.tab;
        ASSERT_EQ(communicationErrors(), 0) << c.tab;
        kyv::ted::gui::EditorWidgetBase *page = tab->getEditorWidget(c.edited.category);
        ASSERT_TRUE(page) << c.tab;
        page->container()->setData(c.value, c.edited.id, c.block, 0, true);

        const QString path = folder.filePath(QString::fromLatin1(c.tab));
        kyv::vyro::etc::SaveFileNameGetter::setDialog([&path](QWidget *, const QString &, const QString &,
                                                              const QString &, QString *,
                                                              QFileDialog::Options) { return path; });
        saving->findChild<QToolButton *>(QStringLiteral("saveToFile"))->click();
        kyv::vyro::etc::SaveFileNameGetter::setDialog({});
        EXPECT_EQ(communicationErrors(), 0) << c.tab;
        EXPECT_EQ(page->container()->getDataAsPsValue(c.edited.id, c.block, 0), c.value) << c.tab;
        EXPECT_EQ(saving->getEditorWidget(c.edited.category)
                      ->container()
                      ->getDataAsPsValue(c.edited.id, c.block, 0),
                  c.value)
            << c.tab;

        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << c.tab;
        const QSharedPointer<kyv::vyro::file::ZqFile> file = ParameterEditorRootWidget::getLoadedZqfFile(
            saving->pcCategory() == PS::Melody ? PS::Melody : c.edited.category, saved.readAll());
        ASSERT_TRUE(file) << c.tab;
        bool found = false;
        for (const kyv::vyro::file::ZqFileBody &body : file->dataList()) {
            if (body.category != c.edited.category)
                continue;
            found = true;
            QObject owner;
            auto *back = new kyv::ted::data::PsDataContainer(c.edited.category, &owner);
            back->unlock();
            kyv::ted::data::PsAllParameterHandler::assignBinaryToPsData(back, body.data);
            EXPECT_EQ(back->getDataAsPsValue(c.edited.id, c.block, 0), c.value) << c.tab;
        }
        EXPECT_TRUE(found) << c.tab;
    }
}

// After edits on a tab, its Receive takes back what the keyboard holds, which the edits
// reached as single values: the tab shows the edited values, and the Receive adds no
// edited mark of its own (the edits' mark stays until a selection or store clears it).
// Part 1's tone chosen on the Tone tab is no edit of the performance: receiving the
// performance on the Performance and Mixer tabs afterwards shows that tone, unmarked.
TEST_F(ParamEditLinksTest, AReceiveAfterEditsShowsTheEditsAndNoMarkOfItsOwn)
{
    buildTabsOverEditAreas({PS::Patch, PS::Melody, PS::Tone, PS::Dsp, PS::Spec});
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char *tab;
        PS::Category category;  // what the tab chooses; Spec and the Mixer take the keyboard's
        PS::ParamId edited;
        QVector<unsigned short> block;
        unsigned int value;
    };
    const Case cases[] = {
        {"tabPatch", PS::Patch, PatchId::SgPartVolume, {0}, 77},
        {"tabTone", PS::Melody, kyv::PsId::Melody::EditVibratoDepth, {}, 33},
        {"tabTone", PS::Melody, ToneId::SysFxSendChoSend, {}, 21},
        {"tabDsp", PS::Dsp, kyv::PsId::Dsp::DspRevSend, {}, 55},
        {"tabSpec", PS::Spec, kyv::PsId::Spec::DeviceId, {}, 9},
        {"tabMixer", PS::Patch, PatchId::SgPartVolume, {1}, 66},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tab);
        ParameterEditorWidget *tab = tabOf(c.tab);
        tab->setStoreSettleWait(0);
        if (c.category == PS::Spec || QLatin1String(c.tab) == QLatin1String("tabMixer"))
            tab->selectDataByKeyboardCurrent();
        else
            ASSERT_TRUE(tab->onSelectData(c.category, PS::Preset, 1));
        ASSERT_EQ(communicationErrors(), 0);
        const QString area = tab->currentAreaString();
        kyv::ted::gui::EditorWidgetBase *page = tab->getEditorWidget(c.edited.category);
        ASSERT_TRUE(page);
        page->container()->setData(c.value, c.edited.id, c.block, 0, true);
        drain();
        const QString marked = selectText(tab);

        ASSERT_TRUE(tab->reloadKeyboardToPc());
        EXPECT_EQ(communicationErrors(), 0);
        EXPECT_EQ(page->container()->getDataAsPsValue(c.edited.id, c.block, 0), c.value);
        EXPECT_EQ(selectText(tab), marked) << "the Receive itself marks nothing";
        EXPECT_TRUE(marked == area || marked == QStringLiteral("!") + area) << marked.toStdString();
    }

    // Part 1's tone from the Tone tab, then a Receive on the performance views (the
    // Mixer tab shows no area and no mark).
    ParameterEditorWidget *performance = tabOf("tabPatch");
    ASSERT_TRUE(performance->onSelectData(PS::Patch, PS::Preset, 2));
    ASSERT_TRUE(tabOf("tabTone")->onSelectData(PS::Melody, PS::Preset, 3));
    const kyv::vyro::data::ToneAreaSwitchInfo melody(PS::Melody);
    const uint toneNumber = uint(ParameterEditorWidget::getPsNumber(PS::Melody, PS::Preset, 3, &melody));
    for (const char *name : {"tabPatch", "tabMixer"}) {
        SCOPED_TRACE(name);
        ParameterEditorWidget *tab = tabOf(name);
        ASSERT_TRUE(tab->reloadKeyboardToPc());
        EXPECT_EQ(communicationErrors(), 0);
        auto *container = tab->getEditorWidget(PS::Patch)->container();
        EXPECT_EQ(container->getDataAsPsValue(PatchId::SgPartToneNum.id, {0}, 0), toneNumber);
    }
    EXPECT_EQ(selectText(performance), performance->currentAreaString());
    EXPECT_FALSE(performance->isParameterEdited());
}

// The first user area of each tone family chosen on the Tone tab: part 1 on the
// Performance and Mixer tabs plays that tone and their zone buttons name its area, and
// the Tone tab stays on it, unmarked.
class ParamEditFirstUserToneTest : public ParamEditLinksTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ParamEditFirstUserToneTest, EachFamilysFirstUserToneShowsOnPartOne)
{
    // The Performance tab shows first, as in the window; the other tabs are built before
    // the first choice, or (the Mixer tab) only when first shown after it.
    const bool mixerBuiltLate = GetParam();
    auto *tabs = root->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    ASSERT_TRUE(tabs);
    tabs->setCurrentWidget(tabOf("tabPatch"));
    root->show();
    QCoreApplication::processEvents();
    if (!mixerBuiltLate)
        root->buildAllTabs();
    tabs->setCurrentWidget(tabOf("tabTone"));
    QCoreApplication::processEvents();
    holdToneEditAreas();
    ParameterEditorWidget *tone = tabOf("tabTone");
    for (PS::Category family : {PS::Synth, PS::Melody, PS::Drum, PS::Sampling}) {
        const QString area =
            kyv::ped::gui::EditDataSelector::getDataSelectorButtonText(family, PS::Store, 0).first;
        ASSERT_TRUE(tone->onSelectData(family, PS::Store, 0)) << area.toStdString();
        EXPECT_EQ(communicationErrors(), 0) << area.toStdString();
        const kyv::vyro::data::ToneAreaSwitchInfo info(family);
        const uint toneNumber = uint(ParameterEditorWidget::getPsNumber(family, PS::Store, 0, &info));
        EXPECT_EQ(keyboard->parameter(PS::Patch, PatchId::SgPartToneNum.id, 0, PS::User, 0, {0}), toneNumber);
        for (const char *other : {"tabMixer", "tabPatch", "tabTone"}) {
            tabs->setCurrentWidget(tabOf(other));
            QCoreApplication::processEvents();
        }
        const QList<QWidget *> views{root->patchEditorWidget(), root->mixerEditorWidget()};
        for (QWidget *view : views) {
            auto *container = qobject_cast<kyv::ted::gui::EditorWidgetBase *>(view)->container();
            EXPECT_EQ(container->getDataAsPsValue(PatchId::SgPartToneNum.id, {0}, 0), toneNumber)
                << area.toStdString() << " on " << view->metaObject()->className();
            QList<QToolButton *> buttons = view->findChildren<QToolButton *>(QStringLiteral("toneSelect"));
            ASSERT_FALSE(buttons.isEmpty());
            // Part 1's button is the first made.
            EXPECT_EQ(buttons.first()->text().section(QLatin1Char('\n'), 0, 0), area)
                << area.toStdString() << " on " << view->metaObject()->className();
        }
        EXPECT_EQ(tone->pcCategory(), family);
        EXPECT_EQ(tone->pcMemType(), PS::Store);
        EXPECT_EQ(tone->pcArea(), 0);
        EXPECT_EQ(selectText(tone), area);
    }
}

// Choosing tones of one kind after the other (a user drum tone after a solo-synth tone,
// and back): every tone page's DSP box shows the algorithm its set holds, nothing is
// logged, and no set loses its algorithm on the way.
TEST_F(ParamEditLinksTest, EachTonesDspAlgorithmShowsAfterATonesOfAnotherKind)
{
    root->buildAllTabs();
    holdToneEditAreas();
    ParameterEditorWidget *tone = tabOf("tabTone");
    struct Choice {
        PS::Category family;
        unsigned timbre;  // of the tone part 1 plays once it is chosen
        const char *algorithm;  // the chosen tone's DSP algorithm on the keyboard
    };
    const Choice choices[] = {
        {PS::Synth, 5, "Solo-Synth Chorus"}, {PS::Drum, 2, "Delay"},   {PS::Melody, 0, "Chorus"},
        {PS::Synth, 5, "Solo-Synth Delay"},  {PS::Drum, 2, "Reflection"},
    };
    for (const Choice &c : choices) {
        SCOPED_TRACE(testing::Message() << int(c.family) << " " << c.algorithm);
        QObject owner;
        auto *set = new kyv::ted::data::PsDataContainer(PS::Tone, &owner);
        set->assign({{keyOf(ToneId::DspAlgorithm), QString::fromLatin1(c.algorithm)},
                     {keyOf(ToneId::TimbreType), QString::number(c.timbre)}});
        keyboard->setArea(PS::Tone, PS::User, 0, kyv::ted::data::PsAllParameterHandler::psDataToBinary(set));
        keyboard->setParameter(PS::Tone, ToneId::TimbreType.id, c.timbre);
        zqtest::DebugCapture log;
        ASSERT_TRUE(tone->onSelectData(c.family, PS::Store, 0));
        QCoreApplication::processEvents();
        EXPECT_FALSE(log.lines().join('\n').contains(QLatin1String("Failed to Set Value")))
            << log.lines().join('\n').toStdString();
        for (kyv::ted::gui::ToneEditorWidget *page : tonePages()) {
            auto *box = page->dspEditor()->findChild<QComboBox *>(QStringLiteral("algorithm"));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->currentText(), page->container()->getData(keyOf(ToneId::DspAlgorithm)))
                << page->objectName().toStdString();
        }
        const auto *shown = qobject_cast<kyv::ted::gui::ToneEditorWidget *>(
            qobject_cast<ParameterEditorPage *>(tone->pages()->currentWidget())->m_editorWidgets.last());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->container()->getData(keyOf(ToneId::DspAlgorithm)), QString::fromLatin1(c.algorithm));
    }
}

// A tone chosen on the Tone tab plays on part 1; the DSP tab then edits the DSP it plays
// through, which the keyboard still holds with an algorithm of the other kind (the
// normal "Delay" before a solo-synth tone, the solo-synth one chosen then before a drum
// tone). The DSP tab offers the algorithms the tone takes, shows the stored one, and a
// choice from them is stored, sent once, undoable and what a receive shows again; the
// tool bar keeps what the tone's list gives it (a solo-synth tone's DSP is the tone's
// own: no area to choose, no file, no user area).
TEST_F(ParamEditLinksTest, ADspChoiceForPartOnesToneIsStoredSentAndReceived)
{
    root->buildAllTabs();
    holdToneEditAreas();
    ParameterEditorWidget *tone = tabOf("tabTone");
    ParameterEditorWidget *dsp = tabOf("tabDsp");
    auto *page = qobject_cast<kyv::ted::gui::DspEditorWidget *>(dsp->getEditorWidget(PS::Dsp));
    ASSERT_NE(page, nullptr);
    auto *box = page->findChild<QComboBox *>(QStringLiteral("algorithm"));
    ASSERT_NE(box, nullptr);
    const auto toolBar = [dsp] {
        QStringList shown;
        for (const char *name : {"dataSelect", "dataNameBaseWidget", "loadFromFile", "saveToFile", "saveToMemory",
                                 "reloadData", "undo", "redo", "reset"}) {
            const auto *widget = dsp->findChild<QWidget *>(QLatin1String(name));
            if (widget && widget->isVisibleTo(dsp))
                shown << QLatin1String(name);
        }
        return shown;
    };
    const QStringList normalToolBar{"dataSelect", "dataNameBaseWidget", "loadFromFile", "saveToFile",
                                    "saveToMemory", "reloadData", "undo", "redo", "reset"};
    const QStringList toneOwnToolBar{"reloadData", "undo", "redo", "reset"};
    struct Case {
        PS::Category family;
        const char *storedBefore;  // what the keyboard's DSP holds when the tone is chosen
        const char *choice;
        unsigned id;  // the choice's algorithm id
        bool soloSynth;
    };
    const Case cases[] = {
        {PS::Synth, "Delay", "Solo-Synth Chorus", 0x84, true},
        {PS::Drum, "Solo-Synth Chorus", "Chorus", 0x09, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.choice);
        ASSERT_TRUE(tone->onSelectData(c.family, PS::Preset, 0));
        QCoreApplication::processEvents();
        ASSERT_EQ(page->container()->getData(keyOf(kyv::PsId::Dsp::DspAlgorithm)), QLatin1String(c.storedBefore));

        QStringList offered;
        for (int i = 0; i < box->count(); ++i)
            offered << box->itemText(i);
        EXPECT_EQ(offered.size(), c.soloSynth ? 7 : 46);
        for (const QString &name : std::as_const(offered))
            EXPECT_EQ(name.startsWith(QLatin1String("Solo-Synth")), c.soloSynth) << name.toStdString();
        EXPECT_EQ(box->currentText(), QLatin1String(c.storedBefore)) << "the stored algorithm is shown";
        const QStringList toolBarBefore = toolBar();
        EXPECT_EQ(toolBarBefore, c.soloSynth ? toneOwnToolBar : normalToolBar);

        clearSent();
        box->setCurrentIndex(box->findText(QLatin1String(c.choice)));
        QCoreApplication::processEvents();
        EXPECT_EQ(page->container()->getData(keyOf(kyv::PsId::Dsp::DspAlgorithm)), QLatin1String(c.choice));
        int algorithmSends = 0;
        for (const zqtest::ParamMessage &m : exchanges()) {
            if (m.is(kyv::vyro::sysex::IPS, PS::Dsp, kyv::PsId::Dsp::DspAlgorithm.id)) {
                ++algorithmSends;
                EXPECT_EQ(m.value, c.id);
            }
        }
        EXPECT_EQ(algorithmSends, 1);
        EXPECT_EQ(keyboard->parameter(PS::Dsp, kyv::PsId::Dsp::DspAlgorithm.id), c.id);
        EXPECT_EQ(box->currentText(), QLatin1String(c.choice));
        EXPECT_EQ(box->count(), offered.size()) << "the list stays the tone's";
        EXPECT_TRUE(page->parameter7Units().at(0)->isValid()) << "the choice's parameters are laid out";
        EXPECT_EQ(toolBar(), toolBarBefore);
        auto *undo = dsp->findChild<QToolButton *>(QStringLiteral("undo"));
        ASSERT_TRUE(undo->isEnabled());

        // Undo brings the stored algorithm back, shown by name though the list lacks it;
        // redo the choice.
        {
            zqtest::DebugCapture log;
            undo->click();
            QCoreApplication::processEvents();
            EXPECT_EQ(page->container()->getData(keyOf(kyv::PsId::Dsp::DspAlgorithm)),
                      QLatin1String(c.storedBefore));
            EXPECT_EQ(box->currentText(), QLatin1String(c.storedBefore));
            EXPECT_EQ(box->count(), offered.size());
            dsp->findChild<QToolButton *>(QStringLiteral("redo"))->click();
            QCoreApplication::processEvents();
            EXPECT_EQ(page->container()->getData(keyOf(kyv::PsId::Dsp::DspAlgorithm)), QLatin1String(c.choice));
            EXPECT_EQ(box->currentText(), QLatin1String(c.choice));
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
        }
        EXPECT_EQ(keyboard->parameter(PS::Dsp, kyv::PsId::Dsp::DspAlgorithm.id), c.id);

        ASSERT_TRUE(dsp->reloadKeyboardToPc());
        QCoreApplication::processEvents();
        EXPECT_EQ(box->currentText(), QLatin1String(c.choice));
        EXPECT_EQ(page->container()->getData(keyOf(kyv::PsId::Dsp::DspAlgorithm)), QLatin1String(c.choice));
        EXPECT_EQ(box->count(), offered.size());
        EXPECT_EQ(toolBar(), toolBarBefore);
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('\n').toStdString();
    }
}

// After a user-wave tone was chosen, what reads the keyboard's current tone again (the
// Tone tab's Receive, its Save File) finds the same tone: the keyboard's edit tone is of
// the chosen tone's kind, so neither the Tone tab nor part 1 turns to a melody tone of
// the same area number.
TEST_F(ParamEditLinksTest, AChosenUserWaveToneStaysChosenWhenTheKeyboardIsReadAgain)
{
    root->buildAllTabs();
    holdToneEditAreas();
    ParameterEditorWidget *tone = tabOf("tabTone");
    ASSERT_TRUE(tone->onSelectData(PS::Sampling, PS::Store, 0));
    const kyv::vyro::data::ToneAreaSwitchInfo info(PS::Sampling);
    const uint toneNumber = uint(ParameterEditorWidget::getPsNumber(PS::Sampling, PS::Store, 0, &info));
    ASSERT_EQ(toneNumber, 629u);
    const QString area =
        kyv::ped::gui::EditDataSelector::getDataSelectorButtonText(PS::Sampling, PS::Store, 0).first;

    ASSERT_TRUE(tone->reloadKeyboardToPc());
    EXPECT_EQ(communicationErrors(), 0);
    EXPECT_EQ(tone->pcCategory(), PS::Sampling);
    EXPECT_EQ(tone->pcArea(), 0);
    // The edited mark depends on whether the received values equal the stored set; the
    // area shown must stay the chosen one.
    QString shown = selectText(tone);
    if (shown.startsWith(QLatin1Char('!')))
        shown.remove(0, 1);
    EXPECT_EQ(shown, area);
    EXPECT_EQ(keyboard->parameter(PS::Patch, PatchId::SgPartToneNum.id, 0, PS::User, 0, {0}), toneNumber);
    for (QWidget *view : QList<QWidget *>{root->patchEditorWidget(), root->mixerEditorWidget()}) {
        auto *container = qobject_cast<kyv::ted::gui::EditorWidgetBase *>(view)->container();
        EXPECT_EQ(container->getDataAsPsValue(PatchId::SgPartToneNum.id, {0}, 0), toneNumber)
            << view->metaObject()->className();
    }
}

INSTANTIATE_TEST_SUITE_P(MixerBuilt, ParamEditFirstUserToneTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("AfterTheChoice") : std::string("Before");
                         });

// After a performance was chosen, the Tone tab takes the keyboard's tone, which runs
// the tone branch inside the performance branch (and the DSP branch inside that); the
// performance's master values and then part 1's, read before, are sent back only after
// all of them.
TEST_F(ParamEditLinksTest, APerformancesChoiceNestsTheBranchesAndSendsItsValuesLast)
{
    root->buildAllTabs();
    putUserAreaRaw(PS::Melody, 0, {});
    putUserAreaRaw(PS::Tone, 0, {});
    putUserAreaRaw(PS::Dsp, 0, {});
    keyboard->setParameter(PS::Patch, PatchId::SgMasterLineSelect.id, 1);
    keyboard->setParameter(PS::Patch, PatchId::SgDspSetupNumber.id, 7);
    keyboard->setParameter(PS::Patch, PatchId::SgPartRevSend.id, 50, 0, PS::User, 0, {0});
    keyboard->setParameter(PS::Patch, PatchId::SgPartChoSend.id, 60, 0, PS::User, 0, {0});
    keyboard->setParameter(PS::Patch, PatchId::SgPartLineSelect.id, 1, 0, PS::User, 0, {0});
    // Part 1 plays a melody preset.
    const kyv::vyro::data::ToneAreaSwitchInfo melody(PS::Melody);
    const uint toneNumber = uint(ParameterEditorWidget::getPsNumber(PS::Melody, PS::Preset, 3, &melody));
    keyboard->setParameter(PS::Patch, PatchId::SgPartToneNum.id, toneNumber, 0, PS::User, 0, {0});
    QList<QString> branches;
    QObject::connect(root.get(), &ParameterEditorRootWidget::part1ToneAreaChanged, root.get(),
                     [&] { branches << QStringLiteral("tone"); });
    QObject::connect(root.get(), &ParameterEditorRootWidget::dspAreaChanged, root.get(),
                     [&](int area) { branches << QStringLiteral("dsp %1").arg(area); });
    clearSent();

    root->propagateKeyboardCurrentAreaChanging(PS::Patch, PS::Preset, 2);
    const QList<zqtest::ParamMessage> out = exchanges();
    EXPECT_EQ(communicationErrors(), 0);
    // The DSP branch inside shows the keyboard's DSP, then the tone branch its own DSP.
    EXPECT_EQ(branches,
              QList<QString>({QStringLiteral("dsp 7"), QStringLiteral("tone"), QStringLiteral("dsp 0")}));
    EXPECT_EQ(tabOf("tabTone")->pcCategory(), PS::Melody) << "the Tone tab took the keyboard's tone";
    EXPECT_EQ(tabOf("tabTone")->pcArea(), 3);

    const qsizetype masterRead =
        indexOf(out, kyv::vyro::sysex::IPR, PS::Patch, PatchId::SgMasterLineSelect.id);
    const qsizetype toneRead = indexOf(out, kyv::vyro::sysex::IPR, PS::Tone, ToneId::SysFxSendRevSend.id);
    const qsizetype toneBack = indexOf(out, kyv::vyro::sysex::IPS, PS::Tone, ToneId::SysFxSendRevSend.id);
    const qsizetype masterBack =
        indexOf(out, kyv::vyro::sysex::IPS, PS::Patch, PatchId::SgMasterLineSelect.id);
    const qsizetype partBack = indexOf(out, kyv::vyro::sysex::IPS, PS::Patch, PatchId::SgPartRevSend.id);
    ASSERT_GE(masterRead, 0);
    ASSERT_GT(toneRead, masterRead) << "the tone branch runs inside";
    ASSERT_GT(toneBack, toneRead);
    ASSERT_GT(masterBack, toneBack) << "master values go back after the nested branches";
    ASSERT_GT(partBack, masterBack) << "part 1's after the master values";
    const struct {
        qsizetype at;
        unsigned id;
        unsigned value;
    } back[] = {
        {masterBack, PatchId::SgMasterLineSelect.id, 1}, {masterBack + 1, PatchId::SgDspSetupNumber.id, 7},
        {partBack, PatchId::SgPartRevSend.id, 50},       {partBack + 1, PatchId::SgPartChoSend.id, 60},
        {partBack + 2, PatchId::SgPartLineSelect.id, 1},
    };
    for (const auto &b : back) {
        EXPECT_TRUE(out.value(b.at).is(kyv::vyro::sysex::IPS, PS::Patch, b.id)) << b.id;
        EXPECT_EQ(out.value(b.at).value, b.value) << b.id;
    }
}

// Choosing a performance switches the keyboard to it by bank select and program change
// and reads the switch back: any performance, preset or user, ends selected without a
// communication error.
// Until the Performance tab reads a performance (or opens a file) its zones hold the
// empty file's tones, not the keyboard's: their buttons say the tone was not read. A tone
// set meanwhile (part 1's, from the Tone tab) is named; a read names every zone's tone.
TEST_F(ParamEditLinksTest, ZoneTonesSayNotReadUntilAPerformanceIsRead)
{
    buildTabsOverEditAreas({PS::Patch, PS::Melody, PS::Tone, PS::Dsp});
    ASSERT_FALSE(HasFatalFailure());
    const QString notRead = QStringLiteral("---\nNot Read");
    const QList<QToolButton *> zones =
        root->patchEditorWidget()->findChildren<QToolButton *>(QStringLiteral("toneSelect"));
    ASSERT_EQ(zones.size(), 4);
    for (QToolButton *zone : zones)
        EXPECT_EQ(zone->text(), notRead);

    ASSERT_TRUE(tabOf("tabTone")->onSelectData(PS::Melody, PS::Preset, 3));
    EXPECT_EQ(zones.first()->text().section(QLatin1Char('\n'), 0, 0),
              kyv::ped::gui::EditDataSelector::getDataSelectorButtonText(PS::Melody, PS::Preset, 3).first);
    for (int i = 1; i < zones.size(); ++i)
        EXPECT_EQ(zones.at(i)->text(), notRead) << i;

    ASSERT_TRUE(tabOf("tabPatch")->onSelectData(PS::Patch, PS::Preset, 2));
    EXPECT_EQ(communicationErrors(), 0);
    for (int i = 0; i < zones.size(); ++i) {
        const uint tone = patchData()->getDataAsPsValue(PatchId::SgPartToneNum.id, {static_cast<unsigned short>(i)}, 0);
        const QPair<QString, QString> named = kyv::ted::gui::PatchPartUnitWidgetForPublish::toneNumToAreaAndNameText(tone);
        EXPECT_EQ(zones.at(i)->text(), named.first + QLatin1Char('\n') + named.second) << i;
    }
}

TEST_F(ParamEditLinksTest, AnyPerformanceChosenIsSelectedOnTheKeyboard)
{
    buildTabsOverEditAreas({PS::Patch, PS::Melody, PS::Tone, PS::Dsp});
    ASSERT_FALSE(HasFatalFailure());
    ParameterEditorWidget *performance = tabOf("tabPatch");
    const struct {
        PS::MemType memType;
        int area;
        unsigned int current;  // the keyboard's current performance afterwards
    } cases[] = {{PS::Preset, 2, 2}, {PS::Store, 1, 101}, {PS::Preset, 0, 0}, {PS::Store, 0, 100}};
    for (const auto &c : cases) {
        ASSERT_TRUE(performance->onSelectData(PS::Patch, c.memType, c.area)) << c.memType << ":" << c.area;
        EXPECT_EQ(communicationErrors(), 0) << c.memType << ":" << c.area;
        EXPECT_EQ(keyboard->parameter(PS::Spec, kyv::PsId::Spec::PatchNumber.id), c.current);
        EXPECT_EQ(performance->pcMemType(), c.memType);
        EXPECT_EQ(performance->pcArea(), c.area);
    }
}

// A switch of the branch that is running changes nothing; a DSP's choice shows on
// both effect units; the Setting tab's switch reaches no other tab.
TEST_F(ParamEditLinksTest, BranchesAreNotReenteredAndTheSettingTabPropagatesNothing)
{
    root->buildAllTabs();
    int toneAreas = 0;
    QObject::connect(root.get(), &ParameterEditorRootWidget::part1ToneAreaChanged, root.get(), [&] {
        ++toneAreas;
        // As if a linked tab switched the keyboard's tone again while the branch runs.
        root->propagateKeyboardCurrentAreaChanging(PS::Synth, PS::Preset, 1);
    });
    root->setReloadMode(-1);  // no tab follows: only the branch's own work
    clearSent();
    root->propagateKeyboardCurrentAreaChanging(PS::Melody, PS::Preset, 1);
    EXPECT_EQ(toneAreas, 1);
    // The nested call read nothing: one read of the three values and their three sends.
    QList<zqtest::ParamMessage> out = exchanges();
    EXPECT_EQ(out.size(), 6);

    // A DSP's number: preset DSP n shows as n + 1 on both units.
    clearSent();
    root->propagateKeyboardCurrentAreaChanging(PS::Dsp, PS::Preset, 4);
    for (kyv::ted::data::PsDataContainer *performance : {patchData(), mixerData()})
        EXPECT_EQ(performance->getDataAsPsValue(PatchId::SgDspSetupNumber.id, {}, 0), 5u);
    EXPECT_TRUE(exchanges().isEmpty()) << "nothing is sent back for a DSP";

    clearSent();
    const auto before = patchData()->data();
    root->propagateKeyboardCurrentAreaChanging(PS::Spec, PS::User, 0);
    EXPECT_TRUE(exchanges().isEmpty());
    EXPECT_EQ(patchData()->data(), before);
}

// After a send, the tabs whose data belongs with it send theirs too: a performance's
// send takes the Tone tab's and then the DSP tab's along (the tone's own send takes the
// DSP along as well), a tone's send the DSP tab's; nothing else follows.
TEST_F(ParamEditLinksTest, ASendTakesTheLinkedTabsAlong)
{
    root->buildAllTabs();
    QStringList switched;
    for (const char *name : {"tabPatch", "tabTone", "tabDsp", "tabMixer", "tabSpec"}) {
        QObject::connect(tabOf(name), &ParameterEditorWidget::keyboardCurrentAreaChanged, root.get(),
                         [&switched, name] { switched << QLatin1String(name); });
    }
    root->setReloadMode(-1);
    ASSERT_EQ(tabOf("tabTone")->pcCategory(), PS::Synth);
    // The Tone tab's tone set is a synth tone's, as received from the keyboard: its
    // sends keep the keyboard's edit tone a synth tone.
    tabOf("tabTone")->getEditorWidget(PS::Tone)->container()->setData(5u, ToneId::TimbreType.id, {}, 0,
                                                                      false);
    ASSERT_EQ(qobject_cast<kyv::ted::gui::DspEditorWidget *>(pageAt("tabDsp", 0)->m_editorWidgets[0])
                  ->algorithmListType(),
              0);
    const struct {
        PS::Category sent;
        QStringList following;
    } cases[] = {
        // The Tone tab's switch makes the DSP tab switch back to its own DSP (reload
        // mode 2) before the Tone tab's signal reaches this recorder. The kind of part 1's
        // tone decides whether the DSP tab sends: the Tone tab holds a synth tone, which
        // part 1 plays once the Tone tab switched the keyboard, and the DSP tab shows the
        // ordinary algorithm list, so its own sends are refused and switch nothing.
        {PS::Patch, {"tabDsp", "tabTone"}},
        {PS::Melody, {}},
        {PS::Dsp, {}},
        {PS::Spec, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sent);
        switched.clear();
        keyboard->setArea(PS::Synth, PS::User, 0, QByteArray(4, '\0'));
        root->reloadPcToKeyboardDangled(c.sent);
        EXPECT_EQ(switched, c.following);
        EXPECT_EQ(communicationErrors(), 0);
    }
    // The Tone tab's send carried its page's data.
    root->reloadPcToKeyboardDangled(PS::Patch);
    drain();
    EXPECT_EQ(keyboard->areaData(PS::Synth, PS::User, 0),
              kyv::ted::data::PsAllParameterHandler::psDataToBinary(
                  pageAt("tabTone", 0)->m_editorWidgets[0]->container()));
}

// A file loaded into the Tone or DSP tab gives its DSP to the other tab.
TEST_F(ParamEditLinksTest, SyncDspCopiesBetweenTheTonesDspAndTheDspTab)
{
    root->buildAllTabs();
    auto *tone = tonePages().first();
    kyv::ted::gui::DspEditorWidget *toneDsp = tone->dspEditor();
    auto *dsp = qobject_cast<kyv::ted::gui::DspEditorWidget *>(pageAt("tabDsp", 0)->m_editorWidgets[0]);
    ASSERT_NE(toneDsp, nullptr);
    ASSERT_NE(dsp, nullptr);
    const auto algorithmOf = [](kyv::ted::gui::DspEditorWidget *page) {
        return page->container()->getDataAsPsValue(page->algorithmId().id, {}, 0);
    };
    const auto setAlgorithm = [](kyv::ted::gui::DspEditorWidget *page, uint value) {
        page->container()->setData(value, page->algorithmId().id, {}, 0, false);
    };

    setAlgorithm(toneDsp, 3);
    setAlgorithm(dsp, 1);
    // As a file load on the Tone tab asks for it.
    emit tabOf("tabTone")->syncDspRequired(tabOf("tabTone"));
    EXPECT_EQ(algorithmOf(dsp), 3u);

    setAlgorithm(dsp, 2);
    root->syncDsp(tabOf("tabDsp"));
    EXPECT_EQ(algorithmOf(toneDsp), 2u);

    // Any other tab, or a pair that is not Tone and DSP, copies nothing.
    setAlgorithm(dsp, 4);
    root->syncDsp(tabOf("tabPatch"));
    root->syncDsp(tabOf("tabTone"), tabOf("tabMixer"));
    EXPECT_EQ(algorithmOf(toneDsp), 2u);
    EXPECT_EQ(algorithmOf(dsp), 4u);
}

// With reload mode 2 a part-1 tone chosen on the performance or mixer page makes the
// Tone tab show that tone's category and area and switch the keyboard to it, also when
// the Tone tab stood on another tone of the same category (it takes the chosen tone's
// data from the keyboard, which holds the edit sets).
TEST_F(ParamEditLinksTest, PartOnesToneMovesTheToneTabInSwitchMode)
{
    root->buildAllTabs();
    holdToneEditAreas();
    const kyv::vyro::data::ToneAreaSwitchInfo melody(PS::Melody);
    // From the synth page it starts on to a melody tone, then to another melody tone.
    for (const int area : {3, 5}) {
        SCOPED_TRACE(area);
        const uint toneNumber =
            uint(ParameterEditorWidget::getPsNumber(PS::Melody, PS::Preset, area, &melody));
        patchData()->setData(toneNumber, PatchId::SgPartToneNum.id, {0}, 0, false);
        root->setReloadMode(2);
        clearSent();
        emit root->mixerEditorWidget()->part1ToneSent();
        EXPECT_EQ(tabOf("tabTone")->pcCategory(), PS::Melody);
        EXPECT_EQ(tabOf("tabTone")->pcMemType(), PS::Preset);
        EXPECT_EQ(tabOf("tabTone")->pcArea(), area);
        const QList<zqtest::ParamMessage> out = exchanges();
        const qsizetype toneSwitch =
            indexOf(out, kyv::vyro::sysex::IPS, PS::Patch, PatchId::SgPartToneNum.id);
        ASSERT_GE(toneSwitch, 0);
        for (const zqtest::ParamMessage &m : out) {
            if (m.is(kyv::vyro::sysex::IPS, PS::Patch, PatchId::SgPartToneNum.id)) {
                EXPECT_EQ(m.value, toneNumber);
            }
        }
        EXPECT_EQ(keyboard->parameter(PS::Patch, PatchId::SgPartToneNum.id, 0, PS::User, 0, {0}), toneNumber);
        EXPECT_EQ(communicationErrors(), 0);
    }
}

// A performance's DSP number set on the Performance tab makes the DSP tab take the
// keyboard's current DSP, although that tab was never shown.
TEST_F(ParamEditLinksTest, APerformancesDspNumberMakesTheDspTabFollow)
{
    root->show();
    ParameterEditorWidget *patch = tabOf("tabPatch");
    ASSERT_EQ(tabOf("tabDsp")->pages()->count(), 0);
    putUserAreaRaw(PS::Dsp, 0, {});
    keyboard->setParameter(PS::Patch, PatchId::SgDspSetupNumber.id, 3);
    patch->changePcCurrentArea(PS::Patch, PS::Preset, 0);
    patch->setDspNumberIfPatch(3);
    EXPECT_EQ(tabOf("tabDsp")->pcCategory(), PS::Dsp);
    EXPECT_EQ(tabOf("tabDsp")->pcMemType(), PS::Preset);
    EXPECT_EQ(tabOf("tabDsp")->pcArea(), 2) << "DSP number n is preset n - 1";
    EXPECT_EQ(communicationErrors(), 0);
}

// The sampled tone's sets, made without a parent, go with the page.
TEST_F(ParamEditLinksTest, TheUnitsWithoutAParentAreDeletedWithThePage)
{
    root->buildAllTabs();
    QList<QPointer<QObject>> units;
    for (kyv::ted::gui::EditorWidgetBase *editor : pageAt("tabTone", 3)->m_editorWidgets) {
        if (!editor->parent())
            units << editor;
    }
    ASSERT_EQ(units.size(), 20);
    root.reset();
    for (const QPointer<QObject> &unit : units)
        EXPECT_TRUE(unit.isNull());
}
