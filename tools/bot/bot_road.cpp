#include "bot_road.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/assets/asset_loader.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_system.h"
#include "game/game_main.h"
#include "interfaces/flow_screens.h"
#include "ui/screens/ui_hall_real.h"
#include "ui/screens/ui_over.h"

#include "bot_dart.h"
#include "bot_events.h"
#include "bot_knife.h"
#include "bot_screens.h"

namespace kbot
{

namespace fs = std::filesystem;
using kest::GameStatus;

namespace
{

constexpr int kBootFrames = 120;  ///< from the boot until the hall is open
constexpr int kPressFrames = 600; ///< for a button to become pressable
constexpr int kRoomFrames = 3600; ///< from the continue until the next level loads, through a room

/// Between a won level's continue and the next level's loading.
bool Leaving(GameStatus s)
{
    return s == GameStatus::OverLoading || s == GameStatus::OverLoading_FB ||
           s == GameStatus::OverLoading_YWD || s == GameStatus::Reward || s == GameStatus::RewardWeapon ||
           s == GameStatus::RewardOver;
}

template <class T>
T* OpenScreen(BotGame& game, const char* path)
{
    kest::GameMain* gm = game.gm();
    return gm && gm->UIMgr ? dynamic_cast<T*>(gm->UIMgr->GetUIByPath(path)) : nullptr;
}

/// The path of `button` while it is active, else "".
std::string ActivePath(ke::Button* button)
{
    return button && button->gameObject()->activeInHierarchy() ? button->transform()->Path() : "";
}

/// The button at child `child` of the hall's page of `mode` while it is active, else "".
std::string HallPageButton(BotGame& game, kest::GameMode mode, int child)
{
    auto* hall = OpenScreen<kest::UIHall_Real>(game, kest::ui_paths::UIHall_Real);
    ke::Transform* page = hall ? hall->Page(mode) : nullptr;
    return page && page->childCount() > child ? ActivePath(page->GetChild(child)->GetComponent<ke::Button>())
                                              : "";
}

std::string HallStartButton(BotGame& game, kest::GameMode mode)
{
    return HallPageButton(game, mode, 0);
}

std::string OverContinueButton(BotGame& game, kest::GameMode mode)
{
    const char* path = mode == kest::GameMode::FBmode    ? kest::ui_paths::UIOver_FB
                       : mode == kest::GameMode::YWDmode ? kest::ui_paths::UIOver_YWD
                                                         : kest::ui_paths::UIOver;
    auto* over = OpenScreen<kest::UIOver>(game, path);
    if (!over) return "";
    if (std::string continuePath = ActivePath(over->btnContinue.Get()); !continuePath.empty())
        return continuePath;
    // When the dart mode opens the screen offers it, and staying in the main mode is its other button.
    for (ke::Button* b : over->gameObject()->GetComponentsInChildren<ke::Button>())
        if (b->gameObject()->name() == "Btn_Continue") return ActivePath(b);
    return "";
}

/// The close button of an advert on screen while it is active, else "".
std::string AdvertCloseButton(BotGame& game)
{
    ke::GameObject* close = game.game().scene.Find("ADStandIn_Close");
    return close && close->activeInHierarchy() ? close->transform()->Path() : "";
}

/// Whether `t` or one of its parents is named `name`.
bool Within(ke::Transform* t, const std::string& name)
{
    for (; t; t = t->parent())
        if (t->gameObject()->name() == name) return true;
    return false;
}

/// Presses the button `find` names as soon as a click at its centre reaches it; a screen covering it
/// that has a close button is closed first, anything else (a toast, a screen sliding in) is waited out.
/// False after `limit` frames, with the reason.
bool Press(BotGame& game, const char* what, const std::function<std::string()>& find, int limit,
           std::string& why)
{
    std::string last = std::string("the ") + what + " never showed";
    for (int i = 0; i < limit; ++i)
    {
        const std::string path = find();
        ke::ClickPoint p;
        if (!path.empty() && ke::FindClickPoint(game.game(), path, true, p, last))
            return game.Do("click-path " + path, why);
        if (ke::GameObject* go = path.empty() ? nullptr : game.game().scene.Find(path))
            if (auto* rt = ke::AsRect(go->transform()))
            {
                ke::UiSystem& ui = game.game().Service<ke::UiSystem>();
                std::string covering;
                const std::string close =
                    game.CoveringCloseButton(ui.ElementToScreen(rt).Apply(rt->rect().center()), covering);
                ke::ClickPoint c;
                std::string ignored;
                if (!close.empty() && !Within(go->transform(), covering) &&
                    ke::FindClickPoint(game.game(), close, true, c, ignored))
                {
                    if (!game.Do("click-path " + close, why)) return false;
                    continue;
                }
            }
        game.Wait(1);
    }
    why =
        std::string("could not press the ") + what + " within " + std::to_string(limit / 60) + " s: " + last;
    return false;
}

std::vector<GameStatus> StatesSince(BotGame& game, size_t from)
{
    std::vector<GameStatus> out;
    for (size_t i = from; i < game.states().size(); ++i) out.push_back(game.states()[i].status);
    return out;
}

Verdict VerdictOf(StartResult r)
{
    switch (r)
    {
    case StartResult::Missing:
        return Verdict::Missing;
    case StartResult::Stuck:
        return Verdict::Stuck;
    default:
        return Verdict::Failed;
    }
}

} // namespace

bool CheckRoadLevels(const std::vector<int>& levels, std::string& why)
{
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] != int(i) + 1)
        {
            why = "--through-ui starts on a fresh profile, at level 1, and plays on from there: --levels "
                  "must be 1-N (like 1-3)";
            return false;
        }
    if (levels.empty()) why = "--through-ui needs at least one level";
    return !levels.empty();
}

std::string StatesText(const std::vector<GameStatus>& states)
{
    std::string s;
    for (GameStatus st : states) s += (s.empty() ? "" : " → ") + std::string(kest::GameStatusName(st));
    return s;
}

namespace
{

/// From level `from` on nothing more is played: that level gets `verdict` and the reason, the ones
/// after it are not reached. Always false.
bool Stop(RoadReport& road, size_t from, Verdict verdict, const std::string& why)
{
    road.why = why;
    for (size_t i = from; i < road.levels.size(); ++i)
    {
        road.levels[i].verdict = i == from ? verdict : Verdict::Failed;
        road.levels[i].why = i == from ? why : "not reached";
    }
    return false;
}

/// Walks the road in `game` (booted, in its hall); false where it stopped short.
/// The dart and knife pages of a new player's hall are locked: as a player, swipe to the page, press its
/// lock, watch the advert to its end and close it; the lock goes once the strip has arrived. False with
/// the reason.
bool UnlockModePage(BotGame& game, kest::GameMode mode, std::string& why)
{
    const auto lock = [&game, mode] { return HallPageButton(game, mode, 2); };
    if (lock().empty()) return true;
    auto* hall = OpenScreen<kest::UIHall_Real>(game, kest::ui_paths::UIHall_Real);
    ke::RectTransform* strip = hall ? hall->scroll.Get() : nullptr;
    if (!strip) return why = "the hall has no mode strip", false;
    const ke::Vec2 at =
        game.game().Service<ke::UiSystem>().ElementToScreen(strip).Apply(strip->rect().center());
    char swipe[96];
    std::snprintf(swipe, sizeof swipe, "drag %.0f %.0f %.0f %.0f 0.3", at.x + 200, at.y, at.x - 200, at.y);
    // One page to the left per swipe: the knife page is the third.
    for (int page = 0; page < int(mode); ++page)
    {
        if (!game.Do(swipe, why)) return false;
        game.Wait(30);
    }
    // The video comes a moment after the start: the lock is pressed once one is ready.
    bool pressed = false;
    for (int i = 0; i < kPressFrames * 3 && !lock().empty(); ++i)
    {
        kest::GameMain* gm = game.gm();
        if (!AdvertCloseButton(game).empty())
        {
            if (!Press(
                    game, "advert's close button", [&game] { return AdvertCloseButton(game); }, kPressFrames,
                    why))
                return false;
            continue;
        }
        if (!pressed && gm && (gm->noAD || gm->IsADLoaded(0)))
        {
            if (!Press(game, "mode page's lock", lock, kPressFrames, why)) return false;
            pressed = true;
            continue;
        }
        game.Wait(1);
    }
    if (!lock().empty()) return why = "the mode page stayed locked after its video", false;
    return true;
}

bool Walk(BotGame& game, Evaluator& evaluator, const RunOptions& options, RoadReport& road)
{
    std::string why;
    const bool dart = options.mode == kest::GameMode::FBmode;
    const bool knife = options.mode == kest::GameMode::YWDmode;
    // A road with a gap cannot be walked: nothing is played when a level is missing.
    kest::GameMain* gm = game.gm();
    std::vector<std::string> paths;
    for (const auto& row : gm->tables.taskCfg.taskStructs) paths.push_back(row.TaskPath);
    if (dart)
    {
        paths.clear();
        for (const auto& row : gm->tables.taskCfg_FB.taskStructs_FB) paths.push_back(row.TaskPath);
    }
    if (knife)
    {
        paths.clear();
        for (const auto& row : gm->tables.taskCfg_YWD.taskStructs_YWD) paths.push_back(row.TaskPath);
    }
    const char* table = dart ? "the dart table" : knife ? "the knife table" : "the main table";
    for (size_t i = 0; i < road.levels.size(); ++i)
    {
        const int level = road.levels[i].level;
        std::string missing;
        if (level > int(paths.size()))
            missing = std::string(table) + " has " + std::to_string(paths.size()) + " levels";
        else if (const std::string& path = paths[size_t(level - 1)]; !gm->Assets || !gm->Assets->Exists(path))
            missing = "its template " + path + " does not exist";
        if (missing.empty()) continue;
        Stop(road, 0, Verdict::Failed, "not played: level " + std::to_string(level) + " is missing");
        road.levels[i].verdict = Verdict::Missing;
        road.levels[i].why = missing;
        road.why = "level " + std::to_string(level) + ": " + missing;
        return false;
    }
    if ((dart || knife) && !UnlockModePage(game, options.mode, why))
        return Stop(road, 0, Verdict::Failed, why);
    if (!Press(
            game, "hall's start button", [&game, &options] { return HallStartButton(game, options.mode); },
            kPressFrames, why))
        return Stop(road, 0, Verdict::Failed, why);
    const GameStatus overState = dart ? GameStatus::Over_FB : knife ? GameStatus::Over_YWD : GameStatus::Over;
    auto await = [&](int level, LevelStart& s)
    {
        return dart    ? AwaitThrow(game, level, options.plan.limits, s, why)
               : knife ? AwaitKnife(game, level, options.plan.limits, s, why)
                       : AwaitAim(game, level, options.plan.limits, s, why);
    };

    size_t mark = 0; // the first level's states begin at the hall
    for (size_t i = 0; i < road.levels.size(); ++i)
    {
        LevelReport& r = road.levels[i];
        const int64_t begun = game.frame();
        LevelStart start;
        start.seed = options.seed;
        start.assets = options.assets;
        StartResult reached = await(r.level, start);
        if (reached != StartResult::Ready) return Stop(road, i, VerdictOf(reached), why);
        if (dart)
            PlayDartLevel(game, start, evaluator, options, r);
        else if (knife)
            PlayKnifeLevel(game, start, evaluator, options, r);
        else
        {
            r.plan = PlanLevel(start, evaluator, options.plan);
            if (!r.plan.error.empty()) return Stop(road, i, Verdict::Failed, r.plan.error);
            PlayShot(game, start, r.plan.shot, options, r);
        }
        r.gameSeconds = double(game.frame() - begun) / 60.0;
        r.states = StatesSince(game, mark);
        if (r.verdict == Verdict::Lost)
            return Stop(road, i, r.verdict,
                        r.plan.found ? "the real run lost although its simulation won"
                                     : "no winning shot found");
        if (r.verdict != Verdict::Won) return Stop(road, i, r.verdict, r.why);
        if (!Press(
                game, "over screen's continue button",
                [&game, &options] { return OverContinueButton(game, options.mode); }, kPressFrames, why))
            return Stop(road, i, Verdict::Failed, why);
        // The hero walks out, through a reward room when one follows; then the level goes down and the
        // next one loads.
        for (int f = 0; f < kRoomFrames && Leaving(game.status()); ++f)
        {
            bool pressed = false;
            if (!AnswerRewardScreen(game, pressed, why)) return Stop(road, i, Verdict::Failed, why);
            if (!pressed) game.Wait(1);
        }
        if (Leaving(game.status()))
            return Stop(road, i, Verdict::Stuck,
                        std::string("the level did not end within 60 s of the continue (in ") +
                            kest::GameStatusName(game.status()) + ")");
        // The level's states end with its Over (or its room's RewardOver); the next level's begin with
        // its Loading.
        size_t end = game.states().size();
        while (end > mark && game.states()[end - 1].status != overState &&
               game.states()[end - 1].status != GameStatus::RewardOver)
            --end;
        if (end == mark) end = game.states().size();
        r.states = StatesSince(game, mark);
        r.states.resize(end - mark);
        mark = end;
    }

    // The level after the last: loaded once its hero can be aimed. Past the table's end the game keeps
    // its last level, and plays it again.
    road.loaded = std::min(road.next, int(paths.size()));
    LevelStart next;
    road.reachedNext = await(road.loaded, next) == StartResult::Ready;
    road.nextStates = StatesSince(game, mark);
    if (!road.reachedNext) road.why = "level " + std::to_string(road.loaded) + ": " + why;
    return road.reachedNext;
}

} // namespace

RoadReport RunRoad(const std::vector<int>& levels, Evaluator& evaluator, const RunOptions& options)
{
    RoadReport road;
    road.levels.resize(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) road.levels[i].level = levels[i];
    road.next = levels.empty() ? 1 : levels.back() + 1;
    std::string why;
    if (!CheckRoadLevels(levels, why)) return Stop(road, 0, Verdict::Failed, why), road;
    BotGame game(options.seed, nullptr, options.assets, options.mode);
    RecordEvents(game, options.eventsFile);
    if (!game.Boot(why)) return Stop(road, 0, Verdict::Failed, why), road;
    for (int i = 0; i < kBootFrames && game.status() != GameStatus::Hall; ++i) game.Wait(1);
    if (!game.gm() || game.status() != GameStatus::Hall)
        return Stop(road, 0, Verdict::Failed, "the game never reached its hall"), road;
    Walk(game, evaluator, options, road);
    road.states = StatesSince(game, 0);
    road.screens = game.screensPassed;
    if (kest::GameMain* gm = game.gm())
    {
        const kest::GameTables& t = gm->tables;
        road.gold = t.userCfg.Gold();
        for (const auto& r : t.skinCfg.SkinStructs)
            if (r.isUnLock()) road.unlocked.push_back(r.key);
        for (const auto& r : t.weaponCfg.SkinStructs)
            if (r.isUnLock()) road.unlocked.push_back(r.key);
        for (const auto& r : t.weaponEffectCfg.SkinStructs)
            if (r.isUnLock()) road.unlocked.push_back(r.key);
    }

    if (road.reachedNext && !options.recordDir.empty())
    {
        const bool dart = options.mode == kest::GameMode::FBmode;
        const bool knife = options.mode == kest::GameMode::YWDmode;
        std::string script =
            std::string(dart    ? "# Dart-mode"
                        : knife ? "# Knife-mode"
                                : "# Main-mode") +
            " levels 1-" + std::to_string(levels.back()) + " played from the hall by kest-bot with seed " +
            std::to_string(options.seed) + ".\n# Replay it on fresh data: kest" +
            (dart    ? " --mode dart --no-ad"
             : knife ? " --mode knife --no-ad"
                     : "") +
            " --seed " + std::to_string(options.seed) + " --data-dir EMPTY_DIR --script THIS_FILE\n";
        script += ScriptText(game.actions());
        script += std::string("expect-state ") + kest::GameStatusName(game.status()) + "\n";
        const std::string file = (fs::path(options.recordDir) / "road.script").string();
        std::error_code ec;
        fs::create_directories(options.recordDir, ec);
        std::ofstream out(file, std::ios::binary);
        out << script;
        if (out)
            road.record = file;
        else
            road.why = "cannot write " + file;
    }
    return road;
}

} // namespace kbot
