#include "game/start_level.h"

#include <charconv>

#include "engine/app/script.h"
#include "engine/core/game.h"
#include "engine/core/text_format.h"
#include "framework/timer_manager.h"
#include "game/game_main.h"
#include "interfaces/flow_screens.h"

namespace kest
{

static int LevelCount(const GameTables& t, GameMode mode)
{
    switch (mode)
    {
    case GameMode::Main:
        return int(t.taskCfg.taskStructs.size());
    case GameMode::FBmode:
        return int(t.taskCfg_FB.taskStructs_FB.size());
    case GameMode::YWDmode:
        return int(t.taskCfg_YWD.taskStructs_YWD.size());
    }
    // A mode outside the three cases has no levels, so the range check in StartLevel rejects any
    // number.
    return 0;
}

bool StartLevel(GameMode mode, int levelNumber, std::string& why)
{
    GameMain* gm = GameMain::Ins();
    if (!gm) return why = "the game has not started", false;
    std::optional<GameStatus> loading = LoadingStateOf(mode);
    int count = LevelCount(gm->tables, mode);
    if (!loading || levelNumber < 1 || levelNumber > count)
    {
        why = ke::Format("the {0} mode has {1} levels; there is no level {2}", GameModeCommandName(mode),
                         count, levelNumber);
        return false;
    }
    const GameStatus now = gm->gameStatus();
    const bool live = now != GameStatus::Hall && now != GameStatus::None;
    if (live)
    {
        // As the level list does inside a level: the level in play is torn down through its over state,
        // so none of its screens or timers outlives it.
        gm->scene().time().timeScale = 1;
        if (auto* timers = TimerCountDown::TimerManager::Instance()) timers->ClearAllTimer();
        if (mode != gm->gameMode) gm->SwitchToGameStatus(*OverStateOf(gm->gameMode), true);
    }
    const int index = levelNumber - 1;
    if (mode == GameMode::Main) gm->tables.taskCfg.SetCurrentTaskIndex(index);
    if (mode == GameMode::FBmode) gm->tables.taskCfg_FB.SetCurrentTaskIndex_FB(index);
    if (mode == GameMode::YWDmode) gm->tables.taskCfg_YWD.SetCurrentTaskIndex_YWD(index);
    gm->gameMode = mode;
    // Within the mode its over state reloads the chosen level; from the hall the loading state loads it.
    gm->SwitchToGameStatus(live && gm->gameStatus() != GameStatus::Hall ? *OverStateOf(mode) : *loading);
    if (gm->UIMgr)
    {
        gm->UIMgr->CloseByPath(ui_paths::UITask);
        // A level that could not load came back to the hall: that hall stays.
        if (gm->gameStatus() != GameStatus::Hall) gm->UIMgr->CloseByPath(ui_paths::UIHall_Real);
    }
    return true;
}

void RegisterScriptSteps(ke::Game& game, GameMode mode)
{
    auto& checks = game.Service<ke::ScriptChecks>();
    for (int i = 0; i < kGameStatusCount; ++i)
    {
        auto state = static_cast<GameStatus>(i);
        checks.Register(GameStatusName(state),
                        [state](std::string& detail)
                        {
                            GameMain* gm = GameMain::Ins();
                            detail = gm ? std::string("the game is in ") + GameStatusName(gm->gameStatus())
                                        : std::string("the game has not started");
                            return gm && gm->gameStatus() == state;
                        });
    }
    // The level number is checked when the script is read, so a bad one stops it before it runs.
    auto number = [](const std::vector<std::string>& args, int& n, std::string& why)
    {
        const std::string& a = args[0];
        auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), n);
        if (ec == std::errc() && end == a.data() + a.size() && n >= 1 && n <= kMaxLevelNumber) return true;
        why = ke::Str("N must be a level number from 1 to ", kMaxLevelNumber);
        return false;
    };
    game.Service<ke::ScriptCommands>().Register(
        "start-level", 1, 1, "start-level N",
        [mode, number](const std::vector<std::string>& args, std::string& why)
        {
            int n = 0;
            return number(args, n, why) && StartLevel(mode, n, why);
        },
        [number](const std::vector<std::string>& args, std::string& why)
        {
            int n = 0;
            return number(args, n, why);
        });
}

} // namespace kest
