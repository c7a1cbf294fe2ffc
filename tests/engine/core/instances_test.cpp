// Several game instances side by side: each thread's run equals the same seed run alone.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/game.h"

namespace
{

// A small busy scene: components that draw random numbers, spawn and destroy objects and wait in
// routines; every event goes to the instance's trace.
struct Spawner : ke::Component
{
    std::vector<std::string>* trace = nullptr;
    int spawned = 0;

    ke::Routine Life(ke::Ref<ke::GameObject> obj, float delay)
    {
        co_await ke::Seconds(delay);
        if (auto* o = obj.Get())
        {
            trace->push_back(ke::Str(ke::Game::Current()->time.frameCount, " die ", o->name()));
            scene().Destroy(o);
        }
    }
    void Update() override
    {
        ke::Game* g = ke::Game::Current();
        if (g->random.Value() < 0.3f)
        {
            auto* o = scene().CreateObject(ke::Str("o", spawned++));
            float d = g->random.Range(0.0f, 0.5f);
            trace->push_back(ke::Str(g->time.frameCount, " spawn ", o->name(), " ", d));
            StartRoutine(Life(o, d));
        }
    }
};

std::vector<std::string> RunScene(uint64_t seed, int frames)
{
    ke::GameConfig cfg;
    cfg.seed = seed;
    ke::Game game(std::move(cfg));
    ke::GameScope scope(game);
    std::vector<std::string> trace;
    auto* s = game.scene.CreateObject("spawner")->AddComponent<Spawner>();
    s->trace = &trace;
    game.RunFrames(frames);
    trace.push_back(ke::Str("objects ", game.scene.ObjectCount()));
    return trace;
}

} // namespace

TEST(Instances, TwoThreadsEachMatchTheirSeedRunAlone)
{
    const int frames = 600;
    auto alone1 = RunScene(7, frames);
    auto alone2 = RunScene(8, frames);
    ASSERT_NE(alone1, alone2);
    std::vector<std::string> t1, t2;
    std::thread a([&] { t1 = RunScene(7, frames); });
    std::thread b([&] { t2 = RunScene(8, frames); });
    a.join();
    b.join();
    EXPECT_EQ(t1, alone1);
    EXPECT_EQ(t2, alone2);
    EXPECT_EQ(ke::Game::Current(), nullptr);
}
