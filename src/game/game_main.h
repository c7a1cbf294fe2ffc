// GameMain: the game controller — a component on the scene's controller object. It creates the
// managers, loads every designer table, owns the game state and the play mode, and is the only place
// where the state changes. Below the game flow it is seen through IGameMain (interfaces/i_game_main.h):
// its shared state, objects by path, the device effects and the video; this class adds the start
// sequence and the state machine.
//
// Index: [SECTION] Scene fields  [SECTION] Flow state  [SECTION] State machine
//        [SECTION] Level teardown and replay
// The state machine's entry actions are in game_flow.cpp; the start sequence in game_main.cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/routine.h"
#include "interfaces/i_game_main.h"

namespace kest
{

/// The toast of a level that cannot be loaded.
inline constexpr const char* kLevelNotLoaded = "THIS LEVEL CANNOT BE LOADED";

class GameMain : public IGameMain
{
public:
    /// The controller of the game instance on this thread, from its start until it is destroyed; null
    /// otherwise.
    static GameMain* Ins();

    // [SECTION] Scene fields
    /// Where the tables' assets are (loaded when the controller is created).
    TablePaths tablePaths;

    // [SECTION] Flow state
    /// The dart-mode unlock flag the hall last announced.
    int isFBmodeUnlockChange = 0;

    /// Weapon-effect trial phase of the main mode, 0 or 1 ("KestweaponEffectTry").
    int weaponEffectTry() const;
    void SetWeaponEffectTry(int v);
    /// The same for the dart mode ("KestweaponEffectTry_FB").
    int weaponEffectTry_FB() const;
    void SetWeaponEffectTry_FB(int v);

    // [SECTION] State machine
    void SwitchToGameStatus(GameStatus status, bool isBackRealHall = false) override;
    void MainOverToOtherMode(GameMode mode) override;
    /// The unlock announcement on the hall `uiHR` (an IHallReal), over several frames; it stops
    /// quietly once the hall is gone.
    ke::Routine CheckUnlockMode(ke::Ref<ZevBasic::UI::UIBase> uiHR);
    /// The between-levels interstitial offer, once per finished level (the over states).
    void After5TaskInsAD();

    // [SECTION] Level teardown and replay
    /// Freezes the mode's level (colliders off, bodies kinematic), closes every screen and removes the
    /// level.
    void StateOver();
    void StateOver_FB();
    void StateOver_YWD();
    void ResetGame() override;
    void ResetGame_FB() override;
    void ResetGame_YWD() override;
    void BackToRealHall(GameStatus status) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::optional<GameStatus> EnterState(GameStatus status, bool isBackRealHall);
    void EnterHall();
    std::optional<GameStatus> EnterLoading();
    std::optional<GameStatus> EnterLoading_FB();
    std::optional<GameStatus> EnterLoading_YWD();
    std::optional<GameStatus> EnterOverLoading();
    std::optional<GameStatus> EnterOverLoading_FB();
    std::optional<GameStatus> EnterOverLoading_YWD();
    std::optional<GameStatus> EnterReward();
    std::optional<GameStatus> EnterRewardOver();
    std::optional<GameStatus> EnterRewardWeapon();
    void GuideCheck(GameMode mode);
    std::optional<GameStatus> TrialDecision(GameMode mode);
    std::optional<GameStatus> OpenEffectScreen(bool isTry, GameMode mode);
    std::optional<GameStatus> OpenOverScreen(GameMode mode);
    void StateOverOf(GameMode mode);
    void Freeze(LevelLogicBase* logic);
    void DeactivateOverCam();
    ke::Transform* GameSceneRoot();
    template <class I>
    std::unique_ptr<ke::Component> MakeLevelLogic(const char* typeName, std::string& why);
    template <class I>
    I* AttachLevelLogic(std::unique_ptr<ke::Component> logic, const char* typeName);
    void OpenModeHud(const char* path, int throws);
    /// A level of `mode` that did not build: ends a headless run, takes a window's player to the hall.
    std::optional<GameStatus> LevelDidNotLoad(GameMode mode);
    void SendReplayEvent(const char* modeParam, int level);
    static void ClearTimers();
    /// Stores what a won main-mode level earns the moment the win is decided (the last kill, or a coin
    /// level's time): its stars, gold, kill count and the next level. Once per level; nothing for a loss.
    void CreditMainWin();
    void OnLevelOver(bool isPlayerKill);

    /// The level logic whose win was stored (each level has its own logic).
    ke::Ref<IGameLogic> credited_;
};

} // namespace kest
