#include "bot_soak.h"

#include "bot_screens.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>

#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_query.h"
#include "game/game_main.h"
#include "interfaces/flow_screens.h"
#include "sdk/ad_stand_in.h"
#include "sdk/ad_stand_in_views.h"
#include "ui/screens/ui_hall_real.h"
#include "ui/screens/ui_over.h"

namespace kbot
{

using kest::GameStatus;

namespace
{

constexpr int kSoakBootFrames = 120;   ///< from the boot until the hall is open
constexpr int kSettleFrames = 40 * 60; ///< from an over screen's choice until the next level can be aimed
constexpr int kIdleFrames = 4 * 60;    ///< an over screen left alone this long gets its retry pressed
constexpr int kAdFrames = 30 * 60;     ///< for a full-screen advert to offer its close button

/// "VmHWM" or "VmRSS" of this process, in kB (0 when unreadable).
long StatusKb(const std::string& key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
    return 0;
}

/// One network's behaviour for a level: as shipped, or one of the ways an ad network lets a game down.
bool Unsettle(ksdk::AdNetworkScript& n, const ksdk::AdNetworkScript& shipped, std::mt19937& rng)
{
    n = shipped;
    switch (rng() % 6)
    {
    case 0:
        n.fillRate = 0; // no fill
        return true;
    case 1:
        n.showFails = true;
        n.showFailText = "soak: the show failed";
        return true;
    case 2:
        n.latency = 120; // no answer for longer than anyone waits
        return true;
    case 3:
        n.closeBeforeReward = true; // closed before the reward arrives
        n.destroyedAfterClose = true;
        return true;
    default:
        return false;
    }
}

/// The button named one of `names` on the open over screen, active, as a path ("" when none).
std::string OverButton(BotGame& game, std::initializer_list<const char*> names)
{
    kest::GameMain* gm = game.gm();
    auto* over = gm && gm->UIMgr ? dynamic_cast<kest::UIOver*>(gm->UIMgr->GetUIByPath(kest::ui_paths::UIOver))
                                 : nullptr;
    if (!over) return "";
    for (const char* name : names)
        for (ke::Button* b : over->gameObject()->GetComponentsInChildren<ke::Button>())
            if (b->gameObject()->name() == name && b->gameObject()->activeInHierarchy())
                return b->transform()->Path();
    return "";
}

std::string HallStartButton(BotGame& game)
{
    kest::GameMain* gm = game.gm();
    auto* hall = gm && gm->UIMgr
                     ? dynamic_cast<kest::UIHall_Real*>(gm->UIMgr->GetUIByPath(kest::ui_paths::UIHall_Real))
                     : nullptr;
    ke::Transform* page = hall ? hall->Page(kest::GameMode::Main) : nullptr;
    ke::Transform* start = page && page->childCount() > 0 ? page->GetChild(0) : nullptr;
    return start && start->gameObject()->activeInHierarchy() ? start->Path() : "";
}

/// Clicks `path` when a click at its centre reaches it; false when it does not (yet).
bool TryClick(BotGame& game, const std::string& path, std::string& why)
{
    ke::ClickPoint p;
    std::string ignored;
    if (path.empty() || !ke::FindClickPoint(game.game(), path, true, p, ignored)) return false;
    return game.Do("click-path " + path, why);
}

class Session
{
public:
    Session(Evaluator& evaluator, const RunOptions& options)
        : evaluator_(evaluator), options_(options), game_(options.seed, nullptr, options.assets),
          rng_(uint32_t(options.seed * 2654435761u + 1))
    {
    }

    SoakReport Run(int levels)
    {
        if (!Start()) return report_;
        // Every level the session can reach is planned first: the planner's own caches are full before
        // the session's memory is counted.
        const int rows = int(game_.gm()->tables.taskCfg.taskStructs.size());
        for (int level = 1; level <= std::min(rows, levels + 1); ++level) PlannedShot(level);
        ksdk::AdStandIn* ads = ksdk::AdStandIn::Current();
        const ksdk::AdStandInScript shipped = ads->script;
        while (report_.played < levels && report_.why.empty())
        {
            const bool failing = Unsettle(ads->script.admob, shipped.admob, rng_) |
                                 Unsettle(ads->script.audience, shipped.audience, rng_);
            report_.adsFailing += failing;
            if (!PlayOne()) break;
            if (report_.played % 100 == 0) report_.rssEvery100Kb.push_back(StatusKb("VmRSS"));
            if (report_.played == 100) report_.rssAfter100Kb = report_.rssEvery100Kb.back();
        }
        report_.states = int(game_.states().size());
        report_.frames = game_.frame();
        report_.finalRssKb = StatusKb("VmRSS");
        report_.peakRssKb = StatusKb("VmHWM");
        return report_;
    }

private:
    bool Stop(const std::string& why, bool stuck)
    {
        report_.why = why;
        report_.stuck += stuck;
        return false;
    }

    bool Start()
    {
        std::string why;
        ksdk::InstallAdStandIn(game_.game(), ksdk::kAdStandInScriptPath);
        if (!game_.Boot(why)) return Stop(why, false);
        for (int i = 0; i < kSoakBootFrames && game_.status() != GameStatus::Hall; ++i) game_.Wait(1);
        if (game_.status() != GameStatus::Hall) return Stop("the game never reached its hall", true);
        return true;
    }

    /// Closes every full-screen advert once its close button shows, the top one first. False when one
    /// never offers it. Two at once (one shown over another still playing) are counted.
    bool ServeAd()
    {
        std::string why;
        bool stacked = false;
        for (int i = 0; i < kAdFrames; ++i)
        {
            std::vector<ksdk::StandInFullScreen*> views =
                game_.game().scene.FindObjectsOfType<ksdk::StandInFullScreen>();
            if (views.empty()) return true;
            if (views.size() > 1 && !stacked) stacked = true, ++report_.adsStacked;
            bool closed = false;
            for (auto it = views.rbegin(); it != views.rend() && !closed; ++it)
                if (ke::GameObject* close = (*it)->closeButton.Get())
                    closed = close->activeInHierarchy() && TryClick(game_, close->transform()->Path(), why);
            if (!why.empty()) return Stop(why, false);
            if (closed)
            {
                ++report_.adsClosed;
                continue;
            }
            game_.Wait(1);
        }
        return Stop("a full-screen advert never offered its close button", true);
    }

    /// Lets the game run, serving adverts, until the hero of a level can be aimed; from the hall the
    /// start button is pressed, and an over screen left with nothing happening gets its retry.
    bool Settle()
    {
        std::string why;
        int idle = 0;
        for (int i = 0; i < kSettleFrames; ++i)
        {
            if (!ServeAd()) return false;
            // A reward room after the level, a shop or an offer: answered as kest-bot's road does.
            bool pressed = false;
            if (!AnswerRewardScreen(game_, pressed, why)) return Stop(why, false);
            if (pressed)
            {
                ++report_.rewardScreens;
                continue;
            }
            const GameStatus s = game_.status();
            if (s == GameStatus::Play && game_.CanAim()) return true;
            if (s == GameStatus::Hall && TryClick(game_, HallStartButton(game_), why)) continue;
            idle = s == GameStatus::OverLoading ? idle + 1 : 0;
            if (idle > kIdleFrames &&
                TryClick(game_, OverButton(game_, {"BtnReset", "BtnContinue", "Btn_Continue"}), why))
            {
                ++report_.retries;
                idle = 0;
                continue;
            }
            if (!why.empty()) return Stop(why, false);
            game_.Wait(1);
        }
        return Stop(ke::Str("no level could be aimed within ", kSettleFrames / 60, " s (state ",
                            kest::GameStatusName(game_.status()), ")"),
                    true);
    }

    /// The winning shot of `level`, planned once in an instance of its own; none when none was found.
    const Shot* PlannedShot(int level)
    {
        auto it = plans_.find(level);
        if (it == plans_.end())
        {
            BotGame fresh(options_.seed, nullptr, options_.assets);
            LevelStart start;
            start.seed = options_.seed;
            start.assets = options_.assets;
            std::string why;
            Plan plan;
            if (ReachAim(fresh, level, options_.plan.limits, start, why) == StartResult::Ready)
                plan = PlanLevel(start, evaluator_, options_.plan);
            it = plans_.emplace(level, plan.found ? std::optional<Shot>(plan.shot) : std::nullopt).first;
        }
        return it->second ? &*it->second : nullptr;
    }

    bool PlayOne()
    {
        if (!Settle()) return false;
        const int level = game_.gm()->tables.taskCfg.CurrentTaskIndex() + 1;
        LevelStart start;
        start.seed = options_.seed;
        start.assets = options_.assets;
        std::string why;
        StartResult reached = AwaitAim(game_, level, options_.plan.limits, start, why);
        if (reached != StartResult::Ready)
            return Stop(ke::Str("level ", level, ": ", why), reached == StartResult::Stuck);
        // A loss on purpose: straight up, a little, and down again where she stood.
        const bool lose = rng_() % 100 < 12;
        const Shot* planned = lose ? nullptr : PlannedShot(level);
        Shot shot = planned ? *planned : Shot{90, start.tuning.distanceMax * 0.15f, 0};
        LevelReport played;
        played.level = level;
        PlayShot(game_, start, shot, options_, played);
        if (played.verdict == Verdict::Stuck || played.verdict == Verdict::Failed)
            return Stop(ke::Str("level ", level, ": ", played.why), played.verdict == Verdict::Stuck);
        ++report_.played;
        const bool won = played.verdict == Verdict::Won;
        ++(won ? report_.wins : report_.losses);
        return won ? AfterWin() : AfterLoss();
    }

    /// The triple gold now and then, then on to the next level, or back to an earlier one.
    bool AfterWin()
    {
        std::string why;
        lossesHere_ = 0;
        if (rng_() % 100 < 20 && Press({"BtnTriCoin"})) ++report_.videos;
        const int furthest = game_.gm()->tables.taskCfg.BiggestLevel();
        if (rng_() % 100 < 10 && furthest > 1)
        {
            ++report_.replays;
            const int again = 1 + int(rng_() % unsigned(furthest));
            return game_.Do(ke::Str("start-level ", again), why) || Stop(why, false);
        }
        Press({"BtnContinue", "Btn_Continue"});
        return report_.why.empty();
    }

    /// Retry, or skip the level by video (always after three losses in a row).
    bool AfterLoss()
    {
        ++lossesHere_;
        if ((lossesHere_ >= 3 || rng_() % 100 < 25) && Press({"BtnSkip"}))
        {
            ++report_.videos;
            return report_.why.empty();
        }
        if (Press({"BtnReset"})) ++report_.retries;
        return report_.why.empty();
    }

    /// Presses the first of `names` the over screen shows once a click reaches it; false when none
    /// became pressable (another choice is made then, or Settle's retry).
    bool Press(std::initializer_list<const char*> names)
    {
        std::string why;
        for (int i = 0; i < kIdleFrames; ++i)
        {
            if (!ServeAd()) return false;
            if (game_.status() != GameStatus::OverLoading) return false;
            if (TryClick(game_, OverButton(game_, names), why)) return true;
            if (!why.empty()) return Stop(why, false);
            game_.Wait(1);
        }
        return false;
    }

    Evaluator& evaluator_;
    const RunOptions& options_;
    BotGame game_;
    std::mt19937 rng_;
    std::map<int, std::optional<Shot>> plans_;
    int lossesHere_ = 0;
    SoakReport report_;
};

} // namespace

SoakReport RunSoak(int levels, Evaluator& evaluator, const RunOptions& options)
{
    Session session(evaluator, options);
    return session.Run(levels);
}

std::string SoakLines(const SoakReport& r)
{
    auto mb = [](long kb) { return ke::Str(double(kb / 102) / 10.0, " MB"); };
    std::string s =
        ke::Str("soak: ", r.played, " levels played, ", r.wins, " won, ", r.losses, " lost, ", r.stuck,
                " stuck; ", r.retries, " retries, ", r.replays, " replays, ", r.videos, " videos asked for, ",
                r.adsClosed, " adverts closed (", r.adsStacked, " times two at once), ", r.adsFailing,
                " levels with a failing ad network, ", r.rewardScreens, " presses on reward screens\n");
    s += ke::Str("soak: ", r.states, " game states passed over ", r.frames, " frames (", r.frames / 60,
                 " game s)\n");
    s += ke::Str("soak: resident set ", r.rssAfter100Kb ? mb(r.rssAfter100Kb) : std::string("-"),
                 " after 100 levels, ", mb(r.finalRssKb), " at the end, peak ", mb(r.peakRssKb));
    if (r.rssEvery100Kb.size() > 1)
    {
        s += "\nsoak: resident set every 100 levels:";
        for (long kb : r.rssEvery100Kb) s += " " + mb(kb);
    }
    if (!r.why.empty()) s += "\nsoak: stopped early: " + r.why;
    return s;
}

} // namespace kbot
