/*
 * Runs four game instances side by side on their own threads and checks that the framework
 * services stay separate, then checks that the framework component types can be built from a
 * template. In the threaded test a thread creates a harness, sets up an event receiver, a timer, a
 * cooldown and a shared value, waits at a barrier, and runs frames while dispatching events.
 * Results go into a slot used by that thread alone and are compared on the main thread after the
 * joins, so the slots need no lock.
 */
#include <gtest/gtest.h>

#include <barrier>
#include <thread>

#include "engine/assets/template.h"
#include "framework/cd_mgr.h"
#include "framework/event_dispatch.h"
#include "framework/framework_types.h"
#include "framework/res_mono_base.h"
#include "framework/shared_value.h"
#include "framework/timer_manager.h"
#include "framework_test_util.h"
#include "support/harness.h"

using EventDispatchSync::EventDispatch;

namespace
{

struct Tally
{
    int value = 0;
};

struct Result
{
    int received = 0;
    int completions = 0;
    int cooldownsOver = 0;
    int shared = 0;
};

// One game instance per thread, all using the same "static" services at the same time.
void RunInstance(int index, std::barrier<>& sync, Result& out)
{
    kt::Harness h;
    EventDispatch::RegisterReceiver<int>(EventDispatchSync::EventConst::UpdateGold, &out,
                                         [&](const int& v) { out.received += v; });
    // The 0.5 s run and the 0.25 s cooldown below both end well inside the 100 frames, which at 60
    // frames a second last about 1.67 s.
    auto timer = std::make_shared<TimerCountDown::Timer>(
        0.5f, nullptr, [&] { ++out.completions; }, true, 0, 1.f);
    TimerCountDown::Timer::Resgistar(timer);
    ZevBasic::Common::CDMgr::Instance()->OnCDOver = [&](const std::string&) { ++out.cooldownsOver; };
    ZevBasic::Common::CDMgr::SetCDStatic("skill", 0.25f);
    EventDispatchSync::SharedValue<Tally>::sData()->value = index;
    // Hold here until the four threads have registered, so receivers shared between threads would
    // show up as extra counts, up to 400 instead of 100.
    sync.arrive_and_wait();
    for (int i = 0; i < 100; ++i)
    {
        EventDispatch::Dispatch(EventDispatchSync::EventConst::UpdateGold, 1);
        h.RunFrames(1);
    }
    // Wait again before reading: if the value were common to the threads, they would read the same
    // index and at most one check against i could hold.
    sync.arrive_and_wait();
    out.shared = EventDispatchSync::SharedValue<Tally>::sData()->value;
}

} // namespace

TEST(GameInstances, FrameworkServicesAreSeparatePerThread)
{
    constexpr int kThreads = 4;
    std::barrier sync(kThreads);
    Result results[kThreads];
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(RunInstance, i, std::ref(sync), std::ref(results[i]));
    for (auto& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(results[i].received, 100);
        EXPECT_EQ(results[i].completions, 1);
        EXPECT_EQ(results[i].cooldownsOver, 1);
        EXPECT_EQ(results[i].shared, i);
    }
}

TEST(FrameworkTypes, RegisteredForTemplates)
{
    ZevBasic::RegisterFrameworkTypes();
    ZevBasic::RegisterFrameworkTypes(); // idempotent
    auto& r = ke::ComponentRegistry::Global();
    ASSERT_NE(r.Find("TimerManager"), nullptr);
    ASSERT_NE(r.Find("CDMgr"), nullptr);
    ASSERT_NE(r.Find("ResMonoBase"), nullptr);
    EXPECT_NE(r.Find("ResMonoBase")->FindField("ResPath"), nullptr);

    kt::TempAssets assets;
    assets.Write("Assets/Test/Managers.prefab",
                 R"({"name": "Managers", "components": [{"type": "TimerManager"}, {"type": "CDMgr"},
                     {"type": "ResMonoBase", "ResPath": "Assets/Test/Managers.prefab"}]})");
    kt::Harness h;
    h.game().SetService(std::make_unique<ke::AssetLoader>(assets.root()));
    ke::GameObject* go = ke::InstantiatePath("Assets/Test/Managers.prefab");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(TimerCountDown::TimerManager::Instance(), go->GetComponent<TimerCountDown::TimerManager>());
    EXPECT_EQ(ZevBasic::Common::CDMgr::Instance(), go->GetComponent<ZevBasic::Common::CDMgr>());
    EXPECT_EQ(go->GetComponent<ZevBasic::Common::ResMonoBase>()->ResPath, "Assets/Test/Managers.prefab");
}
