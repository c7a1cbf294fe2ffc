// (a) One fixed step of a stress level through the whole game — a level with more than 200 bodies
// (enemies, coins, fragments, darts and the hero in flight) — against a bare Box2D world holding copies
// of the same bodies, stepped alone. A fixed step through the game is everything the frame does for it:
// the components' Start and FixedUpdate, the transform sync, the Box2D step, the write-back, the trigger
// pass and the contact handlers. The two are timed interleaved on one thread: after every game frame
// that took a fixed step, one bare step, so both see the same load. The whole frames (with animation,
// routines and UI layout, which run once per frame rather than per step) are timed as well and printed
// per fixed step beside it. (b) A whole headless frame (logic and physics, no pictures) of the busiest
// shipped level while the hero flies.
//
// Each repetition builds a fresh level (untimed) and times a run of frames; the figures printed are the
// medians over the repetitions, and the last line is "ratio: game fixed step / bare step" (the median of
// the repetitions' ratios).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "enemies/kest_enemy.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/game.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics.h"
#include "game/game_main.h"
#include "game/game_start.h"
#include "game/start_level.h"
#include "hero/kest_player.h"
#include "level/game_logic.h"
#include "main/register_types.h"
#include "support/harness.h"
#include "support/ui_driver.h"
#include "tasks/kest_task_mgr.h"

namespace
{

constexpr int kFrames = 60; // timed frames per run: 50 fixed steps of flight
// The busiest shipped level: a rope of seven bodies, a crate, a spear switch, three enemies; its
// winning drag cuts the rope, presses the plate and sets off the crate while she flies.
constexpr int kBusiestLevel = 45;
constexpr ke::Vec2 kBusiestPull{-145.6f, -179.3f};
constexpr int kWarmFrames = 6;   // untimed frames after the stress level is built
constexpr int kRepetitions = 11; // the medians are taken over these
const char* kEnemy = "Assets/KestGame/Resources/Game/Character/Enemy.prefab";
const char* kCoin = "Assets/KestGame/Resources/Game/Effect/Item_Gold.prefab";

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

std::string Assets()
{
    const char* env = std::getenv("KEST_ASSETS");
    return env ? env : KEST_SOURCE_ASSETS;
}

/// A game booted to the hall with the level types registered and the guides marked as seen.
struct Booted
{
    kt::Harness h;
    kt::UiDriver ui{h};
    Booted()
    {
        kest::RegisterAllTypes();
        h.game().SetService(std::make_unique<ke::AssetLoader>(Assets()));
        kest::LoadGameScene();
        h.RunFrames(1);
        // The first level's guide would cover the drag screen.
        if (kest::GameMain* gm = kest::GameMain::Ins())
            for (kest::GuidItem& g : gm->tables.guidCfg.needGuidLevel) g.SetIsGuided(true);
    }
    kest::KestTaskMgr* mgr()
    {
        kest::GameLogic* l = kest::GameLogic::Current();
        return l ? l->KestTaskMgr.Get() : nullptr;
    }
    /// Whether the level is in play with her aiming and the drag screen listening.
    bool CanAim()
    {
        kest::GameMain* gm = kest::GameMain::Ins();
        kest::KestTaskMgr* m = mgr();
        kest::KestPlayer* p = m ? m->player.Get() : nullptr;
        if (!gm || gm->gameStatus() != kest::GameStatus::Play || !p ||
            p->State() != kest::PlayerStatus::Throw)
            return false;
        auto* drag = gm->UIMgr ? gm->UIMgr->GetUIByPath(kest::hero_paths::UIMouseCtrl) : nullptr;
        ke::Transform* area =
            drag && drag->transform()->childCount() ? drag->transform()->GetChild(0) : nullptr;
        return area && area->gameObject()->activeInHierarchy();
    }
    /// Starts `level`, waits until she can be aimed, and launches her with a drag.
    bool Launch(int level, ke::Vec2 pull)
    {
        std::string why;
        if (!kest::StartLevel(kest::GameMode::Main, level, why))
        {
            std::fprintf(stderr, "level %d: %s\n", level, why.c_str());
            return false;
        }
        for (int i = 0; i < 600 && !CanAim(); ++i) h.RunFrames(1);
        ui.Drag({540, 900}, {540 + pull.x, 900 + pull.y}, 0.25);
        kest::KestTaskMgr* m = mgr();
        return m && m->player && m->player->State() == kest::PlayerStatus::Throwing;
    }
};

// [SECTION] The stress level

/// Level 1 with a floor across the pit and, clear of the hero's arc, 60 enemies in rows above it, 60
/// coins across it, 60 fragments falling onto the platforms and 20 darts flying through; the hero is
/// launched in a high lob that keeps her in flight for the whole timed run.
struct StressLevel : Booted
{
    bool ok = false;
    StressLevel()
    {
        if (!Launch(1, {-100, -200})) return;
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
            e->transform()->SetPosition({-4.6f + 0.66f * float(i % 15), 3.0f + 1.6f * float(i / 15), 0});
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
            f->transform()->SetPosition({-4.5f + 0.3f * float(i % 30), -1.2f + 0.4f * float(i / 30), 0});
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
        // Everything joins the world and starts; first contacts and first-use work happen here.
        h.RunFrames(kWarmFrames);
        ok = flying();
    }
    bool flying()
    {
        kest::KestTaskMgr* m = mgr();
        return m && m->player && m->player->State() == kest::PlayerStatus::Throwing;
    }
    uint64_t steps() { return ke::Physics2D()->stepCount(); }
};

/// Times the fixed steps of a game's frames: from the last input hook, right before the frame's fixed
/// steps, to the last pointer-event hook, right after them (so it also holds the pointer-event hooks,
/// a fraction of a microsecond).
struct FixedStepTimer
{
    bool on = false;
    double micros = 0;
    Clock::time_point start;

    explicit FixedStepTimer(ke::Game& game)
    {
        game.AddHook(ke::Phase::Input, [this] { start = Clock::now(); });
        game.AddHook(ke::Phase::PointerEvents,
                     [this]
                     {
                         if (on) micros += Micros(Clock::now() - start);
                     });
    }
};

/// Every broad-phase proxy of a world by fixture and child.
struct Proxies
{
    const b2BroadPhase* bp;
    std::map<std::pair<b2Fixture*, int32>, int32> ids;

    explicit Proxies(b2World& w) : bp(&w.GetContactManager().m_broadPhase)
    {
        b2AABB all;
        all.lowerBound = {-1e9f, -1e9f};
        all.upperBound = {1e9f, 1e9f};
        bp->Query(this, all);
    }
    bool QueryCallback(int32 id)
    {
        auto* p = static_cast<b2FixtureProxy*>(bp->GetUserData(id));
        ids[{p->fixture, p->childIndex}] = id;
        return true;
    }
};

/// What a Box2D world holds, to show that the copy matches.
struct WorldCounts
{
    int bodies = 0, awake = 0, fixtures = 0, sensors = 0, joints = 0, contacts = 0, live = 0, touching = 0;

    explicit WorldCounts(b2World& w)
    {
        Proxies proxies(w);
        bodies = w.GetBodyCount();
        joints = w.GetJointCount();
        for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        {
            awake += b->IsAwake() && b->GetType() != b2_staticBody;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            {
                ++fixtures;
                sensors += f->IsSensor();
            }
        }
        for (b2Contact* c = w.GetContactList(); c; c = c->GetNext())
        {
            ++contacts;
            touching += c->IsTouching();
            auto a = proxies.ids.find({c->GetFixtureA(), c->GetChildIndexA()});
            auto b = proxies.ids.find({c->GetFixtureB(), c->GetChildIndexB()});
            live += a != proxies.ids.end() && b != proxies.ids.end() &&
                    proxies.bp->TestOverlap(a->second, b->second);
        }
    }
    void Print(const char* what) const
    {
        std::printf("%-5s world: %d bodies (%d awake), %d fixtures (%d sensors), %d joints, %d contacts "
                    "(%d with overlapping boxes, %d touching)\n",
                    what, bodies, awake, fixtures, sensors, joints, contacts, live, touching);
    }
};

/// A bare Box2D world with a copy of every body, fixture and joint of `ours` as it is now: same shapes,
/// types, mass, velocities, sleeping state and layer filter (sensors kept out of contacts as the game's
/// world does), the same fattened broad-phase boxes and so the same contacts, found and updated by a
/// zero-length first step that moves nothing. Only the warm-starting impulses and sleep timers start
/// from zero.
struct BareCopy : b2ContactFilter
{
    bool collides[32][32];
    b2World world{{0, -9.81f}};

    explicit BareCopy(ke::PhysicsWorld& ours)
    {
        b2World& from = ours.box2d();
        world.SetGravity(from.GetGravity());
        world.SetAllowSleeping(from.GetAllowSleeping());
        world.SetWarmStarting(from.GetWarmStarting());
        world.SetContinuousPhysics(from.GetContinuousPhysics());
        world.SetSubStepping(from.GetSubStepping());
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b) collides[a][b] = !ours.GetIgnoreLayerCollision(a, b);
        world.SetContactFilter(this);
        std::map<b2Body*, b2Body*> bodies;
        std::vector<std::pair<b2Fixture*, b2Fixture*>> fixtures;
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) bodies[b] = CopyBody(b, fixtures);
        for (b2Joint* j = from.GetJointList(); j; j = j->GetNext())
        {
            if (j->GetType() != b2JointType::e_revoluteJoint) continue; // the only joint the game makes
            auto* r = static_cast<b2RevoluteJoint*>(j);
            b2RevoluteJointDef d;
            d.bodyA = bodies[r->GetBodyA()];
            d.bodyB = bodies[r->GetBodyB()];
            d.collideConnected = r->GetCollideConnected();
            d.localAnchorA = r->GetLocalAnchorA();
            d.localAnchorB = r->GetLocalAnchorB();
            d.referenceAngle = r->GetReferenceAngle();
            d.enableLimit = r->IsLimitEnabled();
            d.lowerAngle = r->GetLowerLimit();
            d.upperAngle = r->GetUpperLimit();
            d.enableMotor = r->IsMotorEnabled();
            d.motorSpeed = r->GetMotorSpeed();
            d.maxMotorTorque = r->GetMaxMotorTorque();
            world.CreateJoint(&d);
        }
        CopyFatBoxes(from, fixtures);
        world.Step(0, ke::PhysicsWorld::kVelocityIterations, ke::PhysicsWorld::kPositionIterations);
    }
    b2Body* CopyBody(b2Body* b, std::vector<std::pair<b2Fixture*, b2Fixture*>>& fixtures)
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
        d.allowSleep = b->IsSleepingAllowed();
        d.awake = b->IsAwake();
        d.enabled = b->IsEnabled();
        b2Body* copy = world.CreateBody(&d);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        {
            b2FixtureDef fd;
            fd.shape = f->GetShape(); // cloned by CreateFixture
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            ke::Collider2D* c = ke::ColliderOf(f);
            fd.userData.pointer = uintptr_t(c ? c->layer() + 1 : 0);
            fixtures.push_back({f, copy->CreateFixture(&fd)});
        }
        if (d.type == b2_dynamicBody)
        {
            b2MassData md;
            b->GetMassData(&md);
            copy->SetMassData(&md);
        }
        copy->SetAwake(b->IsAwake());
        return copy;
    }
    /// Gives every proxy of the copy the fattened box of its original: a world's boxes grow with the motion
    /// its bodies had, and they decide which pairs become contacts.
    void CopyFatBoxes(b2World& from, const std::vector<std::pair<b2Fixture*, b2Fixture*>>& fixtures)
    {
        Proxies ours(from), theirs(world);
        // Box2D hands out its contact manager as const only; the world is ours to change.
        auto& bp = const_cast<b2BroadPhase&>(world.GetContactManager().m_broadPhase);
        const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
        b2AABB away;
        away.lowerBound = {1e6f, 1e6f};
        away.upperBound = {1e6f + 1, 1e6f + 1};
        for (const auto& [f, copy] : fixtures)
            for (int32 child = 0, n = f->GetShape()->GetChildCount(); child < n; ++child)
            {
                auto a = ours.ids.find({f, child}), b = theirs.ids.find({copy, child});
                if (a == ours.ids.end() || b == theirs.ids.end()) continue;
                const b2AABB fat = ours.bp->GetFatAABB(a->second);
                // The tree fattens what it is given by r on each side, so hand it the box shrunk by r.
                b2AABB box;
                box.lowerBound = fat.lowerBound + r;
                box.upperBound = fat.upperBound - r;
                for (int k = 0; k < 2; ++k)
                    if (box.lowerBound(k) > box.upperBound(k))
                        box.lowerBound(k) = box.upperBound(k) =
                            0.5f * (fat.lowerBound(k) + fat.upperBound(k));
                bp.MoveProxy(b->second, away, b2Vec2_zero); // so that the next move is never kept
                bp.MoveProxy(b->second, box, b2Vec2_zero);
            }
    }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override
    {
        if (a->IsSensor() || b->IsSensor()) return false;
        uintptr_t la = a->GetUserData().pointer, lb = b->GetUserData().pointer;
        return !la || !lb || collides[la - 1][lb - 1];
    }
};

// The timed work, kept out of line so that a profiler can collect these alone, e.g.
// valgrind --tool=callgrind --toggle-collect='*TimedFrames*' bench_frame --benchmark_filter=Stress
[[gnu::noinline]] void TimedFrames(kt::Harness& h, int n)
{
    h.RunFrames(n);
}
[[gnu::noinline]] void TimedBareStep(b2World& w)
{
    w.Step(ke::PhysicsWorld::kFixedStep, ke::PhysicsWorld::kVelocityIterations,
           ke::PhysicsWorld::kPositionIterations);
}

int gBodies = 0;
bool gPrinted = false;

/// Per repetition: the game's time per fixed step (whole frames over the steps they took), the bare
/// step's, and their ratio.
void BM_StressStep(benchmark::State& state)
{
    double frameTotal = 0, fixedTotal = 0, bareTotal = 0, ratioTotal = 0, frameRatioTotal = 0;
    uint64_t gameSteps = 0, bareSteps = 0;
    for (auto _ : state)
    {
        auto level = std::make_unique<StressLevel>();
        if (!level->ok) return state.SkipWithError("the stress level did not build");
        ke::PhysicsWorld& ours = *ke::Physics2D();
        gBodies = ours.box2d().GetBodyCount();
        FixedStepTimer fixed(level->h.game());
        double game = 0, raw = 0;
        uint64_t steps = 0, rawSteps = 0;
        for (int i = 0; i < kFrames; ++i)
        {
            const uint64_t before = level->steps();
            fixed.on = true;
            Clock::time_point t0 = Clock::now();
            TimedFrames(level->h, 1);
            Clock::time_point t1 = Clock::now();
            fixed.on = false;
            game += Micros(t1 - t0);
            const uint64_t took = level->steps() - before;
            steps += took;
            for (uint64_t k = 0; k < took; ++k)
            {
                BareCopy bare(ours);
                if (!gPrinted)
                {
                    WorldCounts(ours.box2d()).Print("game");
                    WorldCounts(bare.world).Print("bare");
                    gPrinted = true;
                }
                Clock::time_point b0 = Clock::now();
                TimedBareStep(bare.world);
                raw += Micros(Clock::now() - b0);
                ++rawSteps;
            }
        }
        if (!steps) return state.SkipWithError("no fixed step was taken");
        if (!level->flying()) return state.SkipWithError("the hero landed within the timed run");
        state.SetIterationTime((game + raw) * 1e-6);
        frameTotal += game;
        fixedTotal += fixed.micros;
        bareTotal += raw;
        gameSteps += steps;
        bareSteps += rawSteps;
        const double bare = raw / double(rawSteps);
        ratioTotal += (fixed.micros / double(steps)) / bare;
        frameRatioTotal += (game / double(steps)) / bare;
    }
    const double n = double(state.iterations());
    state.counters["game_us"] = fixedTotal / double(gameSteps);
    state.counters["frame_us"] = frameTotal / double(gameSteps);
    state.counters["bare_us"] = bareTotal / double(bareSteps);
    state.counters["ratio"] = ratioTotal / n;
    state.counters["frame_ratio"] = frameRatioTotal / n;
    state.counters["steps"] = double(gameSteps) / n;
}

/// Per repetition: the time of a whole headless frame of the busiest level in flight.
void BM_FlightFrame(benchmark::State& state)
{
    double total = 0;
    int frames = 0;
    for (auto _ : state)
    {
        auto game = std::make_unique<Booted>();
        if (!game->Launch(kBusiestLevel, kBusiestPull))
            return state.SkipWithError("the busiest level did not launch");
        Clock::time_point t0 = Clock::now();
        TimedFrames(game->h, kFrames);
        const double us = Micros(Clock::now() - t0);
        kest::KestTaskMgr* m = game->mgr();
        if (!m || !m->player || m->player->State() != kest::PlayerStatus::Throwing)
            return state.SkipWithError("the hero landed within the timed run");
        state.SetIterationTime(us * 1e-6);
        total += us;
        frames += kFrames;
    }
    state.counters["frame_us"] = total / double(frames);
}

BENCHMARK(BM_StressStep)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(kRepetitions);
BENCHMARK(BM_FlightFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(kRepetitions);

/// Collects each repetition's counters and prints their medians.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
        {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0 || r.error_occurred) continue;
            std::string name = r.benchmark_name().substr(0, r.benchmark_name().find('/'));
            for (const auto& [key, c] : r.counters) values_[name + "." + key].push_back(double(c));
        }
    }
    /// The median of counter `key` of benchmark `name` over its repetitions (0 when none ran).
    double Median(const std::string& name, const std::string& key) const
    {
        auto it = values_.find(name + "." + key);
        if (it == values_.end() || it->second.empty()) return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        size_t m = v.size() / 2;
        return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
    }
    size_t Count(const std::string& name, const std::string& key) const
    {
        auto it = values_.find(name + "." + key);
        return it == values_.end() ? 0 : it->second.size();
    }

private:
    std::map<std::string, std::vector<double>> values_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const char* s = "BM_StressStep";
    std::printf("stress level: %d bodies, %.0f fixed steps per run, medians of %zu runs\n", gBodies,
                reporter.Median(s, "steps"), reporter.Count(s, "ratio"));
    std::printf("game fixed step (FixedUpdate, physics, trigger pass, contact handlers): %.1f us\n",
                reporter.Median(s, "game_us"));
    std::printf("game whole frames per fixed step (with animation and UI layout): %.1f us\n",
                reporter.Median(s, "frame_us"));
    std::printf("bare Box2D step of the same bodies: %.1f us\n", reporter.Median(s, "bare_us"));
    std::printf("level %d headless frame in flight: %.1f us\n", kBusiestLevel,
                reporter.Median("BM_FlightFrame", "frame_us"));
    std::printf("whole frames per fixed step / bare step: %.3f\n", reporter.Median(s, "frame_ratio"));
    std::printf("ratio: %.3f\n", reporter.Median(s, "ratio"));
    return 0;
}
