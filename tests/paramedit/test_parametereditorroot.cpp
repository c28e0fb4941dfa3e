// The Parameter Edit page: its one-time build with the splash progress, tabs built when
// first shown, and the Setting tab used end to end against the simulated keyboard.
#include "parameditortesthelpers.h"

#include "editor/lookupcombobox.h"
#include "editors/mixer/speceditorwidget.h"
#include "paramedit/parametereditorpage.h"
#include "paramedit/parametereditorrootwidget.h"
#include "ui/detachabletabwidget.h"
#include "ui/detachablewindow.h"

#include <QAbstractSlider>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>

using kyv::ped::gui::ParameterEditorRootWidget;
using kyv::ped::gui::ParameterEditorWidget;

namespace {

class ParamEditRootTest : public zqtest::ParamEditTabTest
{
protected:
    void SetUp() override
    {
        ParamEditTabTest::SetUp();
        kyv::ted::data::PsItemStringTable::s_instance.initialize();
        root = std::make_unique<ParameterEditorRootWidget>();
    }
    void TearDown() override
    {
        root.reset();
        ParamEditTabTest::TearDown();
    }
    ParameterEditorWidget *tabOf(const char *name) const
    {
        return root->findChild<ParameterEditorWidget *>(QLatin1String(name));
    }
    kyv::ted::gui::SpecEditorWidget *specPage() const
    {
        return root->findChild<kyv::ted::gui::SpecEditorWidget *>();
    }
    kyv::ted::gui::LookupComboBox *deviceId() const
    {
        return specPage()->findChild<kyv::ted::gui::LookupComboBox *>(QStringLiteral("deviceId"));
    }
    // Runs the reload menu's entry that starts with `text`, as the user picks it.
    void pickReloadEntry(ParameterEditorWidget *tab, const QString &text)
    {
        QMenu *menu = tab->findChild<QToolButton *>(QStringLiteral("reloadData"))->menu();
        ASSERT_NE(menu, nullptr);
        QMetaObject::invokeMethod(menu, "aboutToShow");
        for (QAction *action : menu->actions()) {
            if (action->text().startsWith(text)) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }
    QString dataSelectText(ParameterEditorWidget *tab) const
    {
        return tab->findChild<QToolButton *>(QStringLiteral("dataSelect"))->text();
    }

    std::unique_ptr<ParameterEditorRootWidget> root;
};

}  // namespace

// The splash sees sixteen steps of the Tone tab, then the other tabs' marks; the Setting
// tab comes after 1.0, and what the build stores leaves no undo step behind.
TEST_F(ParamEditRootTest, ProgressRunsInItsStepsAndTheSettingTabComesAfterIt)
{
    QList<double> progress;
    QList<int> settingPagesAt;
    QObject::connect(root.get(), &ParameterEditorRootWidget::signalInitializeProgress, root.get(),
                     [&](double fraction) {
                         progress << fraction;
                         settingPagesAt << tabOf("tabSpec")->pages()->count();
                     });
    root->initialize();

    QList<double> expected;
    for (int i = 0; i < 16; ++i)
        expected << 0.0375 * i;
    expected << 0.6 << 0.7 << 0.85 << 1.0;
    ASSERT_EQ(progress.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(progress[i], expected[i]) << i;
    EXPECT_EQ(settingPagesAt, QList<int>(expected.size(), 0));

    // The page opens on the Performance tab; each tab's editors come when it is shown.
    auto *tabs = root->findChild<kyv::vyro::gui::DetachableTabWidget *>(QStringLiteral("tabWidget"));
    EXPECT_EQ(tabs->currentWidget(), tabOf("tabPatch"));
    EXPECT_EQ(root->patchEditorWidget(), nullptr);
    clearSent();
    root->show();
    ASSERT_NE(root->patchEditorWidget(), nullptr);
    EXPECT_EQ(specPage(), nullptr) << "a tab not shown yet is not built";
    EXPECT_EQ(tabOf("tabTone")->pages()->count(), 0);
    tabs->setCurrentWidget(tabOf("tabSpec"));
    ASSERT_NE(specPage(), nullptr);
    for (const QByteArray &message : messagesSent()) {
        const zqtest::ParamMessage m = zqtest::ParamMessage::parse(message);
        // A bulk session's own selection (System 25 to 27) is no edit.
        if (m.action == kyv::vyro::sysex::IPS && m.category != PS::System)
            ADD_FAILURE() << "building a tab sent " << m.category << ":" << m.id;
    }
    EXPECT_EQ(tabOf("tabSpec")->pages()->count(), 1);
    EXPECT_FALSE(specPage()->undoEnabled());
    EXPECT_FALSE(root->patchEditorWidget()->undoEnabled());
    EXPECT_FALSE(specPage()->container()->data().isEmpty()) << "it starts from the empty settings file";
    EXPECT_EQ(tabOf("tabSpec")->pcCategory(), PS::Spec);
    EXPECT_EQ(dataSelectText(tabOf("tabSpec")), QStringLiteral("Not Selected"));
}

// The Tone tab makes its first, current page when it is shown and each other family's
// page when a tone of that family is first chosen; a page made late is wired to the
// tab like the others (its edits reach the tab's undo button).
TEST_F(ParamEditRootTest, TonePagesAreMadeWhenTheirFamilyIsFirstNeeded)
{
    root->initialize();
    root->show();
    auto *tabs = root->findChild<kyv::vyro::gui::DetachableTabWidget *>(QStringLiteral("tabWidget"));
    ParameterEditorWidget *tone = tabOf("tabTone");
    tabs->setCurrentWidget(tone);
    ASSERT_EQ(tone->pages()->count(), 4);
    const auto page = [&](int i) { return qobject_cast<kyv::ped::gui::ParameterEditorPage *>(tone->pages()->widget(i)); };
    EXPECT_TRUE(page(0)->isBuilt());
    EXPECT_EQ(page(0)->m_editorWidgets.size(), 2);
    for (int i = 1; i < 4; ++i) {
        EXPECT_FALSE(page(i)->isBuilt()) << i;
        EXPECT_TRUE(page(i)->m_editorWidgets.isEmpty()) << i;
    }
    EXPECT_EQ(page(1)->m_category, PS::Melody) << "the category is known before the page is made";

    tone->changePcCurrentArea(PS::Melody, PS::Preset, 3);
    ASSERT_TRUE(page(1)->isBuilt());
    EXPECT_EQ(tone->pages()->currentWidget(), page(1));
    auto *melody = qobject_cast<kyv::ted::gui::EditorWidgetBase *>(page(1)->m_editorWidgets.value(0));
    ASSERT_NE(melody, nullptr);
    EXPECT_EQ(melody->category(), PS::Melody);
    EXPECT_TRUE(melody->isVisible());
    EXPECT_FALSE(page(1)->m_editorWidgets.value(1)->isVisible()) << "the tone page stays hidden";
    EXPECT_EQ(melody->minimumSize(), melody->minimumSizeHint().expandedTo(QSize(0, 0)));
    EXPECT_FALSE(page(2)->isBuilt());
    EXPECT_FALSE(page(3)->isBuilt());

    auto *undo = tone->findChild<QToolButton *>(QStringLiteral("undo"));
    EXPECT_FALSE(undo->isEnabled()) << "making the page left no undo step";
    auto *dial = melody->findChild<QAbstractSlider *>();
    ASSERT_NE(dial, nullptr);
    dial->setValue(dial->value() == dial->maximum() ? dial->minimum() : dial->maximum());
    EXPECT_TRUE(undo->isEnabled());

    // Asking for a page's editors makes it too.
    EXPECT_EQ(page(2)->editorWidgets().size(), 2);
    EXPECT_TRUE(page(2)->isBuilt());

    // Closing never makes a page (deleting the shown page shows the next one).
    QPointer<kyv::ped::gui::ParameterEditorPage> sampling = page(3);
    int madeAtClose = 0;
    QObject::connect(sampling, &kyv::ped::gui::ParameterEditorPage::built, [&] { ++madeAtClose; });
    tone->changePcCurrentArea(PS::Drum, PS::Preset, 0);
    root.reset();
    EXPECT_EQ(madeAtClose, 0);
    EXPECT_TRUE(sampling.isNull());
}

// A tab detached in an earlier session comes back as a hidden window at start-up; it is
// built before the window shows with the page.
TEST_F(ParamEditRootTest, DetachedTabIsBuiltBeforeItsWindowShows)
{
    root->initialize();
    auto *tabs = root->findChild<kyv::vyro::gui::DetachableTabWidget *>(QStringLiteral("tabWidget"));
    const int settingIndex = tabs->indexOf(tabOf("tabSpec"));
    tabs->detachTab(settingIndex, false);
    ASSERT_TRUE(tabs->isDetached(settingIndex));
    QWidget *window = tabs->detachedWindow(settingIndex);
    EXPECT_EQ(tabOf("tabSpec")->pages()->count(), 0);

    root->setDetachedWindowVisibles(true);
    auto *page = window->findChild<kyv::ted::gui::SpecEditorWidget *>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(page->isVisible());
    root->setDetachedWindowVisibles(false);
    EXPECT_FALSE(tabs->detachedWindow(settingIndex)->isVisible());
}

// The Setting tab as the musician uses it: take the keyboard's current settings, change
// one (one message, the area marked), send them all back, and take the keyboard's again.
TEST_F(ParamEditRootTest, SettingTabEndToEnd)
{
    namespace SpecId = kyv::PsId::Spec;
    putUserAreaRaw(PS::Spec, 0, {{SpecId::DeviceId, 5u}});
    root->initialize();
    root->buildAllTabs();
    ParameterEditorWidget *setting = tabOf("tabSpec");
    clearSent();

    setting->selectDataByKeyboardCurrent();
    EXPECT_EQ(communicationErrors(), 0);
    EXPECT_EQ(setting->pcArea(), 0);
    const QString area = setting->currentAreaString();
    EXPECT_EQ(dataSelectText(setting), area);
    const QString fromKeyboard = deviceId()->currentText();
    EXPECT_EQ(specPage()->container()->getDataAsPsValue(SpecId::DeviceId.id, {}, 0), 5u);
    // Only the bulk receive's own selection (System 25 to 27) went out: no area switch.
    for (const zqtest::ParamMessage &m : paramsSent(kyv::vyro::sysex::IPS)) {
        if (m.category != PS::System)
            ADD_FAILURE() << "sent " << m.category << ":" << m.id << "=" << m.value;
    }

    clearSent();
    deviceId()->setCurrentIndex(deviceId()->findText(QStringLiteral("All")));
    const QList<zqtest::ParamMessage> edits = paramsSent(kyv::vyro::sysex::IPS);
    ASSERT_EQ(edits.size(), 1);
    EXPECT_TRUE(edits[0].is(kyv::vyro::sysex::IPS, PS::Spec, SpecId::DeviceId.id));
    EXPECT_EQ(edits[0].value, 127u);
    EXPECT_EQ(dataSelectText(setting), QStringLiteral("!") + area);

    // Send: the keyboard's settings area now holds the edit.
    keyboard->setArea(PS::Spec, PS::User, 0, QByteArray(4, '\0'));
    pickReloadEntry(setting, QStringLiteral("Send to ZQ-M4"));
    drain();
    {
        QObject owner;
        auto *back = new kyv::ted::data::PsDataContainer(PS::Spec, &owner);
        back->unlock();
        kyv::ted::data::PsAllParameterHandler::assignBinaryToPsData(back, keyboard->areaData(PS::Spec, PS::User, 0));
        EXPECT_EQ(back->getDataAsPsValue(SpecId::DeviceId.id, {}, 0), 127u);
    }
    EXPECT_EQ(communicationErrors(), 0);

    // Receive: the keyboard's values replace the page's.
    putUserAreaRaw(PS::Spec, 0, {{SpecId::DeviceId, 9u}});
    pickReloadEntry(setting, QStringLiteral("Receive from ZQ-M4"));
    EXPECT_EQ(specPage()->container()->getDataAsPsValue(SpecId::DeviceId.id, {}, 0), 9u);
    EXPECT_NE(deviceId()->currentText(), fromKeyboard);
    EXPECT_EQ(communicationErrors(), 0);
    EXPECT_FALSE(specPage()->undoEnabled());
}
