// The undo history: positions, locks, the start marker and what makes a step worth keeping.
#include "editor/editorpartscheckbox.h"
#include "editor/undobuffer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

using namespace kyv::ted::gui;

namespace {

// A step that records its application in a shared log.
struct Applied {
    // Identifies the step in g_applied.
    int id;
    // True when the step is applied as a redo, false when it is applied as an undo.
    bool redo;
    bool operator==(const Applied &o) const { return id == o.id && redo == o.redo; }
};
// Shared by every RecordingItem and cleared before each test.
std::vector<Applied> g_applied;

class RecordingItem : public UndoBufferItem
{
public:
    explicit RecordingItem(int id)
        : id(id)
    {
    }
    // The buffer keeps a clone, so the stack items appended in appendThree can go out of scope
    // while peek still returns their copies.
    UndoBufferItem *clone() const override { return new RecordingItem(*this); }
    // The step appends itself back to its owner. undo() and redo() lock the buffer first, which is
    // why the count stays unchanged after steps are applied.
    void assignToCurrent(bool redo) const override
    {
        g_applied.push_back({id, redo});
        // Applying runs with the owning buffer locked in real steps; a step appended from
        // here must not land.
        if (ownerBuffer())
            ownerBuffer()->append(this);
    }
    int id;

private:
    // Private, so the only way to copy is clone().
    RecordingItem(const RecordingItem &) = default;
};

class VetoingCheckBox : public EditorPartsCheckBox
{
public:
    // Returning false makes any EditorPartsUndoBufferItem that contains this part be dropped on
    // append.
    bool undoBufferAppendable() override { return false; }
};

// Returns -1 for the start marker or for any step that is not a RecordingItem.
int idAt(UndoBuffer &buffer, int index)
{
    auto *item = dynamic_cast<RecordingItem *>(buffer.peek(index));
    return item ? item->id : -1;
}

// What the page does on undo and redo.
void undo(UndoBuffer &buffer)
{
    // back() returns the step at the current position and moves the position back one. At position
    // 0 it returns the marker, and nothing is applied.
    const UndoBufferItem *item = buffer.back();
    if (!buffer.isNullItem(item)) {
        buffer.lock();
        item->assignToCurrent(false);
        buffer.unlock();
    }
}
void redo(UndoBuffer &buffer)
{
    // next() moves forward and returns that step. At the end it returns the marker.
    const UndoBufferItem *item = buffer.next();
    if (!buffer.isNullItem(item)) {
        buffer.lock();
        item->assignToCurrent(true);
        buffer.unlock();
    }
}

class UndoBufferTest : public ::testing::Test
{
protected:
    void SetUp() override { g_applied.clear(); }
    // After this, positions 1 to 3 hold ids 1 to 3, position 0 is the marker, and the position is
    // 3.
    void appendThree()
    {
        for (int id = 1; id <= 3; ++id) {
            RecordingItem item(id);
            buffer.append(&item);
        }
    }
    UndoBuffer buffer;
};

}  // namespace

TEST_F(UndoBufferTest, NewBufferHoldsOnlyTheSharedStartMarker)
{
    UndoBuffer other;
    // The marker alone gives a count of 1, so position 0 is both the beginning and the end.
    EXPECT_EQ(buffer.count(), 1);
    EXPECT_EQ(buffer.position(), 0);
    EXPECT_TRUE(buffer.isBeginIndex());
    EXPECT_TRUE(buffer.isEndIndex());
    EXPECT_TRUE(buffer.isNullItem(buffer.current()));
    EXPECT_EQ(buffer.current(), other.current()) << "one marker for every buffer";
    EXPECT_TRUE(buffer.current()->timeStamp().isNull());
}

TEST_F(UndoBufferTest, UndoTwiceThenAppendDropsTheTail)
{
    QSignalSpy appended(&buffer, &UndoBuffer::appended);
    appendThree();
    EXPECT_EQ(appended.count(), 3);
    EXPECT_EQ(buffer.position(), 3);
    EXPECT_FALSE(buffer.peek(3)->timeStamp().isNull());
    EXPECT_EQ(buffer.peek(3)->ownerBuffer(), &buffer);

    undo(buffer);
    undo(buffer);
    EXPECT_EQ(g_applied, (std::vector<Applied>{{3, false}, {2, false}}));
    EXPECT_EQ(buffer.position(), 1);
    EXPECT_EQ(buffer.count(), 4) << "the applied steps added none";

    RecordingItem fresh(4);
    // Appending at position 1 drops steps 2 and 3 first. The count goes 4 → 2, then 3 with the new
    // step at position 2.
    buffer.append(&fresh);
    EXPECT_EQ(buffer.position(), 2);
    EXPECT_EQ(buffer.count(), 3);
    EXPECT_EQ(idAt(buffer, 1), 1);
    EXPECT_EQ(idAt(buffer, 2), 4);
}

TEST_F(UndoBufferTest, UndoAtTheStartAndRedoAtTheEndApplyNothing)
{
    undo(buffer);
    EXPECT_EQ(buffer.position(), 0) << "never below the start marker";
    EXPECT_TRUE(g_applied.empty());

    appendThree();
    redo(buffer);
    EXPECT_TRUE(g_applied.empty());
    EXPECT_EQ(buffer.position(), 3);

    // Only three of the five undos apply a step. The last two stop at the marker.
    for (int i = 0; i < 5; ++i)
        undo(buffer);
    EXPECT_EQ(buffer.position(), 0);
    EXPECT_EQ(g_applied.size(), 3u);
    redo(buffer);
    EXPECT_EQ(g_applied.back(), (Applied{1, true}));
    EXPECT_EQ(buffer.position(), 1);
}

TEST_F(UndoBufferTest, LocksStoreNothingAndEmitNothing)
{
    QSignalSpy appended(&buffer, &UndoBuffer::appended);
    RecordingItem item(1);
    buffer.lock();
    buffer.append(&item);
    buffer.unlock();
    // The global lock drops appends just as a buffer's own lock does, and neither emits appended.
    UndoBuffer::lockGlobal();
    EXPECT_TRUE(UndoBuffer::isLockedGlobal());
    buffer.append(&item);
    UndoBuffer::unlockGlobal();
    EXPECT_FALSE(UndoBuffer::isLockedGlobal());
    EXPECT_EQ(buffer.count(), 1);
    EXPECT_EQ(appended.count(), 0);
    buffer.unlock();  // not below zero
    EXPECT_FALSE(buffer.isLocked());
    buffer.append(&item);
    EXPECT_EQ(buffer.count(), 2);
}

TEST_F(UndoBufferTest, PartStepsNeedAChangedValueAndAgreeingParts)
{
    EditorPartsCheckBox part;
    VetoingCheckBox vetoing;
    struct Case {
        const char *name;
        QList<EditorPartsValueTransition> transitions;
        bool appended;
    };
    // A step is kept only if at least one transition changes its value and no part in it vetoes.
    // An empty list is dropped.
    const Case cases[] = {
        {"none", {}, false},
        {"all unchanged", {{&part, "5", "5"}, {&part, "", ""}}, false},
        {"one changed", {{&part, "5", "5"}, {&part, "1", "2"}}, true},
        {"a part vetoes", {{&part, "1", "2"}, {&vetoing, "1", "2"}}, false},
    };
    for (const Case &c : cases) {
        // A new buffer for each case, so a count of 2 means this item was kept.
        UndoBuffer fresh;
        EditorPartsUndoBufferItem item;
        item.transitions = c.transitions;
        fresh.append(&item);
        EXPECT_EQ(fresh.count() == 2, c.appended) << c.name;
    }
}

TEST_F(UndoBufferTest, ReplaceAndRemoveNeverTouchTheStartMarker)
{
    appendThree();
    QSignalSpy changed(&buffer, &UndoBuffer::changed);
    const QDateTime stamp = buffer.peek(2)->timeStamp();
    RecordingItem replacement(9);
    // The replacement takes over the old step's timestamp and owner.
    buffer.replace(2, &replacement);
    EXPECT_EQ(idAt(buffer, 2), 9);
    EXPECT_EQ(buffer.peek(2)->timeStamp(), stamp);
    EXPECT_EQ(buffer.peek(2)->ownerBuffer(), &buffer);

    // Index 0 is the marker and index 4 is past the end when the count is 4, so these four calls
    // change nothing and emit nothing.
    buffer.replace(0, &replacement);
    buffer.replace(4, &replacement);
    buffer.remove(0);
    buffer.remove(4);
    EXPECT_TRUE(buffer.isNullItem(buffer.peek(0)));
    EXPECT_EQ(buffer.count(), 4);
    EXPECT_EQ(changed.count(), 1);

    buffer.remove(3);  // the current step: the position follows back
    EXPECT_EQ(buffer.position(), 2);
    EXPECT_EQ(buffer.count(), 3);
    buffer.select(1);
    buffer.removeAfterCurrent();
    EXPECT_EQ(buffer.count(), 2);
    buffer.clear();
    EXPECT_EQ(buffer.count(), 1);
    EXPECT_EQ(buffer.position(), 0);
    // Four changed signals: one each from replace, remove, removeAfterCurrent and clear.
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(UndoBufferTest, CurrentPullsAStrayPositionBackWithTheMarker)
{
    appendThree();
    // An out-of-range select returns the marker and moves the position to the nearest end: 7 → 3
    // and -2 → 0.
    EXPECT_TRUE(buffer.isNullItem(buffer.select(7)));
    EXPECT_EQ(buffer.position(), 3);
    EXPECT_TRUE(buffer.isNullItem(buffer.select(-2)));
    EXPECT_EQ(buffer.position(), 0);
    EXPECT_TRUE(buffer.isNullItem(buffer.peekPrevious()));
    EXPECT_EQ(dynamic_cast<RecordingItem *>(buffer.peekNext())->id, 1);
}
