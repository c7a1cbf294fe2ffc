/*
 * Spawns, recycles and clears objects through MonoFactoryBase, using small prefab files written to
 * a temporary asset folder. SpawnObject takes a spare from the pool or instantiates the template,
 * then lists the object as handed out; Recycle takes it off the lists, deactivates it and gives it
 * to the pool, which may destroy it. Destroyed objects read as gone through ke::Ref at once but
 * leave the scene only when a frame runs, so the tests step a frame before counting objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "engine/assets/asset_loader.h"
#include "framework/framework_types.h"
#include "framework/mono_factory_base.h"
#include "framework_test_util.h"
#include "support/harness.h"

using ZevBasic::Common::MonoFactoryBase;
using ZevBasic::Common::ResMonoBase;

namespace
{

struct Effect : ResMonoBase
{
    float power = 0;
    std::function<void(Effect&)> onDisable;
    void OnDisable() override
    {
        // Most tests set no hook, and calling an empty std::function would throw.
        if (onDisable) onDisable(*this);
    }
};

const char* kEffect = "Assets/Test/Boom.prefab";
const char* kPlain = "Assets/Test/Plain.prefab";
const char* kMissing = "Assets/Test/Missing.prefab";

void RegisterTestTypes()
{
    // The component registry is global while a fixture is built for each test, so the types are
    // registered once per process.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ZevBasic::RegisterFrameworkTypes();
                       ke::ComponentRegistry::Global()
                           .Register<Effect>("TestEffect")
                           .Inherit<ResMonoBase>()
                           .Field("power", &Effect::power);
                   });
}

struct FactoryFixture
{
    // Members are destroyed in reverse order: the factory goes first, while the harness that owns
    // its loader still exists, and the asset folder goes last.
    kt::TempAssets assets;
    kt::Harness h;
    ke::AssetLoader* loader = nullptr;
    std::unique_ptr<MonoFactoryBase<Effect>> factory;

    FactoryFixture()
    {
        RegisterTestTypes();
        assets.Write(kEffect, R"({"name": "Boom", "components": [{"type": "TestEffect", "power": 2.5}]})");
        assets.Write(kPlain, R"({"name": "Plain"})");
        // The game takes ownership of the loader; the fixture and the factory only keep a pointer
        // to it.
        loader = &h.game().SetService(std::make_unique<ke::AssetLoader>(assets.root()));
        factory = std::make_unique<MonoFactoryBase<Effect>>(loader);
    }
    size_t Listed() const { return factory->ObjectList.size(); }
};

} // namespace

TEST(MonoFactoryBase, SpawnsFromTheTemplate)
{
    FactoryFixture f;
    Effect* e = f.factory->SpawnObject(kEffect, ke::Vec3{1, 2, 0});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ResPath, kEffect);
    EXPECT_EQ(e->power, 2.5f);
    EXPECT_EQ(e->gameObject()->name(), "Boom(Clone)");
    EXPECT_TRUE(e->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(e->transform()->position().x, 1);
    EXPECT_FLOAT_EQ(e->transform()->position().y, 2);
    EXPECT_EQ(f.Listed(), 1u);
    EXPECT_EQ(f.factory->ActiveList.size(), 1u);
}

TEST(MonoFactoryBase, RecycledObjectsAreReused)
{
    FactoryFixture f;
    Effect* e = f.factory->SpawnObject(kEffect);
    f.factory->Recycle(kEffect, e);
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_EQ(f.Listed(), 0u);
    EXPECT_TRUE(f.factory->ActiveList.empty());
    Effect* again = f.factory->SpawnObject(kEffect);
    // The same pointer comes back, so the spare was reused and the template was not instantiated
    // again.
    EXPECT_EQ(again, e);
    EXPECT_TRUE(again->gameObject()->activeSelf());
}

TEST(MonoFactoryBase, RecycleUnlistsAndDeactivatesBeforeThePoolMayDestroy)
{
    FactoryFixture f;
    f.factory->m_PoolManager->SetMaxLimit(0); // every recycled object is surplus
    Effect* e = f.factory->SpawnObject(kEffect);
    // The reference can be tested after the object is destroyed, which the raw pointer does not
    // allow.
    ke::Ref<Effect> ref(e);
    bool sawDisable = false;
    // Runs inside Recycle and pins its order: by the time OnDisable is called the object is off
    // the list, but its destruction has not begun.
    e->onDisable = [&](Effect& self)
    {
        sawDisable = true;
        EXPECT_FALSE(self.gameObject()->destroying());
        EXPECT_EQ(f.Listed(), 0u);
    };
    f.factory->Recycle(kEffect, e);
    EXPECT_TRUE(sawDisable);
    EXPECT_FALSE(ref); // destroyed by the full pool
    f.h.RunFrames(1);
    EXPECT_EQ(f.h.scene().Find("Boom(Clone)", true), nullptr);
}

TEST(MonoFactoryBase, ClearAllDestroysSparesAndHandedOutObjects)
{
    FactoryFixture f;
    ke::Ref<Effect> a = f.factory->SpawnObject(kEffect);
    ke::Ref<Effect> b = f.factory->SpawnObject(kEffect);
    ke::Ref<Effect> c = f.factory->SpawnObject(kEffect);
    // This leaves b as a spare in the pool while a and c are still handed out, so ClearAll has to
    // reach both groups.
    f.factory->Recycle(kEffect, b);
    f.factory->ClearAll();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    EXPECT_TRUE(f.factory->ObjectList.empty());
    EXPECT_TRUE(f.factory->ActiveList.empty());
    f.h.RunFrames(1);
    EXPECT_EQ(f.h.scene().ObjectCount(), 0u);
    // The factory still works afterwards.
    EXPECT_NE(f.factory->SpawnObject(kEffect), nullptr);
}

TEST(MonoFactoryBase, BadTemplatesCreateNothing)
{
    FactoryFixture f;
    EXPECT_EQ(f.factory->SpawnObject(kMissing), nullptr);
    EXPECT_TRUE(f.h.log().Contains("Missing.prefab"));
    f.h.log().Clear();
    // This template loads and is instantiated before the component is found to be missing, so the
    // instance has to be destroyed again; the frame below lets that finish.
    EXPECT_EQ(f.factory->SpawnObject(kPlain), nullptr);
    EXPECT_TRUE(f.h.log().Contains("Assets/Test/Plain.prefab: the template's root has no Effect component"));
    f.h.RunFrames(1);
    EXPECT_EQ(f.h.scene().ObjectCount(), 0u); // the instance without an Effect went again
    EXPECT_EQ(f.Listed(), 0u);
}

TEST(MonoFactoryBase, SpareDestroyedWhilePooledIsPassedOver)
{
    FactoryFixture f;
    Effect* e = f.factory->SpawnObject(kEffect);
    f.factory->Recycle(kEffect, e);
    f.h.scene().Destroy(e->gameObject()); // say, with the level it was parented to
    f.h.RunFrames(1);
    Effect* fresh = f.factory->SpawnObject(kEffect);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
    // A count of zero shows that the dead spare was dropped from the pool and not merely skipped.
    EXPECT_EQ(f.factory->m_PoolManager->Count(kEffect), 0u);
}

TEST(MonoFactoryBase, DestroyEndsTheFactory)
{
    FactoryFixture f;
    ke::Ref<Effect> spare = f.factory->SpawnObject(kEffect);
    f.factory->Recycle(kEffect, spare);
    f.factory->Destroy();
    EXPECT_FALSE(spare);
    EXPECT_EQ(f.factory->assets, nullptr);
    // With its loader pointer cleared, the factory answers a spawn request with null.
    EXPECT_EQ(f.factory->SpawnObject(kEffect), nullptr);
    EXPECT_NE(f.h.game().FindService<ke::AssetLoader>(), nullptr); // the game's loader lives on
}
