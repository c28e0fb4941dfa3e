/*
 * Tests PrioritizedQueue over shared pointers. Dequeue takes from the lowest-numbered non-empty
 * level, order is kept within a level, and enqueues outside 0 to the constructor's maximum are
 * ignored. drain dequeues until it gets a null pointer. Item counts its droppedFromQueue calls, so
 * the tests can see which elements a clear removed.
 */
#include "comm/prioritizedqueue.h"

#include <gtest/gtest.h>

#include <QSharedPointer>

#include <vector>

using kyv::vyro::comm::PrioritizedQueue;

namespace {

struct Item {
    int id = 0;
    int *droppedCount = nullptr;
    // Counts only when a counter was given; items made with just an id ignore the call.
    void droppedFromQueue()
    {
        if (droppedCount)
            ++*droppedCount;
    }
};
using ItemPtr = QSharedPointer<Item>;

std::vector<int> drain(PrioritizedQueue<ItemPtr> &queue)
{
    std::vector<int> ids;
    while (ItemPtr item = queue.dequeue())
        ids.push_back(item->id);
    return ids;
}

}  // namespace

TEST(PrioritizedQueue, TakesLowestLevelFirstAndKeepsOrderWithinALevel)
{
    struct Case {
        const char *name;
        std::vector<std::pair<int, int>> enqueued;  // (id, level)
        std::vector<int> expected;
    };
    // In "mixed": level 0 gives 2, level 1 gives 5, level 3 gives 3 then 6, and level 4 gives 1
    // then 4.
    const Case cases[] = {
        {"level 4 after level 3", {{1, 4}, {2, 3}}, {2, 1}},
        {"one level keeps order", {{1, 3}, {2, 3}, {3, 3}}, {1, 2, 3}},
        {"mixed", {{1, 4}, {2, 0}, {3, 3}, {4, 4}, {5, 1}, {6, 3}}, {2, 5, 3, 6, 1, 4}},
        {"invalid levels ignored", {{1, 5}, {2, -1}, {3, 2}, {4, 99}}, {3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Built with 4, levels 0 to 4 are accepted, as the case "level 4 after level 3" shows.
        PrioritizedQueue<ItemPtr> queue(4);
        for (auto [id, level] : c.enqueued) {
            ItemPtr item(new Item{id});
            queue.enqueue(item, level);
        }
        EXPECT_EQ(drain(queue), c.expected);
        EXPECT_TRUE(queue.isEmpty());
        // Yields -1 when no level holds an element.
        EXPECT_EQ(queue.findUnemptyQueueIndex(), -1);
    }
}

TEST(PrioritizedQueue, LevelQueriesAndClearsTellDroppedElements)
{
    int dropped = 0;
    PrioritizedQueue<ItemPtr> queue(4);
    // The level doubles as the id, giving one item at level 3 and two at level 4.
    for (int level : {3, 4, 4}) {
        ItemPtr item(new Item{level, &dropped});
        queue.enqueue(item, level);
    }
    EXPECT_FALSE(queue.isEmpty());
    EXPECT_TRUE(queue.isEmpty(0u));
    EXPECT_FALSE(queue.isEmpty(4u));
    // A level past the highest reads as empty.
    EXPECT_TRUE(queue.isEmpty(7u));
    EXPECT_EQ(queue.findUnemptyQueueIndex(), 3);

    queue.clear(9);  // beyond the highest level: nothing happens
    EXPECT_EQ(queue.count(), 3);
    // Clearing level 4 drops its two items, and each is counted through droppedFromQueue.
    queue.clear(4);
    EXPECT_EQ(dropped, 2);
    EXPECT_EQ(queue.count(), 1);
    queue.clear();
    EXPECT_EQ(dropped, 3);
    EXPECT_TRUE(queue.isEmpty());

    // Still usable after all that.
    ItemPtr item(new Item{42});
    queue.enqueue(item, 0);
    EXPECT_EQ(drain(queue), std::vector<int>{42});
}

TEST(PrioritizedQueue, WakesAnIdleConsumerOnceOnTheNextEnqueue)
{
    PrioritizedQueue<ItemPtr> queue(4);
    int wakes = 0;
    // The hook should fire only on an enqueue that follows a dequeueOrMarkIdle returning null.
    queue.setWakeHook([&] { ++wakes; });

    ItemPtr a(new Item{1});
    queue.enqueue(a, 3);
    EXPECT_EQ(wakes, 0) << "the consumer never went idle";
    EXPECT_EQ(queue.dequeueOrMarkIdle()->id, 1);
    EXPECT_FALSE(queue.dequeueOrMarkIdle());  // idle now
    queue.enqueue(a, 3);
    // The consumer was already woken by the previous enqueue, so wakes stays at 1.
    queue.enqueue(a, 4);
    EXPECT_EQ(wakes, 1) << "one wake per idle period";
}
