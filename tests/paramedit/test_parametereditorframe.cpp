// The tab as a frame: area text and edited mark, data-name field, numbering of the
// editor pages' user areas, the keyboard's area numbers, the tool bar's visibility and
// menu, and undo and redo across the editor pages of a tab page.
#include "parameditortesthelpers.h"

#include "psdata/dspareaswitchinfo.h"
#include "psdata/performanceareaswitchinfo.h"
#include "psdata/settingareaswitchinfo.h"
#include "psdata/toneareaswitchinfo.h"
#include "ui/panellook.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using kyv::ped::gui::ParameterEditorWidget;
using kyv::vyro::data::ToneAreaSwitchInfo;

namespace {

class ParamEditFrameTest : public zqtest::ParamEditTabTest
{
protected:
    QToolButton *button(const char *name) const { return tab->findChild<QToolButton *>(QLatin1String(name)); }
    QString buttonText() const { return button("dataSelect")->text(); }

    // The Tone tab's melody page: the melody set and its tone set.
    Page *melodyPage()
    {
        return makePage(PS::Melody, {PS::Melody, PS::Tone}, new ToneAreaSwitchInfo(PS::Melody));
    }
    // The sampled-tone page: ten wave-parameter and ten instrument sets, the sampled tone
    // and its tone.
    Page *samplingPage()
    {
        QList<PS::Category> editors;
        for (int i = 0; i < 10; ++i)
            editors << PS::WaveParam;
        for (int i = 0; i < 10; ++i)
            editors << PS::Inst;
        editors << PS::Sampling << PS::Tone;
        return makePage(PS::Sampling, editors, new ToneAreaSwitchInfo(PS::Sampling));
    }
    QList<int> numbers(Page *page) const
    {
        QList<int> out;
        for (auto *editor : page->m_editorWidgets)
            out << editor->container()->number();
        return out;
    }
};

}  // namespace

TEST_F(ParamEditFrameTest, FreshTabIsUnselectedAndEditsDoNotMarkIt)
{
    EXPECT_EQ(buttonText(), QStringLiteral("Not Selected"));
    EXPECT_EQ(tab->pcCategory(), PS::NoCategory);

    Page *melody = melodyPage();
    Page *sampling = samplingPage();
    tab->initialize({melody, sampling}, {PS::Melody, PS::Sampling});
    // The first tab page is current: its category, the area still unselected, and its
    // name field in the tool bar.
    EXPECT_EQ(tab->pages()->currentWidget(), melody);
    EXPECT_EQ(tab->pcCategory(), PS::Melody);
    EXPECT_EQ(tab->pcMemType(), PS::Preset);
    EXPECT_EQ(tab->pcArea(), -1);
    QLineEdit *name = melody->m_dataNameLineEdit;
    EXPECT_EQ(name->parentWidget()->objectName(), QStringLiteral("dataNameBaseWidget"));
    EXPECT_EQ(name->maxLength(), 12);
    EXPECT_EQ(name->maximumWidth(), 14 * name->fontMetrics().horizontalAdvance(QLatin1Char('M')));
    EXPECT_EQ(name->minimumWidth(), name->maximumWidth());

    clearSent();
    edit(melody, 0, 2);
    EXPECT_EQ(sendCount(), 1) << "the edit is sent at once";
    EXPECT_EQ(buttonText(), QStringLiteral("Not Selected"));
    EXPECT_FALSE(tab->isParameterEdited());
}

TEST_F(ParamEditFrameTest, EditOfASelectedAreaMarksItAndTheMarkSurvivesASwitch)
{
    Page *melody = melodyPage();
    tab->initialize(melody);
    tab->changePcCurrentArea(PS::Melody, PS::Preset, 3);
    const QString area = tab->currentAreaString();
    EXPECT_NE(area, QStringLiteral("Not Selected"));
    EXPECT_EQ(buttonText(), area);

    edit(melody, 1, 1);
    EXPECT_EQ(buttonText(), QStringLiteral("!") + area);
    EXPECT_TRUE(tab->isParameterEdited());

    // The mark follows the area text until a receive or load clears it.
    tab->changePcCurrentArea(PS::Melody, PS::Store, 4);
    EXPECT_EQ(buttonText(), QStringLiteral("!") + tab->currentAreaString());
    EXPECT_NE(tab->currentAreaString(), area);
}

// With no MIDI output (no MIDI system, no keyboard connected) an edit stays on the page
// and the user is told so once; again only after edits reached a keyboard meanwhile.
TEST_F(ParamEditFrameTest, EditsWithoutAKeyboardAreSaidOnce)
{
    Page *melody = melodyPage();
    tab->initialize(melody);
    tab->changePcCurrentArea(PS::Melody, PS::Preset, 3);
    const QString told = QStringLiteral("Edits are not reaching the keyboard");
    const auto toldCount = [&] {
        QCoreApplication::processEvents();
        int n = 0;
        for (const QString &text : boxes.texts())
            n += text.startsWith(told) ? 1 : 0;
        return n;
    };
    edit(melody, 0, 1);
    EXPECT_EQ(toldCount(), 0) << "the edit reached the keyboard";

    m_comm->close();
    edit(melody, 0, 2);
    edit(melody, 1, 1);
    EXPECT_EQ(toldCount(), 1);
    EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(shown(melody, 0), QStringLiteral("Saw")) << "the edit stays on the page";
    EXPECT_TRUE(tab->isParameterEdited());

    ASSERT_TRUE(m_comm->reopenDevice());
    edit(melody, 0, 0);
    EXPECT_EQ(toldCount(), 1);
    m_comm->close();
    edit(melody, 0, 1);
    EXPECT_EQ(toldCount(), 2);
    ASSERT_TRUE(m_comm->reopenDevice());
}

// The special choice (the tone's own DSP) and the looper's tone are never marked.
TEST_F(ParamEditFrameTest, SpecialChoiceAndLooperToneAreNeverMarked)
{
    struct Case {
        PS::Category category;
        PS::MemType memType;
        int area;
        bool marked;
    };
    const QList<Case> cases = {
        {PS::Melody, PS::MemTypeNone, 0, false},
        {PS::Sampling, PS::Store, 10, false},
        {PS::Sampling, PS::Store, 9, true},
    };
    for (const Case &c : cases) {
        tab = std::make_unique<Tab>();
        Page *page = c.category == PS::Melody ? melodyPage() : samplingPage();
        tab->initialize(page);
        tab->changePcCurrentArea(c.category, c.memType, c.area);
        auto *tone = page->m_editorWidgets.last()->container();
        tone->setData(QStringLiteral("1"), kyv::PsId::Tone::LineSelect.id, {}, 0, false);
        EXPECT_EQ(tab->isParameterEdited(), c.marked) << c.category << " " << c.memType << " " << c.area;
        EXPECT_EQ(buttonText().startsWith(QLatin1Char('!')), c.marked);
    }
}

// The user-area numbers of the sampled-tone page: counted per category, from 10 and 1
// on the looper's tone, whose name field then reads "Temporary" and takes no edits.
TEST_F(ParamEditFrameTest, SampledTonePageNumbersItsSetsAndTheLooperShiftsThem)
{
    Page *sampling = samplingPage();
    tab->initialize(sampling);
    QList<int> plain;
    QList<int> looper;
    for (int i = 0; i < 10; ++i) {
        plain << i;
        looper << i + 10;
    }
    struct Case {
        PS::MemType memType;
        int area;
        QList<int> expected;
        bool nameEnabled;
    };
    const QList<Case> cases = {
        {PS::Preset, 0, plain + plain + QList<int>{0, 0}, true},
        {PS::Store, 10, looper + looper + QList<int>{1, 1}, false},
        {PS::Store, 9, plain + plain + QList<int>{0, 0}, true},
    };
    auto *tone = sampling->m_editorWidgets.last();
    const QByteArray toneBody = kyv::ted::data::PsAllParameterHandler::psDataToBinary(tone->container());
    for (const Case &c : cases) {
        tab->changePcCurrentArea(PS::Sampling, c.memType, c.area);
        EXPECT_EQ(numbers(sampling), c.expected) << c.memType << " " << c.area;
        tab->assignBulkData(toneBody, tone);
        EXPECT_EQ(sampling->m_dataNameLineEdit->isEnabled(), c.nameEnabled) << c.area;
        if (!c.nameEnabled) {
            EXPECT_EQ(sampling->m_dataNameLineEdit->text(), QStringLiteral("Temporary"));
        }
    }
}

// The keyboard's number of an area: a Store area counts after the category's presets
// (the tone category's own count for tones), the special choice is 0 without asking the
// area-switch information, anything else goes through it as it is.
TEST_F(ParamEditFrameTest, KeyboardAreaNumbers)
{
    // DSP numbers are list positions plus one.
    kyv::vyro::data::DspAreaSwitchInfo dsp;
    ToneAreaSwitchInfo melody(PS::Melody);
    const int melodyPresets = kyv::vyro::data::KeyboardInfo::sm_nowKeyboard
                                  ->getPresetDataList(kyv::vyro::data::DataCategory::fromPsId(PS::Melody, 0))
                                  .size();
    const int dspPresets = kyv::vyro::sysex::PS::PsUtility::categoryInfo(PS::Dsp).presetCount;
    ASSERT_GT(dspPresets, 0);

    struct Case {
        PS::Category category;
        PS::MemType memType;
        int area;
        const kyv::vyro::data::AreaSwitchInfo *info;
        int expected;
    };
    const QList<Case> cases = {
        {PS::Dsp, PS::Preset, 5, &dsp, 6},
        {PS::Dsp, PS::Store, 2, &dsp, dspPresets + 2 + 1},
        {PS::Dsp, PS::MemTypeNone, 7, &dsp, 0},
        {PS::Dsp, PS::Store, 2, nullptr, dspPresets + 2},
        {PS::Melody, PS::Store, 0, &melody, int(melody.listIndexToArea(unsigned(melodyPresets)))},
        {PS::Melody, PS::Preset, 0, &melody, int(melody.listIndexToArea(0))},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ParameterEditorWidget::getPsNumber(c.category, c.memType, c.area, c.info), c.expected)
            << c.category << " " << c.memType << " " << c.area;
    }
    // The user tones of a timbre follow its presets in the tone numbering.
    EXPECT_GE(ParameterEditorWidget::getPsNumber(PS::Melody, PS::Store, 0, &melody), 420);
}

TEST_F(ParamEditFrameTest, ToolBarVisibilityFollowsTabAndCategory)
{
    const QStringList all = {"dataSelect", "loadFromFile", "saveToFile", "saveToMemory", "reset", "reloadData"};
    auto visible = [this, &all] {
        QStringList out;
        for (const QString &name : all) {
            if (button(name.toLatin1().constData())->isVisibleTo(tab.get()))
                out << name;
        }
        return out;
    };
    EXPECT_EQ(visible(), all);

    Page *sampling = samplingPage();
    Page *melody = melodyPage();
    tab->initialize({melody, sampling}, {PS::Melody, PS::Sampling});
    tab->changePcCurrentArea(PS::Sampling, PS::Preset, 0);
    EXPECT_EQ(visible(), (QStringList{"dataSelect", "reset", "reloadData"}));
    tab->changePcCurrentArea(PS::Melody, PS::Preset, 0);
    EXPECT_EQ(visible(), all);

    tab->setWidgetVisiblesForDsp(false);
    EXPECT_EQ(visible(), (QStringList{"reset", "reloadData"}));
    EXPECT_FALSE(tab->findChild<QWidget *>(QStringLiteral("dataNameBaseWidget"))->isVisibleTo(tab.get()));
    tab->setWidgetVisiblesForDsp(true);
    EXPECT_EQ(visible(), all);

    Tab setting;
    setting.hideWidgetsForSetting();
    Tab mixer;
    mixer.hideWidgetsForMixer();
    auto visibleOn = [&all](Tab &t) {
        QStringList out;
        for (const QString &name : all) {
            if (t.findChild<QToolButton *>(name)->isVisibleTo(&t))
                out << name;
        }
        return out;
    };
    EXPECT_EQ(visibleOn(setting), (QStringList{"loadFromFile", "saveToFile", "reloadData"}));
    EXPECT_EQ(visibleOn(mixer), (QStringList{"reloadData"}));
}

TEST_F(ParamEditFrameTest, ReloadButtonOffersSendAndReceiveOrOnTheMixerOnlyReceives)
{
    QToolButton *reload = button("reloadData");
    ASSERT_NE(reload->menu(), nullptr);
    EXPECT_EQ(reload->popupMode(), QToolButton::InstantPopup);
    QMetaObject::invokeMethod(reload->menu(), "aboutToShow");
    QStringList texts;
    for (QAction *action : reload->menu()->actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{"Send to ZQ-M4", "Receive from ZQ-M4"}));

    // The plain button receives at once: here the keyboard's current area of a tab
    // without pages cannot be read, which is the communication message.
    tab->changeReloadButtonBehavior();
    EXPECT_EQ(reload->menu(), nullptr);
    reload->click();
    EXPECT_EQ(communicationErrors(), 1);
}

// The performance's DSP number is read and stored (and sent) only while the tab's
// category is the performance.
TEST_F(ParamEditFrameTest, PerformanceDspNumberOnlyOnAPerformanceTab)
{
    Page *melody = melodyPage();
    Page *patch = makePage(PS::Patch, {PS::Patch}, new kyv::vyro::data::PerformanceAreaSwitchInfo);
    tab->initialize({melody, patch}, {PS::Melody, PS::Patch});
    const auto dspId = kyv::PsId::Patch::SgDspSetupNumber;
    container(patch, 0)->setData(7u, dspId.id, {}, 0, false);
    clearSent();
    EXPECT_EQ(tab->getDspNumberIfPatch(), -1);
    tab->setDspNumberIfPatch(3);
    EXPECT_EQ(sendCount(), 0);
    EXPECT_EQ(container(patch, 0)->getDataAsPsValue(dspId.id, {}, 0), 7u);

    tab->changePcCurrentArea(PS::Patch, PS::Preset, 0);
    EXPECT_EQ(tab->getDspNumberIfPatch(), 7);
    tab->setDspNumberIfPatch(3);
    const QList<zqtest::ParamMessage> sends = paramsSent(kyv::vyro::sysex::IPS);
    ASSERT_EQ(sends.size(), 1);
    EXPECT_TRUE(sends[0].is(kyv::vyro::sysex::IPS, PS::Patch, dspId.id));
    EXPECT_EQ(sends[0].value, 3u);
    EXPECT_EQ(tab->getDspNumberIfPatch(), 3);
}

// Undo takes the latest step of the tab page's editor pages, the earlier page on equal
// time stamps; redo the earliest; a new edit anywhere ends every page's redo.
TEST_F(ParamEditFrameTest, UndoAndRedoAcrossPagesByTimeStamp)
{
    Page *melody = melodyPage();
    tab->initialize(melody);
    QDateTime clock = QDateTime::fromMSecsSinceEpoch(1000000);
    kyv::ted::gui::UndoBuffer::setClock([&clock] { return clock; });
    QToolButton *undo = button("undo");
    QToolButton *redo = button("redo");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    edit(melody, 0, 1);  // melody: Sine -> Triangle at t
    clock = clock.addSecs(1);
    edit(melody, 1, 1);  // tone: Off -> On at t + 1
    EXPECT_TRUE(undo->isEnabled());

    undo->click();  // the later step: the tone's
    EXPECT_EQ(shown(melody, 1), QStringLiteral("Off"));
    EXPECT_EQ(shown(melody, 0), QStringLiteral("Triangle"));
    EXPECT_TRUE(redo->isEnabled());
    undo->click();
    EXPECT_EQ(shown(melody, 0), QStringLiteral("Sine"));
    EXPECT_FALSE(undo->isEnabled());

    redo->click();  // the earlier redo step: the melody's
    EXPECT_EQ(shown(melody, 0), QStringLiteral("Triangle"));
    EXPECT_EQ(shown(melody, 1), QStringLiteral("Off"));

    // A new edit on the melody page drops the tone page's redo as well.
    clock = clock.addSecs(1);
    edit(melody, 0, 2);
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_FALSE(editor(melody, 1)->redoEnabled());

    // Equal stamps: the earlier page in the list is undone first.
    clock = clock.addSecs(1);
    edit(melody, 1, 1);
    tab->clearUndoBuffer();
    EXPECT_FALSE(undo->isEnabled());
    edit(melody, 0, 0);
    edit(melody, 1, 0);
    undo->click();
    EXPECT_EQ(shown(melody, 0), QStringLiteral("Saw"));
    EXPECT_EQ(shown(melody, 1), QStringLiteral("Off"));
    undo->click();
    EXPECT_EQ(shown(melody, 1), QStringLiteral("On"));
}

// The editor's usual keys undo and redo as the buttons do, only in the tab in view, and
// not while a field that has its own undo holds the focus.
TEST_F(ParamEditFrameTest, UndoAndRedoKeysDoWhatTheButtonsDo)
{
    Page *melody = melodyPage();
    tab->initialize(melody);
    tab->show();
    QApplication::setActiveWindow(tab.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(tab.get()));
    QWidget *focus = button("dataSelect");
    focus->setFocus();

    edit(melody, 0, 1);
    edit(melody, 0, 2);
    ASSERT_EQ(shown(melody, 0), QStringLiteral("Saw"));
    struct Key {
        QKeyCombination key;
        const char *expected;
    };
    const Key keys[] = {
        {Qt::CTRL | Qt::Key_Z, "Triangle"},
        {Qt::CTRL | Qt::Key_Z, "Sine"},
        {Qt::CTRL | Qt::Key_Z, "Sine"},  // nothing left to undo
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, "Triangle"},
        {Qt::CTRL | Qt::Key_Y, "Saw"},
        {Qt::CTRL | Qt::Key_Y, "Saw"},  // nothing left to redo
        {Qt::CTRL | Qt::Key_Z, "Triangle"},
    };
    for (const Key &k : keys) {
        QTest::keyClick(focus, k.key.key(), k.key.keyboardModifiers());
        EXPECT_EQ(shown(melody, 0), QLatin1String(k.expected))
            << QKeySequence(k.key).toString().toStdString();
    }

    // A text field keeps the keys for its own text.
    melody->m_dataNameLineEdit->setFocus();
    QTest::keyClick(melody->m_dataNameLineEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(melody, 0), QStringLiteral("Triangle"));

    // A hidden tab does not answer.
    focus->setFocus();
    tab->pages()->hide();
    button("undo")->hide();
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(melody, 0), QStringLiteral("Triangle"));
}

// A page made in a holder that has the panel style already takes no style of its own
// (setting one would re-style every widget it has), and its panels look the same as
// those of a page given the style itself.
TEST_F(ParamEditFrameTest, APageMadeInAStyledHolderLooksAsOneGivenTheStyle)
{
    const auto makePage = [](QWidget *holder) {
        auto *page = new zqtest::TestPage(PS::Melody, holder);
        auto *layout = new QVBoxLayout(page);
        auto *panel = new QGroupBox(QStringLiteral("Panel"), page);
        auto *row = new QHBoxLayout(panel);
        row->addWidget(new QLabel(QStringLiteral("Attack"), panel));
        layout->addWidget(panel);
        return page;
    };
    QWidget plainHolder;
    QWidget styledHolder;
    kyv::vyro::gui::applyPanelLook(&styledHolder, ParameterEditorWidget::panelStyleSheet());
    zqtest::TestPage *own = makePage(nullptr);
    zqtest::TestPage *inherited = makePage(&styledHolder);
    tab->setupEditorWidget(own);
    tab->setupEditorWidget(inherited);
    auto *ownLayout = new QVBoxLayout(&plainHolder);
    ownLayout->addWidget(own);
    auto *inheritedLayout = new QVBoxLayout(&styledHolder);
    inheritedLayout->addWidget(inherited);

    EXPECT_TRUE(kyv::vyro::gui::hasPanelLook(own, ParameterEditorWidget::panelStyleSheet()));
    EXPECT_TRUE(own->styleSheet().isEmpty());
    EXPECT_TRUE(inherited->styleSheet().isEmpty());
    EXPECT_FALSE(inherited->isWindow());
    for (QWidget *holder : {&plainHolder, &styledHolder}) {
        holder->resize(200, 120);
        holder->show();
    }
    auto *ownPanel = own->findChild<QGroupBox *>();
    auto *inheritedPanel = inherited->findChild<QGroupBox *>();
    EXPECT_EQ(ownPanel->minimumSizeHint(), inheritedPanel->minimumSizeHint());
    EXPECT_EQ(ownPanel->grab().toImage(), inheritedPanel->grab().toImage());
}
