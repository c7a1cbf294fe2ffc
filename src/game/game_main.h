// GameMain: the game controller — a component on the scene's controller object. It creates the
// managers, loads every designer table, owns the game state and the play mode, and is the only place
// where the state changes. Below the game flow it is seen through IGameMain (interfaces/i_game_main.h):
// its shared state, objects by path, the device effects and the video; this class adds the start
// sequence and the state machine.
//
// Index: [SECTION] Scene fields  [SECTION] Flow state  [SECTION] State machine
//        [SECTION] Level teardown and replay  [SECTION] Adverts
// The state machine's entry actions are in game_flow.cpp; the start sequence in game_main.cpp; the
// advert hooks in game_ads.cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ad/ad_center.h"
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
    void CreditDartWin() override;
    void CreditKnifeWin() override;

    // [SECTION] Adverts
    /// Where the ad rules are fetched from (scheme and host; the path is GameConst's). Empty: nothing
    /// is fetched and the packed copy serves.
    std::string adConfigUrl;
    /// PEM certificates the rule download trusts instead of the system's; empty: the system's.
    std::string adCaFile;
    /// The ad center, from the start sequence on when the device has ad networks; else none (ads off).
    std::unique_ptr<ZevBasic::AD::ADCenter> ADCenter;
    std::string insErroCode = "adisNotLoad"; ///< the last interstitial error
    std::string rewardErroCode = "AdNoFill"; ///< the last rewarded-video error
    float ad5TaskTimer = 0;                  ///< real time of the last interstitial or video shown or tried
    float insADDur = 14;                     ///< seconds the interstitial rests (the configuration's)
    float adTimer = 0;                       ///< game time toward the periodic reload

    /// Finished levels counted toward the interstitial ("Kest_adInt", 0..15).
    int adInt() const;
    void SetAdInt(int v);
    /// The last errors; an empty one reads as "AdisNotLoad" (and is set to it).
    const std::string& InsErroCode();
    const std::string& RewardErroCode();

    /// Creates the ad center (start sequence) and, 1 s later, loads rules 0, 1, 2 and listens.
    void StartAds();
    void EnableAD();
    void DisableAD();
    void LoadAD(int id);
    void LoadAllAD();
    /// Every frame: reloads the rules still not loaded every 20 s of game time.
    void LoadADUpdate();
    void PlayAD(int id) override;
    void OnLoadResult(int id, const std::string& key);
    void OnPlayResult(int id, const std::string& key) override;
    /// A downloaded configuration: its rule 1's PlayDur becomes the interstitial's rest.
    void ADCenter_OnDownCfgOver(const ZevBasic::AD::ADCenterConfig& obj);
    /// The between-levels interstitial offer, once per finished level (the over states).
    void After5TaskInsAD();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The "Mode" and "Level" of analytics events.
    std::map<std::string, std::string> ModeLevel() const;
    std::string ModeLevelText(const std::string& name) const;
    void SendStat(const std::string& name, std::map<std::string, std::string> params,
                  const std::string& text);
    int loadToken_ = 0;
    int playToken_ = 0;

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
    ke::Ref<IGameLogic_FB> creditedDart_;
    ke::Ref<IGameLogic_YWD> creditedKnife_;
};

} // namespace kest
