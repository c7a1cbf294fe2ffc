// KestPlayer: the main-mode hero. A component on the hero object of a level template (its name begins
// with "Player"; the appearance is created under its child "Skin"). She enters the level by a smoke
// puff or a jump, aims through the drag screen while her preview dots show the arc, flies as a dynamic
// body, strikes the enemies she passes (her state machine, kest_player_states.h), dies when she leaves
// the screen or a dart hits her, and leaves the level after a win.
//
// Index: [SECTION] Template fields  [SECTION] Run-time state  [SECTION] Tuning  [SECTION] Operations
//        [SECTION] Level end  [SECTION] Engine callbacks
// Entry and exit arcs, preview and launch: kest_player.cpp; level end: kest_player_end.cpp.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "data/game_enums.h"
#include "enemies/i_kest_player.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/contacts.h"
#include "framework/state_machine.h"
#include "interfaces/player_status.h"

namespace ke
{
class CapsuleCollider2D;
class GameObject;
class Rigidbody2D;
class Transform;
} // namespace ke

namespace ZevBasic::UI
{
class UIBase;
}

namespace kest
{

class IGameMain;
class IKestTaskMgr;
class KestSkin;
struct UserCfg;

/// The hero's state machine.
using PlayerMachine = ZevBasic::Common::StateMachine<PlayerStatus>;

/// Resource paths the hero uses.
namespace hero_paths
{
inline constexpr const char* LinePoint = "Assets/KestGame/Resources/Game/Effect/LinePoint.prefab";
inline constexpr const char* Smoke = "Assets/KestGame/Resources/Game/Effect/prefabs/Fx_YanWu02.prefab";
inline constexpr const char* UIMouseCtrl = "Assets/KestGame/Resources/Game/UI/UIMouseCtrl.prefab";
inline constexpr const char* UITimeCount = "Assets/KestGame/Resources/Game/UI/UITimeCount.prefab";
inline constexpr const char* PlayerKey = "Assets/KestGame/Resources/Game/Info/PlayerKey.prefab";
inline constexpr const char* AttackSprite = "Assets/KestGame/Resources/Game/Info/AttackSprite.prefab";
} // namespace hero_paths

/// Where a parked preview dot waits (never deactivated: a drag moves dots, it creates none).
inline constexpr ke::Vec3 kParkedDot{0, 1000, 0};

class KestPlayer : public IKestPlayer, public ke::CollisionHandler2D
{
public:
    // [SECTION] Template fields
    TransitionKest PlayerIn = TransitionKest::Smoke;  ///< entry; copied from the level row
    TransitionKest PlayerOut = TransitionKest::Smoke; ///< exit after a win; copied from the level row
    ke::Ref<ke::Rigidbody2D> m_Rigidbody2D;           ///< the hero's body
    ke::Ref<ke::CapsuleCollider2D> m_collider2D;      ///< her collider (its shared material is hers alone)
    ke::Vec2 flyCollider{0.59f, 0.8f};                ///< collider size in the air
    ke::Vec2 groundCollider{0.59f, 1.4f};             ///< collider size on the ground
    ke::Vec3 inSidePoint{-10, 0, 0};                  ///< world point a jumping entry starts from
    ke::Vec3 outSidePoint{10, 0, 0};                  ///< world point a jumping exit ends at

    // [SECTION] Run-time state (playerStatus and FBTargetPoints: IKestPlayer)
    /// The trajectory preview dots (segmentCount of them), parked at kParkedDot when hidden.
    std::vector<ke::Ref<ke::GameObject>> linePoints;
    /// The hero's machine; made at her appearance, lives as long as she does.
    std::unique_ptr<PlayerMachine> stateMachine;
    /// Launch speed factor (UserCfg.ThrowSpeed, copied at appearance).
    float throwSpeed = 0;
    /// The appearance, made at appearance under the child "Skin".
    ke::Ref<KestSkin> skin;
    /// The countdown widget that follows her in flight (UITimeCount); opened at the first launch.
    ke::Ref<ZevBasic::UI::UIBase> uiTimeCount;
    /// Body velocity and position saved when a strike begins.
    ke::Vec2 velocity{};
    ke::Vec3 posBeforeAtt{};
    ke::Vec3 inSideMidPoint{}, outSideMidPoint{}, outSideStartPoint{};
    /// While set, the ground probe drives the "IsGround" flag and the collider size.
    bool JumpingAni = true;
    /// The hero of a reward-chest room: she only jumps in and out.
    bool isRewardLevelPlayer = false;
    /// The screen's corners in world units, measured when Throwing is first entered (the launch).
    float screenDLX = 0, screenDLY = 0, screenURX = 0, screenURY = 0;
    bool screenMeasured = false;
    bool isOutScreenDie = false;    ///< she already died by leaving the screen
    bool isPlayerKill = false;      ///< the level's last kill was hers (from LevelOver)
    bool isNeedShow9Reward = false; ///< set by the over screen: the chest room follows
    bool isWeaponShop = false;      ///< set by the over screen: the weapon room follows
    bool endBool = false;           ///< from LevelOver until she has landed
    float endTimer = 0;             ///< seconds waited for the landing

    // [SECTION] Tuning (the user record of the game controller)
    float DistanceMax() const { return distanceMax_; }
    void SetDistanceMax(float v) { distanceMax_ = v; }
    /// Where the level placed her.
    ke::Vec3 OrginPos() const { return orginPos_; }
    void SetOrginPos(ke::Vec3 p) { orginPos_ = p; }
    /// The ground probe of the last physics step.
    bool isGround() const { return isGround_; }
    int segmentCount() const;
    float segmentScale() const;
    float segmentScaleMutiply() const;
    /// The controller, taken when she was created.
    IGameMain& Controller() const;
    /// The controller's user record.
    const UserCfg& userCfg() const;
    /// The live level's task manager (its enemy list), or null.
    IKestTaskMgr* TaskMgr() const;

    // [SECTION] Operations
    /// Creates the skin and the state machine and tunes the body; opens the drag screen for a smoke
    /// entry.
    void PlayerAppear();
    /// Wears the current skin and weapons again (a screen changed them during the level).
    void RefreshSkin();
    /// Places the preview dots along the launch arc of unit `direction` at `power`.
    void PreDrawRigLine(ke::Vec3 direction, float power);
    /// Launch: body velocity = direction · throwSpeed · power.
    void ThrowSelfj(ke::Vec3 direction, float power);
    /// Parks the preview dots and starts the level countdown.
    void HiddenRigLine();
    /// Nothing to hide in this mode.
    void HiddenSkill() {}
    /// Out of the screen: Dead with no retry.
    void PlayerDie();
    /// Puts her back at OrginPos for another launch (a coin level's next attempt).
    void ReLive();
    /// Destroys the preview dots and closes the countdown widget (the level logic, before it destroys
    /// the level).
    void OnDes();
    /// A smoke puff at her feet.
    void StartSmoke();
    /// Dispatches HallLevel (0.7): the HUD ends its intro and re-activates the drag area.
    void SendUIHallCountEvent();
    /// Stops her sliding: horizontal velocity 0, drag 10, friction 1000.
    void StopVelocity();
    /// The step's animation parameters, ground probe, collider size and the level-over landing wait.
    void MoveAnimator();
    /// The current machine state, or None.
    PlayerStatus State() const { return stateMachine ? stateMachine->StateId() : PlayerStatus::None; }
    /// Marks the death of this attempt; false when she had already died (the Dead state acts once).
    bool MarkDeath();
    bool Die(int t) override;
    /// Opens the drag screen; on the level's first showing it also sends the HUD's HallLevel and keeps
    /// the drag area off until the HUD re-activates it.
    void OpenDragScreen();

    // [SECTION] Level end
    /// LevelOver (106): hides the countdown, waits for the landing (at most 3 s), then OverLoading 3 s
    /// later.
    void QuitLevel(bool isPlayerKill);
    /// EndLevel (107): the exit and the next game state.
    void EndLevel(bool isLose);
    /// EndLevel_ChangeMode (10700): the exit, then the other mode.
    void EndLevelChangeMode(int needChangeMode);
    /// The chest-room hero jumps out (the reward screens, when they close).
    void RewardLevelOut();

    // [SECTION] Engine callbacks
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const ke::Collision2D& collision) override;

private:
    void MakeSkin();
    void FillTargetPoints();
    void JumpExit(int mode);
    /// Looks the way an arc from `from` to `to` travels (unchanged for a vertical one).
    void FaceTravel(ke::Vec3 from, ke::Vec3 to);
    void SmokeExit(bool changeMode, int mode);
    void ContinueAfterWin(int mode);
    ke::Routine PlayerInside();
    ke::Routine PlayerOutside(int mode);
    ke::Routine PlayerAlpha();

    ke::Ref<IGameMain> gm_;
    float standFacing_ = 1; ///< the facing the level gave her, taken back when a jump entry lands
    float distanceMax_ = 0;
    ke::Vec3 orginPos_{};
    bool isGround_ = true;
};

/// The launch velocity of unit `direction` at `power`: direction · throwSpeed · power (the launch and its
/// preview; the autoplayer aims with it too).
ke::Vec2 LaunchVelocity(ke::Vec3 direction, float power, float throwSpeed);
/// Where a launch of `velocity` from `start` is after `t` seconds under `gravity`: the preview's arc.
ke::Vec2 LaunchArcPoint(ke::Vec2 start, ke::Vec2 velocity, ke::Vec2 gravity, float t);

/// +1 for x >= 0, else -1.
inline float SignOf(float x)
{
    return x >= 0 ? 1.0f : -1.0f;
}

/// Turns `v` 90 degrees counter-clockwise in the screen plane.
ke::Vec3 R90(ke::Vec3 v);
/// The control point of a jump from `a` to `b`: 5 units off the middle of the line, on its upper side.
ke::Vec3 ArcControl(ke::Vec3 a, ke::Vec3 b);
/// The quadratic Bezier point lerp(lerp(a, m, t), lerp(m, b, t), t).
ke::Vec3 Arc(ke::Vec3 a, ke::Vec3 m, ke::Vec3 b, float t);

} // namespace kest
