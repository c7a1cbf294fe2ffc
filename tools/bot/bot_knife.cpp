/*
 * Plays one knife level from boot to its over screen, choosing each throw by ranking a grid of
 * shots and having them tried in game instances other than the real one. LevelStart ties the steps
 * together: AwaitKnife fills it with the recorded actions, the frame and a description of the
 * field, PlanKnife searches from it, and SimulateKnife replays it to stand at the same aim. The
 * real throw and the simulated one both go through FireKnife and KnifeWatch, so they are judged by
 * the same rules. The real game must advance through Wait and Do alone, because the recorded
 * actions are what a replay is built from.
 */
#include "bot_knife.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "enemies/kest_enemy_guard_ywd.h"
#include "enemies/kest_enemy_ywd.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "game/game_main.h"
#include "hero/kest_player_ywd.h"
#include "hero/kest_player_ywd_ywd.h"
#include "interfaces/flow_screens.h"
#include "tasks/kest_task_mgr_ywd.h"
#include "ui/screens/ui_over_ywd.h"

#include "bot_events.h"

namespace kbot
{

namespace fs = std::filesystem;
using kest::GameStatus;

namespace
{

// Press points in logical pixels, tried in this order, stepping away from the first one
// alternately in both directions. AwaitKnife takes the first that reaches the drag area, and looks
// for a covering screen at the first one alone.
const ke::Vec2 kKnifeAnchors[] = {{540, 900}, {540, 1000}, {540, 800}, {540, 1100}, {540, 700}, {540, 1200}};
/// Frames the finger moves for a throw.
constexpr int kKnifeDragFrames = 15;
/// Candidates played at a time, best forecast first.
constexpr size_t kKnifeBatch = 24;
/// Waits before the drag the search tries for enemies that walk: 0 to 2 s.
constexpr int kKnifeDelays[] = {0, 30, 60, 90, 120};
/// Her half width: she is in a field once her body overlaps it.
constexpr float kHeroHalfWidth = 0.3f;

// Seconds on a clock that never jumps back; its zero point means nothing, so use only differences
// between two calls.
double KnifeNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ke::Vec2 KnifeXy(ke::Vec3 v)
{
    return {v.x, v.y};
}

// Asks whether a click on `path` would find a point to press now; the point and the error text are
// thrown away.
bool KnifeClickable(BotGame& game, const std::string& path)
{
    ke::ClickPoint p;
    std::string error;
    return ke::FindClickPoint(game.game(), path, true, p, error);
}

float FieldHalfWidth(const ke::Ref<ke::GameObject>& field)
{
    return field ? field->transform()->localScale().x : 0.0f;
}

/// What the player sees when she can throw: where she stands, her knives, the enemies and their fields
/// (`reach`), the guards (`throwsDarts`) and the ground.
void DescribeKnife(BotGame& game, LevelStart& out)
{
    // The hero, the game main and the task manager are used below without a null check, so call
    // this only when a throw is open, as AwaitKnife does after CanKnife.
    kest::KestPlayer_YWD* hero = game.heroYWD();
    kest::GameMain* gm = game.gm();
    out.mode = kest::GameMode::YWDmode;
    out.hero = KnifeXy(hero->transform()->position());
    out.darts = hero->YWD_Timice;
    out.tuning.mouseOffset = gm->tables.userCfg.MouseOffset;
    out.tuning.distanceMax = hero->DistanceMax;
    out.tuning.throwSpeed = hero->throwSpeed;
    if (auto* events = game.game().FindService<ke::EventSystem>())
        out.tuning.dragThreshold = events->dragThreshold;
    out.tuning.dragFrames = kKnifeDragFrames;
    if (ke::PhysicsWorld* world = ke::Physics2D()) out.gravity = world->gravity();
    // `out` is reused from throw to throw, so the views of the last aim must go before the new
    // ones are added.
    out.enemies.clear();
    for (const ke::Ref<kest::KestEnemy_YWD>& ref : game.mgrYWD()->kestEnemiList_YWD)
        if (kest::KestEnemy_YWD* e = ref.Get())
        {
            EnemyView v;
            v.aim = KnifeXy(e->transform()->position());
            v.reach = FieldHalfWidth(e->fieldSprite);
            v.patrols = e->EnemyCanMove;
            out.enemies.push_back(v);
        }
    // Dead guards are left out, since each guard view costs a landing in its field three points in
    // ForecastScore. Guards never get `patrols` set, so they alone do not make PlanKnife try
    // delays.
    for (const ke::Ref<kest::KestEnemyGuard_YWD>& ref : game.mgrYWD()->kestEnemyGuardList_YWD)
        if (kest::KestEnemyGuard_YWD* g = ref.Get(); g && !g->isDead)
        {
            EnemyView v;
            v.aim = KnifeXy(g->transform()->position());
            v.reach = FieldHalfWidth(g->fieldSprite);
            v.throwsDarts = true;
            out.enemies.push_back(v);
        }
    if (ke::Camera* cam = ke::Camera::main())
    {
        const ke::Rect px = cam->pixelRect();
        out.screenMin = KnifeXy(cam->ScreenToWorldPoint({0, 0, 0}));
        out.screenMax = KnifeXy(cam->ScreenToWorldPoint({px.w, px.h, 0}));
    }
    // The area reaches two units past the screen on each side: a view from (-5, -9) to (5, 9) asks
    // for ground from (-7, -11) to (7, 11). It relies on the corners set just above.
    out.ground = Ground::Of(game.game(), out.screenMin - ke::Vec2{2, 2}, out.screenMax + ke::Vec2{2, 2});
}

} // namespace

// [SECTION] Reaching the throw

StartResult ReachKnife(BotGame& game, int level, const Limits& limits, LevelStart& out, std::string& why)
{
    out.level = level;
    out.mode = kest::GameMode::YWDmode;
    if (!game.Boot(why)) return StartResult::Failed;
    // Waits a frame at a time, 120 at most, and stops on the first frame in the hall. These waits
    // are recorded too, so a replay spends the same frames here.
    for (int i = 0; i < 120 && game.status() != GameStatus::Hall; ++i) game.Wait(1);
    kest::GameMain* gm = game.gm();
    // The comma expression in the return sets `why` first and then yields the result; the same
    // form is used in AwaitKnife.
    if (!gm || game.status() != GameStatus::Hall)
        return why = "the game never reached its hall", StartResult::Failed;
    const auto& rows = gm->tables.taskCfg_YWD.taskStructs_YWD;
    // Levels count from 1 and rows from 0, so level 1 reads row 0. A level outside the table, or
    // one whose template is absent, is Missing rather than Failed, so that the report can tell the
    // two apart.
    if (level < 1 || level > int(rows.size()))
    {
        why = "the knife table has " + std::to_string(rows.size()) + " levels";
        return StartResult::Missing;
    }
    const std::string& path = rows[size_t(level - 1)].TaskPath;
    if (!gm->Assets || !gm->Assets->Exists(path))
    {
        why = "its template " + path + " does not exist";
        return StartResult::Missing;
    }
    if (!game.Do("start-level " + std::to_string(level), why)) return StartResult::Failed;
    return AwaitKnife(game, level, limits, out, why);
}

// Also called between throws, with the `out` of the previous one. It does not set the seed or the
// assets; the caller must have filled those before a simulation uses `out`.
StartResult AwaitKnife(BotGame& game, int level, const Limits& limits, LevelStart& out, std::string& why)
{
    out.level = level;
    out.mode = kest::GameMode::YWDmode;
    // The limit is counted in game frames from this call, so each throw gets the full allowance
    // again.
    const int64_t until = game.frame() + limits.startFrames;
    std::string covered;
    while (game.frame() < until)
    {
        const GameStatus s = game.status();
        if (s == GameStatus::Hall || s == GameStatus::OverLoading_YWD)
            return why = "the level ended before it could be played", StartResult::Failed;
        if (game.CanKnife())
        {
            // The played index counts from 0: index 4 is level 5. Without this check the bot could
            // plan and report one level while playing another.
            const int loaded = game.gm()->tables.taskCfg_YWD.PlayedTaskIndex_YWD() + 1;
            if (loaded != level)
            {
                why = "the game loaded knife level " + std::to_string(loaded) + ", not " +
                      std::to_string(level);
                return StartResult::Failed;
            }
            for (ke::Vec2 a : kKnifeAnchors)
                if (game.PressReachesDragArea(a))
                {
                    out.tuning.anchor = a;
                    // The prefix holds each action since the boot, earlier throws included, so a
                    // simulation of the third throw first replays the first two. The frame is
                    // stored with it so that SimulateKnife can check where the replay ended.
                    out.prefix = game.actions();
                    out.frame = game.frame();
                    DescribeKnife(game, out);
                    return StartResult::Ready;
                }
            // Reached when no anchor gets through to the drag area. A close button that cannot be
            // clicked yet is left for a later frame through the Wait below; after a click the
            // state is read afresh without an extra wait.
            std::string close = game.CoveringCloseButton(kKnifeAnchors[0], covered);
            if (!close.empty() && KnifeClickable(game, close))
            {
                if (!game.Do("click-path " + close, why)) return StartResult::Failed;
                continue;
            }
        }
        game.Wait(1);
    }
    // `covered` tells the two cases apart: it is still empty when no covering screen was ever
    // named. The seconds assume 60 frames each, so 600 frames are reported as 10 s.
    why = covered.empty()
              ? "no knife could be thrown within " + std::to_string(limits.startFrames / 60) + " s"
              : "the play field stays covered by " + covered;
    return StartResult::Stuck;
}

// [SECTION] Watching a knife

KnifeWatch::KnifeWatch(BotGame& game, const Limits& limits) : game_(game), limits_(limits)
{
    // The count at construction is the base for this throw's kills, so build the watch before the
    // delay and the drag. Enemies killed by earlier throws are then not counted again.
    if (kest::KestTaskMgr_YWD* mgr = game_.mgrYWD()) startEnemies_ = mgr->LivingEnemyCount();
    out_.enemies = startEnemies_;
}

// Call it once the drag step has ended: it starts the flight limit and lets Decided look for the
// end of the throw.
void KnifeWatch::Launched()
{
    launchFrame_ = game_.frame();
}

// Call it after each frame. The order of the tests matters: a win is tested before her death, so a
// throw that does both counts as won. Calling it again after it returned true is harmless while no
// frame has run, and the callers' loops do so.
bool KnifeWatch::Decided()
{
    kest::KestTaskMgr_YWD* mgr = game_.mgrYWD();
    kest::KestPlayer_YWD* hero = game_.heroYWD();
    // Rewritten on each call, so it ends up as the frame of the decision.
    out_.decidedFrame = game_.frame();
    if (!mgr || !hero) return true;
    const int kills = startEnemies_ - mgr->LivingEnemyCount();
    // Keeps the highest count seen, so kills never go down if the living count rises again.
    out_.kills = std::max(out_.kills, kills);
    if (kest::KestPlayerYWD_YWD* knife = hero->YWD.Get(); knife && knife->thrown())
    {
        thrown_ = true;
        // How far from the nearest field it is ranks the throws that kill nobody.
        float miss = 50;
        const ke::Vec2 at = KnifeXy(knife->transform()->position());
        for (const ke::Ref<kest::KestEnemy_YWD>& ref : mgr->kestEnemiList_YWD)
            if (kest::KestEnemy_YWD* e = ref.Get())
                miss = std::min(miss, ke::Distance(at, KnifeXy(e->transform()->position())));
        // Overwritten at each check while the knife is thrown, so what stays is the distance at
        // the last such check, not the closest approach. It is measured to the enemies' positions
        // and never exceeds 50.
        out_.miss = miss;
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
    // Leaving play in another way also ends the watch, with neither a win nor a death noted.
    // `turnPasses_` stays false, which makes PlayKnifeLevel stop throwing and wait for the over
    // screen.
    const GameStatus s = game_.status();
    if (s != GameStatus::Play_YWD && s != GameStatus::Loading_YWD) return true;
    // During the delay before the drag only the tests above may decide; there is no launch frame
    // to measure a flight from yet.
    if (!launched()) return false;
    // The knife has gone and her strikes have ended: the next aim is open.
    kest::KestPlayerYWD_YWD* knife = hero->YWD.Get();
    // `thrown_` remembers that the knife was seen in flight. Without it, an aim still open just
    // after the drag would pass for the end of the throw.
    if (thrown_ && !(knife && knife->thrown()) && game_.CanKnife())
    {
        turnPasses_ = true;
        out_.rested = true;
        return true;
    }
    if (game_.frame() - launchFrame_ > limits_.flightFrames)
    {
        out_.timedOut = true;
        return true;
    }
    return false;
}

// [SECTION] Firing and simulating

bool FireKnife(BotGame& game, const LevelStart& start, const Shot& shot, KnifeWatch& watch,
               std::string& error)
{
    // The wait is watched too, as the level may be decided before the drag. In that case it
    // returns true without dragging, launched() stays false, and the caller's next Decided call
    // gives the same answer.
    for (int i = 0; i < shot.delay; ++i)
    {
        game.Wait(1);
        if (watch.Decided()) return true;
    }
    if (!game.Do(DragStep(DragFor(shot, start.tuning)), error)) return false;
    watch.Launched();
    return true;
}

// Each call builds its own instance and replays the whole prefix, so candidates cannot affect each
// other or the real game. The cost of a candidate therefore grows with the number of steps already
// played.
Outcome SimulateKnife(const LevelStart& start, const Shot& shot, const Limits& limits,
                      std::shared_ptr<ke::AssetPool> pool)
{
    Outcome out;
    BotGame game(start.seed, std::move(pool), start.assets, kest::GameMode::YWDmode);
    std::string error;
    if (!game.Boot(error) || !game.Replay(start.prefix, error))
    {
        out.error = error;
        return out;
    }
    // A replay that ends on another frame, or with no throw open, has drifted from the real run,
    // and its outcome would say nothing about the real throw. It is reported as an error instead,
    // which fails the level in PlayKnifeLevel.
    if (game.frame() != start.frame || !game.CanKnife())
    {
        out.error = "the replayed steps did not reach the same throw";
        return out;
    }
    KnifeWatch watch(game, limits);
    if (!FireKnife(game, start, shot, watch, error))
        out.error = error;
    else
    {
        while (!watch.Decided()) game.Wait(1);
        out = watch.outcome();
    }
    // Set last, because taking the watch's outcome replaces the whole struct. It counts all frames
    // of the instance, replayed ones included, so it measures the work done and not the flight.
    out.frames = game.frame();
    return out;
}

// [SECTION] Planning a throw

namespace
{

/// Where the knife's arc first meets the level's terrain (its drag-free flight), or false.
bool ForecastLanding(const LevelStart& start, const Shot& shot, ke::Vec2& at)
{
    // Without terrain nothing can be landed on, so every shot scores -10 and RankedKnives returns
    // an empty list.
    if (!start.ground) return false;
    const ke::Vec3 d = Direction(shot.angle);
    // Power scales the launch speed: power 2 with a throw speed of 5 leaves at 10 units a second.
    // The arc starts half a unit above her position.
    const ke::Vec2 v0 = ke::Vec2{d.x, d.y} * (shot.power * start.tuning.throwSpeed);
    const ke::Vec2 p0 = start.hero + ke::Vec2{0, 0.5f};
    ke::Vec2 p = p0;
    // Samples the arc every 0.02 s for up to 6 s. Each point comes from the closed formula and not
    // from the previous point, so errors do not add up; at step 50, t is 1 and the drop is half of
    // gravity.
    for (int i = 1; i <= 300; ++i)
    {
        const float t = 0.02f * float(i);
        const ke::Vec2 q = p0 + v0 * t + start.gravity * (0.5f * t * t);
        for (const Ground::Edge& e : start.ground->edges)
        {
            const ke::Vec2 s = e.b - e.a, r = q - p;
            const float den = r.x * s.y - r.y * s.x;
            if (std::fabs(den) < 1e-6f) continue;
            const ke::Vec2 w = e.a - p;
            // Solves p + r·u = e.a + s·k with cross products; both u and k must lie in 0 to 1 for
            // the two segments to cross. From (0, 1) to (0, -1) against an edge from (-1, 0) to
            // (1, 0), den is 4 and u and k are both 0.5, so the landing is (0, 0).
            const float u = (w.x * s.y - w.y * s.x) / den, k = (w.x * r.y - w.y * r.x) / den;
            if (u < 0 || u > 1 || k < 0 || k > 1) continue;
            at = p + r * u;
            return true;
        }
        p = q;
    }
    return false;
}

/// Fields a landing at `at` puts her in: +1 for every enemy's, −3 for a guard's. It ranks the throws the
/// game will play, never decides one.
int ForecastScore(const LevelStart& start, const Shot& shot)
{
    ke::Vec2 at;
    // -10 marks an arc that meets no terrain; RankedKnives drops shots with that score.
    if (!ForecastLanding(start, shot, at)) return -10;
    int score = 0;
    for (const EnemyView& e : start.enemies)
    {
        // With an enemy at x = 2 and a reach of 1.5, a landing counts up to 1.8 away: x = 3.7 is
        // inside, 3.9 is not. The height window runs from 0.5 below the enemy's position to 2.2
        // above it.
        const bool inField = std::fabs(at.x - e.aim.x) <= e.reach + kHeroHalfWidth && at.y > e.aim.y - 0.5f &&
                             at.y < e.aim.y + 2.2f;
        if (inField) score += e.throwsDarts ? -3 : 1;
    }
    return score;
}

// Builds the full grid of 71 angles (5 to 355 degrees) by powers from 0.4 in steps of 0.2; a
// maximum of 2 gives 9 powers and 639 shots. The small margin on the limit keeps the last power
// despite float rounding. The delay is only carried along: the forecast uses the enemies'
// positions at the aim, so the order is the same for each delay.
std::vector<Shot> RankedKnives(const LevelStart& start, int delay)
{
    std::vector<std::pair<int, Shot>> ranked;
    for (int a = 5; a < 360; a += 5)
        for (float p = 0.4f; p <= start.tuning.distanceMax + 1e-3f; p += 0.2f)
            ranked.push_back({ForecastScore(start, {float(a), p, delay}), Shot{float(a), p, delay}});
    // The sort must be stable: shots with equal scores keep their grid order, so the same start
    // gives the same candidates in the same batches.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    // Every throw that lands somewhere, the forecast's best first: where it sees no field the game may
    // still (a bounce, a blast, a chain through a field entered on the way).
    std::vector<Shot> out;
    for (const auto& r : ranked)
        if (r.first > -10) out.push_back(r.second);
    return out;
}

} // namespace

Plan PlanKnife(const LevelStart& start, Evaluator& evaluator, const PlanOptions& options)
{
    Plan plan;
    const double t0 = KnifeNow();
    auto take = [&](const Shot& s, const Outcome& o)
    {
        const bool better = plan.candidates == 0 || o.won || o.kills > plan.outcome.kills ||
                            (o.kills == plan.outcome.kills && !o.died && plan.outcome.died);
        // The first win is final and later results cannot replace it. Short of a win, more kills
        // beat fewer even if she dies: two kills and a death replace one kill survived. On equal
        // kills, surviving beats dying.
        if (plan.found || !better) return;
        plan.shot = s;
        plan.outcome = o;
        plan.found = o.won;
    };
    for (int delay : kKnifeDelays)
    {
        if (plan.found || !plan.error.empty()) break;
        // Waiting only helps when an enemy walks. The delays rise from 0, so if this one is
        // pointless, the rest are as well.
        if (delay > 0 && std::none_of(start.enemies.begin(), start.enemies.end(),
                                      [](const EnemyView& e) { return e.patrols; }))
            break;
        const std::vector<Shot> ranked = RankedKnives(start, delay);
        // Once a throw kills and she survives, the search still plays the batches starting at 0,
        // 24, 48, 72 and 96, so up to 120 candidates, before settling for it.
        for (size_t from = 0; from < ranked.size() && !plan.found; from += kKnifeBatch)
        {
            // The clock is read between batches only, so a batch already running can go past the
            // limit.
            if (KnifeNow() - t0 > options.maxSeconds)
            {
                plan.outOfTime = true;
                break;
            }
            const std::vector<Shot> batch(ranked.begin() + std::ptrdiff_t(from),
                                          ranked.begin() +
                                              std::ptrdiff_t(std::min(ranked.size(), from + kKnifeBatch)));
            std::vector<Evaluator::Result> results = evaluator.Run(start, batch, options.limits);
            for (size_t i = 0; i < batch.size(); ++i)
            {
                // Results match the batch by index. Skipped shots were not played, so they count
                // in neither the candidates nor the frames.
                if (results[i].skipped) continue;
                const Outcome& o = results[i].outcome;
                ++plan.candidates;
                plan.frames += o.frames;
                if (!o.error.empty() && plan.error.empty()) plan.error = o.error;
                take(batch[i], o);
            }
            // A throw that kills and lets the next aim come is worth taking when no win is in sight.
            if (!plan.found && plan.outcome.kills > 0 && !plan.outcome.died && from >= 4 * kKnifeBatch) break;
        }
        // A kill she survives is enough to skip the longer delays; they are tried only while this
        // delay brought no such throw.
        if (plan.outcome.kills > 0 && !plan.outcome.died) break;
    }
    plan.wallSeconds = KnifeNow() - t0;
    return plan;
}

// [SECTION] Playing a level

namespace
{

// Null when the UI manager is absent, the screen is not there, or the object found is of another
// type; callers must test it.
kest::UIOver_YWD* KnifeOverScreen(BotGame& game)
{
    kest::GameMain* gm = game.gm();
    return gm && gm->UIMgr
               ? dynamic_cast<kest::UIOver_YWD*>(gm->UIMgr->GetUIByPath(kest::ui_paths::UIOver_YWD))
               : nullptr;
}

std::string KnifeLevelFile(const std::string& dir, int level, const char* ext)
{
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.%s", level, ext);
    return (fs::path(dir) / name).string();
}

// Sums the counters but takes everything else from `p`, so after several throws the shot, outcome
// and `found` are those of the last plan.
void AddPlan(Plan& total, const Plan& p)
{
    const int candidates = total.candidates;
    const int64_t frames = total.frames;
    const double wall = total.wallSeconds;
    total = p;
    total.candidates = candidates + p.candidates;
    total.frames = frames + p.frames;
    total.wallSeconds = wall + p.wallSeconds;
}

} // namespace

// `start` is a copy because each turn rewrites it: plan one throw, fire it, watch it to its end,
// then let AwaitKnife describe the next aim. The loop ends on a win or when no further aim opened,
// and the over screen then gives the verdict.
void PlayKnifeLevel(BotGame& game, LevelStart start, Evaluator& evaluator, const RunOptions& options,
                    LevelReport& r)
{
    // The wait of the first recorded action is left out of `gameSeconds`; it is 0 if that action
    // is a script line.
    const int64_t chosen = start.prefix.empty() ? 0 : start.prefix.front().waitFrames;
    std::string why;
    for (;;)
    {
        Plan plan = PlanKnife(start, evaluator, options.plan);
        AddPlan(r.plan, plan);
        if (!plan.error.empty())
        {
            r.verdict = Verdict::Failed;
            r.why = plan.error;
            return;
        }
        KnifeWatch watch(game, options.plan.limits);
        if (!FireKnife(game, start, plan.shot, watch, why))
        {
            r.verdict = Verdict::Failed;
            r.why = why;
            return;
        }
        r.shots += 1;
        r.throws.push_back(plan.shot);
        while (!watch.Decided()) game.Wait(1);
        if (watch.outcome().won || !watch.TurnPasses()) break;
        // Refills `start` with the new prefix, frame and field, so the next plan continues from
        // the throws already made. Any result but Ready is reported as Stuck.
        if (AwaitKnife(game, start.level, options.plan.limits, start, why) != StartResult::Ready)
        {
            r.verdict = Verdict::Stuck;
            r.why = why;
            return;
        }
    }
    const std::string levelText = "LEVEL " + std::to_string(start.level);
    const int64_t limit = game.frame() + int64_t(options.overSeconds) * 60;
    const int64_t decided = game.frame();
    kest::UIOver_YWD* over = nullptr;
    while (game.frame() < limit)
    {
        // Waits six frames (0.1 s) after the decision before the picture is taken; the file name
        // kept in the report stops a second one.
        if (!options.screenshotDir.empty() && r.screenshot.empty() && game.frame() >= decided + 6)
        {
            r.screenshot = KnifeLevelFile(options.screenshotDir, start.level, "png");
            std::error_code ec;
            fs::create_directories(options.screenshotDir, ec);
            if (!game.Screenshot(r.screenshot, why))
            {
                r.screenshot.clear();
                r.outputFailed = true;
                r.why = why;
            }
        }
        over = game.status() == GameStatus::OverLoading_YWD ? KnifeOverScreen(game) : nullptr;
        // The level text must match too, so a screen that is open but not yet filled in for this
        // level does not end the wait. Setting `over` back to null afterwards lets the test below
        // the loop tell a timeout from success.
        if (over && over->started() && over->levelTex && over->levelTex->text == levelText) break;
        over = nullptr;
        game.Wait(1);
    }
    r.gameSeconds = double(game.frame() - chosen) / 60.0;
    if (!over)
    {
        r.verdict = Verdict::Stuck;
        r.why = "the over screen did not come within " + std::to_string(options.overSeconds) + " s";
        return;
    }
    r.stars = game.gm()->tables.taskCfg_YWD.curStarCount_YWD;
    // The verdict comes from the game's own over screen, not from the watch, so it holds even when
    // the watch timed out.
    r.verdict = over->isLose ? Verdict::Lost : Verdict::Won;
    if (r.verdict == Verdict::Lost)
        r.why = r.plan.found ? "the real run lost although its simulation won" : "no winning throws found";
}

// Builds the real instance with the same seed and assets that it puts in `start`; a simulation
// made with others would not replay to the same aim.
LevelReport RunKnifeLevel(int level, Evaluator& evaluator, const RunOptions& options)
{
    LevelReport r;
    r.level = level;
    BotGame game(options.seed, nullptr, options.assets, kest::GameMode::YWDmode);
    RecordEvents(game, options.eventsFile);
    LevelStart start;
    start.seed = options.seed;
    start.assets = options.assets;
    std::string why;
    switch (ReachKnife(game, level, options.plan.limits, start, why))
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
    PlayKnifeLevel(game, start, evaluator, options, r);
    kest::UIOver_YWD* over = KnifeOverScreen(game);
    if (r.verdict == Verdict::Won && !options.recordDir.empty() && over)
    {
        // The script is the comment header, all actions since the boot, and then checks on the
        // final state and title, so a replay that ends differently fails instead of passing
        // quietly.
        std::string script = "# Level " + std::to_string(level) +
                             " of the knife mode, won by kest-bot with seed " + std::to_string(options.seed) +
                             ".\n# Replay it on fresh data: kest --mode knife --no-ad --seed " +
                             std::to_string(options.seed) + " --data-dir EMPTY_DIR --script THIS_FILE\n";
        script += ScriptText(game.actions());
        script += "expect-state OverLoading_YWD\n";
        if (over->title)
            script += "expect-text " + over->title->transform()->Path() + " " + over->title->text + "\n";
        r.record = KnifeLevelFile(options.recordDir, level, "script");
        std::error_code ec;
        fs::create_directories(options.recordDir, ec);
        std::ofstream out(r.record, std::ios::binary);
        out << script;
        // A file that could not be opened leaves the stream failed as well, so this one test
        // covers it. The record name is cleared so that the report does not point to a file that
        // was not written.
        if (!out)
        {
            r.record.clear();
            r.outputFailed = true;
            r.why = "cannot write " + KnifeLevelFile(options.recordDir, level, "script");
        }
    }
    return r;
}

} // namespace kbot
