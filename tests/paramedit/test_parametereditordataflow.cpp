// Choosing data and sending it: the keyboard switch protocol, selecting an area with its
// receive, the temporary store of edits left behind, and the normal send route, against
// the simulated keyboard.
#include "parameditortesthelpers.h"

#include "editor/editdataselector.h"
#include "psdata/settingareaswitchinfo.h"
#include "psdata/toneareaswitchinfo.h"
#include "ui/modaldialogrunner.h"

#include <QSignalSpy>
#include <QToolButton>

using kyv::ped::gui::EditDataSelector;
using kyv::ped::gui::ParameterEditorWidget;
using kyv::vyro::data::ToneAreaSwitchInfo;
using kyv::vyro::gui::ModalDialogRunner;
using kyv::vyro::midi::sim::SimFault;
namespace SysEx = kyv::vyro::sysex;

namespace {

// The Tone tab's melody page: the melody set (user area 0) and its tone set (user
// area 0), switched by part 1's tone number.
class ParamEditFlowTest : public zqtest::ParamEditTabTest
{
protected:
    void SetUp() override
    {
        ParamEditTabTest::SetUp();
        melody = makePage(PS::Melody, {PS::Melody, PS::Tone}, new ToneAreaSwitchInfo(PS::Melody));
        tab->initialize(melody);
        // What the keyboard's edit areas hold: vibrato "Triangle", line select on.
        putUserArea(PS::Melody, 0, {{keyOf(kyv::PsId::Melody::EditVibratoType), QStringLiteral("Triangle")}});
        putUserArea(PS::Tone, 0, {{keyOf(kyv::PsId::Tone::LineSelect), QStringLiteral("On")}});
        clearSent();
    }

    // The tone number part 1 plays on the keyboard.
    unsigned int part1Tone() const
    {
        return keyboard->parameter(PS::Patch, kyv::PsId::Patch::SgPartToneNum.id, 0, PS::User, 0, {0});
    }
    unsigned int toneNumber(int melodyArea) const
    {
        return unsigned(
            ParameterEditorWidget::getPsNumber(PS::Melody, PS::Preset, melodyArea, melody->m_areaSwitchInfo));
    }
    // The exchange of a switch to `tone`: bulk sessions enabled?, the switch, the read-back.
    QList<QString> switchExchange()
    {
        QList<QString> out;
        for (const QByteArray &message : messagesSent()) {
            const zqtest::ParamMessage m = zqtest::ParamMessage::parse(message);
            if (m.action != SysEx::IPS && m.action != SysEx::IPR)
                continue;
            out << QStringLiteral("%1 %2:%3=%4")
                       .arg(m.action == SysEx::IPS ? QStringLiteral("send") : QStringLiteral("ask"))
                       .arg(m.category)
                       .arg(m.id)
                       .arg(m.action == SysEx::IPS ? m.value : 0);
        }
        return out;
    }
    QString buttonText() const { return tab->findChild<QToolButton *>(QStringLiteral("dataSelect"))->text(); }
    QString areaText(int area) const
    {
        return kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->areaNumberToUiString(PS::Melody, PS::Preset,
                                                                                   area);
    }

    Page *melody = nullptr;
};

}  // namespace

TEST_F(ParamEditFlowTest, SwitchIsSentReadBackAndSignalledOnAMatch)
{
    QSignalSpy switched(tab.get(), &ParameterEditorWidget::keyboardCurrentAreaChanged);
    ASSERT_TRUE(tab->changeKeyboardCurrentArea(PS::Melody, PS::Preset, 2));
    const QString tone = QString::number(toneNumber(2));
    EXPECT_EQ(switchExchange(), (QList<QString>{"ask 0:40=0", "send 2:105=" + tone, "ask 2:105=0"}));
    EXPECT_EQ(part1Tone(), toneNumber(2));
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(switched.first().at(0).value<PS::Category>(), PS::Melody);
    EXPECT_EQ(switched.first().at(1).value<PS::MemType>(), PS::Preset);
    EXPECT_EQ(switched.first().at(2).toInt(), 2);
}

// Bulk sessions switched off, or no answer to the question, fail before anything is
// switched; a switch that is not read back, or read back as another area, fails without
// telling the other tabs that the keyboard moved.
TEST_F(ParamEditFlowTest, SwitchFailures)
{
    struct Case {
        const char *what;
        std::function<void()> arrange;
        bool switchSent;
    };
    const QList<Case> cases = {
        {"bulk sessions off", [this] { keyboard->setBulkSessionEnabled(0); }, false},
        {"no answer to the question",
         [this] {
             SimFault lost;
             lost.kind = SimFault::NoAnswer;
             lost.action = SysEx::IPR;
             keyboard->injectFault(lost);
         },
         false},
        {"keyboard keeps another area",
         [this] {
             SimFault other;
             other.kind = SimFault::KeepDifferentValue;
             other.action = SysEx::IPS;
             keyboard->injectFault(other);
         },
         true},
        {"no read-back",
         [this] {
             SimFault lost;
             lost.kind = SimFault::NoAnswer;
             lost.action = SysEx::IPR;
             lost.skip = 1;
             keyboard->injectFault(lost);
         },
         true},
    };
    for (const Case &c : cases) {
        keyboard->setBulkSessionEnabled(1);
        clearSent();  // also ends the previous case's faults
        c.arrange();
        QSignalSpy switched(tab.get(), &ParameterEditorWidget::keyboardCurrentAreaChanged);
        EXPECT_FALSE(tab->changeKeyboardCurrentArea(PS::Melody, PS::Preset, 3)) << c.what;
        EXPECT_EQ(paramsSent(SysEx::IPS).size(), c.switchSent ? 1 : 0) << c.what;
        EXPECT_EQ(switched.count(), 0) << c.what;
    }
}

TEST_F(ParamEditFlowTest, SettingTabSwitchesWithoutSendingAnything)
{
    Tab setting;
    auto *page = new Page;
    page->setPsIndividualInfo(PS::Spec, new kyv::vyro::data::SettingAreaSwitchInfo(page));
    auto *spec = new zqtest::TestPage(PS::Spec);
    ownedEditors.append(spec);
    setting.setupEditorWidget(spec);
    page->m_editorWidgets = {spec};
    setting.initialize(page);
    keyboard->setBulkSessionEnabled(0);
    EXPECT_TRUE(setting.changeKeyboardCurrentArea(PS::Spec, PS::User, 0));
    EXPECT_TRUE(messagesSent().isEmpty());
}

// A choice that fails says what the keyboard did not answer: the question before the
// switch, the read-back after it, or the receive of the area.
TEST_F(ParamEditFlowTest, AFailedChoiceSaysWhatDidNotAnswer)
{
    namespace PsUtility = kyv::vyro::sysex::PS;
    const QString bulkEnable = PsUtility::PsUtility::idToString(PS::System, 40);
    const QString toneNumber =
        PsUtility::PsUtility::idToString(PS::Patch, kyv::PsId::Patch::SgPartToneNum.id);
    struct Case {
        int skip;  // parameter requests answered before the lost one
        int action;
        QString named;
    };
    const Case cases[] = {
        {0, SysEx::IPR, QStringLiteral("the request for ") + bulkEnable},
        {1, SysEx::IPR, QStringLiteral("the request for ") + toneNumber},
        {0, SysEx::HBR, QStringLiteral("the receive of MELODY area 0, TONE area 0")},
    };
    m_comm->setReplyTimeout(200);
    for (const Case &c : cases) {
        clearSent();
        boxes.shown.clear();
        SimFault lost;
        lost.kind = SimFault::NoAnswer;
        lost.action = c.action;
        lost.skip = c.skip;
        keyboard->injectFault(lost);
        EXPECT_FALSE(tab->onSelectData(PS::Melody, PS::Preset, 2)) << c.named.toStdString();
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.texts().size(), 1) << c.named.toStdString();
        EXPECT_EQ(boxes.texts().first(), QStringLiteral("Communication Error\nNot answered: ") + c.named)
            << boxes.texts().first().toStdString();
    }
}

TEST_F(ParamEditFlowTest, SelectingAnAreaReceivesItsData)
{
    EXPECT_FALSE(tab->onSelectData(PS::Melody, PS::Preset, -1));
    EXPECT_TRUE(messagesSent().isEmpty()) << "area -1 changes nothing";
    EXPECT_EQ(tab->pcArea(), -1);

    ASSERT_TRUE(tab->onSelectData(PS::Melody, PS::Preset, 1));
    EXPECT_EQ(part1Tone(), toneNumber(1));
    EXPECT_EQ(shown(melody, 0), QStringLiteral("Triangle"));
    EXPECT_EQ(shown(melody, 1), QStringLiteral("On"));
    EXPECT_EQ(buttonText(), areaText(1)) << "a received area is not marked";
    EXPECT_FALSE(tab->isParameterEdited());
    EXPECT_FALSE(editor(melody, 0)->undoEnabled());
    EXPECT_EQ(communicationErrors(), 0);
}

// An area left with edits keeps them in the temporary store; selecting it again brings
// them back, sends them to the keyboard and marks the area.
TEST_F(ParamEditFlowTest, EditsOfAnAreaLeftBehindComeBackAndAreSentAgain)
{
    ASSERT_TRUE(tab->onSelectData(PS::Melody, PS::Preset, 1));
    edit(melody, 0, 2);  // Saw
    EXPECT_EQ(buttonText(), QStringLiteral("!") + areaText(1));

    // The keyboard's preset 4 holds vibrato "Triangle": choosing it loads that.
    putArea(PS::Melody, PS::Preset, 4,
            {{keyOf(kyv::PsId::Melody::EditVibratoType), QStringLiteral("Triangle")}});
    ASSERT_TRUE(tab->onSelectData(PS::Melody, PS::Preset, 4));
    EXPECT_EQ(shown(melody, 0), QStringLiteral("Triangle")) << "area 4 comes from the keyboard";
    EXPECT_EQ(buttonText(), areaText(4));
    EXPECT_TRUE(tab->tempStore().contains(areaText(1)));

    clearSent();
    const int sessionsBefore = keyboard->sessionEndCount();
    ASSERT_TRUE(tab->onSelectData(PS::Melody, PS::Preset, 1));
    EXPECT_EQ(shown(melody, 0), QStringLiteral("Saw"));
    EXPECT_EQ(buttonText(), QStringLiteral("!") + areaText(1));
    EXPECT_TRUE(tab->isParameterEdited());
    EXPECT_EQ(part1Tone(), toneNumber(1));
    drain();
    EXPECT_EQ(keyboard->sessionEndCount() - sessionsBefore, 1) << "one bulk send of the restored sets";
    // The keyboard's edit area now holds the restored edit.
    QObject owner;
    auto *back = new kyv::ted::data::PsDataContainer(PS::Melody, &owner);
    back->unlock();
    kyv::ted::data::PsAllParameterHandler::assignBinaryToPsData(back,
                                                                keyboard->areaData(PS::Melody, PS::User, 0));
    EXPECT_EQ(back->getData(keyOf(kyv::PsId::Melody::EditVibratoType)), QStringLiteral("Saw"));
}

// A receive that brings no usable blocks assigns nothing, reports the communication
// message and puts both sides back on the area whose data the pages still hold; that
// data reaches neither the new area's name nor its temporary store.
TEST_F(ParamEditFlowTest, FailedReceiveGoesBackToThePreviousArea)
{
    struct Case {
        const char *what;
        std::function<void()> arrange;
    };
    const QList<Case> cases = {
        {"an empty block", [this] { keyboard->setArea(PS::Tone, PS::User, 0, QByteArray()); }},
        {"the receive rejected",
         [this] {
             SimFault reject;
             reject.kind = SimFault::Rjc;
             reject.action = SysEx::SBS;
             keyboard->injectFault(reject);
         }},
    };
    for (const Case &c : cases) {
        keyboard->clearFaults();
        // The edit areas as the fixture has them (the last case's edit reached them).
        putUserArea(PS::Melody, 0, {{keyOf(kyv::PsId::Melody::EditVibratoType), QStringLiteral("Triangle")}});
        putUserArea(PS::Tone, 0, {{keyOf(kyv::PsId::Tone::LineSelect), QStringLiteral("On")}});
        tab = std::make_unique<Tab>();
        melody = makePage(PS::Melody, {PS::Melody, PS::Tone}, new ToneAreaSwitchInfo(PS::Melody));
        tab->initialize(melody);
        ASSERT_TRUE(tab->onSelectData(PS::Melody, PS::Preset, 1)) << c.what;
        edit(melody, 0, 2);  // Saw, unsaved
        boxes.shown.clear();

        c.arrange();
        EXPECT_FALSE(tab->onSelectData(PS::Melody, PS::Preset, 5)) << c.what;
        EXPECT_EQ(communicationErrors(), 1) << c.what;
        EXPECT_EQ(shown(melody, 0), QStringLiteral("Saw")) << c.what;
        EXPECT_EQ(tab->pcArea(), 1) << c.what;
        EXPECT_EQ(buttonText(), QStringLiteral("!") + areaText(1)) << c.what;
        keyboard->clearFaults();
        drain();
        EXPECT_EQ(part1Tone(), toneNumber(1)) << c.what << ": the keyboard is switched back as well";
        EXPECT_FALSE(tab->tempStore().contains(areaText(5))) << c.what;
    }
}

TEST_F(ParamEditFlowTest, KeyboardRefusingTheSwitchLeavesTheTabWhereItWas)
{
    ASSERT_TRUE(tab->onSelectData(PS::Melody, PS::Preset, 1));
    keyboard->setBulkSessionEnabled(0);
    EXPECT_FALSE(tab->onSelectData(PS::Melody, PS::Preset, 2));
    EXPECT_EQ(communicationErrors(), 1);
    EXPECT_EQ(tab->pcArea(), 1);
    EXPECT_EQ(buttonText(), areaText(1));
}

// "Receive from" takes the keyboard's current area; when its data cannot be received
// the tab goes back to the area it showed.
TEST_F(ParamEditFlowTest, ReceiveFromTheKeyboardTakesItsCurrentAreaOrGoesBack)
{
    ASSERT_TRUE(tab->onSelectData(PS::Melody, PS::Preset, 1));
    // Part 1 plays melody tone 3 of the presets on the keyboard.
    keyboard->setParameter(PS::Patch, kyv::PsId::Patch::SgPartToneNum.id, toneNumber(3), 0, PS::User, 0, {0});
    kyv::vyro::sysex::PS::Category category = PS::NoCategory;
    kyv::vyro::sysex::PS::MemType memType = PS::User;
    int area = -1;
    ASSERT_TRUE(tab->getKeyboardCurrentState(&category, &memType, &area));
    EXPECT_EQ(category, PS::Melody);
    EXPECT_EQ(memType, PS::Preset);
    EXPECT_EQ(area, 3);

    keyboard->setArea(PS::Melody, PS::User, 0, QByteArray());
    EXPECT_FALSE(tab->reloadKeyboardToPc());
    EXPECT_EQ(communicationErrors(), 1);
    EXPECT_EQ(tab->pcArea(), 1);

    putUserArea(PS::Melody, 0, {{keyOf(kyv::PsId::Melody::EditVibratoType), QStringLiteral("Saw")}});
    QSignalSpy switched(tab.get(), &ParameterEditorWidget::keyboardCurrentAreaChanged);
    EXPECT_TRUE(tab->reloadKeyboardToPc());
    EXPECT_EQ(tab->pcArea(), 3);
    EXPECT_EQ(shown(melody, 0), QStringLiteral("Saw"));
    EXPECT_EQ(switched.count(), 1) << "the other tabs learn of the new area";
}

TEST_F(ParamEditFlowTest, StoredEditsOfMoreSetsThanThePageHasAreRefused)
{
    tab->saveToTemp(melody, QStringLiteral("X"));
    auto *single = makePage(PS::Drum, {PS::Drum}, new ToneAreaSwitchInfo(PS::Drum));
    tab->initialize(single);
    const QMap<QString, QString> before = container(single, 0)->data();
    EXPECT_FALSE(tab->loadFromTemp(single, QStringLiteral("X")));
    EXPECT_EQ(container(single, 0)->data(), before);
    EXPECT_TRUE(tab->loadFromTemp(melody, QStringLiteral("X")));
}

// "Send to": with no area selected the tab takes area 0 first; the sets go in one bulk
// transfer, then the tone's line select, reverb send and chorus send one by one.
TEST_F(ParamEditFlowTest, NormalSendIsOneBulkTransferThenTheToneSettings)
{
    edit(melody, 1, 1);  // line select on, not selected: nothing marked
    clearSent();
    const int sessionsBefore = keyboard->sessionEndCount();
    ASSERT_TRUE(tab->reloadPcToKeyboard());
    EXPECT_EQ(tab->pcArea(), 0);
    EXPECT_EQ(part1Tone(), toneNumber(0));
    const QList<QByteArray> messages = messagesSent();
    EXPECT_EQ(keyboard->sessionEndCount() - sessionsBefore, 1);

    qsizetype bulkEnd = -1;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        if (zqtest::ParamMessage::parse(messages[i]).action < 0 && messages[i].size() > 5 &&
            static_cast<unsigned char>(messages[i][5]) == SysEx::EBS)
            bulkEnd = i;
    }
    ASSERT_GE(bulkEnd, 0);
    QList<unsigned int> after;
    for (qsizetype i = bulkEnd + 1; i < messages.size(); ++i) {
        const zqtest::ParamMessage m = zqtest::ParamMessage::parse(messages[i]);
        if (m.action == SysEx::IPS)
            after << (m.category == PS::Tone ? m.id : 1000 + m.id);
    }
    EXPECT_EQ(after, (QList<unsigned int>{4, 1, 0}));
    EXPECT_EQ(keyboard->parameter(PS::Tone, kyv::PsId::Tone::LineSelect.id), 1u);
}

TEST_F(ParamEditFlowTest, DataSelectorChoiceIsSelectedAndKnowsTheEditedAreas)
{
    ASSERT_TRUE(tab->onSelectData(PS::Melody, PS::Preset, 1));
    edit(melody, 0, 2);
    QSet<QString> editedSeen;
    ModalDialogRunner::setRunnerFor<EditDataSelector>([&editedSeen](EditDataSelector &dialog) {
        editedSeen = dialog.m_editedAreaTexts;
        *dialog.m_data = EditDataSelector::Data{int(PS::Preset), int(PS::Melody), 3, QString(), QString()};
        return 1;
    });
    tab->clickDataSelectButton();
    ModalDialogRunner::setRunnerFor<EditDataSelector>({});
    EXPECT_EQ(editedSeen, QSet<QString>{areaText(1)});
    EXPECT_EQ(tab->pcArea(), 3);
    EXPECT_EQ(part1Tone(), toneNumber(3));
}
