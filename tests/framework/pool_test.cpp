/*
 * Checks how object pools create, reuse and destroy objects, first for a single pool and then for
 * a manager that keeps a pool per key. The single-pool tests plug in a recording creator and
 * destroyer that number the objects from 1, so an expected id tells which creation an object came
 * from. The creator can deliver at once or store the delivery callbacks, which lets a test choose
 * when a late object arrives: after a request returned, after a clear, or after the pool is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/pool_manager.h"

using ZevBasic::Common::ObjectPool;
using ZevBasic::Common::PoolManager;

namespace
{

struct Item
{
    int id = 0;
};
using ItemPtr = std::shared_ptr<Item>;

/// A creator and destroyer that record what they did; `late` keeps deliveries for later.
struct Maker
{
    int made = 0;
    bool late = false;
    std::vector<std::function<void(ItemPtr)>> pending;
    std::vector<int> destroyed;

    ObjectPool<ItemPtr>::Creator Creator()
    {
        // The lambda holds a pointer to this Maker, so the Maker has to outlive the pool; the
        // tests declare it first.
        return [this](std::function<void(ItemPtr)> deliver)
        {
            if (late)
                pending.push_back(std::move(deliver));
            else
                deliver(New());
        };
    }
    ObjectPool<ItemPtr>::Destroyer Destroyer()
    {
        return [this](ItemPtr p) { destroyed.push_back(p ? p->id : -1); };
    }
    ItemPtr New() { return std::make_shared<Item>(Item{++made}); }
    void DeliverAll()
    {
        // Take the list out first: a callback that asks the pool for another object would append
        // to pending, and that must not disturb the loop.
        auto all = std::move(pending);
        pending.clear();
        for (auto& d : all) d(New());
    }
};

} // namespace

TEST(ObjectPool, SyncCreatorHandsOutNewObjects)
{
    Maker m;
    ObjectPool<ItemPtr> pool(m.Creator(), m.Destroyer());
    ItemPtr a = pool.Get();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(pool.Count(), 0u);
}

TEST(ObjectPool, LateCreatorDeliversOnlyThroughGetAsync)
{
    Maker m;
    m.late = true;
    ObjectPool<ItemPtr> pool(m.Creator(), m.Destroyer());
    // The creator stores the delivery, so Get has nothing to return; that request becomes id 1
    // when DeliverAll runs, and the one below becomes id 2.
    EXPECT_FALSE(pool.Get());
    ItemPtr got;
    pool.GetAsync([&](ItemPtr p) { got = p; });
    EXPECT_FALSE(got);
    m.DeliverAll();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->id, 2);
    // The delivery for Get() came after it returned: destroyed, not lost.
    EXPECT_EQ(m.destroyed, (std::vector<int>{1}));
}

TEST(ObjectPool, LimitDestroysTheSurplusAndSparesComeBackInOrder)
{
    Maker m;
    ObjectPool<ItemPtr> pool(m.Creator(), m.Destroyer());
    pool.SetMaxLimit(2);
    ItemPtr a = pool.Get(), b = pool.Get(), c = pool.Get();
    pool.Add(a);
    pool.Add(b);
    pool.Add(c);
    // With a limit of 2, a and b fill the pool and c, id 3, is destroyed on Add.
    EXPECT_EQ(m.destroyed, (std::vector<int>{3}));
    EXPECT_EQ(pool.Get(), a);
    ItemPtr viaAsync;
    pool.GetAsync([&](ItemPtr p) { viaAsync = p; });
    EXPECT_EQ(viaAsync, b);
    EXPECT_EQ(pool.Get()->id, 4); // empty again: a new one
}

TEST(ObjectPool, ClearDestroysSpares)
{
    Maker m;
    ObjectPool<ItemPtr> pool(m.Creator(), m.Destroyer());
    pool.Add(m.New());
    pool.Add(m.New());
    pool.Clear();
    EXPECT_EQ(m.destroyed, (std::vector<int>{1, 2}));
    EXPECT_EQ(pool.Count(), 0u);

    ObjectPool<ItemPtr> noDestroyer(m.Creator());
    noDestroyer.Add(m.New());
    noDestroyer.Clear();
    EXPECT_EQ(noDestroyer.Count(), 0u);
}

TEST(ObjectPool, LateDeliveryAfterClearOrDestructionIsDestroyed)
{
    Maker m;
    m.late = true;
    int delivered = 0;
    {
        ObjectPool<ItemPtr> pool(m.Creator(), m.Destroyer());
        pool.GetAsync([&](ItemPtr) { ++delivered; });
        // The clear cuts off the request in flight: its object, id 1, goes to the destroyer and
        // the callback is not run.
        pool.Clear();
        m.DeliverAll();
        EXPECT_EQ(m.destroyed, (std::vector<int>{1}));
        pool.GetAsync([&](ItemPtr) { ++delivered; });
    }
    m.DeliverAll(); // the pool is gone
    EXPECT_EQ(m.destroyed, (std::vector<int>{1, 2}));
    EXPECT_EQ(delivered, 0);
}

TEST(ObjectPool, NoCreator)
{
    ObjectPool<ItemPtr> pool;
    EXPECT_FALSE(pool.Get());
    bool called = false;
    pool.GetAsync(
        [&](ItemPtr p)
        {
            called = true;
            EXPECT_FALSE(p);
        });
    EXPECT_TRUE(called);
}

TEST(PoolManager, NewKeyWithoutCreatorGivesNoneAndMakesNoPool)
{
    PoolManager<std::string, ItemPtr> pm;
    EXPECT_FALSE(pm.Get("fx"));
    bool called = false;
    // The callback has to run with an empty pointer; called stays false if it is skipped or gets
    // an object.
    pm.GetAsync("fx", [&](ItemPtr p) { called = !p; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(pm.HasPool("fx"));
    pm.Add("fx", std::make_shared<Item>());
    EXPECT_TRUE(pm.HasPool("fx"));
    EXPECT_TRUE(pm.Get("fx"));
    EXPECT_FALSE(pm.Get("fx")); // the pool's creator delivers none
}

TEST(PoolManager, KeyedCreationLimitsAndClearing)
{
    std::vector<std::string> made, destroyed;
    PoolManager<std::string, ItemPtr> pm(
        [&](const std::string& key, std::function<void(ItemPtr)> deliver)
        {
            made.push_back(key);
            deliver(std::make_shared<Item>(Item{int(made.size())}));
        },
        [&](const std::string& key, ItemPtr) { destroyed.push_back(key); });
    ItemPtr a1 = pm.Get("a");
    pm.SetMaxLimit(1); // pools made from now on
    ItemPtr b1 = pm.Get("b"), b2 = pm.Get("b");
    EXPECT_EQ(made, (std::vector<std::string>{"a", "b", "b"}));

    pm.Add("a", a1);
    pm.Add("a", std::make_shared<Item>()); // "a" has no limit
    pm.Add("b", b1);
    pm.Add("b", b2); // over "b"'s limit
    EXPECT_EQ(destroyed, (std::vector<std::string>{"b"}));
    // Pool "a" was made before the limit was set, so it keeps both spares, while "b" was made
    // after it and destroys its second.
    EXPECT_EQ(pm.Count("a"), 2u);

    pm.Clear("b");
    EXPECT_EQ(destroyed, (std::vector<std::string>{"b", "b"}));
    EXPECT_FALSE(pm.HasPool("b"));
    pm.ClearAll();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"b", "b", "a", "a"}));
    EXPECT_TRUE(pm.pools.empty());
}
