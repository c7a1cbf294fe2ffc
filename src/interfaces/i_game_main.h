// IGameMain: the game controller as everything below the game flow sees it. It holds the managers, every
// designer table, the play mode and the live level logics; it makes objects and screens by resource path,
// plays the device effects and the rewarded video. The state machine that changes the game state is the
// flow's own (GameMain implements the virtual operations), so a hero, an enemy or a screen asks for a new
// state here without knowing the flow.
//
// Components that need the controller take it once, when they are created or start (IGameMain::Take),
// and keep the handle; a component created with no controller running reports it once there.
//
// Index: [SECTION] Shared state  [SECTION] Game state (the flow's)  [SECTION] Objects and screens by path
//        [SECTION] Device effects  [SECTION] Rewarded video
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "data/game_tables.h"
#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_event.h"
#include "framework/type_name.h"
#include "interfaces/game_parts.h"
#include "interfaces/game_status.h"
#include "interfaces/level_logic.h"
#include "interfaces/scene_reflection.h"
#include "ui/ui_mgr.h"

namespace ZevBasic::Common
{
class AudioMgr;
}

namespace kest
{

class IGameMain : public ke::Component
{
public:
    /// The controller of the game instance on this thread, from its start until it is destroyed; null
    /// otherwise.
    static IGameMain* Ins();
    /// The controller for `who`, which keeps it for its life. With none running the error (naming
    /// `who`'s type) is logged and the handle is empty.
    static ke::Ref<IGameMain> Take(const ke::Component& who);

    // [SECTION] Shared state
    /// The scene's named objects.
    ke::Ref<SceneReflection> sceneReflection;
    /// No adverts: rewarded-video rewards are granted at once, no interstitial is offered.
    bool noAD = true;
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

    /// Whether `mode` can be played in this build: it has levels and a level logic.
    bool IsModePlayable(GameMode mode) const;

    // [SECTION] Game state (the flow's)
    /// The current state; None until the start sequence requests Hall.
    GameStatus gameStatus() const { return gameStatus_; }
    /// The only way to change state. Requesting the current state does nothing. Otherwise the state is
    /// set, UpGameStatus (100) is dispatched with it, and its entry action runs; a follow-up state
    /// continues the same way (with `isBackRealHall` false from then on), each sending its own event.
    virtual void SwitchToGameStatus(GameStatus status, bool isBackRealHall = false) = 0;
    /// Leaves a finished main-mode level for the first level of `mode` (FBmode or YWDmode; any other
    /// value does nothing).
    virtual void MainOverToOtherMode(GameMode mode) = 0;
    /// Replays the current level of the mode (the HUD's replay button).
    virtual void ResetGame() = 0;
    virtual void ResetGame_FB() = 0;
    virtual void ResetGame_YWD() = 0;
    /// Tears the level down through `status` (the mode's over state) and returns to the hall.
    virtual void BackToRealHall(GameStatus status) = 0;
    /// The dart-mode level in play was just won: stores what it earns at once (its stars, gold, kill
    /// count and the next level). Once per level.
    virtual void CreditDartWin() = 0;
    /// The same for the knife-mode level in play.
    virtual void CreditKnifeWin() = 0;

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

    // [SECTION] Device effects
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

    // [SECTION] Rewarded video
    /// Per ad rule id (0 the rewarded video): an entry exists once the rule was asked to load; true
    /// while a loaded advert waits.
    std::map<int, bool> isADLoad;
    /// Raised after every play outcome with the rule id and the error text (empty on success).
    /// Screens that offer a video listen while they are open.
    ke::UiEvent<int, const std::string&> OnADPlayResult;
    /// True when rule `id` has a loaded advert waiting; a missing entry is not loaded.
    bool IsADLoaded(int id) const;
    /// Plays the advert of rule `id`; its outcome comes through OnPlayResult. A rule never asked to
    /// load shows the toast "AD is Not Ready" and starts its loading.
    virtual void PlayAD(int id) = 0;
    /// A play outcome from the ad center: the rule is no longer loaded, then OnADPlayResult is raised.
    virtual void OnPlayResult(int id, const std::string& key) = 0;

protected:
    /// Publishes this controller as the instance's (the start sequence's step 3).
    void Publish();

    GameStatus gameStatus_ = GameStatus::None;

private:
    template <class T>
    T* RootComponent(ke::GameObject* go, std::string_view path)
    {
        if (!go) return nullptr;
        if (T* c = go->GetComponent<T>()) return c;
        LogMissingRoot(go, path, ZevBasic::ShortTypeName(typeid(T)));
        return nullptr;
    }
    static void LogMissingRoot(ke::GameObject* go, std::string_view path, const std::string& type);
};

} // namespace kest
