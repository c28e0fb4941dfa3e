// The page base against the simulated keyboard: one edit is one store, one message and
// one undo step; reloads, undo and synchronized units write nothing twice.
#include "catalogue/psids.h"
#include "editortesthelpers.h"

#include "editor/actionwitheditorparts.h"
#include "editor/editorpartscombobox.h"
#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/partssyncbutton.h"
#include "editor/undobuffer.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "ui/waitingnotifierwindow.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

using namespace kyv::ted::gui;
using kyv::ted::data::PsDataContainer;
using kyv::ted::data::PsItemStringTable;
namespace PS = kyv::vyro::sysex::PS;

namespace {

// A tone page with a wave combo box (a listed parameter) and a lamp.
class PageTest : public zqtest::EditorKeyboardTest
{
protected:
    // The order matters. The string table is filled before the combo is bound, so binding finds
    // three entries. The container is unlocked before the page binds any part. Both parts are set
    // up before setPsData, so the page starts out showing the container's values. clearSent runs
    // last, so each test's sendCount() counts only what that test caused.
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        waveId = kyv::PsId::Tone::TimbreType;
        lampId = kyv::PsId::Tone::LineSelect;
        // These three names become the combo's list. Index 0, Saw, is what a fresh page shows, and
        // Square and Sine are indices 1 and 2, the values the keyboard receives.
        PsItemStringTable::s_instance.assign(
            {PS::Tone, waveId}, {QStringLiteral("Saw"), QStringLiteral("Square"), QStringLiteral("Sine")});
        container = std::make_unique<PsDataContainer>(PS::Tone);
        container->unlock();
        page = std::make_unique<zqtest::TestPage>(PS::Tone);
        combo = new EditorPartsComboBox(page.get());
        lamp = new EditorPartsIlluminatedSwitchButton(page.get());
        // With an empty block list and index 0 the key is "|TONE_TIMBRE_TYPE|0", as the first test
        // checks: nothing before the first bar, then the name, then the index.
        page->setupParts(combo, waveId, {}, 0);
        page->setupParts(lamp, lampId, {}, 0);
        page->setPsData(container.get());
        clearSent();
    }
    // Asks the container for the key the page uses for the combo, so tests can read the stored
    // value without spelling the key out.
    QString waveKey() const { return container->getKey(waveId, {}, 0); }
    // Returns the buffer of the current data set, which is a different object after setPsData
    // switches containers.
    UndoBuffer *history() const { return page->getCurrentUndoBuffer(); }
    // Returns null when the item at that index is of another kind. Index 0 is already present on a
    // fresh page, whose count is 1, so the first edit is step 1.
    const EditorPartsUndoBufferItem *step(int index) const
    {
        return dynamic_cast<const EditorPartsUndoBufferItem *>(history()->peek(index));
    }

    PS::ParamId waveId{};
    PS::ParamId lampId{};
    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<zqtest::TestPage> page;
    EditorPartsComboBox *combo = nullptr;
    EditorPartsIlluminatedSwitchButton *lamp = nullptr;
};

}  // namespace

// Binding alone fills the combo from the string table, tags it with its parameter id as the PSID
// property and gives it a custom context menu that holds only Default. None of this stores, sends
// or records a step.
TEST_F(PageTest, BindingFillsTheListAndReloadShowsTheDefault)
{
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Saw"));
    EXPECT_EQ(combo->property("PSID").toUInt(), waveId);
    EXPECT_EQ(page->getPsKeyFromParts(combo), QStringLiteral("|TONE_TIMBRE_TYPE|0"));
    ASSERT_EQ(combo->contextMenu()->actions().size(), 1);
    EXPECT_EQ(combo->contextMenu()->actions().first()->text(), QStringLiteral("Default"));
    EXPECT_EQ(combo->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_TRUE(container->data().isEmpty()) << "binding and reloading stored nothing";
    EXPECT_EQ(sendCount(), 0);
    EXPECT_FALSE(page->undoEnabled());
}

TEST_F(PageTest, OneEditIsOneStoreOneMessageAndOneUndoStep)
{
    // A change of index as a user would make it runs the whole path. The page stores the new text,
    // sends one message whose value is the list index (1 for Square) and appends one undo step
    // with the combo's Saw to Square transition.
    QSignalSpy appended(page.get(), &EditorWidgetBase::undoBufferAppended);
    combo->setCurrentIndex(1);  // as the user would
    EXPECT_EQ(container->getData(waveKey()), QStringLiteral("Square"));
    ASSERT_EQ(sendCount(), 1);
    // The keyboard receives 1, the index of Square in the list.
    EXPECT_EQ(keyboard->parameter(PS::Tone, waveId), 1u);
    EXPECT_EQ(appended.count(), 1);
    // There are two entries: the one a fresh buffer holds, plus this edit.
    ASSERT_EQ(history()->count(), 2);
    const EditorPartsUndoBufferItem *item = step(1);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->transitions.size(), 1);
    EXPECT_EQ(item->transitions.first().part, combo);
    EXPECT_EQ(item->transitions.first().previousValue, QStringLiteral("Saw"));
    EXPECT_EQ(item->transitions.first().newValue, QStringLiteral("Square"));
    EXPECT_TRUE(page->undoEnabled());
    EXPECT_FALSE(page->redoEnabled());

    clearSent();
    // Undo puts Saw back into the store and the combo. Setting the combo back raises its own
    // change request, and that request must produce neither a second message nor a new step.
    page->undoCurrentData();
    EXPECT_EQ(container->getData(waveKey()), QStringLiteral("Saw"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Saw"));
    EXPECT_EQ(sendCount(), 1) << "undo sends the old value once, the combo's echo is not sent";
    // The keyboard receives 0, the index of Saw.
    EXPECT_EQ(keyboard->parameter(PS::Tone, waveId), 0u);
    EXPECT_EQ(history()->count(), 2) << "undo adds no step";
    EXPECT_FALSE(page->undoEnabled());
    EXPECT_TRUE(page->redoEnabled());
    // Once undo returns, the assigning flag is cleared, so the next user edit is recorded again.
    EXPECT_FALSE(EditorPartsUndoBufferItem::isAssigning());

    clearSent();
    // Redo replays the step forward with one message and leaves the entry count at 2.
    page->redoCurrentData();
    EXPECT_EQ(combo->currentText(), QStringLiteral("Square"));
    EXPECT_EQ(sendCount(), 1);
    EXPECT_EQ(keyboard->parameter(PS::Tone, waveId), 1u);
    EXPECT_EQ(history()->count(), 2);
}

// After index 2 the store already holds Sine. Asking for Sine again still sends one message, but a
// step whose old and new value are equal is not kept, so the count stays at 2.
TEST_F(PageTest, TheSameValueAgainIsSentButGivesNoStep)
{
    combo->setCurrentIndex(2);
    clearSent();
    emit combo->psDataChangeRequired(QStringLiteral("Sine"));
    EXPECT_EQ(sendCount(), 1);
    EXPECT_EQ(history()->count(), 2);
}

TEST_F(PageTest, ReloadStoresAndSendsNothing)
{
    // Writes made with sending disabled act as data already in the container. Reload must show
    // them without writing them back, sending them or recording them.
    container->disableSend();
    container->setData(waveKey(), QStringLiteral("Sine"));
    container->setData(QStringLiteral("|TONE_LINE_SELECT|0"), QStringLiteral("1"));
    container->enableSend();
    const QMap<QString, QString> before = container->data();
    // The lamp emits this request while it is being loaded. The spy proves the request happens,
    // and the checks below prove it changes nothing.
    QSignalSpy lampRequests(lamp, SIGNAL(psDataChangeRequired(QString)));
    clearSent();

    page->reload();
    EXPECT_EQ(combo->currentText(), QStringLiteral("Sine"));
    EXPECT_TRUE(lamp->isOn());
    EXPECT_GE(lampRequests.count(), 1) << "the lamp asks on every load; the page must ignore it";
    // Comparing the whole map with the copy taken before the reload shows that no key was added or
    // rewritten.
    EXPECT_EQ(container->data(), before);
    EXPECT_EQ(sendCount(), 0);
    EXPECT_EQ(history()->count(), 1);
    // Any lock the reload takes has been released by the time it returns.
    EXPECT_EQ(container->lockCount(), 0);
}

TEST_F(PageTest, APartThatThrowsIsLoggedAndTheOthersStillLoad)
{
    container->disableSend();
    // Triangle is not one of the combo's three names, so loading the combo fails while the lamp's
    // value stays loadable.
    container->setData(waveKey(), QStringLiteral("Triangle"));
    container->setData(QStringLiteral("|TONE_LINE_SELECT|0"), QStringLiteral("1"));
    container->enableSend();
    zqtest::DebugCapture capture;
    page->reload();
    EXPECT_TRUE(lamp->isOn());
    // The expected line is a logged pair: the container's about() text followed by the key, and
    // the failure message.
    const QString expected =
        QStringLiteral("(QPair(\"%1 |TONE_TIMBRE_TYPE|0\",\"Failed to Set Value: Triangle\"))")
            .arg(container->about());
    // On failure this prints every captured line, so the actual log text can be compared.
    EXPECT_TRUE(capture.lines().contains(expected)) << capture.lines().join('\n').toStdString();
    // The failed part does not leave the container locked.
    EXPECT_EQ(container->lockCount(), 0);
}

// The context menu is made when first asked for, with the page's entries first; a part
// that outlived its page gets a menu without the page's entries.
TEST_F(PageTest, TheContextMenuIsMadeWithTheEntriesGivenBefore)
{
    combo->addToContextMenu([](QMenu *menu) { menu->addAction(QStringLiteral("Later")); });
    QStringList texts;
    for (QAction *action : combo->contextMenu()->actions())
        texts << action->text();
    EXPECT_EQ(texts, QStringList({"Default", "Later"}));
    // Once the menu exists, a later entry is added at once, giving Default, Later and Made.
    combo->addToContextMenu([](QMenu *menu) { menu->addAction(QStringLiteral("Made")); });
    EXPECT_EQ(combo->contextMenu()->actions().size(), 3) << "added at once to a menu already made";

    // The box is bound to the page and then detached from it, so destroying the page leaves the
    // box alive. From then on the unique_ptr is its only owner. Its menu, first made after the
    // page is gone, has no entries.
    std::unique_ptr<EditorPartsComboBox> orphan(new EditorPartsComboBox(page.get()));
    page->setupParts(orphan.get(), waveId, {}, 0);
    orphan->setParent(nullptr);
    page.reset();
    EXPECT_TRUE(orphan->contextMenu()->actions().isEmpty());
}

TEST_F(PageTest, DefaultActionStoresSendsAndShowsTheDefaultOnce)
{
    combo->setCurrentIndex(1);
    clearSent();
    // The first menu entry is an ActionWithEditorParts that carries the part it acts on.
    auto *action = qobject_cast<ActionWithEditorParts *>(combo->contextMenu()->actions().first());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->part, combo);
    // After the move to Square, Default restores Saw in the combo and the store, sends once and
    // records a third entry whose old value is Square.
    action->trigger();
    EXPECT_EQ(combo->currentText(), QStringLiteral("Saw"));
    EXPECT_EQ(container->getData(waveKey()), QStringLiteral("Saw"));
    EXPECT_EQ(sendCount(), 1);
    ASSERT_EQ(history()->count(), 3);
    EXPECT_EQ(step(2)->transitions.first().previousValue, QStringLiteral("Square"));

    action->trigger();  // already the default: sent again, the step is discarded
    EXPECT_EQ(history()->count(), 3);
}

// Undo history is kept per data set. Switching to another container gives a separate, empty buffer
// with a null undo time. Switching back returns the very same buffer object, with its edit still
// undoable.
TEST_F(PageTest, EveryDataNameHasItsOwnHistory)
{
    combo->setCurrentIndex(1);
    EXPECT_TRUE(page->undoEnabled());
    EXPECT_FALSE(page->getUndoDateTime().isNull());
    EXPECT_TRUE(page->getRedoDateTime().isNull());
    UndoBuffer *first = history();

    PsDataContainer other(PS::Tone);
    other.unlock();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.tone"));
    // The second container is saved to a temporary file and loaded back under the name Other, so
    // the page sees a second, named data set.
    other.save(path);
    other.load(path, QStringLiteral("Other"), PS::User, 0);
    page->setPsData(&other);
    EXPECT_NE(history(), first);
    EXPECT_FALSE(page->undoEnabled());
    EXPECT_TRUE(page->getUndoDateTime().isNull());
    page->setPsData(container.get());
    EXPECT_EQ(history(), first);
    EXPECT_TRUE(page->undoEnabled());
}

// The stored 1 differs from the parameter's default of 0. Binding a new lamp must not overwrite
// it, send or add a step, and a reload then lights the lamp from the stored 1.
TEST_F(PageTest, BindingALampKeepsTheStoredValue)
{
    const PS::ParamId modulationId = kyv::PsId::Tone::ModulationSwType;  // default 0
    container->disableSend();
    container->setData(QStringLiteral("|TONE_MODULATION_SW_TYPE|0"), QStringLiteral("1"));
    container->enableSend();
    clearSent();
    auto *late = new EditorPartsIlluminatedSwitchButton(page.get());
    page->setupParts(late, modulationId, {}, 0);
    EXPECT_EQ(container->getData(QStringLiteral("|TONE_MODULATION_SW_TYPE|0")), QStringLiteral("1"));
    EXPECT_EQ(sendCount(), 0);
    EXPECT_EQ(history()->count(), 1);
    page->reload();
    EXPECT_TRUE(late->isOn());
}

// The check reads a system parameter from the simulated keyboard. A value of 1 gives true. A value
// of 0 gives false and raises exactly one communicationErrorOccured.
TEST_F(PageTest, CheckBulkSessionEnabledAsksTheKeyboard)
{
    QSignalSpy errors(page.get(), &EditorWidgetBase::communicationErrorOccured);
    keyboard->setParameter(PS::System, 40, 1);
    EXPECT_TRUE(page->checkBulkSessionEnabled());
    keyboard->setParameter(PS::System, 40, 0);
    EXPECT_FALSE(page->checkBulkSessionEnabled());
    EXPECT_EQ(errors.count(), 1);
    // The parameter is left at 1, the value under which the check passes.
    keyboard->setParameter(PS::System, 40, 1);
}

namespace {

// A page of two oscillator-like units, each with a sync button and a combo box bound
// to the same parameter in its own block.
class SyncedUnitsTest : public zqtest::EditorKeyboardTest
{
protected:
    // The root page receives the container and the synchronizer before any unit exists, and each
    // unit set up by initializeSubUnit reaches both through the root. Each unit's combo is bound
    // to block {unit}, registered in the synchronizer under group "0" or "1", and given a sync
    // button for that group. A reload then shows A in both combos, and clearSent zeroes the
    // counters.
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        paramId = kyv::PsId::Tone::DspPanelSwAssignParameterIndex;
        PsItemStringTable::s_instance.assign({PS::Tone, paramId},
                                             {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        container = std::make_unique<PsDataContainer>(PS::Tone);
        container->unlock();
        page = std::make_unique<zqtest::TestPage>(PS::Tone);
        page->setPsData(container.get());
        auto *sync = new zqtest::TestSynchronizer(container.get(), page.get());
        page->setSynchronizer(sync);
        synchronizer = sync;
        for (int unit = 0; unit < 2; ++unit) {
            auto *u = new zqtest::TestPage(PS::Tone, page.get());
            // The lambda captures unit by value, so each unit fills its own slot in combos and
            // buttons when initializeSubUnit calls it.
            u->onInitialize = [this, unit](zqtest::TestPage *self) {
                combos[unit] = new EditorPartsComboBox(self);
                self->setupParts(combos[unit], paramId, {static_cast<unsigned short>(unit)}, 0);
                const QString group = QString::number(unit);
                self->synchronizer()->registerPartsList({combos[unit]}, group, false);
                buttons[unit] = new PartsSyncButton(self->synchronizer(), group, self);
            };
            page->initializeSubUnit(u);
            units[unit] = u;
        }
        page->reload();
        clearSent();
    }
    // Both combos share one parameter id. Their keys differ only in the block, 0 or 1.
    QString key(int unit) const { return container->getKey(paramId, {static_cast<unsigned short>(unit)}, 0); }
    UndoBuffer *history() const { return page->getCurrentUndoBuffer(); }

    PS::ParamId paramId{};
    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<zqtest::TestPage> page;
    zqtest::TestSynchronizer *synchronizer = nullptr;
    zqtest::TestPage *units[2] = {};
    EditorPartsComboBox *combos[2] = {};
    PartsSyncButton *buttons[2] = {};
};

}  // namespace

// Each unit reaches the root's container, synchronizer and undo buffer, with the root page as its
// parent unit and undo owner. allPartsList on the root collects the units' combos in unit order.
TEST_F(SyncedUnitsTest, UnitsShareContainerUndoOwnerAndSynchronizer)
{
    for (zqtest::TestPage *u : units) {
        EXPECT_EQ(u->container(), container.get());
        EXPECT_EQ(u->rootPage(), page.get());
        EXPECT_EQ(u->undoOwner(), page.get());
        EXPECT_EQ(u->parentUnit(), page.get());
        EXPECT_EQ(u->synchronizer(), synchronizer);
        EXPECT_EQ(u->getCurrentUndoBuffer(), history());
    }
    EXPECT_EQ(page->allPartsList(), (QList<EditorPartsMixin *>{combos[0], combos[1]}));
    EXPECT_EQ(combos[0]->currentText(), QStringLiteral("A"));
}

TEST_F(SyncedUnitsTest, SyncedEditIsOneStepWithTwoTransitions)
{
    // With both groups switched on, an edit in unit 0 is repeated in unit 1. Both keys store B and
    // two messages go out, one per block. A single undo step carries both transitions.
    buttons[0]->setOnOff(true);
    buttons[1]->setOnOff(true);
    combos[0]->setCurrentIndex(1);
    EXPECT_EQ(combos[1]->currentText(), QStringLiteral("B"));
    EXPECT_EQ(container->getData(key(0)), QStringLiteral("B"));
    EXPECT_EQ(container->getData(key(1)), QStringLiteral("B"));
    EXPECT_EQ(sendCount(), 2);
    // The keyboard holds index 1, B, for block 1.
    EXPECT_EQ(keyboard->parameter(PS::Tone, paramId, 0, PS::User, 0, {1}), 1u);
    ASSERT_EQ(history()->count(), 2);
    const auto *item = dynamic_cast<const EditorPartsUndoBufferItem *>(history()->peek(1));
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->transitions.size(), 2);
    for (const EditorPartsValueTransition &t : item->transitions) {
        EXPECT_EQ(t.previousValue, QStringLiteral("A"));
        EXPECT_EQ(t.newValue, QStringLiteral("B"));
    }
    // Building the combined step does not leave the buffer locked.
    EXPECT_FALSE(history()->isLocked());

    clearSent();
    // Undo reverts both units with two messages and adds no entry.
    page->undoCurrentData();
    EXPECT_EQ(combos[0]->currentText(), QStringLiteral("A"));
    EXPECT_EQ(combos[1]->currentText(), QStringLiteral("A"));
    EXPECT_EQ(container->getData(key(1)), QStringLiteral("A"));
    EXPECT_EQ(sendCount(), 2);
    EXPECT_EQ(history()->count(), 2);
}

TEST_F(SyncedUnitsTest, ASyncedEditThePageMovesInsteadSpreadsTheMoveAsOneStep)
{
    buttons[0]->setOnOff(true);
    buttons[1]->setOnOff(true);
    // Unit 0 takes no "C": it moves its box to "B" instead.
    units[0]->onStore = [this](zqtest::TestPage *, QWidget *, const QString &value) {
        // For any value other than C the hook returns false, and storing goes on as usual.
        if (value != QLatin1String("C"))
            return false;
        combos[0]->setCurrentIndex(1);
        return true;
    };

    // Choosing C makes unit 0 move itself to B. The partner receives B, two messages go out, one
    // step records both transitions, and undo takes both combos back to A.
    combos[0]->setCurrentIndex(2);
    EXPECT_EQ(combos[0]->currentText(), QStringLiteral("B"));
    EXPECT_EQ(combos[1]->currentText(), QStringLiteral("B"))
        << "the partner follows the move, not the declined value";
    EXPECT_EQ(container->getData(key(1)), QStringLiteral("B"));
    EXPECT_EQ(sendCount(), 2);
    ASSERT_EQ(history()->count(), 2);
    const auto *item = dynamic_cast<const EditorPartsUndoBufferItem *>(history()->peek(1));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->transitions.size(), 2);
    page->undoCurrentData();
    EXPECT_EQ(combos[0]->currentText(), QStringLiteral("A"));
    EXPECT_EQ(combos[1]->currentText(), QStringLiteral("A"));
}

TEST_F(SyncedUnitsTest, AnInactiveUnitStaysLocal)
{
    // Only group 0 is on, so group 1 is not synchronized. Unit 1 keeps A, one message is sent and
    // the step has a single transition.
    buttons[0]->setOnOff(true);
    combos[0]->setCurrentIndex(2);
    EXPECT_EQ(combos[1]->currentText(), QStringLiteral("A"));
    EXPECT_EQ(sendCount(), 1);
    ASSERT_EQ(history()->count(), 2);
    EXPECT_EQ(dynamic_cast<const EditorPartsUndoBufferItem *>(history()->peek(1))->transitions.size(), 1);
}

TEST_F(SyncedUnitsTest, ResetToDefaultSpreadsAndSendsEachValueOnce)
{
    buttons[0]->setOnOff(true);
    buttons[1]->setOnOff(true);
    combos[0]->setCurrentIndex(2);
    clearSent();
    // Resetting a synchronized combo restores A in both units and sends each block once. The
    // keyboard gets 0 for block 1.
    page->partsToDefault(combos[0]);
    EXPECT_EQ(combos[0]->currentText(), QStringLiteral("A"));
    EXPECT_EQ(combos[1]->currentText(), QStringLiteral("A"));
    EXPECT_EQ(container->getData(key(1)), QStringLiteral("A"));
    EXPECT_EQ(sendCount(), 2);
    EXPECT_EQ(keyboard->parameter(PS::Tone, paramId, 0, PS::User, 0, {1}), 0u);
    // There are three entries: the initial one, the edit to C and the reset.
    EXPECT_EQ(history()->count(), 3);
}

TEST_F(SyncedUnitsTest, SyncAllFromOneButtonSwitchesEveryGroup)
{
    // The button's slot emits allSyncStateChangeRequired. The connection below hands it to the
    // page, which switches every button returned by onSyncButtons and the synchronizer's group for
    // each.
    QSignalSpy request(buttons[0], &PartsSyncButton::allSyncStateChangeRequired);
    // The page answers a button's request for all of its sync buttons.
    page->onSyncButtons = [this] { return QList<PartsSyncButton *>{buttons[0], buttons[1]}; };
    QObject::connect(buttons[0], &PartsSyncButton::allSyncStateChangeRequired, page.get(),
                     &EditorWidgetBase::setAllSyncButtonState);
    QMetaObject::invokeMethod(buttons[0], "syncAllOn");
    ASSERT_EQ(request.count(), 1);
    // The signal's first argument is true for switching on.
    EXPECT_TRUE(request.first().first().toBool());
    EXPECT_EQ(page->syncButtons().size(), 2);
    for (PartsSyncButton *button : buttons)
        EXPECT_TRUE(button->isOn()) << button->group().toStdString();
    EXPECT_TRUE(synchronizer->isActive(QStringLiteral("0")));
    EXPECT_TRUE(synchronizer->isActive(QStringLiteral("1")));
    // With group 1 now active as well, an edit in unit 1 reaches unit 0.
    combos[1]->setCurrentIndex(2);
    EXPECT_EQ(combos[0]->currentText(), QStringLiteral("C")) << "every group follows now";

    // syncAllOff reverses all of it: both buttons go off and neither group stays active.
    QMetaObject::invokeMethod(buttons[0], "syncAllOff");
    for (PartsSyncButton *button : buttons)
        EXPECT_TRUE(button->isOff()) << button->group().toStdString();
    EXPECT_FALSE(synchronizer->isActive(QStringLiteral("0")));
    EXPECT_FALSE(synchronizer->isActive(QStringLiteral("1")));
}

// Copying takes the entries of this name in block 0:2 into the buffer named env. Pasting rewrites
// the block part of each copied key. Block 0:7, the empty block and an unknown buffer name store
// nothing, and no paste records an undo step.
TEST(PasteTest, PasteRewritesTheBlockOfEachKeyAndStoresOnlyKeysTheSetHas)
{
    zqtest::ProcessStateGuard guard;
    PsDataContainer split(PS::Split);
    split.unlock();
    split.disableSend();
    zqtest::TestPage page(PS::Split);
    page.setPsData(&split);
    const QString name = QStringLiteral("SPLIT_TVA_ENV_STEP_RATE_LEVEL_LEVEL");
    // In these keys the block comes before the first bar, so "0:2" and "0:3" are two different
    // blocks.
    split.setData(QStringLiteral("0:2|%1|0").arg(name), QStringLiteral("77"));
    split.setData(QStringLiteral("0:3|%1|0").arg(name), QStringLiteral("55"));
    page.copyFromSelectedBlock({0, 2}, name, QStringLiteral("env"));
    // Only the 0:2 entry is copied. The 55 stored under 0:3 belongs to another block.
    ASSERT_EQ(page.copyBuffer(QStringLiteral("env")).size(), 1);

    page.pasteToSelectedBlock({1, 2}, QStringLiteral("env"));
    EXPECT_EQ(split.data().value(QStringLiteral("1:2|%1|0").arg(name)), QStringLiteral("77"));
    // Blocks the set has not: nothing is stored for them.
    page.pasteToSelectedBlock({0, 7}, QStringLiteral("env"));
    page.pasteToSelectedBlock({}, QStringLiteral("env"));
    EXPECT_FALSE(split.data().contains(QStringLiteral("0:7|%1|0").arg(name)));
    EXPECT_FALSE(split.data().contains(QStringLiteral("|%1|0").arg(name)));
    page.pasteToSelectedBlock({3, 0}, QStringLiteral("missing"));
    // Three entries remain: 0:2, 0:3 and the pasted 1:2.
    EXPECT_EQ(split.data().size(), 3);
    EXPECT_EQ(page.getCurrentUndoBuffer()->count(), 1) << "pasting to a block records no step";
}

// A sub-unit window is set up like any sub-unit and kept hidden: a window of its own, or,
// on a page that places its unit windows in its layout at once, a plain child.
TEST(SubUnitWindowTest, AUnitWindowIsAHiddenWindowOrAChildOfAPageThatPlacesIt)
{
    // Each pass builds a fresh container and page, so the two modes cannot affect each other.
    for (const bool placedInPage : {false, true}) {
        PsDataContainer container(PS::Melody);
        zqtest::TestPage page(PS::Melody);
        // The mode is set before initializeSubUnitWindow, and the checks below depend on it.
        if (placedInPage)
            page.placeSubUnitWindowsInPage();
        page.setPsData(&container);
        auto *unit = new zqtest::TestPage(PS::Melody, &page);
        unit->onInitialize = [](zqtest::TestPage *self) {
            auto *layout = new QVBoxLayout(self);
            layout->addWidget(new QLabel(QStringLiteral("A unit of its own"), self));
        };
        // The page is already shown, so the unit stays hidden because initializeSubUnitWindow
        // keeps it hidden, not merely because nothing has been shown yet.
        page.show();
        page.initializeSubUnitWindow(unit);
        EXPECT_EQ(unit->isWindow(), !placedInPage) << placedInPage;
        EXPECT_EQ(unit->parentWidget(), &page) << placedInPage;
        EXPECT_FALSE(unit->isVisible()) << placedInPage;
        EXPECT_TRUE(page.subUnits().contains(unit)) << placedInPage;
        EXPECT_EQ(unit->container(), &container) << placedInPage;
        // The unit's minimum size is taken from its layout's hint, here the label's.
        EXPECT_EQ(unit->minimumSize(), unit->minimumSizeHint()) << placedInPage;
    }
}

// A page built in one piece while a keyboard wait stands (a tab's first choice): between
// its units the windows go on painting, as in the build's keyboard requests. Without a
// wait, or while waiting windows are suppressed (the program's start), the build runs
// nothing of the window system.
TEST(SubUnitWindowTest, UnitsSetUpBehindAWaitKeepTheWindowsPainting)
{
    // Counts paint events, to tell whether the window system ran while the unit was being built.
    class PaintCounter : public QWidget
    {
    public:
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent *) override { ++paints; }
    };
    // Each case gives the wait state, the suppression state and whether a paint is expected during
    // the build.
    struct Case {
        const char *name;
        bool wait;
        bool suppressed;
        bool paints;
    } const cases[] = {
        {"behind a wait", true, false, true},
        {"no wait", false, false, false},
        {"waits suppressed", true, true, false},
    };
    // The static slice is saved here and restored after the loop, so later tests see their usual
    // value.
    const int slice = kyv::ted::comm::KeyboardCommunicatorTed::s_waitingSliceMs;
    // Every pass is due: the test does not depend on when the last one was.
    kyv::ted::comm::KeyboardCommunicatorTed::s_waitingSliceMs = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PaintCounter shown;
        shown.resize(40, 40);
        shown.show();
        // The widget is exposed and pending events are processed first, so no earlier paint is
        // counted.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
        QCoreApplication::processEvents();
        // Suppression is set before the wait window is made and turned off again at the end of
        // each case.
        kyv::vyro::gui::WaitingNotifierWindow::setSuppression(c.suppressed);
        // The optional lets a case run with no wait window. reset() ends the wait before the next
        // case.
        std::optional<kyv::vyro::gui::WaitingNotifierWindow> wait;
        if (c.wait)
            wait.emplace();
        PsDataContainer container(PS::Melody);
        zqtest::TestPage page(PS::Melody);
        page.setPsData(&container);
        // The count is zeroed and an update is queued, so only a paint delivered during
        // initializeSubUnit counts.
        shown.paints = 0;
        shown.update();
        page.initializeSubUnit(new zqtest::TestPage(PS::Melody, &page));
        EXPECT_EQ(shown.paints > 0, c.paints);
        wait.reset();
        kyv::vyro::gui::WaitingNotifierWindow::setSuppression(false);
    }
    kyv::ted::comm::KeyboardCommunicatorTed::s_waitingSliceMs = slice;
}
