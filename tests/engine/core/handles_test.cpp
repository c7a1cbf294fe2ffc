/*
 * Checks that references to scene objects and components stop resolving once their target is gone,
 * and that the slot table refuses stale keys. The reference tests destroy objects, switch the
 * current game instance and downcast, each time asking whether the reference still reads as true.
 * The table tests work on keys made of an index and a generation: a freed index is used again, and
 * the changed generation keeps the old key empty.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game.h"
#include "engine/core/slot_table.h"
#include "support/harness.h"

TEST(Handles, EmptyAfterDestructionAndSlotReuse)
{
    kt::Harness h;
    auto* go = h.scene().CreateObject("a");
    auto* t = go->transform();
    ke::Ref<ke::GameObject> ref(go);
    ke::Ref<ke::Transform> tref(t);
    ke::Ref<ke::Component> cref(tref); // converts to a base
    h.scene().Destroy(go);
    // The frame finalises the deferred destroy, so the slot can be free before the next object is
    // created.
    h.RunFrames(1);
    auto* other = h.scene().CreateObject("b"); // likely reuses the slot
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(tref);
    EXPECT_FALSE(cref);
    EXPECT_TRUE(ke::Ref<ke::GameObject>(other));
    EXPECT_FALSE(ke::Ref<ke::GameObject>(nullptr));
}

TEST(Handles, DoNotResolveInAnotherInstance)
{
    ke::Ref<ke::GameObject> ref;
    {
        // The reference is declared outside this block so that it outlives both harnesses.
        kt::Harness a;
        ref = a.scene().CreateObject("a");
        EXPECT_TRUE(ref);
        kt::Harness b; // now current on this thread
        b.scene().CreateObject("b");
        // The object still lives in the first harness, but a reference resolves against the
        // thread's current instance, now the second.
        EXPECT_FALSE(ref);
    }
    EXPECT_FALSE(ref); // no instance at all
}

TEST(Handles, AsDerived)
{
    struct A : ke::Component
    {
    };
    struct B : A
    {
    };
    kt::Harness h;
    auto* go = h.scene().CreateObject("x");
    ke::Ref<A> a(go->AddComponent<B>());
    EXPECT_TRUE(a.As<B>());
    ke::Ref<A> plain(go->AddComponent<A>());
    // As checks the real type of the object: both references are Ref<A>, but only the first points
    // at a B.
    EXPECT_FALSE(plain.As<B>());
}

TEST(SlotTable, RemovedKeysStayEmptyAndTheLastFreedSlotIsFilledFirst)
{
    ke::SlotTable<int*> table;
    int values[5] = {};
    ke::SlotKey a = table.Add(&values[0]), b = table.Add(&values[1]), c = table.Add(&values[2]);
    EXPECT_EQ(table.Remove(a), &values[0]);
    EXPECT_EQ(table.Remove(c), &values[2]);
    EXPECT_EQ(table.Remove(c), nullptr); // twice: the second is stale
    EXPECT_EQ(table.LiveCount(), 1u);

    // Slots 0 and 2 were freed in that order, so c2 gets 2, a2 gets 0 and d opens slot 3. d stores
    // the same pointer a once had, yet a's key must still find nothing.
    ke::SlotKey c2 = table.Add(&values[3]), a2 = table.Add(&values[4]), d = table.Add(&values[0]);
    struct Case
    {
        const char* what;
        ke::SlotKey key;
        int* expect;
    };
    const Case cases[] = {{"a, removed", a, nullptr},
                          {"b, never removed", b, &values[1]},
                          {"c, removed", c, nullptr},
                          {"c's slot refilled", c2, &values[3]},
                          {"a's slot refilled", a2, &values[4]},
                          {"a new slot", d, &values[0]}};
    for (const Case& k : cases)
    {
        // Find gives a pointer to the stored value, or null for a stale key, hence the double
        // indirection.
        int* const* found = table.Find(k.key);
        EXPECT_EQ(found ? *found : nullptr, k.expect) << k.what;
    }
    EXPECT_EQ(c2.index, c.index);
    EXPECT_EQ(a2.index, a.index);
    EXPECT_EQ(d.index, 3u);
    EXPECT_NE(c2.gen, c.gen);
    EXPECT_EQ(table.SlotCount(), 4u);
    EXPECT_EQ(table.LiveCount(), 4u);
}

TEST(SlotTable, AValueDestroyedOnRemovalMayAddToTheTable)
{
    struct Node;
    using Table = ke::SlotTable<std::unique_ptr<Node>>;
    struct Node
    {
        // Stays null in the nodes the destructor adds, so they add nothing when the table itself
        // is destroyed.
        Table* table = nullptr;
        ~Node()
        {
            // Enough additions to move the slot storage while the removed slot is being emptied.
            if (table)
                for (int i = 0; i < 64; ++i) table->Add(std::make_unique<Node>());
        }
    };
    Table table;
    auto first = std::make_unique<Node>();
    first->table = &table;
    ke::SlotKey key = table.Add(std::move(first));
    table.Remove(key);
    EXPECT_EQ(table.Find(key), nullptr);
    EXPECT_EQ(table.LiveCount(), 64u);
    // One addition refills the freed slot and the other 63 open new ones: 1 + 63 = 64.
    EXPECT_EQ(table.SlotCount(), 64u); // the freed slot was the first one refilled
}
