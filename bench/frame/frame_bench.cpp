// (a) One fixed step of a stress level through the whole game — a level with more than 200 bodies
// (enemies, coins, fragments, darts and the hero in flight) — against a bare Box2D world holding copies
// of the same bodies, stepped alone. (b) A whole headless frame (logic and physics, no pictures) of the
// busiest shipped level while the hero flies. Prints the times and, last, "ratio: game step / bare".
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "enemies/kest_enemy.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/game.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics.h"
#include "game/game_logic.h"
#include "game/game_main.h"
#include "game/game_start.h"
#include "game/start_level.h"
#include "hero/kest_player.h"
#include "support/harness.h"
#include "support/ui_driver.h"
#include "tasks/kest_task_mgr.h"

namespace
{

constexpr int kFrames = 60; // timed frames per run: about 50 fixed steps of flight
const char* kEnemy = "Assets/KestGame/Resources/Game/Character/Enemy.prefab";
const char* kCoin = "Assets/KestGame/Resources/Game/Effect/Item_Gold.prefab";

std::string Assets()
{
    const char* env = std::getenv("KEST_ASSETS");
    return env ? env : KEST_SOURCE_ASSETS;
}

/// A game booted to the hall with the level types registered.
struct Booted
{
    kt::Harness h;
    kt::UiDriver ui{h};
    Booted()
    {
        kest::RegisterLevelTypes();
        h.game().SetService(std::make_unique<ke::AssetLoader>(Assets()));
        kest::LoadGameScene();
        h.RunFrames(1);
    }
    kest::KestTaskMgr* mgr()
    {
        kest::GameLogic* l = kest::GameLogic::Current();
        return l ? l->KestTaskMgr.Get() : nullptr;
    }
    /// Starts `level`, waits until she can be aimed, and launches her with a drag.
    bool Launch(int level, ke::Vec2 pull)
    {
        std::string why;
        if (!kest::StartLevel(kest::GameMode::Main, level, why)) return false;
        for (int i = 0; i < 600; ++i)
        {
            kest::KestTaskMgr* m = mgr();
            kest::KestPlayer* p = m ? m->player.Get() : nullptr;
            if (kest::GameMain::Ins()->gameStatus() == kest::GameStatus::Play && p &&
                p->State() == kest::PlayerStatus::Throw && i > 120)
                break;
            h.RunFrames(1);
        }
        ui.Drag({540, 900}, {540 + pull.x, 900 + pull.y}, 0.1);
        kest::KestTaskMgr* m = mgr();
        return m && m->player && m->player->State() == kest::PlayerStatus::Throwing;
    }
};

// [SECTION] The stress level

/// Level 1 with a floor across the view and, on it and above it, 60 enemies, 60 coins, 60 fragments and
/// 20 flying darts; the hero is launched.
struct StressLevel : Booted
{
    bool ok = false;
    StressLevel()
    {
        if (!Launch(1, {-150, -120})) return;
        kest::KestTaskMgr* m = mgr();
        ke::Scene& s = h.scene();
        ke::Layers& layers = s.layers();
        ke::GameObject* floor = s.CreateObject("Floor", m->transform());
        floor->SetLayer(layers.NameToLayer("Grid"));
        floor->AddComponent<ke::Terrain>()->SetPoints({{-7, -6}, {7, -6}});
        kest::GameMain* gm = kest::GameMain::Ins();
        for (int i = 0; i < 60; ++i)
        {
            auto* e = gm->CreateGameObjectPath<kest::KestEnemy>(kEnemy, m->transform());
            if (!e) return;
            e->transform()->SetPosition({-4.8f + 0.64f * float(i % 16), -6.0f + 1.6f * float(i / 16), 0});
            e->Init({}, {1, 1, 1});
        }
        for (int i = 0; i < 60; ++i)
        {
            ke::GameObject* c = gm->CreateGameObjectPath(kCoin, m->transform());
            if (!c) return;
            c->transform()->SetPosition({-4.5f + 0.6f * float(i % 15), 1.0f + 0.6f * float(i / 15), 0});
        }
        int fragment = layers.NameToLayer("Fragment");
        for (int i = 0; i < 60; ++i)
        {
            ke::GameObject* f = s.CreateObject("Fragment", m->transform());
            f->SetLayer(fragment);
            f->transform()->SetPosition({-4.5f + 0.3f * float(i % 30), 4.0f + 0.4f * float(i / 30), 0});
            f->AddComponent<ke::Rigidbody2D>();
            f->AddComponent<ke::PolygonCollider2D>()->SetPoints(
                {{-0.1f, -0.08f}, {0.12f, -0.1f}, {0.05f, 0.11f}});
        }
        int dart = layers.NameToLayer("EnemyFB");
        for (int i = 0; i < 20; ++i)
        {
            ke::GameObject* d = s.CreateObject("FB", m->transform());
            d->SetLayer(dart);
            d->transform()->SetPosition({4.5f, -4.0f + 0.5f * float(i), 0});
            auto* rb = d->AddComponent<ke::Rigidbody2D>();
            rb->SetBodyType(ke::RigidbodyType2D::Kinematic);
            rb->SetVelocity({-6, 0});
            d->AddComponent<ke::CircleCollider2D>()->SetRadius(0.15f);
            d->GetComponent<ke::CircleCollider2D>()->SetTrigger(true);
        }
        h.RunFrames(2); // everything joins the world
        ok = true;
    }
};

/// A bare Box2D world with a copy of every body and fixture of `from` (sensors kept out of contacts
/// and layers filtered as the game's world does).
struct BareCopy : b2ContactFilter
{
    b2World world{{0, -9.81f}};
    bool collides[32][32];

    explicit BareCopy(ke::PhysicsWorld& ours)
    {
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b) collides[a][b] = !ours.GetIgnoreLayerCollision(a, b);
        world.SetContactFilter(this);
        for (b2Body* b = ours.box2d().GetBodyList(); b; b = b->GetNext())
        {
            b2BodyDef d;
            d.type = b->GetType();
            d.position = b->GetPosition();
            d.angle = b->GetAngle();
            d.linearVelocity = b->GetLinearVelocity();
            d.angularVelocity = b->GetAngularVelocity();
            d.linearDamping = b->GetLinearDamping();
            d.angularDamping = b->GetAngularDamping();
            d.gravityScale = b->GetGravityScale();
            d.fixedRotation = b->IsFixedRotation();
            d.bullet = b->IsBullet();
            d.awake = b->IsAwake();
            d.enabled = b->IsEnabled();
            b2Body* copy = world.CreateBody(&d);
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                ke::Collider2D* c = ke::ColliderOf(f);
                fd.userData.pointer = uintptr_t(c ? c->layer() + 1 : 0);
                copy->CreateFixture(&fd);
            }
            if (d.type == b2_dynamicBody)
            {
                b2MassData md;
                b->GetMassData(&md);
                copy->SetMassData(&md);
            }
        }
    }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override
    {
        if (a->IsSensor() || b->IsSensor()) return false;
        uintptr_t la = a->GetUserData().pointer, lb = b->GetUserData().pointer;
        return !la || !lb || collides[la - 1][lb - 1];
    }
    int bodies() const { return world.GetBodyCount(); }
};

int gBodies = 0;

void BM_GameStep(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto level = std::make_unique<StressLevel>();
        if (!level->ok) return state.SkipWithError("the stress level did not build");
        gBodies = ke::Physics2D()->box2d().GetBodyCount();
        uint64_t steps0 = uint64_t(level->h.game().time.time / 0.02 + 0.5);
        state.ResumeTiming();
        level->h.RunFrames(kFrames);
        state.PauseTiming();
        uint64_t steps = uint64_t(level->h.game().time.time / 0.02 + 0.5) - steps0;
        state.counters["steps"] = double(steps);
        level.reset();
        state.ResumeTiming();
    }
}

void BM_BareStep(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto level = std::make_unique<StressLevel>();
        if (!level->ok) return state.SkipWithError("the stress level did not build");
        auto bare = std::make_unique<BareCopy>(*ke::Physics2D());
        state.ResumeTiming();
        for (int i = 0; i < 50; ++i)
            bare->world.Step(ke::PhysicsWorld::kFixedStep, ke::PhysicsWorld::kVelocityIterations,
                             ke::PhysicsWorld::kPositionIterations);
        state.PauseTiming();
        state.counters["steps"] = 50;
        bare.reset();
        level.reset();
        state.ResumeTiming();
    }
}

void BM_FlightFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto game = std::make_unique<Booted>();
        if (!game->Launch(2, {-100, -175})) return state.SkipWithError("level 2 did not launch");
        state.ResumeTiming();
        game->h.RunFrames(kFrames);
        state.PauseTiming();
        state.counters["steps"] = kFrames; // frames, for the per-frame figure
        game.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_GameStep)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_BareStep)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_FlightFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

/// Keeps the best time per step (or per frame) of each benchmark.
class StepReporter : public benchmark::ConsoleReporter
{
public:
    StepReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
        {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            auto it = r.counters.find("steps");
            double steps = it == r.counters.end() ? 1 : double(it->second);
            if (steps <= 0) continue;
            double us = r.real_accumulated_time / double(r.iterations) / steps * 1e6;
            std::string name = r.benchmark_name().substr(0, r.benchmark_name().find('/'));
            auto b = best_.find(name);
            if (b == best_.end() || us < b->second) best_[name] = us;
        }
    }
    double Best(const std::string& n) const
    {
        auto it = best_.find(n);
        return it == best_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> best_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    StepReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    double game = reporter.Best("BM_GameStep"), bare = reporter.Best("BM_BareStep");
    std::printf("stress level: %d bodies\n", gBodies);
    std::printf("game fixed step (whole frame per fixed step): %.1f us\n", game);
    std::printf("bare Box2D step of the same bodies: %.1f us\n", bare);
    std::printf("level 2 headless frame in flight: %.1f us\n", reporter.Best("BM_FlightFrame"));
    std::printf("ratio: %.3f\n", bare > 0 ? game / bare : 0.0);
    return 0;
}
