/*
 * Plays levels for real in their own game instances and turns each into a report. A level run
 * brings its instance to the aim, lets the planner try candidate shots, then fires the chosen shot
 * in that waiting instance and steps it frame by frame until the over screen or a watchdog ends
 * it. The report is filled along the way, so an early exit still carries a verdict and its reason.
 * For several levels, worker threads draw indexes from a shared counter, and a mutex guards the
 * reports and the order in which they are handed out.
 */
#include "bot_run.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <tuple>

#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/game_main.h"
#include "hero/kest_player.h"
#include "interfaces/flow_screens.h"
#include "tasks/kest_task_mgr.h"
#include "ui/screens/ui_over.h"

#include "bot_dart.h"
#include "bot_events.h"
#include "bot_knife.h"
#include "bot_screens.h"

namespace kbot
{

namespace fs = std::filesystem;

// Returns string literals, so the pointer stays valid and needs no freeing. The switch has no
// default, which lets a compiler warn when a new verdict has no name here.
const char* VerdictName(Verdict v)
{
    switch (v)
    {
    case Verdict::Won:
        return "won";
    case Verdict::Lost:
        return "lost";
    case Verdict::Missing:
        return "missing";
    case Verdict::Stuck:
        return "stuck";
    case Verdict::Failed:
        return "failed";
    }
    return "?";
}

namespace
{

// The number is padded to two digits so that names sort in level order up to 99: level 7 with
// "png" gives level_07.png, while level 123 keeps its three digits.
std::string LevelFile(const std::string& dir, int level, const char* ext)
{
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.%s", level, ext);
    return (fs::path(dir) / name).string();
}

// Null when there is no game main or UI manager, or when the object at that path is not this
// screen type, so PlayShot tests it each frame before reading it.
kest::UIOver* OverScreen(BotGame& game)
{
    kest::GameMain* gm = game.gm();
    return gm && gm->UIMgr ? dynamic_cast<kest::UIOver*>(gm->UIMgr->GetUIByPath(kest::ui_paths::UIOver))
                           : nullptr;
}

/// What changes while a level moves on; a level whose signature stays the same is not moving.
using Signature = std::tuple<int, int, int, int, int, int>;

// Positions are rounded to twentieths of a unit, so tiny jitter does not pass for progress: x =
// 1.02 gives 20, as 1.00 does, but 1.03 gives 21. A missing hero or manager counts as -1, which
// makes its coming or going a change too.
Signature SignatureOf(BotGame& game)
{
    kest::KestPlayer* hero = game.hero();
    kest::KestTaskMgr* mgr = game.mgr();
    kest::GameMain* gm = game.gm();
    ke::Vec3 p = hero ? hero->transform()->position() : ke::Vec3{};
    return {int(game.status()),
            hero ? int(hero->State()) : -1,
            mgr ? mgr->LivingEnemyCount() : -1,
            int(std::lround(p.x * 20)),
            int(std::lround(p.y * 20)),
            gm ? int(gm->tables.taskCfg.curCountTime) : 0};
}

// A failure to create the folder is not reported by itself: the file then cannot be opened, and
// the stream test below catches that. Binary mode keeps the line ends as plain newlines on every
// platform.
bool WriteFile(const std::string& path, const std::string& text, std::string& why)
{
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (out) return true;
    why = "cannot write " + path;
    return false;
}

} // namespace

void PlayShot(BotGame& game, const LevelStart& start, const Shot& shot, const RunOptions& options,
              LevelReport& r)
{
    // The frame at which the level was chosen, after the first step's wait; game seconds count
    // from here and not from the boot.
    const int64_t chosen = start.prefix.empty() ? 0 : start.prefix.front().waitFrames;
    FlightWatch watch(game, options.plan.limits);
    std::string why;
    if (!Fire(game, start, shot, watch, why))
    {
        r.verdict = Verdict::Failed;
        r.why = why;
        return;
    }
    r.shots = 1;
    // The level timer ends a flight that kills nobody; then the darts come and the over screen.
    const int64_t launched = game.frame();
    // With a level timer of 30 and the default 20 extra seconds this is 50 * 60 = 3000 frames
    // after the launch.
    const int64_t limit = int64_t(start.countTime + options.overSeconds) * 60;
    int64_t decided = -1;
    Signature last = SignatureOf(game);
    int64_t lastChange = game.frame();
    kest::UIOver* over = nullptr;
    const std::string levelText = "LEVEL " + std::to_string(start.level);
    auto screenshot = [&]
    {
        // A filled name means the picture is already taken, so the calls below can repeat without
        // replacing it.
        if (options.screenshotDir.empty() || !r.screenshot.empty()) return;
        r.screenshot = LevelFile(options.screenshotDir, start.level, "png");
        std::error_code ec;
        fs::create_directories(options.screenshotDir, ec);
        if (!game.Screenshot(r.screenshot, why))
        {
            r.screenshot.clear();
            r.outputFailed = true;
            r.why = why;
        }
    };
    for (;;)
    {
        // Only the first frame of the decision is kept; the picture's delay counts from it.
        if (decided < 0 && watch.Decided()) decided = game.frame();
        // A few frames after the decision: the slowed finishing blow, or her fall.
        if (decided >= 0 && game.frame() >= decided + 6) screenshot();
        // The effect trial comes before the over screen: it is answered as a player would.
        if (game.status() == kest::GameStatus::OverLoading)
        {
            bool pressed = false;
            if (!AnswerRewardScreen(game, pressed, why))
            {
                r.verdict = Verdict::Failed;
                r.why = why;
                return;
            }
            // A press may leave the signature as it was, so it restarts the stall count itself.
            if (pressed) lastChange = game.frame();
        }
        // The over screen gives the verdict once it has started and shows its level; a level whose
        // screen comes sooner than those few frames is shown as it ends.
        over = game.status() == kest::GameStatus::OverLoading ? OverScreen(game) : nullptr;
        // The lose flag is read only after this test, once the screen shows this very level, such
        // as "LEVEL 3".
        if (over && over->started() && over->levelTex && over->levelTex->text == levelText)
        {
            screenshot();
            break;
        }
        Signature now = SignatureOf(game);
        if (now != last)
        {
            last = now;
            lastChange = game.frame();
        }
        // Tested after the over screen, so a level that ends on its last allowed frame still gets
        // its verdict. At 600 stall frames, a last change at frame 1000 gives up at 1601.
        if (game.frame() - lastChange > options.stallFrames || game.frame() - launched > limit)
        {
            r.verdict = Verdict::Stuck;
            r.why = game.frame() - lastChange > options.stallFrames
                        ? "nothing moved for " + std::to_string(options.stallFrames / 60) + " s"
                        : "the level did not end within " + std::to_string(limit / 60) + " s of the launch";
            r.gameSeconds = double(game.frame() - chosen) / 60.0;
            return;
        }
        game.Wait(1);
    }
    r.gameSeconds = double(game.frame() - chosen) / 60.0;
    r.stars = game.gm()->tables.taskCfg.curStarCount;
    r.touchedWall = watch.outcome().touchedWall;
    r.verdict = over->isLose ? Verdict::Lost : Verdict::Won;
    // The flight time comes from the watch, so it stays 0 when the screen reports a win the watch
    // did not see.
    if (r.verdict == Verdict::Won && watch.outcome().won) r.flightSeconds = watch.outcome().flightSeconds;
}

LevelReport RunLevel(int level, Evaluator& evaluator, const RunOptions& options)
{
    LevelReport r;
    r.level = level;
    BotGame game(options.seed, nullptr, options.assets);
    RecordEvents(game, options.eventsFile);
    LevelStart start;
    start.seed = options.seed;
    start.assets = options.assets;
    std::string why;
    switch (ReachAim(game, level, options.plan.limits, start, why))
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
    // Even without a winning candidate the plan's shot is fired below; only an error ends the run
    // here.
    r.plan = PlanLevel(start, evaluator, options.plan);
    if (!r.plan.error.empty())
    {
        r.verdict = Verdict::Failed;
        r.why = r.plan.error;
        return r;
    }

    if (options.window && r.plan.found)
        r.window = MeasureWindow(start, r.plan.shot, evaluator, options.plan.limits);
    // The real flight, in the instance that waited at the aim while the candidates played.
    PlayShot(game, start, r.plan.shot, options, r);
    if (r.verdict == Verdict::Lost)
        r.why = r.plan.found ? "the real run lost although its simulation won" : "no winning shot found";
    else if (r.verdict == Verdict::Won && !r.plan.found)
        r.why = "won although no candidate's simulation did" + (r.why.empty() ? "" : "; " + r.why);
    kest::UIOver* over = OverScreen(game);
    // A Won verdict comes only from an over screen that PlayShot found, which is why the screen is
    // read here without a null test.
    if (r.verdict == Verdict::Won && !options.recordDir.empty())
    {
        std::string title = over->title ? over->title->text : "";
        std::string script = "# Level " + std::to_string(level) +
                             " of the main mode, won by kest-bot with seed " + std::to_string(options.seed) +
                             ".\n# Replay it on fresh data: kest --seed " + std::to_string(options.seed) +
                             " --data-dir EMPTY_DIR --script THIS_FILE\n";
        script += ScriptText(game.actions());
        // These last lines make a replay check that it ends in the same state, with the same
        // title.
        script += "expect-state OverLoading\n";
        if (over->title) script += "expect-text " + over->title->transform()->Path() + " " + title + "\n";
        r.record = LevelFile(options.recordDir, level, "script");
        // A script that cannot be written leaves the win standing and only marks the output as
        // failed.
        if (!WriteFile(r.record, script, why))
        {
            r.record.clear();
            r.outputFailed = true;
            r.why = why;
        }
    }
    return r;
}

std::vector<LevelReport> RunLevels(const std::vector<int>& levels, Evaluator& evaluator,
                                   const RunOptions& options,
                                   const std::function<void(const LevelReport&)>& done)
{
    std::vector<LevelReport> reports(levels.size());
    std::vector<char> finished(levels.size(), 0);
    std::atomic<size_t> next{0};
    std::mutex mutex;
    size_t handed = 0; // reports given to `done` so far
    auto play = [&]
    {
        // Each index goes to exactly one thread, because the increment is atomic; a thread stops
        // once its index is past the end.
        for (size_t i; (i = next++) < levels.size();)
        {
            LevelReport r =
                options.mode == kest::GameMode::FBmode    ? RunDartLevel(levels[i], evaluator, options)
                : options.mode == kest::GameMode::YWDmode ? RunKnifeLevel(levels[i], evaluator, options)
                                                          : RunLevel(levels[i], evaluator, options);
            // The lock also covers the calls to `done`, so they never overlap. If levels 2 and 3
            // finish before level 1, they wait, and the thread that finishes level 1 hands out all
            // three.
            std::lock_guard<std::mutex> lock(mutex);
            reports[i] = std::move(r);
            finished[i] = 1;
            for (; handed < levels.size() && finished[handed]; ++handed)
                if (done) done(reports[handed]);
        }
    };
    // The real runs append to one events file: one level at a time keeps its lines in level order.
    const size_t side =
        options.eventsFile.empty() ? std::min(levels.size(), size_t(std::max(1, evaluator.jobs()))) : 1;
    // The calling thread works too, so one thread fewer is started: 5 levels with 8 jobs give 4
    // threads besides it. All are joined before the return, since they use this function's locals
    // by reference.
    std::vector<std::thread> threads;
    for (size_t k = 1; k < side; ++k) threads.emplace_back(play);
    play();
    for (std::thread& t : threads) t.join();
    return reports;
}

} // namespace kbot
