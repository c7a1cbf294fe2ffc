// GameMain: the game controller — a component on the scene's controller object. It creates the
// managers, holds every designer table, owns the game state and the play mode, and is the only place
// where the state changes. Everything reaches it through GameMain::Ins(), which resolves to the
// controller of the game instance running on this thread.
//
// Index: [SECTION] Scene fields  [SECTION] Managers and tables  [SECTION] State machine
//        [SECTION] Level teardown and replay  [SECTION] Objects and screens by path
// The state machine's entry actions are in game_flow.cpp; the start sequence in game_main.cpp.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/game_tables.h"
#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_event.h"
#include "framework/type_name.h"
#include "game/game_parts.h"
#include "game/game_status.h"
#include "game/level_logic.h"
#include "game/scene_reflection.h"
#include "ui/ui_mgr.h"

namespace ZevBasic::Common
{
class AudioMgr;
}

namespace kest
{

class GameMain : public ke::Component
{
public:
    /// The controller of the game instance on this thread, from its start until it is destroyed; null
    /// otherwise.
    static GameMain* Ins();

    // [SECTION] Scene fields
    /// Where the tables' assets are (loaded when the controller is created).
    TablePaths tablePaths;
    /// The scene's named objects.
    ke::Ref<SceneReflection> sceneReflection;
    /// No adverts: rewarded-video rewards are granted at once, no interstitial is offered.
    bool noAD = true;

    // [SECTION] Managers and tables
    ke::AssetLoader* Assets = nullptr;            ///< the game's asset loader
    ZevBasic::UI::UIMgr* UIMgr = nullptr;         ///< the window manager (a service of the game instance)
    ke::Ref<ZevBasic::Common::AudioMgr> AudioMgr; ///< made at start
    std::unique_ptr<IStatisticsManager> StatisticsManager; ///< made at start by its factory, if any
    GameTables tables;                                     ///< every designer table, for the whole run

    /// The live level logic of each mode, or none.
    ke::Ref<IGameLogic> GameLogic;
    ke::Ref<IGameLogic_FB> GameLogic_FB;
    ke::Ref<IGameLogic_YWD> GameLogic_YWD;
    /// The reward room (its root carries the room's KestTaskReward) while a reward state runs.
    ke::Ref<ke::GameObject> taskReward;

    /// The current play mode; Main from the start, changed by the hall and MainOverToOtherMode.
    GameMode gameMode = GameMode::Main;
    /// The dart-mode unlock flag the hall last announced.
    int isFBmodeUnlockChange = 0;

    /// Weapon-effect trial phase of the main mode, 0 or 1 ("KestweaponEffectTry").
    int weaponEffectTry() const;
    void SetWeaponEffectTry(int v);
    /// The same for the dart mode ("KestweaponEffectTry_FB").
    int weaponEffectTry_FB() const;
    void SetWeaponEffectTry_FB(int v);

    // [SECTION] State machine
    /// The current state; None until the start sequence requests Hall.
    GameStatus gameStatus() const { return gameStatus_; }
    /// The only way to change state. Requesting the current state does nothing. Otherwise the state is
    /// set, UpGameStatus (100) is dispatched with it, and its entry action runs; a follow-up state
    /// continues the same way (with `isBackRealHall` false from then on), each sending its own event.
    void SwitchToGameStatus(GameStatus status, bool isBackRealHall = false);
    /// Leaves a finished main-mode level for the first level of `mode` (FBmode or YWDmode; any other
    /// value does nothing).
    void MainOverToOtherMode(GameMode mode);
    /// The unlock announcement on the hall `uiHR` (an IHallReal), over several frames; it stops
    /// quietly once the hall is gone.
    ke::Routine CheckUnlockMode(ke::Ref<ZevBasic::UI::UIBase> uiHR);
    /// The between-levels interstitial offer, once per finished level (the over states).
    void After5TaskInsAD();

    // [SECTION] Rewarded video (game_main_video.cpp)
    /// Per ad rule id (0 the rewarded video): an entry exists once the rule was asked to load; true
    /// while a loaded advert waits. Without an ad center nothing loads, so no entry is ever made.
    std::map<int, bool> isADLoad;
    /// Raised after every play outcome with the rule id and the error text (empty on success).
    /// Screens that offer a video listen while they are open.
    ke::UiEvent<int, const std::string&> OnADPlayResult;
    /// True when rule `id` has a loaded advert waiting; a missing entry is not loaded.
    bool IsADLoaded(int id) const;
    /// Plays the advert of rule `id`. A rule never asked to load shows the toast "AD is Not Ready".
    void PlayAD(int id);
    /// A play outcome from the ad center: the rule is no longer loaded, then OnADPlayResult is raised.
    void OnPlayResult(int id, const std::string& key);

    // [SECTION] Level teardown and replay
    /// Freezes the mode's level (colliders off, bodies kinematic), closes every screen and removes the
    /// level.
    void StateOver();
    void StateOver_FB();
    void StateOver_YWD();
    /// Replays the current level of the mode (the HUD's replay button).
    void ResetGame();
    void ResetGame_FB();
    void ResetGame_YWD();
    /// Tears the level down through `status` (the mode's over state) and returns to the hall.
    void BackToRealHall(GameStatus status);

    // [SECTION] Objects and screens by path
    /// Opens a screen as a single instance; its object, or null.
    ke::GameObject* CreateUIByPath(std::string_view path);
    template <class T>
    T* CreateUIByPath(std::string_view path)
    {
        return UIMgr ? UIMgr->CreateUIByPath<T>(path, true) : nullptr;
    }
    /// The object template at `path` without an instance; empty (logged) when there is none.
    ke::AssetHandle<ke::Template> LoadGameObjectPath(std::string_view path);
    /// An instance of the template at `path` at its own pose; null when there is no template.
    ke::GameObject* CreateGameObjectPath(std::string_view path);
    /// The same as a child of `parent` at local position zero (a root at its own pose without one).
    ke::GameObject* CreateGameObjectPath(std::string_view path, ke::Transform* parent);
    /// The same as a child of `parent` at local position (x, y, z).
    ke::GameObject* CreateGameObjectPath(std::string_view path, ke::Transform* parent, float x, float y,
                                         float z);
    /// The typed forms return the T on the instance's root. A root without one is logged and the
    /// instance destroyed (it would have no owner).
    template <class T, class... A>
    T* CreateGameObjectPath(std::string_view path, A... where)
    {
        return RootComponent<T>(CreateGameObjectPath(path, where...), path);
    }

    // [SECTION] Device effects (game_main_hooks.cpp)
    /// Real time of the last haptic pulse.
    float HapticTimerInteral = 0;
    /// A haptic pulse of `type` (ksdk::HapticTypes), when the player has haptics on and more than
    /// 0.05 s of real time passed since the last one.
    void Haptic(int type);
    /// A camera kick: the game camera's follow target ("CMvcam2") moves by `target` · `power` and back
    /// to zero after `duration` seconds of game time.
    void ShakeCamWithV3(ke::Vec3 target, float power, float duration);
    /// A short rising message (the message screen, opened on first use and kept).
    void Tip(const std::string& value);

    void Awake() override;
    void Start() override;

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
    void SendReplayEvent(const char* modeParam, int level);
    static void ClearTimers();

    template <class T>
    T* RootComponent(ke::GameObject* go, std::string_view path)
    {
        if (!go) return nullptr;
        if (T* c = go->GetComponent<T>()) return c;
        LogMissingRoot(go, path, ZevBasic::ShortTypeName(typeid(T)));
        return nullptr;
    }
    static void LogMissingRoot(ke::GameObject* go, std::string_view path, const std::string& type);

    GameStatus gameStatus_ = GameStatus::None;
};

/// The mode's states (none for a value outside GameMode).
std::optional<GameStatus> LoadingStateOf(GameMode mode);
std::optional<GameStatus> OverStateOf(GameMode mode);

} // namespace kest
