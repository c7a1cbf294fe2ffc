/*
 * Plays dart levels: it reaches a moment when a dart can be thrown, searches for a good throw by
 * simulation, throws it in the real game and repeats until the level is decided. Each simulation
 * boots a game of its own with the same seed and replays the steps recorded so far, so planning
 * does not disturb the real run. DartWatch judges simulated and real throws by the same rules.
 * LevelStart carries what was seen at the throw and the steps that led there, and must be
 * refreshed for each turn. The final verdict comes from the game's over screen, not from the
 * watch.
 */
#include "bot_dart.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "enemies/kest_enemy_fb.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "game/game_main.h"
#include "hero/kest_player_fb.h"
#include "hero/kest_player_fb_fb.h"
#include "interfaces/flow_screens.h"
#include "tasks/kest_task_mgr_fb.h"
#include "ui/screens/ui_over_fb.h"

#include "bot_events.h"
#include "bot_screens.h"

namespace kbot
{

namespace fs = std::filesystem;
using kest::GameStatus;

namespace
{

// Tried in this order, and the first point where a press reaches the drag area becomes the anchor.
// The first entry is also the point used to ask what covers the play field.
const ke::Vec2 kDartAnchors[] = {{540, 900}, {540, 1000}, {540, 800}, {540, 1100}, {540, 700}, {540, 1200}};
/// Frames the finger moves for a throw.
constexpr int kDragFrames = 15;
/// What a dart sets off (a falling weight, a blast) settles within this many frames of its end.
constexpr int kSettleFrames = 40;
/// Waits before the drag the search tries for enemies that walk: 0 to 2 s.
constexpr int kDelays[] = {0, 30, 60, 90, 120};
/// A turn of the dart's way by more than this (degrees) within a frame is a bounce.
constexpr float kBounceDegrees = 15;

double DartNow()
{
    // The steady clock does not jump when the system time is changed, so the planning budget stays
    // correct.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ke::Vec2 DartXy(ke::Vec3 v)
{
    return {v.x, v.y};
}

bool DartClickable(BotGame& game, const std::string& path)
{
    ke::ClickPoint p;
    std::string error;
    return ke::FindClickPoint(game.game(), path, true, p, error);
}

/// What the player sees when she can throw: where she stands, her darts, the enemies.
void DescribeDart(BotGame& game, LevelStart& out)
{
    // The hero and the manager are used directly here, so this is to be called once CanThrow()
    // holds, as AwaitThrow does.
    kest::KestPlayer_FB* hero = game.heroFB();
    out.mode = kest::GameMode::FBmode;
    out.hero = DartXy(hero->transform()->position());
    out.darts = hero->FB_Timice;
    if (auto* events = game.game().FindService<ke::EventSystem>())
        out.tuning.dragThreshold = events->dragThreshold;
    out.tuning.dragFrames = kDragFrames;
    // The same LevelStart is filled again for each turn, so the last turn's enemies must go first.
    out.enemies.clear();
    for (const ke::Ref<kest::KestEnemy_FB>& ref : game.mgrFB()->kestEnemiList_FB)
        if (kest::KestEnemy_FB* e = ref.Get())
        {
            EnemyView v;
            // The aim point lies 0.75 above the enemy's position. DartWatch::Track measures its
            // misses to the same point, so the two offsets must stay equal.
            v.aim = DartXy(e->transform()->position()) + ke::Vec2{0, 0.75f};
            v.patrols = e->EnemyCanMove;
            out.enemies.push_back(v);
        }
    if (ke::Camera* cam = ke::Camera::main())
    {
        const ke::Rect px = cam->pixelRect();
        out.screenMin = DartXy(cam->ScreenToWorldPoint({0, 0, 0}));
        out.screenMax = DartXy(cam->ScreenToWorldPoint({px.w, px.h, 0}));
    }
    // The terrain is taken 2 units beyond the view on each side, so bounces just off screen are in
    // the forecast as well.
    out.ground = Ground::Of(game.game(), out.screenMin - ke::Vec2{2, 2}, out.screenMax + ke::Vec2{2, 2});
    // Speed times seconds is the length of path that ForecastKills follows.
    out.dartSpeed = game.gm()->tables.userCfg.FBSpeed_FB;
    out.dartSeconds = game.gm()->tables.userCfg.FBTime_FB;
}

float DartWrap(float a)
{
    // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here, while 725 becomes
    // 5.
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360 : a;
}

} // namespace

// The finger pulls away from the throw, as on a sling: the end point is the anchor minus the
// throw's direction times kDartPull. The drag lasts at least 2 frames, whatever is asked.
DragLine DartDragFor(float angle, ke::Vec2 anchor, int frames)
{
    const ke::Vec3 d = Direction(angle);
    DragLine line;
    line.from = anchor;
    line.frames = std::max(2, frames);
    line.to = anchor - ke::Vec2{d.x, d.y} * kDartPull;
    // Two decimals: the same numbers whether the bot or a script file drives the drag.
    line.to = {std::round(line.to.x * 100) / 100, std::round(line.to.y * 100) / 100};
    return line;
}

// [SECTION] Reaching the throw

StartResult ReachThrow(BotGame& game, int level, const Limits& limits, LevelStart& out, std::string& why)
{
    // Boots the game, waits for the hall and starts the level, then leaves the rest to AwaitThrow.
    // A level that is not in the table or has no template gives Missing; a game that does not do
    // as told gives Failed.
    out.level = level;
    out.mode = kest::GameMode::FBmode;
    if (!game.Boot(why)) return StartResult::Failed;
    // Up to 120 frames, 2 s at 60 frames a second; the state is checked again below because the
    // loop can also run out.
    for (int i = 0; i < 120 && game.status() != GameStatus::Hall; ++i) game.Wait(1);
    kest::GameMain* gm = game.gm();
    if (!gm || game.status() != GameStatus::Hall)
        return why = "the game never reached its hall", StartResult::Failed;
    const auto& rows = gm->tables.taskCfg_FB.taskStructs_FB;
    if (level < 1 || level > int(rows.size()))
    {
        why = "the dart table has " + std::to_string(rows.size()) + " levels";
        return StartResult::Missing;
    }
    // Levels count from 1 and rows from 0; the range check above keeps this index valid.
    const std::string& path = rows[size_t(level - 1)].TaskPath;
    // Checked before the level is started, so an absent template is reported as Missing and does
    // not end as a wait that runs out.
    if (!gm->Assets || !gm->Assets->Exists(path))
    {
        why = "its template " + path + " does not exist";
        return StartResult::Missing;
    }
    if (!game.Do("start-level " + std::to_string(level), why)) return StartResult::Failed;
    return AwaitThrow(game, level, limits, out, why);
}

// Serves the first dart and each later turn. It waits frame by frame until a press can start a
// drag, closing a screen that is in the way when that screen has a clickable close button. The
// time limit counts from the call, not from the level's start.
StartResult AwaitThrow(BotGame& game, int level, const Limits& limits, LevelStart& out, std::string& why)
{
    out.level = level;
    out.mode = kest::GameMode::FBmode;
    const int64_t until = game.frame() + limits.startFrames;
    std::string covered;
    while (game.frame() < until)
    {
        const GameStatus s = game.status();
        if (s == GameStatus::Hall || s == GameStatus::OverLoading_FB)
            return why = "the level ended before it could be played", StartResult::Failed;
        if (game.CanThrow())
        {
            // The played index counts from 0, so 1 is added before comparing. A mismatch would
            // mean planning for a different level than the one reported.
            const int loaded = game.gm()->tables.taskCfg_FB.PlayedTaskIndex_FB() + 1;
            if (loaded != level)
            {
                why =
                    "the game loaded dart level " + std::to_string(loaded) + ", not " + std::to_string(level);
                return StartResult::Failed;
            }
            for (ke::Vec2 a : kDartAnchors)
                if (game.PressReachesDragArea(a))
                {
                    out.tuning.anchor = a;
                    // The steps and the frame are taken together, with no wait between them:
                    // SimulateDart replays the steps and then demands exactly this frame.
                    out.prefix = game.actions();
                    out.frame = game.frame();
                    DescribeDart(game, out);
                    return StartResult::Ready;
                }
            std::string close = game.CoveringCloseButton(kDartAnchors[0], covered);
            if (!close.empty() && DartClickable(game, close))
            {
                if (!game.Do("click-path " + close, why)) return StartResult::Failed;
                continue;
            }
        }
        game.Wait(1);
    }
    // `covered` is filled by the search for a close button, so it separates a field hidden by a
    // screen from a throw that did not become possible.
    why = covered.empty() ? "no dart could be thrown within " + std::to_string(limits.startFrames / 60) + " s"
                          : "the play field stays covered by " + covered;
    return StartResult::Stuck;
}

// [SECTION] Watching a dart

DartWatch::DartWatch(BotGame& game, const Limits& limits) : game_(game), limits_(limits)
{
    // The living enemies are counted at construction, so the watch must be made before the throw.
    // Kills are then those of this dart, not of the whole level.
    if (kest::KestTaskMgr_FB* mgr = game_.mgrFB()) startEnemies_ = mgr->LivingEnemyCount();
    out_.enemies = startEnemies_;
}

// Marks the release. Until then Decided does not track a dart or apply the flight limit, so
// FireDart calls this once the drag is done.
void DartWatch::Launched()
{
    launchFrame_ = game_.frame();
    launchTime_ = game_.game().time.time;
}

void DartWatch::Track()
{
    kest::KestTaskMgr_FB* mgr = game_.mgrFB();
    kest::KestPlayerFB_FB* dart = mgr ? mgr->playerFB_FB.Get() : nullptr;
    if (!dart)
    {
        // The reference is also empty before the dart appears, so its absence counts as the end
        // once it has been seen. The first such frame is kept, and the settling time runs from it.
        if (thrown_ && endedFrame_ < 0) endedFrame_ = game_.frame();
        return;
    }
    thrown_ = true;
    const ke::Vec2 at = DartXy(dart->transform()->position());
    const ke::Vec2 v = dart->rig ? dart->rig->velocity() : ke::Vec2{};
    // Both speeds must exceed 1, because a slow dart's direction says little and a zero length
    // would divide by zero.
    if (lastVelocity_.Length() > 1 && v.Length() > 1)
    {
        // The dot product over both lengths is the cosine of the turn. Rounding can push it just
        // past 1, where acos gives NaN, hence the clamp. A right-angle turn gives 0, so 90
        // degrees, well above the 15 that count as a bounce.
        const float c = std::clamp((v.x * lastVelocity_.x + v.y * lastVelocity_.y) /
                                       (v.Length() * lastVelocity_.Length()),
                                   -1.0f, 1.0f);
        if (std::acos(c) * 57.2958f > kBounceDegrees) bounced_ = true;
    }
    lastVelocity_ = v;
    // How close it passes an enemy left standing ranks the throws that kill nobody.
    float miss = 50;
    for (const ke::Ref<kest::KestEnemy_FB>& ref : mgr->kestEnemiList_FB)
        if (kest::KestEnemy_FB* e = ref.Get())
            miss = std::min(miss, ke::Distance(at, DartXy(e->transform()->position()) + ke::Vec2{0, 0.75f}));
    // A stored miss of 0 stands for "not measured yet" and is read as 50. With distances 3.2, 2.1
    // and 4 the value goes 3.2, 2.1, 2.1. After the first kill it no longer changes.
    out_.miss =
        launchFrame_ >= 0 && out_.kills == 0 ? std::min(out_.miss == 0 ? 50.0f : out_.miss, miss) : out_.miss;
}

// To be polled once per frame until it returns true. The order matters: a win is tested before her
// death, so both on one frame count as a win, and both are tested before the launch, since walking
// enemies or falling things can settle the level during the wait.
bool DartWatch::Decided()
{
    kest::KestTaskMgr_FB* mgr = game_.mgrFB();
    kest::KestPlayer_FB* hero = game_.heroFB();
    out_.decidedFrame = game_.frame();
    if (!mgr || !hero) return true;
    if (launched()) Track();
    // With 3 enemies at the start and 1 alive this is 2. The block below runs for each new high,
    // so flightSeconds ends as the time of the last kill, and touchedWall tells whether a bounce
    // had come by then.
    const int kills = startEnemies_ - mgr->LivingEnemyCount();
    if (kills > out_.kills)
    {
        out_.kills = kills;
        out_.flightSeconds = game_.game().time.time - launchTime_;
        out_.touchedWall = bounced_;
    }
    if (mgr->isWon())
    {
        out_.won = true;
        return true;
    }
    if (hero->isDead())
    {
        out_.died = out_.dartHit = true;
        return true;
    }
    const GameStatus s = game_.status();
    // Leaving the play and loading states means the game has moved on, so there is nothing more to
    // watch.
    if (s != GameStatus::Play_FB && s != GameStatus::Loading_FB) return true;
    if (!launched()) return false;
    // Once the dart has ended and what it set off has settled: the turn passes while darts are left.
    if (endedFrame_ >= 0 && game_.frame() - endedFrame_ >= kSettleFrames)
    {
        // Tells PlayDartLevel that another throw is due. The other ways to a decision do not set
        // it.
        turnPasses_ = hero->HasDartsLeft();
        out_.rested = true;
        return true;
    }
    // Bounds the flight, so a dart that does not end cannot hold up a simulation or the real run.
    if (game_.frame() - launchFrame_ > limits_.flightFrames)
    {
        out_.timedOut = true;
        return true;
    }
    return false;
}

// [SECTION] Firing and simulating

bool FireDart(BotGame& game, const LevelStart& start, const Shot& shot, DartWatch& watch, std::string& error)
{
    // Returns true without a launch when the level is decided during the wait. True therefore
    // means that no step failed, not that a dart flew.
    for (int i = 0; i < shot.delay; ++i)
    {
        game.Wait(1);
        if (watch.Decided()) return true;
    }
    if (!game.Do(DragStep(DartDragFor(shot.angle, start.tuning.anchor, start.tuning.dragFrames)), error))
        return false;
    watch.Launched();
    return true;
}

Outcome SimulateDart(const LevelStart& start, const Shot& shot, const Limits& limits,
                     std::shared_ptr<ke::AssetPool> pool)
{
    Outcome out;
    // A new game with the same seed and assets, brought to the throw by the recorded steps. The
    // comparison depends on the game running the same way each time.
    BotGame game(start.seed, std::move(pool), start.assets, kest::GameMode::FBmode);
    std::string error;
    if (!game.Boot(error) || !game.Replay(start.prefix, error))
    {
        out.error = error;
        return out;
    }
    // Catches a replay that drifted: its result would describe another situation than the real
    // one, so it becomes an error and not a score.
    if (game.frame() != start.frame || !game.CanThrow())
    {
        out.error = "the replayed steps did not reach the same throw";
        return out;
    }
    DartWatch watch(game, limits);
    if (!FireDart(game, start, shot, watch, error))
        out.error = error;
    else
    {
        while (!watch.Decided()) game.Wait(1);
        out = watch.outcome();
    }
    // Set last, because copying the watch's outcome replaces the whole struct.
    out.frames = game.frame();
    return out;
}

// [SECTION] Planning a throw

namespace
{

/// The throw straight at the nearest enemy: what a player tries first.
Shot FirstDartGuess(const LevelStart& start)
{
    Shot s;
    float best = 1e9f;
    for (const EnemyView& e : start.enemies)
        if (float d = ke::Distance(start.hero, e.aim); d < best)
        {
            best = d;
            // An enemy 3 right and 3 up gives 45 degrees; 3 right and 3 down gives -45, wrapped to
            // 315. With no enemies the default shot is returned.
            s.angle = DartWrap(std::atan2(e.aim.y - start.hero.y, e.aim.x - start.hero.x) * 57.29578f);
        }
    return s;
}

/// The best of the tried throws: a win, else the most kills, then the closest miss (the first of
/// equals in the batch's order).
size_t BestThrow(const std::vector<Shot>& shots, const std::vector<Evaluator::Result>& results)
{
    size_t best = 0;
    double bestScore = -1e18;
    for (size_t i = 0; i < shots.size(); ++i)
    {
        if (results[i].skipped) continue;
        const Outcome& o = results[i].outcome;
        // The weights rank in steps: a kill is worth 1000 while a miss costs at most 50. Two kills
        // score about 2000, one about 1000, and no kill with a miss of 3 scores -3. If every
        // result was skipped the index stays 0, so the caller checks that entry's `skipped`.
        const double score = (o.won ? 1e6 : 0) + 1e3 * o.kills - std::min(o.miss, 50.0f);
        if (score > bestScore)
        {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

/// The first point where the way from `p` along unit `d` meets an edge within `len`: its distance and
/// the edge's unit normal (facing back along the way). False when it meets none.
bool FirstEdge(const Ground& g, ke::Vec2 p, ke::Vec2 d, float len, float& at, ke::Vec2& normal)
{
    // Starting at the full length means the caller can use `at` whether or not an edge is met.
    at = len;
    bool hit = false;
    for (const Ground::Edge& e : g.edges)
    {
        const ke::Vec2 s = e.b - e.a;
        const float den = d.x * s.y - d.y * s.x;
        if (std::fabs(den) < 1e-6f) continue;
        const ke::Vec2 w = e.a - p;
        // `t` is the distance along the way and `u` the fraction along the edge. From (0,0) along
        // (1,0), the edge from (5,-1) to (5,1) gives t = 5 and u = 0.5, a hit in its middle.
        const float t = (w.x * s.y - w.y * s.x) / den;
        const float u = (w.x * d.y - w.y * d.x) / den;
        // The small lower bound ignores an edge that the start point touches, and `t >= at` keeps
        // the nearest hit found so far.
        if (t <= 1e-3f || t >= at || u < 0 || u > 1) continue;
        at = t;
        ke::Vec2 n = ke::Vec2{-s.y, s.x}.Normalized();
        if (n.x * d.x + n.y * d.y > 0) n = n * -1.0f;
        normal = n;
        hit = true;
    }
    return hit;
}

/// The closest approach of the way from `p` to `q` to an enemy's upright body about `c`.
float BodyDistance(ke::Vec2 c, ke::Vec2 p, ke::Vec2 q)
{
    constexpr float kBodyHalf = 0.42f; // the body about its middle
    const ke::Vec2 pq = q - p;
    const float l2 = pq.x * pq.x + pq.y * pq.y;
    float best = 1e9f;
    // Five points stand for the body: -0.42, -0.21, 0, 0.21 and 0.42 about the middle. The small
    // addition keeps the last one in spite of rounding.
    for (float y = -kBodyHalf; y <= kBodyHalf + 1e-3f; y += kBodyHalf / 2)
    {
        const ke::Vec2 b{c.x, c.y + y};
        // The nearest point on the way, held between its ends by the clamp. A way of no length is
        // treated as the point `p`.
        const float t =
            l2 > 0 ? std::clamp(((b.x - p.x) * pq.x + (b.y - p.y) * pq.y) / l2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, ke::Distance(b, p + pq * t));
    }
    return best;
}

/// How many enemies a dart thrown at `angle` passes: its straight way and its bounces off the level's
/// terrain, for the length it flies. It ranks the throws the game will play, never decides one.
int ForecastKills(const LevelStart& start, float angle)
{
    constexpr float kReach = 0.33f + 0.14f; // an enemy's half width and the dart's radius
    // Without terrain each angle scores 0, and the stable sort in RankedThrows leaves the angles
    // in rising order.
    if (!start.ground) return 0;
    const ke::Vec3 d3 = Direction(angle);
    ke::Vec2 p = start.hero, d{d3.x, d3.y};
    float left = start.dartSpeed * start.dartSeconds;
    std::vector<bool> hit(start.enemies.size(), false);
    int kills = 0;
    // At most 16 straight legs, so a dart caught between close walls still ends the loop. Enemies
    // are taken where they stood when described, and the wait is not considered.
    for (int bounce = 0; bounce < 16 && left > 0; ++bounce)
    {
        float at = 0;
        ke::Vec2 n{};
        const bool wall = FirstEdge(*start.ground, p, d, left, at, n);
        const ke::Vec2 q = p + d * at;
        // `hit` counts an enemy once even if several legs pass it, and the forecast dart flies on
        // through those it hits.
        for (size_t i = 0; i < start.enemies.size(); ++i)
            if (!hit[i] && BodyDistance(start.enemies[i].aim, p, q) <= kReach)
            {
                hit[i] = true;
                ++kills;
            }
        left -= at;
        if (!wall) break;
        // Off the wall by the dart's radius, turned by it.
        p = q + n * 0.14f;
        // Mirrors the direction in the wall: (1,0) against the normal (-1,0) gives k = -2 and a
        // new direction of (-1,0).
        const float k = 2 * (d.x * n.x + d.y * n.y);
        d = d - n * k;
    }
    return kills;
}

/// Every `step` degrees at `delay`, the throws the forecast ranks best first (then by angle): the
/// batch stops at its first win, so a good order plays few of them.
std::vector<Shot> RankedThrows(const LevelStart& start, int delay, int step)
{
    std::vector<std::pair<int, Shot>> ranked;
    for (int a = 0; a < 360; a += step)
        ranked.push_back({ForecastKills(start, float(a)), Shot{float(a), 0, delay}});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    std::vector<Shot> out;
    for (const auto& r : ranked) out.push_back(r.second);
    return out;
}

} // namespace

// Plays the straight guess first, then a full circle of throws for each wait, stopping at the
// first win or simulation error. Without a win the plan still holds the best throw seen, so a turn
// can be spent on a partial success.
Plan PlanThrow(const LevelStart& start, Evaluator& evaluator, const PlanOptions& options)
{
    Plan plan;
    const double t0 = DartNow();
    auto play = [&](const std::vector<Shot>& batch)
    {
        std::vector<Evaluator::Result> results = evaluator.Run(start, batch, options.limits);
        for (size_t i = 0; i < batch.size(); ++i)
        {
            // Skipped throws were not played, so they add nothing to the counts. The first error
            // is kept for the report.
            if (results[i].skipped) continue;
            ++plan.candidates;
            plan.frames += results[i].outcome.frames;
            if (!results[i].outcome.error.empty() && plan.error.empty())
                plan.error = results[i].outcome.error;
        }
        return results;
    };
    auto take = [&](const Shot& s, const Outcome& o)
    {
        // More kills win, then the smaller miss. Once a win is stored, nothing replaces it.
        const bool better = !plan.found && (o.won || plan.candidates == 0 || o.kills > plan.outcome.kills ||
                                            (o.kills == plan.outcome.kills && o.miss < plan.outcome.miss));
        if (!better && !(o.won && !plan.found)) return;
        plan.shot = s;
        plan.outcome = o;
        plan.found = o.won;
    };
    // The first guess alone: a straight throw at the nearest enemy.
    const Shot first = FirstDartGuess(start);
    std::vector<Evaluator::Result> r = play({first});
    plan.firstGuessWon = r[0].outcome.won;
    plan.shot = first;
    plan.outcome = r[0].outcome;
    plan.found = r[0].outcome.won;
    for (int delay : kDelays)
    {
        if (plan.found || !plan.error.empty()) break;
        // Where the enemies stand still the wait changes nothing: only walkers are waited for.
        if (delay > 0 && std::none_of(start.enemies.begin(), start.enemies.end(),
                                      [](const EnemyView& e) { return e.patrols; }))
            break;
        // The budget is looked at before each batch, not within one, so planning can run past it
        // by the batch in progress.
        if (DartNow() - t0 > options.maxSeconds)
        {
            plan.outOfTime = true;
            break;
        }
        const std::vector<Shot> batch = RankedThrows(start, delay, 2);
        std::vector<Evaluator::Result> res = play(batch);
        const size_t b = BestThrow(batch, res);
        if (!res[b].skipped) take(batch[b], res[b].outcome);
        if (plan.found) break;
        // A kill found at this wait: refine around it before waiting longer.
        if (plan.outcome.kills > 0 && plan.shot.delay == delay)
        {
            std::vector<Shot> fine;
            // Fills the gaps of the 2-degree circle: about 88 it tries 86.5, 87, 87.5, 88.5, 89
            // and 89.5. Steps of 0.5 are exact in binary, so the test against 0 reliably leaves
            // out the throw already played.
            for (float d = -1.5f; d <= 1.5f; d += 0.5f)
                if (d != 0) fine.push_back({DartWrap(plan.shot.angle + d), 0, delay});
            std::vector<Evaluator::Result> fr = play(fine);
            for (size_t i = 0; i < fine.size(); ++i)
                if (!fr[i].skipped && fr[i].outcome.won) take(fine[i], fr[i].outcome);
            // With several enemies a throw that kills some is good enough, as the next turn plans
            // for the rest. With a single enemy the search goes on to longer waits.
            if (plan.found || start.enemies.size() > 1) break;
        }
    }
    plan.wallSeconds = DartNow() - t0;
    return plan;
}

// [SECTION] Playing a level

namespace
{

kest::UIOver_FB* DartOverScreen(BotGame& game)
{
    kest::GameMain* gm = game.gm();
    return gm && gm->UIMgr ? dynamic_cast<kest::UIOver_FB*>(gm->UIMgr->GetUIByPath(kest::ui_paths::UIOver_FB))
                           : nullptr;
}

std::string DartLevelFile(const std::string& dir, int level, const char* ext)
{
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.%s", level, ext);
    return (fs::path(dir) / name).string();
}

void AccumulatePlan(Plan& total, const Plan& p)
{
    // The totals are saved first because `total = p` overwrites them. Shot and outcome end as the
    // latest turn's, while counts and times add up: 40 and then 25 candidates give 65.
    // firstGuessWon stays that of the level's first plan.
    const int candidates = total.candidates;
    const int64_t frames = total.frames;
    const double wall = total.wallSeconds;
    const bool first = total.candidates == 0 ? p.firstGuessWon : total.firstGuessWon;
    total = p;
    total.candidates = candidates + p.candidates;
    total.frames = frames + p.frames;
    total.wallSeconds = wall + p.wallSeconds;
    total.firstGuessWon = first;
}

} // namespace

// Each round of the loop plans one dart, throws it and waits for the decision, then either goes on
// to the next turn or to the over screen. `start` is a copy because AwaitThrow refills it each
// turn.
void PlayDartLevel(BotGame& game, LevelStart start, Evaluator& evaluator, const RunOptions& options,
                   LevelReport& r)
{
    // Read before the loop, since later turns replace the prefix. It is the offset from which the
    // reported game time is counted.
    const int64_t chosen = start.prefix.empty() ? 0 : start.prefix.front().waitFrames;
    std::string why;
    double firstRelease = -1;
    for (;;)
    {
        Plan plan = PlanThrow(start, evaluator, options.plan);
        AccumulatePlan(r.plan, plan);
        if (!plan.error.empty())
        {
            r.verdict = Verdict::Failed;
            r.why = plan.error;
            return;
        }
        DartWatch watch(game, options.plan.limits);
        if (!FireDart(game, start, plan.shot, watch, why))
        {
            r.verdict = Verdict::Failed;
            r.why = why;
            return;
        }
        if (firstRelease < 0) firstRelease = game.game().time.time;
        r.shots += 1;
        r.throws.push_back(plan.shot);
        while (!watch.Decided()) game.Wait(1);
        if (watch.outcome().touchedWall) r.touchedWall = true;
        if (watch.outcome().won)
        {
            r.flightSeconds = watch.outcome().flightSeconds;
            break;
        }
        if (!watch.TurnPasses()) break; // she died, or the enemies' turn has come
        // The enemies' turn runs inside this wait. Besides readiness it refreshes the recorded
        // steps, on which the next round of simulations is built.
        if (AwaitThrow(game, start.level, options.plan.limits, start, why) != StartResult::Ready)
        {
            r.verdict = Verdict::Stuck;
            r.why = why;
            return;
        }
    }
    // The over screen gives the verdict once it has started and shows its level.
    const std::string levelText = "LEVEL " + std::to_string(start.level);
    const int64_t limit = game.frame() + int64_t(options.overSeconds) * 60;
    const int64_t decided = game.frame();
    kest::UIOver_FB* over = nullptr;
    while (game.frame() < limit)
    {
        // The picture is taken 6 frames or more after the decision, and a stored name keeps it
        // from being taken again.
        if (!options.screenshotDir.empty() && r.screenshot.empty() && game.frame() >= decided + 6)
        {
            r.screenshot = DartLevelFile(options.screenshotDir, start.level, "png");
            std::error_code ec;
            fs::create_directories(options.screenshotDir, ec);
            if (!game.Screenshot(r.screenshot, why))
            {
                r.screenshot.clear();
                r.outputFailed = true;
                r.why = why;
            }
        }
        // The effect trial comes before the over screen: it is answered as a player would.
        bool pressed = false;
        if (game.status() == GameStatus::OverLoading_FB && !AnswerRewardScreen(game, pressed, why))
        {
            r.verdict = Verdict::Failed;
            r.why = why;
            return;
        }
        over = game.status() == GameStatus::OverLoading_FB ? DartOverScreen(game) : nullptr;
        // The level text must match as well, so a screen that has not yet been filled for this
        // level is not read.
        if (over && over->started() && over->levelTex && over->levelTex->text == levelText) break;
        // Cleared so that after a timeout the null pointer means that no acceptable screen came.
        over = nullptr;
        if (!pressed) game.Wait(1);
    }
    r.gameSeconds = double(game.frame() - chosen) / 60.0;
    if (!over)
    {
        r.verdict = Verdict::Stuck;
        r.why = "the over screen did not come within " + std::to_string(options.overSeconds) + " s";
        return;
    }
    r.stars = game.gm()->tables.taskCfg_FB.curStarCount_FB;
    // The game's own screen decides, so a difference between simulation and real run shows up as a
    // loss with its own reason.
    r.verdict = over->isLose ? Verdict::Lost : Verdict::Won;
    if (r.verdict == Verdict::Lost)
        r.why = r.plan.found ? "the real run lost although its simulation won" : "no winning throws found";
}

LevelReport RunDartLevel(int level, Evaluator& evaluator, const RunOptions& options)
{
    LevelReport r;
    r.level = level;
    BotGame game(options.seed, nullptr, options.assets, kest::GameMode::FBmode);
    // Attached to the real game before the level starts; SimulateDart makes its games without it,
    // so simulated throws leave no events in the file.
    RecordEvents(game, options.eventsFile);
    LevelStart start;
    start.seed = options.seed;
    start.assets = options.assets;
    std::string why;
    switch (ReachThrow(game, level, options.plan.limits, start, why))
    {
    case StartResult::Ready:
        break;
    case StartResult::Missing:
        r.verdict = Verdict::Missing;
        r.why = why;
        return r;
    case StartResult::Stuck:
        r.verdict = Verdict::Stuck;
        r.why = why;
        return r;
    case StartResult::Failed:
        r.verdict = Verdict::Failed;
        r.why = why;
        return r;
    }
    PlayDartLevel(game, start, evaluator, options, r);
    kest::UIOver_FB* over = DartOverScreen(game);
    // The over screen must still be there, because its title supplies the text that the script
    // checks at its end.
    if (r.verdict == Verdict::Won && !options.recordDir.empty() && over)
    {
        std::string script = "# Level " + std::to_string(level) +
                             " of the dart mode, won by kest-bot with seed " + std::to_string(options.seed) +
                             ".\n# Replay it on fresh data: kest --mode dart --no-ad --seed " +
                             std::to_string(options.seed) + " --data-dir EMPTY_DIR --script THIS_FILE\n";
        // The actions reach back to the start of this game, so the script needs no earlier state.
        // The expectations added below let a replay confirm that it ended the same way.
        script += ScriptText(game.actions());
        script += "expect-state OverLoading_FB\n";
        if (over->title)
            script += "expect-text " + over->title->transform()->Path() + " " + over->title->text + "\n";
        r.record = DartLevelFile(options.recordDir, level, "script");
        std::error_code ec;
        fs::create_directories(options.recordDir, ec);
        std::ofstream out(r.record, std::ios::binary);
        out << script;
        if (!out)
        {
            // The verdict stays Won when writing fails: outputFailed carries the problem, and the
            // cleared name keeps the report from listing the file.
            r.record.clear();
            r.outputFailed = true;
            r.why = "cannot write " + DartLevelFile(options.recordDir, level, "script");
        }
    }
    return r;
}

} // namespace kbot
