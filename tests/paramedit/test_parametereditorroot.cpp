// The Parameter Edit page: its one-time build with the splash progress, tabs built when
// first shown, its form left for its first show under a ContentsOnShow, and the Setting
// tab used end to end against the simulated keyboard.
#include "parameditortesthelpers.h"

#include "base/detachabletabsettings.h"
#include "files/zqfile.h"
#include "ui/savefilenamegetter.h"
#include "editor/lookupcombobox.h"
#include "editors/mixer/speceditorwidget.h"
#include "paramedit/parametereditorpage.h"
#include "paramedit/parametereditorrootwidget.h"
#include "paramedit/syntheditorwidgetforpublish.h"
#include "ui/contentsonshow.h"
#include "ui/detachabletabwidget.h"
#include "ui/detachablewindow.h"

#include <QAbstractSlider>
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>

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
    // The root as the main window makes it: its form left for its first show.
    static std::unique_ptr<ParameterEditorRootWidget> makeRootOnShow()
    {
        const kyv::vyro::gui::ContentsOnShow onShow;
        return std::make_unique<ParameterEditorRootWidget>();
    }
    static bool hasForm(const QWidget &page)
    {
        return page.findChild<kyv::vyro::gui::DetachableTabWidget *>(QStringLiteral("tabWidget")) != nullptr;
    }
    // What initialize() reports to the splash window.
    QList<double> initializeProgress(ParameterEditorRootWidget &page)
    {
        QList<double> progress;
        const QMetaObject::Connection reported =
            QObject::connect(&page, &ParameterEditorRootWidget::signalInitializeProgress,
                             [&](double fraction) { progress << fraction; });
        page.initialize();
        QObject::disconnect(reported);
        return progress;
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

// Made as the main window makes it, the page has no form until it is first shown; the
// splash still sees the whole progress, and the first show builds the shown tab only,
// the others when they are shown, as on a page made complete.
TEST_F(ParamEditRootTest, MadeOnShowTheFormWaitsForTheFirstShowAndTheTabsBuildAsBefore)
{
    root = makeRootOnShow();
    EXPECT_FALSE(root->hasContents());
    EXPECT_FALSE(hasForm(*root));

    QList<double> expected;
    for (int i = 0; i < 16; ++i)
        expected << 0.0375 * i;
    expected << 0.6 << 0.7 << 0.85 << 1.0;
    const QList<double> progress = initializeProgress(*root);
    ASSERT_EQ(progress.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(progress[i], expected[i]) << i;
    EXPECT_FALSE(hasForm(*root)) << "initialize() leaves the form for the first show";

    QSignalSpy made(root.get(), &kyv::vyro::gui::ContentsOnShowPage::contentsMade);
    root->show();
    EXPECT_EQ(made.count(), 1);
    ASSERT_TRUE(hasForm(*root));
    auto *tabs = root->findChild<kyv::vyro::gui::DetachableTabWidget *>(QStringLiteral("tabWidget"));
    EXPECT_EQ(tabs->currentWidget(), tabOf("tabPatch"));
    ASSERT_NE(root->patchEditorWidget(), nullptr) << "the shown tab is built with the first show";
    EXPECT_EQ(root->mixerEditorWidget(), nullptr);
    EXPECT_EQ(specPage(), nullptr);
    EXPECT_EQ(tabOf("tabTone")->pages()->count(), 0);

    // The tabs' signals reach the root's as on a page made complete.
    ParameterEditorWidget *tone = tabOf("tabTone");
    tabs->setCurrentWidget(tone);
    EXPECT_EQ(tone->pages()->count(), 4);
    QSignalSpy areaChanged(root.get(), &ParameterEditorRootWidget::pcCurrentAreaChanged);
    tone->changePcCurrentArea(PS::Melody, PS::Preset, 3);
    EXPECT_EQ(areaChanged.count(), 1);

    tabs->setCurrentWidget(tabOf("tabSpec"));
    ASSERT_NE(specPage(), nullptr);
    EXPECT_FALSE(specPage()->undoEnabled()) << "building the tab left no undo step";
    EXPECT_EQ(made.count(), 1);
}

// Before the first show, an entry that needs the form makes it and does what it does on
// a page made complete; one with nothing to do without the form makes none (the main
// window hides the page's detached windows at every page change, its start-up's too).
TEST_F(ParamEditRootTest, EntriesBeforeTheFirstShowMakeTheFormOnlyWhenTheyNeedIt)
{
    struct Case {
        const char *entry;
        std::function<void()> call;
        bool makesForm;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"buildAllTabs", [&] { root->buildAllTabs(); }, true,
         [&] {
             EXPECT_NE(root->patchEditorWidget(), nullptr);
             EXPECT_NE(root->mixerEditorWidget(), nullptr);
             EXPECT_NE(specPage(), nullptr);
             EXPECT_EQ(root->ownedUnitCount(), 20) << "every Tone page is made";
         }},
        {"selectDspByKeyboardCurrent", [&] { root->selectDspByKeyboardCurrent(); }, true,
         [&] {
             EXPECT_EQ(tabOf("tabDsp")->pages()->count(), 1);
             EXPECT_EQ(tabOf("tabDsp")->pcCategory(), PS::Dsp);
             EXPECT_EQ(specPage(), nullptr) << "only the tab it needs is built";
         }},
        {"a performance's choice",
         [&] { root->propagateKeyboardCurrentAreaChanging(PS::Patch, PS::Preset, 2); }, true,
         [&] {
             EXPECT_EQ(tabOf("tabTone")->pages()->count(), 4) << "the Tone tab follows";
             EXPECT_EQ(specPage(), nullptr);
         }},
        {"showing the detached windows", [&] { root->setDetachedWindowVisibles(true); }, true,
         [&] { EXPECT_TRUE(root->detachedWindowsVisible()); }},
        {"hiding the detached windows", [&] { root->setDetachedWindowVisibles(false); }, false,
         [&] { EXPECT_FALSE(root->detachedWindowsVisible()); }},
        {"a DSP's choice",
         [&] {
             QSignalSpy area(root.get(), &ParameterEditorRootWidget::dspAreaChanged);
             root->propagateKeyboardCurrentAreaChanging(PS::Dsp, PS::Preset, 4);
             EXPECT_EQ(area.count(), 1);
         },
         false, [] {}},
        {"a tone's send",
         [&] {
             QSignalSpy mixer(root.get(), &ParameterEditorRootWidget::mixerPart1234Changed);
             root->onToneParameterChanged(kyv::PsId::Tone::SysFxSendChoSend.id, QStringLiteral("9"));
             EXPECT_EQ(mixer.count(), 1);
         },
         false, [] {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        root = makeRootOnShow();
        root->initialize();
        QSignalSpy made(root.get(), &kyv::vyro::gui::ContentsOnShowPage::contentsMade);
        c.call();
        EXPECT_EQ(made.count(), c.makesForm ? 1 : 0);
        EXPECT_EQ(hasForm(*root), c.makesForm);
        c.check();
        // Shown afterwards, the page has its form once and the shown tab built.
        root->show();
        EXPECT_EQ(made.count(), 1);
        EXPECT_NE(root->patchEditorWidget(), nullptr);
    }
}

// Tabs left detached in an earlier session are restored at start-up, before the page has
// its form: they come back with its first show, built, their windows shown exactly while
// the page is the current one.
TEST_F(ParamEditRootTest, TabsSavedAsDetachedComeBackWithTheFirstShow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings settings(dir.filePath(QStringLiteral("tabs.ini")), QSettings::IniFormat);
    const QRect stored(40, 50, 640, 420);
    for (const QString &id :
         {QStringLiteral("ParameterEdit-Tone"), QStringLiteral("ParameterEdit-Setting")}) {
        kyv::vyro::etc::DetachableTabSettings record;
        record.id = id;
        record.detached = true;
        record.geometry = stored;
        record.save(&settings);
    }
    root.reset();

    // The main window's stack: another page is shown first; the page follows the mode.
    QStackedWidget stack;
    stack.addWidget(new QWidget);
    std::unique_ptr<ParameterEditorRootWidget> made = makeRootOnShow();
    ParameterEditorRootWidget *page = made.release();
    stack.addWidget(page);
    QObject::connect(&stack, &QStackedWidget::currentChanged, page,
                     [&stack, page] { page->setDetachedWindowVisibles(stack.currentWidget() == page); });
    page->initialize();
    kyv::vyro::gui::DetachableTabWidget::restoreAllDetachedTabs(&settings);
    stack.show();
    EXPECT_FALSE(hasForm(*page));

    stack.setCurrentWidget(page);
    ASSERT_TRUE(hasForm(*page));
    auto *tabs = page->findChild<kyv::vyro::gui::DetachableTabWidget *>(QStringLiteral("tabWidget"));
    const int toneIndex = tabs->indexOf(page->findChild<ParameterEditorWidget *>(QStringLiteral("tabTone")));
    const int settingIndex =
        tabs->indexOf(page->findChild<ParameterEditorWidget *>(QStringLiteral("tabSpec")));
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_EQ(tabs->isDetached(i), i == toneIndex || i == settingIndex) << i;
    ASSERT_TRUE(tabs->isDetached(toneIndex));
    ASSERT_TRUE(tabs->isDetached(settingIndex));
    QWidget *toneWindow = tabs->getWidget(toneIndex);
    QWidget *settingWindow = tabs->getWidget(settingIndex);
    EXPECT_EQ(settingWindow->geometry(), stored);
    const auto expectShown = [&](bool shown) {
        EXPECT_EQ(page->detachedWindowsVisible(), shown);
        EXPECT_EQ(toneWindow->isVisible(), shown);
        EXPECT_EQ(settingWindow->isVisible(), shown);
    };
    expectShown(true);
    auto *synth = toneWindow->findChild<kyv::ted::gui::SynthEditorWidgetForPublish *>();
    ASSERT_NE(synth, nullptr) << "the Tone tab is built in its window";
    EXPECT_TRUE(synth->isVisible());
    auto *spec = settingWindow->findChild<kyv::ted::gui::SpecEditorWidget *>();
    ASSERT_NE(spec, nullptr) << "the Setting tab is built in its window";
    EXPECT_TRUE(spec->isVisible());

    stack.setCurrentIndex(0);
    expectShown(false);
    stack.setCurrentWidget(page);
    expectShown(true);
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

// An edit on the Setting tab goes out as a single value and is part of the keyboard's
// settings from then on: receiving them again keeps it on the screen, and Save File
// writes it.
TEST_F(ParamEditRootTest, SettingTabEditsStayThroughAReceiveAndAreSaved)
{
    namespace SpecId = kyv::PsId::Spec;
    putUserAreaRaw(PS::Spec, 0, {{SpecId::DeviceId, 5u}});
    root->initialize();
    root->buildAllTabs();
    ParameterEditorWidget *setting = tabOf("tabSpec");
    setting->setStoreSettleWait(0);
    setting->selectDataByKeyboardCurrent();
    ASSERT_EQ(communicationErrors(), 0);
    clearSent();
    deviceId()->setCurrentIndex(deviceId()->findText(QStringLiteral("All")));
    ASSERT_EQ(paramsSent(kyv::vyro::sysex::IPS).size(), 1);

    pickReloadEntry(setting, QStringLiteral("Receive from ZQ-M4"));
    EXPECT_EQ(communicationErrors(), 0);
    EXPECT_EQ(deviceId()->currentText(), QStringLiteral("All"));
    EXPECT_EQ(specPage()->container()->getDataAsPsValue(SpecId::DeviceId.id, {}, 0), 127u);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("settings.ZST"));
    kyv::vyro::etc::SaveFileNameGetter::setDialog(
        [&path](QWidget *, const QString &, const QString &, const QString &, QString *, QFileDialog::Options) {
            return path;
        });
    setting->findChild<QToolButton *>(QStringLiteral("saveToFile"))->click();
    kyv::vyro::etc::SaveFileNameGetter::setDialog({});
    EXPECT_EQ(communicationErrors(), 0);

    EXPECT_EQ(deviceId()->currentText(), QStringLiteral("All"));
    EXPECT_EQ(specPage()->container()->getDataAsPsValue(SpecId::DeviceId.id, {}, 0), 127u);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QSharedPointer<kyv::vyro::file::ZqFile> file = ParameterEditorRootWidget::getLoadedZqfFile(PS::Spec, saved.readAll());
    ASSERT_TRUE(file);
    ASSERT_FALSE(file->dataList().isEmpty());
    QObject owner;
    auto *back = new kyv::ted::data::PsDataContainer(PS::Spec, &owner);
    back->unlock();
    kyv::ted::data::PsAllParameterHandler::assignBinaryToPsData(back, file->dataList().first().data);
    EXPECT_EQ(back->getDataAsPsValue(SpecId::DeviceId.id, {}, 0), 127u);
}
