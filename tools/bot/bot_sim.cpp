/*
 * Brings a level to the moment the hero can be aimed, records it as a LevelStart, and plays shots
 * from it to an Outcome. ReachAim boots and starts the level, then AwaitAim clears covering
 * screens and stores the steps and frame reached. Simulate replays those steps in a new game,
 * checks that it arrives at the same frame, and fires. A FlightWatch must exist before the shot,
 * because its constructor takes the starting counts; its fixed-step hook then gathers clearances
 * and contacts, and Decided, polled after each frame, turns them into the verdict.
 */
#include "bot_sim.h"

#include "bot_dart.h"
#include "bot_knife.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "data/user_cfg.h"
#include "enemies/kest_enemy.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_material2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_query.h"
#include "game/game_main.h"
#include "hero/kest_player.h"
#include "level/game_logic.h"
#include "tasks/kest_task_mgr.h"

#include "bot_screens.h"

namespace kbot
{

namespace
{

/// Where the finger may go down, best first: the middle of the play field, then above and below it.
const ke::Vec2 kAnchors[] = {{540, 900}, {540, 1000}, {540, 800}, {540, 1100}, {540, 700}, {540, 1200}};

/// How close her centre comes to a coin it picks up (her body and the coin's trigger).
constexpr float kCoinReach = 0.6f;

/// Frames she is watched after the last kill, in case the flight still carries her off the screen.
constexpr int kClearedFrames = 180;

/// The least sideways share of a contact normal that makes the contact a wall touch.
constexpr float kWallNormal = 0.7f;

// Only the yes or no of the hit test matters here, so the point found and the error text are
// dropped.
bool Clickable(BotGame& game, const std::string& path)
{
    ke::ClickPoint p;
    std::string error;
    return ke::FindClickPoint(game.game(), path, true, p, error);
}

// Projects p onto the line through a and b and clamps to the ends. For p (5,4), a (0,0), b (2,0),
// t is 10/4, clamped to 1, and the distance to b is 5. A segment of no length gives the distance
// to a.
float SegmentDistance(ke::Vec2 p, ke::Vec2 a, ke::Vec2 b)
{
    ke::Vec2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    return ke::Distance(p, a + ab * t);
}

ke::Vec2 Xy(ke::Vec3 v)
{
    return {v.x, v.y};
}

/// What the player sees of the level once the hero can be aimed.
void Describe(BotGame& game, LevelStart& out)
{
    kest::GameMain* gm = game.gm();
    kest::KestPlayer* hero = game.hero();
    const kest::UserCfg& cfg = gm->tables.userCfg;
    out.tuning.mouseOffset = cfg.MouseOffset;
    out.tuning.distanceMax = hero->DistanceMax();
    out.tuning.throwSpeed = hero->throwSpeed;
    if (auto* events = game.game().FindService<ke::EventSystem>())
        out.tuning.dragThreshold = events->dragThreshold;
    out.hero = Xy(hero->transform()->position());
    if (ke::PhysicsWorld* world = ke::Physics2D()) out.gravity = world->gravity();
    out.enemies.clear();
    for (const ke::Ref<kest::KestEnemy>& ref : game.mgr()->kestEnemiList)
    {
        kest::KestEnemy* e = ref.Get();
        if (!e) continue;
        EnemyView v;
        v.aim = Xy(e->AimPoint());
        // The same sum is used in OnFixedStep and PatrolCanReach; the three must agree, or planned
        // and watched hits differ.
        v.reach = cfg.DistanceAttack + e->enemyRange;
        v.patrols = e->EnemyCanMove;
        // The patrol ends are positions of the enemy's transform, while the strike goes for its
        // aim point. With the transform at (2,0) and the aim at (2,1), an end at (0,0) becomes
        // (0,1), so AimIn walks the aim point itself.
        const ke::Vec2 lift = v.aim - Xy(e->transform()->position());
        v.posA = Xy(e->posA) + lift;
        v.posB = Xy(e->posB) + lift;
        v.towardB = e->AToB;
        v.speed = cfg.EnemySpeed;
        // A target point of exactly zero is read as an enemy that throws nothing.
        v.throwsDarts = !(e->FB_TargetPoint.x == 0 && e->FB_TargetPoint.y == 0 && e->FB_TargetPoint.z == 0);
        v.elite = e->IsElite();
        out.enemies.push_back(v);
    }
    // Without a main camera the corners keep the values `out` came with, and the terrain box below
    // is built from them.
    if (ke::Camera* cam = ke::Camera::main())
    {
        const ke::Rect px = cam->pixelRect();
        out.screenMin = Xy(cam->ScreenToWorldPoint({0, 0, 0}));
        out.screenMax = Xy(cam->ScreenToWorldPoint({px.w, px.h, 0}));
    }
    out.objects = ObserveObjects(game.game());
    // Cleared first, so a LevelStart filled before keeps no coins when this level has none.
    out.coins.clear();
    out.coinLevel = false;
    if (kest::GameLogic* logic = kest::GameLogic::Current())
    {
        out.countTime = logic->TimeCount;
        out.coinLevel = logic->isCoinLevel;
        if (out.coinLevel) out.coins = ObserveCoins(game.game());
    }
    // Terrain is gathered two units past the screen on every side, so a forecast near the edge
    // still has ground to meet.
    auto ground = Ground::Of(game.game(), out.screenMin - ke::Vec2{2, 2}, out.screenMax + ke::Vec2{2, 2});
    // A quarter of the sum is the mean of the two half extents: a 1 by 2 collider gives 0.75,
    // between 0.5 and 1.
    ground->heroRadius = (hero->flyCollider.x + hero->flyCollider.y) / 4;
    if (ke::CapsuleCollider2D* body = hero->m_collider2D.Get())
        if (const ke::PhysicsMaterialPtr& m = body->sharedMaterial())
        {
            ground->heroFriction = m->friction();
            ground->heroBounciness = m->bounciness();
        }
    out.ground = ground;
}

} // namespace

// Folds the distance walked onto one round trip of the patrol. With ends 4 apart, 3 along, heading
// for B at speed 2, one second gives 5, which folds back to 3. Heading for A from 1 gives -1, and
// the absolute value turns it round at A to 1.
ke::Vec2 EnemyView::AimIn(float seconds) const
{
    if (!patrols || speed <= 0) return aim;
    // Walk the distance along the segment, turning at its ends.
    const float len = ke::Distance(posA, posB);
    // Ends that coincide would make the remainder and the division below work with zero.
    if (len <= 0) return aim;
    float along = ke::Distance(posA, aim) + (towardB ? 1.0f : -1.0f) * speed * seconds;
    along = std::fmod(std::fabs(along), 2 * len);
    if (along > len) along = 2 * len - along;
    return ke::Lerp(posA, posB, along / len);
}

// [SECTION] Reaching the aim

StartResult ReachAim(BotGame& game, int level, const Limits& limits, LevelStart& out, std::string& why)
{
    out.level = level;
    if (!game.Boot(why)) return StartResult::Failed;
    // The controller starts in the first frame and opens the hall.
    for (int i = 0; i < 120 && game.status() != kest::GameStatus::Hall; ++i) game.Wait(1);
    kest::GameMain* gm = game.gm();
    if (!gm || game.status() != kest::GameStatus::Hall)
        return why = "the game never reached its hall", StartResult::Failed;
    const auto& rows = gm->tables.taskCfg.taskStructs;
    // Levels count from 1 and rows from 0, so level 1 reads row 0. The bounds are tested before
    // the row is read.
    if (level < 1 || level > int(rows.size()))
    {
        why = "the main table has " + std::to_string(rows.size()) + " levels";
        return StartResult::Missing;
    }
    const std::string& path = rows[size_t(level - 1)].TaskPath;
    // Checked before the start step, so an absent template is reported as Missing and not as a
    // failed step.
    if (!gm->Assets || !gm->Assets->Exists(path))
    {
        why = "its template " + path + " does not exist";
        return StartResult::Missing;
    }
    if (!game.Do("start-level " + std::to_string(level), why)) return StartResult::Failed;
    return AwaitAim(game, level, limits, out, why);
}

StartResult AwaitAim(BotGame& game, int level, const Limits& limits, LevelStart& out, std::string& why)
{
    out.level = level;
    // The budget counts from the frame this is entered, so frames ReachAim spent booting are not
    // charged to it.
    const int64_t until = game.frame() + limits.startFrames;
    std::string covered;
    while (game.frame() < until)
    {
        if (game.status() == kest::GameStatus::Hall || game.status() == kest::GameStatus::OverLoading)
            return why = "the level ended before it could be played", StartResult::Failed;
        bool pressed = false;
        if (!AnswerRewardScreen(game, pressed, why)) return StartResult::Failed;
        // `pressed` is also true when an open screen only needed a frame's wait, so the loop goes
        // on without a Wait of its own.
        if (pressed) continue; // the level-start offer, answered
        if (game.CanAim())
        {
            // The task index counts from 0, hence the added 1 before comparing it with the level
            // asked for.
            const int loaded = game.gm()->tables.taskCfg.CurrentTaskIndex() + 1;
            if (loaded != level)
            {
                why = "the game loaded level " + std::to_string(loaded) + ", not " + std::to_string(level);
                return StartResult::Failed;
            }
            // The first anchor whose press reaches the drag area wins. The steps and the frame are
            // taken together at that moment, since Simulate compares its own frame after the
            // replay with this one.
            for (ke::Vec2 a : kAnchors)
                if (game.PressReachesDragArea(a))
                {
                    out.tuning.anchor = a;
                    out.prefix = game.actions();
                    out.frame = game.frame();
                    Describe(game, out);
                    return StartResult::Ready;
                }
            // Something covers the play field (a guide, an offer): press its close button when it takes
            // the press; a screen still coming in takes it a few frames later.
            std::string close = game.CoveringCloseButton(kAnchors[0], covered);
            // `covered` is kept across passes for the message given when time runs out.
            if (!close.empty() && Clickable(game, close))
            {
                if (!game.Do("click-path " + close, why)) return StartResult::Failed;
                continue;
            }
        }
        game.Wait(1);
    }
    why = covered.empty()
              ? "the hero could not be aimed within " + std::to_string(limits.startFrames / 60) + " s"
              : "the play field stays covered by " + covered;
    return StartResult::Stuck;
}

// [SECTION] Watching a flight

double Outcome::Score() const
{
    // Two kills, one object set off, a miss of 1.5 and a screen exit give 20000 + 1000 - 150 - 50
    // = 20800. The caps hold the objects' share to 9000 and the miss's to 5000, so neither grows
    // without bound.
    double s = won ? 1e6 : 0;
    s += 1e4 * kills;
    s += 1e3 * std::min(setOff, 9);
    s -= 100.0 * std::min(miss, 50.0f);
    if (screenExit) s -= 50;
    if (dartHit) s -= 50;
    return s;
}

FlightWatch::FlightWatch(BotGame& game, const Limits& limits) : game_(game), limits_(limits)
{
    if (kest::KestTaskMgr* mgr = game_.mgr()) startEnemies_ = mgr->LivingEnemyCount();
    out_.enemies = startEnemies_;
    // A coin level counts coins in place of enemies, so kills and enemies in the outcome then both
    // mean coins.
    if (kest::GameLogic* logic = kest::GameLogic::Current(); logic && logic->isCoinLevel)
    {
        coinLevel_ = true;
        coinNum_ = logic->coinNum;
        out_.enemies = coinNum_;
    }
    // CountSetOff compares the level with this baseline at the end, so it has to be taken before
    // the shot changes anything.
    before_ = TakeBaseline(game_.game());
    // After the physics step of every fixed step (the world's hook was added with the scene).
    hook_ = game_.game().AddHook(ke::Phase::FixedStep, [this] { OnFixedStep(); });
}

FlightWatch::~FlightWatch()
{
    // The hook holds a pointer to this watch and must go with it. The game has to outlive the
    // watch; Simulate ensures that by declaring the game first.
    game_.game().RemoveHook(hook_);
}

void FlightWatch::OnFixedStep()
{
    // Steps before Launched and after a win leave the records alone.
    if (!launched() || out_.won) return;
    kest::KestPlayer* hero = game_.hero();
    kest::KestTaskMgr* mgr = game_.mgr();
    if (!hero || !mgr) return;
    const ke::Vec2 pos = Xy(hero->transform()->position());
    const kest::UserCfg* cfg = &hero->userCfg();
    // Only a flying hero strikes: how close she passes counts only then.
    const bool flying = hero->State() == kest::PlayerStatus::Throwing;
    for (const ke::Ref<kest::KestEnemy>& ref : mgr->kestEnemiList)
    {
        if (!flying) break;
        kest::KestEnemy* e = ref.Get();
        if (!e || e->status != kest::EnemyStatus::None) continue;
        float reach = (cfg ? cfg->DistanceAttack : 0) + e->enemyRange;
        // The gap left beyond reach, never below zero: 2.5 away with a reach of 2 gives 0.5. Each
        // enemy keeps its smallest gap in one record, found by its address.
        float c = std::max(0.0f, ke::Distance(pos, Xy(e->AimPoint())) - reach);
        auto it = std::find_if(seen_.begin(), seen_.end(), [e](const Seen& s) { return s.enemy == e; });
        if (it == seen_.end()) it = seen_.insert(seen_.end(), Seen{e, c});
        it->clearance = std::min(it->clearance, c);
    }
    if (flying && coinLevel_)
    {
        // A coin counts as missed by how far her centre passed from it, beyond a pickup's reach.
        Seen& nearest = seen_.empty() ? seen_.emplace_back() : seen_.front();
        for (ke::Vec2 c : ObserveCoins(game_.game()))
            nearest.clearance =
                std::min(nearest.clearance, std::max(0.0f, ke::Distance(pos, c) - kCoinReach));
    }
    ke::Rigidbody2D* rb = hero->m_Rigidbody2D.Get();
    b2Body* body = rb ? rb->body() : nullptr;
    // Contacts are read only while an enemy lives, so a wall met after the last kill is not noted.
    if (body && mgr->LivingEnemyCount() > 0)
    {
        const ke::Layers& layers = game_.game().scene.layers();
        const unsigned terrain = layers.GetMask("Grid", "Box", "MovingBox");
        bool touching = false, wall = false;
        for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next)
        {
            b2Contact* c = ce->contact;
            if (!c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
            // Box2D may list her fixture as either A or B, so the other one is picked by comparing
            // bodies.
            b2Fixture* other = c->GetFixtureA()->GetBody() == body ? c->GetFixtureB() : c->GetFixtureA();
            auto* col = reinterpret_cast<ke::Collider2D*>(other->GetUserData().pointer);
            if (!col || !(terrain & (1u << col->gameObject()->layer()))) continue;
            touching = true;
            // A wall pushes her sideways; landing on a floor or a slope is no wall touch.
            b2WorldManifold m;
            // The normal has length one and its sign depends on the fixture order, so only the
            // size of x counts. Tilted 30 degrees from upright, x is 0.5 and no wall; at 60
            // degrees it is 0.87 and a wall.
            c->GetWorldManifold(&m);
            if (std::fabs(m.normal.x) >= kWallNormal) wall = true;
        }
        // The ground she was launched from does not count: only terrain met after leaving it.
        if (wall && airborne_) out_.touchedWall = true;
        // One step off all terrain is enough, and the flag then stays set.
        if (!touching) airborne_ = true;
    }
    const bool still = rb && rb->velocity().Length() < 0.05f && !LevelBusy(game_.game(), rb);
    // Counts steps in a row: any motion, a busy level or another state starts it again from zero.
    restSteps_ = hero->State() == kest::PlayerStatus::Throwing && still ? restSteps_ + 1 : 0;
}

void FlightWatch::Launched()
{
    // The frame serves the flight limit and the game time serves flightSeconds, which may run at
    // another pace.
    launchFrame_ = game_.frame();
    launchTime_ = game_.game().time.time;
}

// Keeps a resting hero from being written off while a living patrol may still walk into her reach.
// It tests the whole patrol segment, wherever the enemy stands now.
bool FlightWatch::PatrolCanReach() const
{
    kest::KestPlayer* hero = game_.hero();
    kest::KestTaskMgr* mgr = game_.mgr();
    if (!hero || !mgr) return false;
    const kest::UserCfg* cfg = &hero->userCfg();
    const ke::Vec2 pos = Xy(hero->transform()->position());
    for (const ke::Ref<kest::KestEnemy>& ref : mgr->kestEnemiList)
    {
        kest::KestEnemy* e = ref.Get();
        if (!e || e->status != kest::EnemyStatus::None || !e->EnemyCanMove) continue;
        const ke::Vec2 lift = Xy(e->AimPoint()) - Xy(e->transform()->position());
        float reach = (cfg ? cfg->DistanceAttack : 0) + e->enemyRange;
        if (SegmentDistance(pos, Xy(e->posA) + lift, Xy(e->posB) + lift) <= reach) return true;
    }
    return false;
}

bool FlightWatch::Decided()
{
    kest::KestPlayer* hero = game_.hero();
    kest::KestTaskMgr* mgr = game_.mgr();
    out_.decidedFrame = game_.frame();
    if (launched()) out_.flightSeconds = game_.game().time.time - launchTime_;
    // Each verdict ends here, with its flags already set; the true it returns is passed on as
    // Decided's own result.
    auto finish = [this, mgr]
    {
        out_.setOff = CountSetOff(game_.game(), before_);
        if (coinLevel_)
        {
            out_.miss = seen_.empty() || out_.won ? 0 : std::min(seen_.front().clearance, 50.0f);
            return true;
        }
        out_.miss = 0;
        bool any = false;
        if (mgr)
            for (const ke::Ref<kest::KestEnemy>& ref : mgr->kestEnemiList)
                if (kest::KestEnemy* e = ref.Get())
                {
                    // An enemy never measured, as when she dies before the launch, keeps this huge
                    // value, and the miss is then reported as 50.
                    float best = 1e9f;
                    for (const Seen& s : seen_)
                        if (s.enemy == e) best = s.clearance;
                    out_.miss = any ? std::min(out_.miss, best) : best;
                    any = true;
                }
        if (!any) out_.miss = 0;
        if (out_.miss > 1e8f) out_.miss = 50;
        return true;
    };
    // With the hero or the task manager gone nothing can be judged, so the watch ends with no win
    // and no death.
    if (!hero || !mgr) return finish();
    out_.kills = startEnemies_ - mgr->LivingEnemyCount();
    kest::GameLogic* logic = kest::GameLogic::Current();
    // A coin level is decided by the gold taken once she is down: three stars for at most a third left.
    const bool enoughGold = coinLevel_ && logic && coinNum_ > 0 && logic->coinStill <= coinNum_ / 3;
    if (coinLevel_ && logic) out_.kills = coinNum_ - logic->coinStill;
    // Tested before the win, so a death after the last kill counts as a loss, with the flight's
    // seconds still stopped at that kill.
    if (hero->State() == kest::PlayerStatus::Dead || hero->diedThisAttempt())
    {
        if (clearedFrame_ >= 0) out_.flightSeconds = clearedSeconds_;
        out_.died = true;
        out_.screenExit = hero->isOutScreenDie;
        out_.dartHit = !hero->isOutScreenDie;
        return finish();
    }
    // The second condition keeps a level that began without enemies from counting as cleared at
    // once.
    if (mgr->LivingEnemyCount() == 0 && startEnemies_ > 0)
    {
        // The last kill wins only if she lives on: a flight that carries her off the screen after it
        // still loses. The flight's seconds count to the kill.
        if (clearedFrame_ < 0)
        {
            clearedFrame_ = game_.frame();
            clearedSeconds_ = out_.flightSeconds;
        }
        out_.flightSeconds = clearedSeconds_;
        // She is taken to have survived once the level is ending, she no longer flies, or 180
        // frames have passed since the kill.
        const bool safe = game_.status() == kest::GameStatus::OverLoading ||
                          hero->State() != kest::PlayerStatus::Throwing ||
                          game_.frame() - clearedFrame_ >= kClearedFrames;
        if (!safe) return false;
        out_.won = true;
        return finish();
    }
    // Reached only with enemies left or none to begin with, so just a coin level can be won here.
    if (game_.status() == kest::GameStatus::OverLoading)
    {
        out_.won = enoughGold;
        return finish();
    }
    // Before the release only a death, a clearing or the level's end can decide; the rest and time
    // limits need a launch.
    if (!launched()) return false;
    if (restSteps_ >= limits_.restFrames && !PatrolCanReach())
    {
        out_.rested = !enoughGold;
        out_.won = enoughGold;
        return finish();
    }
    if (game_.frame() - launchFrame_ > limits_.flightFrames)
    {
        out_.timedOut = true;
        return finish();
    }
    return false;
}

// [SECTION] Firing and simulating

bool Fire(BotGame& game, const LevelStart& start, const Shot& shot, FlightWatch& watch, std::string& error)
{
    // The watch is polled after each waited frame. A decision here returns true with no drag made,
    // and the caller's own Decided call then ends the run.
    for (int i = 0; i < shot.delay; ++i)
    {
        game.Wait(1);
        if (watch.Decided()) return true; // hit while she waited
    }
    if (!game.Do(DragStep(DragFor(shot, start.tuning)), error)) return false;
    // Marked after the whole drag step has run, so the finger's travel is not counted as flight.
    watch.Launched();
    return true;
}

Outcome Simulate(const LevelStart& start, const Shot& shot, const Limits& limits,
                 std::shared_ptr<ke::AssetPool> pool)
{
    // These two modes have their own simulators and must branch off before a game is made here,
    // since the pool is moved into the call.
    if (start.mode == kest::GameMode::FBmode) return SimulateDart(start, shot, limits, std::move(pool));
    if (start.mode == kest::GameMode::YWDmode) return SimulateKnife(start, shot, limits, std::move(pool));
    Outcome out;
    BotGame game(start.seed, std::move(pool), start.assets);
    std::string error;
    if (!game.Boot(error) || !game.Replay(start.prefix, error))
    {
        out.error = error;
        return out;
    }
    // A different frame or a hero who cannot be aimed means the replay diverged, and a shot from
    // there would say nothing about the real run.
    if (game.frame() != start.frame || !game.CanAim())
    {
        out.error = "the replayed steps did not reach the same aim";
        return out;
    }
    FlightWatch watch(game, limits);
    if (!Fire(game, start, shot, watch, error))
        out.error = error;
    else
    {
        while (!watch.Decided()) game.Wait(1);
        out = watch.outcome();
    }
    // Set after the outcome is copied, which would overwrite it. After a failed shot the other
    // fields keep their defaults beside the error.
    out.frames = game.frame();
    return out;
}

} // namespace kbot
