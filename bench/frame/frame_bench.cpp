// The game's frame, headless, three ways:
// (a) The fixed step of a stress level through the whole game against bare Box2D, for 100, 200, 400,
//     800 and 1,600 bodies (or `--bodies N`). The stress level is level 1 with a floor across the pit
//     and, in blocks of 200 side by side (the first one in view, clear of the hero's arc), enemies in
//     rows, coins, fragments falling onto the floor and darts flying through; the hero is launched in a
//     high lob that keeps her in flight for the whole timed run. A fixed step through the game is
//     everything the frame does for it: the components' Start and FixedUpdate, the transform sync, the
//     Box2D step, the write-back, the trigger pass and the contact handlers. The bare world is a copy of
//     the game's (same bodies, shapes, types, masses, velocities, filters and broad-phase boxes, made in
//     the order the game made them) taken once the level is warm and warmed by as many steps as the
//     game's was; then after every game frame that took fixed steps the bare world takes as many, timed
//     on the same thread, so both see the same load. Whole frames (with animation, routines and UI
//     layout, which run once per frame rather than per step) are printed per fixed step beside it.
// (b) A whole headless frame of the busiest shipped level while the hero flies. (e) The same of the
// busiest dart level (32) while a dart flies. (f) The same of the busiest knife level (24) while a knife
// flies.
// (c) Every frame of a whole played level: a recorded winning script of the busiest shipped level
//     (bench/frame/level_45.script, written by `kest-bot --record`, or `--script FILE`) replayed on fresh
//     data; the 50th and 99th percentiles and the longest frame, the level's first frame (the one that
//     loads it) excluded and shown apart.
//
// Repetitions (`--reps N`, default 7) are interleaved over the sizes and parts; each builds a fresh
// game (untimed). The figures printed are medians over the repetitions; the stress ratio of each size
// is the median of the repetitions' ratios.
//
//   bench_frame [--bodies N] [--reps N] [--script FILE] [--only stress|flight|level]
//
// The timed work is kept out of line so that a profiler can collect it alone, e.g.
//   valgrind --tool=callgrind --toggle-collect='*TimedFrames*' bench_frame --bodies 200 --only stress
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/kest_enemy.h"
#include "engine/app/script.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/game.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics.h"
#include "game/game_main.h"
#include "game/game_start.h"
#include "game/start_level.h"
#include "hero/kest_player.h"
#include "hero/kest_player_fb.h"
#include "hero/kest_player_fb_fb.h"
#include "hero/kest_player_ywd.h"
#include "hero/kest_player_ywd_ywd.h"
#include "level/game_logic.h"
#include "level/game_logic_fb.h"
#include "level/game_logic_ywd.h"
#include "main/register_types.h"
#include "support/harness.h"
#include "support/ui_driver.h"
#include "tasks/kest_task_mgr.h"
#include "tasks/kest_task_mgr_fb.h"
#include "tasks/kest_task_mgr_ywd.h"

namespace
{

constexpr int kFrames = 60;     // timed frames per run: 50 fixed steps of flight
constexpr int kWarmFrames = 6;  // untimed frames after the stress level is built
constexpr int kBlock = 200;     // stress bodies per block
constexpr float kBlockGap = 12; // x from one block to the next
// The busiest shipped level: a rope of seven bodies, a crate, a spear switch, three enemies; its
// winning drag cuts the rope, presses the plate and sets off the crate while she flies.
constexpr int kBusiestLevel = 45;
constexpr ke::Vec2 kBusiestPull{-145.6f, -179.3f};
const char* kEnemy = "Assets/KestGame/Resources/Game/Character/Enemy.prefab";
const char* kCoin = "Assets/KestGame/Resources/Game/Effect/Item_Gold.prefab";

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

/// This thread's CPU time in microseconds: unlike the wall clock, it does not count the time the
/// thread waited for a core on a busy machine.
double ThreadMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) * 1e-3;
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

/// Level 1 with `bodies` bodies in all: a floor across the pit and the blocks' floors, then, clear of
/// the hero's arc, enemies in rows (3 in 10 of the added bodies), coins across (3 in 10), fragments
/// falling onto the floor (3 in 10) and darts flying through (1 in 10), 200 to a block, the blocks 12
/// units apart; the hero is launched in a high lob that keeps her in flight for the whole timed run.
struct StressLevel : Booted
{
    bool ok = false;
    int warmSteps = 0; ///< fixed steps the level took while it warmed up
    explicit StressLevel(int bodies)
    {
        if (!Launch(1, {-100, -200})) return;
        kest::KestTaskMgr* m = mgr();
        ke::Scene& s = h.scene();
        ke::Layers& layers = s.layers();
        const int added = std::max(0, bodies - ke::Physics2D()->box2d().GetBodyCount() - 1);
        const int enemies = added * 3 / 10, coins = added * 3 / 10, darts = added / 10;
        const int fragments = added - enemies - coins - darts;
        const int blocks = (added + kBlock - 1) / kBlock;
        auto dx = [](int i, int perBlock) { return kBlockGap * float(i / perBlock); };
        ke::GameObject* floor = s.CreateObject("Floor", m->transform());
        floor->SetLayer(layers.NameToLayer("Grid"));
        floor->AddComponent<ke::Terrain>()->SetPoints(
            {{-7, -6}, {7 + kBlockGap * float(std::max(0, blocks - 1)), -6}});
        kest::GameMain* gm = kest::GameMain::Ins();
        for (int i = 0; i < enemies; ++i)
        {
            auto* e = gm->CreateGameObjectPath<kest::KestEnemy>(kEnemy, m->transform());
            if (!e) return;
            const int k = i % 60;
            e->transform()->SetPosition(
                {dx(i, 60) - 4.6f + 0.66f * float(k % 15), 3.0f + 1.6f * float(k / 15), 0});
            e->Init({}, {1, 1, 1});
        }
        for (int i = 0; i < coins; ++i)
        {
            ke::GameObject* c = gm->CreateGameObjectPath(kCoin, m->transform());
            if (!c) return;
            const int k = i % 60;
            c->transform()->SetPosition(
                {dx(i, 60) - 4.5f + 0.6f * float(k % 15), 1.0f + 0.6f * float(k / 15), 0});
        }
        int fragment = layers.NameToLayer("Fragment");
        for (int i = 0; i < fragments; ++i)
        {
            ke::GameObject* f = s.CreateObject("Fragment", m->transform());
            f->SetLayer(fragment);
            const int k = i % 60;
            f->transform()->SetPosition(
                {dx(i, 60) - 4.5f + 0.3f * float(k % 30), -1.2f + 0.4f * float(k / 30), 0});
            f->AddComponent<ke::Rigidbody2D>();
            f->AddComponent<ke::PolygonCollider2D>()->SetPoints(
                {{-0.1f, -0.08f}, {0.12f, -0.1f}, {0.05f, 0.11f}});
        }
        int dart = layers.NameToLayer("EnemyFB");
        for (int i = 0; i < darts; ++i)
        {
            ke::GameObject* d = s.CreateObject("FB", m->transform());
            d->SetLayer(dart);
            d->transform()->SetPosition({dx(i, 20) + 4.5f, -4.0f + 0.5f * float(i % 20), 0});
            auto* rb = d->AddComponent<ke::Rigidbody2D>();
            rb->SetBodyType(ke::RigidbodyType2D::Kinematic);
            rb->SetVelocity({-6, 0});
            d->AddComponent<ke::CircleCollider2D>()->SetRadius(0.15f);
            d->GetComponent<ke::CircleCollider2D>()->SetTrigger(true);
        }
        // Everything joins the world and starts; first contacts and first-use work happen here.
        const uint64_t before = steps();
        h.RunFrames(kWarmFrames);
        warmSteps = int(steps() - before);
        ok = flying();
    }
    bool flying()
    {
        ke::GameScope scope(h.game()); // a twin may be the current instance
        kest::KestTaskMgr* m = mgr();
        return m && m->player && m->player->State() == kest::PlayerStatus::Throwing;
    }
    uint64_t steps() { return h.game().Service<ke::PhysicsWorld>().stepCount(); }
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

/// The Box2D world of a twin of the game — a second instance of the same stress level, built by the same
/// steps with the same seed, so its world holds the same bodies made in the same order, with the same
/// history, contacts and warm-starting — stepped bare: none of our code runs in its steps. Its fixtures
/// carry their layer (for the layer matrix, as a bare game would filter) instead of their collider for
/// as long as it is bare, and sensors stay out of contacts as in the game's world.
struct BareTwin : b2ContactFilter
{
    bool collides[32][32];
    b2World& world;
    std::vector<std::pair<b2Fixture*, uintptr_t>> saved; // each fixture's user data in the game

    explicit BareTwin(ke::PhysicsWorld& twin) : world(twin.box2d())
    {
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b) collides[a][b] = !twin.GetIgnoreLayerCollision(a, b);
        for (b2Body* body = world.GetBodyList(); body; body = body->GetNext())
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            {
                ke::Collider2D* c = ke::ColliderOf(f);
                saved.push_back({f, f->GetUserData().pointer});
                f->GetUserData().pointer = uintptr_t(c ? c->layer() + 1 : 0);
            }
        world.SetContactFilter(this);
        world.SetContactListener(nullptr);
    }
    ~BareTwin()
    {
        for (auto& [f, data] : saved) f->GetUserData().pointer = data;
        world.SetContactFilter(nullptr);
    }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override
    {
        if (a->IsSensor() || b->IsSensor()) return false;
        uintptr_t la = a->GetUserData().pointer, lb = b->GetUserData().pointer;
        return !la || !lb || collides[la - 1][lb - 1];
    }
};

[[gnu::noinline]] void TimedFrames(kt::Harness& h, int n)
{
    h.RunFrames(n);
}
[[gnu::noinline]] void TimedBareStep(b2World& w)
{
    w.Step(ke::PhysicsWorld::kFixedStep, ke::PhysicsWorld::kVelocityIterations,
           ke::PhysicsWorld::kPositionIterations);
}

double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

/// The value below which `share` of the sorted `v` lie (nearest rank).
double Percentile(const std::vector<double>& sorted, double share)
{
    if (sorted.empty()) return 0;
    size_t rank = size_t(std::ceil(share * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// [SECTION] (a) The stress level's fixed step

struct StressRun
{
    bool ok = false;
    int bodies = 0;
    double game = 0, frame = 0, bare = 0; // microseconds per fixed step
    double gameBox2d = 0;                 // of `game`, the Box2D step (Box2D's own profile)
    int steps = 0;
};

StressRun RunStress(int bodies, bool printWorlds)
{
    StressRun out;
    // The twin is made second and so goes first: each harness hands back the instance it found current.
    auto level = std::make_unique<StressLevel>(bodies);
    if (!level->ok)
    {
        std::fprintf(stderr, "the stress level of %d bodies did not build\n", bodies);
        return out;
    }
    auto twin = std::make_unique<StressLevel>(bodies);
    ke::PhysicsWorld& ours = level->h.game().Service<ke::PhysicsWorld>();
    ke::PhysicsWorld& theirs = twin->h.game().Service<ke::PhysicsWorld>();
    out.bodies = ours.box2d().GetBodyCount();
    if (!twin->ok || theirs.box2d().GetBodyCount() != out.bodies)
    {
        std::fprintf(stderr, "the twin of the stress level of %d bodies differs\n", bodies);
        return out;
    }
    if (printWorlds)
    {
        WorldCounts(ours.box2d()).Print("game");
        WorldCounts(theirs.box2d()).Print("bare");
    }
    BareTwin bare(theirs);
    FixedStepTimer fixed(level->h.game());
    double box2d = 0;
    level->h.game().AddHook(ke::Phase::FixedStep,
                            [&]
                            {
                                if (fixed.on) box2d += 1e3 * ours.box2d().GetProfile().step;
                            });
    double frames = 0, raw = 0;
    for (int i = 0; i < kFrames; ++i)
    {
        const uint64_t before = level->steps();
        fixed.on = true;
        Clock::time_point t0 = Clock::now();
        TimedFrames(level->h, 1);
        frames += Micros(Clock::now() - t0);
        fixed.on = false;
        const uint64_t took = level->steps() - before;
        out.steps += int(took);
        for (uint64_t k = 0; k < took; ++k)
        {
            Clock::time_point b0 = Clock::now();
            TimedBareStep(bare.world);
            raw += Micros(Clock::now() - b0);
        }
    }
    if (!out.steps || !level->flying())
    {
        std::fprintf(stderr, "%d bodies: %s\n", bodies,
                     out.steps ? "the hero landed within the timed run" : "no fixed step was taken");
        return out;
    }
    out.game = fixed.micros / out.steps;
    out.gameBox2d = box2d / out.steps;
    out.frame = frames / out.steps;
    out.bare = raw / out.steps;
    out.ok = true;
    return out;
}

// [SECTION] (b) The busiest level in flight

/// The time of a whole headless frame of the busiest level in flight, in microseconds (negative when it
/// failed).
double RunFlight()
{
    auto game = std::make_unique<Booted>();
    if (!game->Launch(kBusiestLevel, kBusiestPull)) return -1;
    Clock::time_point t0 = Clock::now();
    TimedFrames(game->h, kFrames);
    const double us = Micros(Clock::now() - t0);
    kest::KestTaskMgr* m = game->mgr();
    if (!m || !m->player || m->player->State() != kest::PlayerStatus::Throwing) return -1;
    return us / kFrames;
}

// [SECTION] (e) The busiest dart level with a dart in flight

/// The time of a whole headless frame of dart level 32 (five enemies, a patrol, a keg and a rope) while
/// a dart flies, in microseconds (negative when it failed).
double RunDartFlight()
{
    constexpr int kDartLevel = 32;
    auto game = std::make_unique<Booted>();
    std::string why;
    if (!kest::StartLevel(kest::GameMode::FBmode, kDartLevel, why)) return -1;
    kest::GameMain* gm = kest::GameMain::Ins();
    auto aiming = [gm]
    {
        return gm->gameStatus() == kest::GameStatus::Play_FB && gm->UIMgr &&
               gm->UIMgr->GetUIByPath(kest::hero_paths::UIMouseCtrl_FB);
    };
    for (int i = 0; i < 600 && !aiming(); ++i) game->h.RunFrames(1);
    // Up at 42 degrees: off the roof and the walls for its whole life, past every enemy.
    game->ui.Drag({540, 900}, {391, 766}, 0.25);
    auto flying = []
    {
        kest::GameLogic_FB* l = kest::GameLogic_FB::Current();
        return l && l->KestTaskMgr_FB && l->KestTaskMgr_FB->playerFB_FB;
    };
    for (int i = 0; i < 60 && !flying(); ++i) game->h.RunFrames(1);
    if (!flying()) return -1;
    Clock::time_point t0 = Clock::now();
    TimedFrames(game->h, kFrames);
    const double us = Micros(Clock::now() - t0);
    return flying() ? us / kFrames : -1;
}

// [SECTION] (f) The busiest knife level with a knife in flight

/// The time of a whole headless frame of knife level 24 (four enemies and two guards with their fields, a
/// keg, a ledge) while a knife flies, in microseconds (negative when it failed).
double RunKnifeFlight()
{
    constexpr int kKnifeLevel = 24;
    auto game = std::make_unique<Booted>();
    std::string why;
    if (!kest::StartLevel(kest::GameMode::YWDmode, kKnifeLevel, why)) return -1;
    kest::GameMain* gm = kest::GameMain::Ins();
    auto aiming = [gm]
    {
        return gm->gameStatus() == kest::GameStatus::Play_YWD && gm->UIMgr &&
               gm->UIMgr->GetUIByPath(kest::hero_paths::UIMouseCtrl_YWD);
    };
    for (int i = 0; i < 600 && !aiming(); ++i) game->h.RunFrames(1);
    // Nearly straight up at full power: the knife is in the air for about three seconds.
    game->ui.Drag({540, 900}, {520, 500}, 0.25);
    auto flying = []
    {
        kest::GameLogic_YWD* l = kest::GameLogic_YWD::Current();
        kest::KestPlayer_YWD* hero = l && l->KestTaskMgr_YWD ? l->KestTaskMgr_YWD->player_YWD.Get() : nullptr;
        return hero && hero->YWD && hero->YWD->thrown();
    };
    for (int i = 0; i < 60 && !flying(); ++i) game->h.RunFrames(1);
    if (!flying()) return -1;
    Clock::time_point t0 = Clock::now();
    TimedFrames(game->h, kFrames);
    const double us = Micros(Clock::now() - t0);
    return flying() ? us / kFrames : -1;
}

// [SECTION] (c) A whole played level

struct LevelRun
{
    bool ok = false;
    int frames = 0;                            ///< frames timed, the first one of the level excluded
    double first = 0;                          ///< the level's first frame (it loads the level)
    double p50 = 0, p99 = 0, max = 0;          ///< microseconds
    int maxFrame = 0;                          ///< frames after the first at which the longest came
    double cpuP50 = 0, cpuP99 = 0, cpuMax = 0; ///< the same in the thread's CPU time
    int cpuMaxFrame = 0;
};

LevelRun RunLevelScript(const std::string& path)
{
    LevelRun out;
    kt::Harness h;
    kest::RegisterAllTypes();
    h.game().SetService(std::make_unique<ke::AssetLoader>(Assets()));
    kest::RegisterScriptSteps(h.game(), kest::GameMode::Main);
    // Notes the frame that runs right after the level was asked for.
    ke::ScriptCommands& commands = h.game().Service<ke::ScriptCommands>();
    const ke::ScriptCommands::Command* start = commands.Find("start-level");
    if (!start) return out;
    bool started = false;
    ke::ScriptCommands::Run run = start->run;
    commands.Register("start-level", 1, 1, start->usage,
                      [&started, run](const std::vector<std::string>& args, std::string& why)
                      { return started = run(args, why); });
    ke::Script script;
    std::string error;
    if (!ke::Script::Load(path, script, error, &commands))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return out;
    }
    kest::LoadGameScene();
    ke::ScriptRunner runner(h.game(), std::move(script));
    std::vector<double> times, cpu;
    bool first = false;
    // A frame is the script's steps before it (they start the level) and the game's frame.
    for (int frame = 0; frame < 60 * 120; ++frame)
    {
        const double c0 = ThreadMicros();
        Clock::time_point t0 = Clock::now();
        ke::ScriptRunner::Status status = runner.Step();
        if (status == ke::ScriptRunner::Status::Failed)
        {
            std::fprintf(stderr, "%s\n", runner.error().c_str());
            return out;
        }
        if (status == ke::ScriptRunner::Status::Done) break;
        TimedFrames(h, 1);
        const double us = Micros(Clock::now() - t0);
        const double cpuUs = ThreadMicros() - c0;
        if (first)
        {
            times.push_back(us);
            cpu.push_back(cpuUs);
        }
        else if (started)
        {
            first = true;
            out.first = us;
        }
    }
    if (times.empty()) return out;
    out.maxFrame = int(std::max_element(times.begin(), times.end()) - times.begin()) + 1;
    out.cpuMaxFrame = int(std::max_element(cpu.begin(), cpu.end()) - cpu.begin()) + 1;
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    out.frames = int(times.size());
    out.p50 = Percentile(times, 0.5);
    out.p99 = Percentile(times, 0.99);
    out.max = times.back();
    out.cpuP50 = Percentile(cpu, 0.5);
    out.cpuP99 = Percentile(cpu, 0.99);
    out.cpuMax = cpu.back();
    out.ok = true;
    return out;
}

// [SECTION] (d) Start-up

/// Microseconds from an empty instance to its first hall frame: the asset loader, the game's scene and
/// the first frame, which starts the controller, reads the tables and opens the hall.
double RunStart()
{
    kt::Harness h;
    kest::RegisterAllTypes();
    const Clock::time_point t0 = Clock::now();
    h.game().SetService(std::make_unique<ke::AssetLoader>(Assets()));
    if (!kest::LoadGameScene()) return -1;
    TimedFrames(h, 1);
    const double us = Micros(Clock::now() - t0);
    kest::GameMain* gm = kest::GameMain::Ins();
    return gm && gm->gameStatus() == kest::GameStatus::Hall ? us : -1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes = {100, 200, 400, 800, 1600};
    int reps = 7;
    std::string only, script = std::string(KEST_BENCH_DIR) + "/frame/level_45.script";
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (v && arg == "--bodies")
            sizes = {std::max(20, std::atoi(v))};
        else if (v && arg == "--reps")
            reps = std::max(1, std::atoi(v));
        else if (v && arg == "--script")
            script = v;
        else if (v && arg == "--only")
            only = v;
        else
        {
            std::fprintf(stderr, "usage: bench_frame [--bodies N] [--reps N] [--script FILE] "
                                 "[--only stress|flight|level|start|dart|knife]\n");
            return 2;
        }
        ++i;
    }
    const bool stress = only.empty() || only == "stress", flight = only.empty() || only == "flight",
               level = only.empty() || only == "level", start = only.empty() || only == "start",
               dart = only.empty() || only == "dart", knife = only.empty() || only == "knife";
    std::map<int, std::vector<StressRun>> stressRuns;
    std::vector<double> flights, starts, darts, knives;
    std::vector<LevelRun> levels;
    for (int rep = 0; rep < reps; ++rep)
    {
        // The played level and the start first, in a heap the stress levels have not churned yet.
        if (level)
        {
            LevelRun r = RunLevelScript(script);
            if (!r.ok) return std::fprintf(stderr, "%s did not play to its end\n", script.c_str()), 1;
            std::printf("run %d, played level: %d frames, p50 %.1f us, p99 %.1f us, max %.1f us (frame %d), "
                        "first %.1f us; cpu p50 %.1f us, p99 %.1f us, max %.1f us (frame %d)\n",
                        rep + 1, r.frames, r.p50, r.p99, r.max, r.maxFrame, r.first, r.cpuP50, r.cpuP99,
                        r.cpuMax, r.cpuMaxFrame);
            levels.push_back(r);
        }
        if (start)
        {
            double us = RunStart();
            if (us < 0) return std::fprintf(stderr, "the game did not reach the hall\n"), 1;
            std::printf("run %d, start: %.0f us\n", rep + 1, us);
            starts.push_back(us);
        }
        if (stress)
            for (int n : sizes)
            {
                StressRun r = RunStress(n, rep == 0);
                if (!r.ok) return 1;
                std::printf("run %d, %d bodies: game %.1f us (Box2D %.1f us), bare %.1f us, ratio %.3f\n",
                            rep + 1, r.bodies, r.game, r.gameBox2d, r.bare, r.game / r.bare);
                stressRuns[n].push_back(r);
            }
        if (flight)
        {
            double us = RunFlight();
            if (us < 0) return std::fprintf(stderr, "level %d did not fly\n", kBusiestLevel), 1;
            flights.push_back(us);
        }
        if (dart)
        {
            double us = RunDartFlight();
            if (us < 0) return std::fprintf(stderr, "dart level 32 threw no dart that flew\n"), 1;
            darts.push_back(us);
        }
        if (knife)
        {
            double us = RunKnifeFlight();
            if (us < 0) return std::fprintf(stderr, "knife level 24 threw no knife that flew\n"), 1;
            knives.push_back(us);
        }
        std::fflush(stdout);
    }
    std::printf("\nmedians of %d runs\n", reps);
    if (stress)
    {
        std::printf("(a) stress level, per fixed step: game = FixedUpdate, physics, trigger pass, contact "
                    "handlers; frames = whole frames per fixed step\n");
        std::printf("%8s %10s %10s %10s %10s %8s %12s\n", "bodies", "game us", "its Box2D", "frames us",
                    "bare us", "ratio", "frame ratio");
        double worst = 0;
        for (int n : sizes)
        {
            std::vector<double> game, box2d, frame, bare, ratio, frameRatio;
            for (const StressRun& r : stressRuns[n])
            {
                game.push_back(r.game);
                box2d.push_back(r.gameBox2d);
                frame.push_back(r.frame);
                bare.push_back(r.bare);
                ratio.push_back(r.game / r.bare);
                frameRatio.push_back(r.frame / r.bare);
            }
            std::printf("%8d %10.1f %10.1f %10.1f %10.1f %8.3f %12.3f\n", stressRuns[n].front().bodies,
                        Median(game), Median(box2d), Median(frame), Median(bare), Median(ratio),
                        Median(frameRatio));
            worst = std::max(worst, Median(ratio));
        }
        std::printf("worst ratio (game fixed step / bare step): %.3f\n", worst);
    }
    if (flight)
        std::printf("(b) level %d headless frame in flight: %.1f us\n", kBusiestLevel, Median(flights));
    if (level)
    {
        std::vector<double> p50, p99, max, first, cpuP50, cpuP99, cpuMax;
        for (const LevelRun& r : levels)
        {
            p50.push_back(r.p50);
            p99.push_back(r.p99);
            max.push_back(r.max);
            first.push_back(r.first);
            cpuP50.push_back(r.cpuP50);
            cpuP99.push_back(r.cpuP99);
            cpuMax.push_back(r.cpuMax);
        }
        std::printf("(c) %s, %d frames: p50 %.1f us, p99 %.1f us, max %.1f us; its first frame %.1f us\n",
                    script.c_str(), levels.front().frames, Median(p50), Median(p99), Median(max),
                    Median(first));
        std::printf("(c) the same in CPU time: p50 %.1f us, p99 %.1f us, max %.1f us\n", Median(cpuP50),
                    Median(cpuP99), Median(cpuMax));
    }
    if (start) std::printf("(d) start-up to the first hall frame: %.1f ms\n", Median(starts) * 1e-3);
    if (dart) std::printf("(e) dart level 32 headless frame with a dart in flight: %.1f us\n", Median(darts));
    if (knife)
        std::printf("(f) knife level 24 headless frame with a knife in flight: %.1f us\n", Median(knives));
    return 0;
}
