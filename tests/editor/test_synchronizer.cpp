// Parts synchronizer and sync buttons, without a page: which parts follow an edit.
#include "editortesthelpers.h"

#include "catalogue/psids.h"

#include "editor/editorpartscombobox.h"
#include "editor/partssyncbutton.h"
#include "psdata/psdatacontainer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kyv::ted::gui;
using kyv::ted::data::PsDataContainer;
namespace PS = kyv::vyro::sysex::PS;

namespace {

// Three units "0", "1", "2", each with a combo box on the same parameter in its own
// block and a sync button; buttons 0 and 2 on.
class SynchronizerTest : public ::testing::Test
{
protected:
    // Each unit has its own group, named "0", "1" and "2", and the same parameter and index, in
    // block 0, 1 or 2. Turning a group's button on makes that group active, so after SetUp combos
    // 0 and 2 are linked and combo 1 is not.
    void SetUp() override
    {
        // Edits only spread while the container is unlocked, as the locked case in the last edit
        // test shows.
        container.unlock();
        paramId = kyv::PsId::Tone::DspPanelSwAssignOnValue;
        for (int unit = 0; unit < 3; ++unit) {
            auto *combo = new EditorPartsComboBox(&holder);
            combo->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
            combo->setProperty("PSID", paramId);
            combo->setProperty("PSINDEX", 0);
            combo->setPsBlock({static_cast<unsigned short>(unit)});
            combos[unit] = combo;
            const QString group = QString::number(unit);
            // The group is registered before its button is created with the same name.
            sync.registerPartsList({combo}, group, false);
            buttons[unit] = new PartsSyncButton(&sync, group, &holder);
        }
        // Group 1 stays off so that every test has a part that must not follow an edit.
        buttons[0]->setOnOff(true);
        buttons[2]->setOnOff(true);
    }
    // What the page does for an edit of `unit`: the partners are set.
    void edit(int unit, const char *value)
    {
        // The edited combo is set directly, and syncParts then receives the same text so it can
        // set the partners.
        combos[unit]->setValueFromString(QString::fromLatin1(value));
        sync.syncParts(combos[unit], QString::fromLatin1(value));
    }
    QStringList texts() const
    {
        return {combos[0]->currentText(), combos[1]->currentText(), combos[2]->currentText()};
    }

    // Parent of every combo and button, so it deletes them.
    QWidget holder;
    PsDataContainer container{PS::Tone};
    zqtest::TestSynchronizer sync{&container};
    uint paramId = 0;
    EditorPartsComboBox *combos[3] = {};
    PartsSyncButton *buttons[3] = {};
};

}  // namespace

TEST_F(SynchronizerTest, AnEditSpreadsOnlyBetweenActiveGroups)
{
    // The list includes the edited part itself, so it has two entries here: combos 0 and 2.
    const QList<EditorPartsMixin *> linked = sync.getSyncPartsList(combos[0]);
    EXPECT_EQ(linked.size(), 2);
    EXPECT_TRUE(linked.contains(combos[0]));
    EXPECT_TRUE(linked.contains(combos[2]));

    edit(0, "B");
    EXPECT_EQ(texts(), (QStringList{"B", "A", "B"}));
    edit(1, "C");
    EXPECT_EQ(texts(), (QStringList{"B", "C", "B"}));
    // A part in an inactive group gets an empty list, not a list holding only itself.
    EXPECT_TRUE(sync.getSyncPartsList(combos[1]).isEmpty());
    EXPECT_FALSE(sync.isBusy());
}

TEST_F(SynchronizerTest, RegisteringAgainDeactivatesTheGroup)
{
    // Registering group "2" again turns the group off, even though the button still shows on.
    sync.registerPartsList({combos[2]}, QStringLiteral("2"), false);
    EXPECT_TRUE(buttons[2]->isOn()) << "the lamp keeps its old look";
    EXPECT_FALSE(sync.isActive(QStringLiteral("2")));
    edit(0, "C");
    EXPECT_EQ(texts(), (QStringList{"C", "A", "A"}));
    // Only combos[0] is in the list, because its only partner has just been deactivated.
    EXPECT_EQ(sync.getSyncPartsList(combos[0]), (QList<EditorPartsMixin *>{combos[0]}))
        << "an active part without partners is linked with itself alone";

    // setActive does not create a group that was never registered.
    sync.setActive(QStringLiteral("never registered"), true);
    EXPECT_FALSE(sync.isActive(QStringLiteral("never registered")));
}

TEST_F(SynchronizerTest, DisableAllSyncStopsEveryLink)
{
    // These static calls keep a class-wide count. Two disables followed by one enable leave the
    // count at 1, so sync stays off.
    PartsSynchronizer::disableAllSync();
    PartsSynchronizer::disableAllSync();
    PartsSynchronizer::enableAllSync();
    EXPECT_FALSE(PartsSynchronizer::isAllSyncEnabled());
    edit(0, "B");
    EXPECT_EQ(texts(), (QStringList{"B", "A", "A"}));
    EXPECT_TRUE(sync.getSyncPartsList(combos[0]).isEmpty());
    // The count goes from 1 to 0 here, and the next call keeps it at 0.
    PartsSynchronizer::enableAllSync();
    PartsSynchronizer::enableAllSync();  // not below zero
    EXPECT_TRUE(PartsSynchronizer::isAllSyncEnabled());
    edit(0, "C");
    EXPECT_EQ(texts(), (QStringList{"C", "A", "C"}));

    // Disabling one instance empties its lists, independent of the class-wide count.
    sync.disableSync();
    EXPECT_TRUE(sync.getSyncPartsList(combos[0]).isEmpty());
    sync.enableSync();
    EXPECT_TRUE(sync.isSyncEnabled());
}

TEST_F(SynchronizerTest, SkippedTargetsAndUnshowableValuesAndLockedContainers)
{
    // Group 1 is turned on, so only the skip keeps combo 1 from following.
    buttons[1]->setOnOff(true);
    // A skipped pair is ordered as (source, target): editing combos[0] leaves combos[1] alone.
    sync.skipped.insert(qMakePair<EditorPartsMixin *, EditorPartsMixin *>(combos[0], combos[1]));
    edit(0, "B");
    EXPECT_EQ(texts(), (QStringList{"B", "A", "B"}));

    // A partner that throws is skipped and the others are still set.
    combos[1]->clear();
    // Clearing the skips makes combos[1] a target again.
    sync.skipped.clear();
    edit(0, "C");
    EXPECT_EQ(combos[2]->currentText(), QStringLiteral("C"));
    EXPECT_FALSE(sync.isBusy());

    // While the container is locked, an edit sets only its own part.
    container.lock();
    edit(0, "A");
    EXPECT_EQ(combos[2]->currentText(), QStringLiteral("C")) << "reloads never spread";
    container.unlock();
}

TEST_F(SynchronizerTest, KeysWithoutBlockAndSyncButtonLook)
{
    // Everything up to and including the first '|' is removed: "0:2|NAME|5" and "|NAME|5" both
    // become "NAME|5", and a key with no '|' is returned as it is.
    EXPECT_EQ(PartsSynchronizer::removeBlockSpecifierFromPsKey(QStringLiteral("0:2|NAME|5")), QStringLiteral("NAME|5"));
    EXPECT_EQ(PartsSynchronizer::removeBlockSpecifierFromPsKey(QStringLiteral("|NAME|5")), QStringLiteral("NAME|5"));
    EXPECT_EQ(PartsSynchronizer::removeBlockSpecifierFromPsKey(QStringLiteral("plain")), QStringLiteral("plain"));

    PartsSyncButton *button = buttons[1];
    EXPECT_EQ(button->text(), QStringLiteral("S"));
    EXPECT_EQ(button->maximumSize(), QSize(16, 16));
    EXPECT_TRUE(button->styleSheet().isEmpty());
    button->setPalette(QPalette(Qt::red));  // a palette change sets the lamp colours
    button->setOnOff(true);
    // The lamp colours are given as RGB: on is (173, 255, 47), off is (80, 112, 16).
    EXPECT_EQ(button->palette().color(QPalette::Button), QColor(173, 255, 47));
    button->setOnOff(false);
    EXPECT_EQ(button->palette().color(QPalette::Button), QColor(80, 112, 16));
    EXPECT_FALSE(sync.isActive(QStringLiteral("1")));

    QSignalSpy request(button, &PartsSyncButton::allSyncStateChangeRequired);
    // The syncAllOff slot emits exactly one request, carrying false.
    QMetaObject::invokeMethod(button, "syncAllOff");
    ASSERT_EQ(request.count(), 1);
    EXPECT_FALSE(request.first().first().toBool());
}
