// KestPlayer_FB: the dart-mode hero. She enters by a smoke puff or a jump and stays where the level put
// her; the HUD's intro hands her the first aim (FirstOpenThisTask). Each aim shows a dart in her other
// hand and opens the dart screen; its release plays her throw, halfway through which the dart leaves
// (PlayerFBCreate, CreateFB). A dart ends after its lifetime (or on a bomb); a second later the turn
// passes: the next aim while darts are left, else the enemies counter-attack. She dies by an enemy's
// dart, and leaves the level by the over screen's EndLevel_FB.
//
// Index: [SECTION] Template fields  [SECTION] Run-time state  [SECTION] Aim and throw
//        [SECTION] Death and level end  [SECTION] Engine callbacks
#pragma once

#include "data/game_enums.h"
#include "enemies/i_kest_player_fb.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace ke
{
class CapsuleCollider2D;
class Rigidbody2D;
} // namespace ke

namespace kest
{

class IGameMain;
class IDartTaskMgr;
class KestPlayerFB_FB;
class KestSkin;
struct UserCfg;

namespace hero_paths
{
inline constexpr const char* UIMouseCtrl_FB = "Assets/KestGame/Resources/Game/UI/UIMouseCtrl_FB.prefab";
inline constexpr const char* UIHall_FB = "Assets/KestGame/Resources/Game/UI/UIHall_FB.prefab";
inline constexpr const char* Trail_FB = "Assets/KestGame/Resources/Game/Weapon_FB/Trail_FB.prefab";
} // namespace hero_paths

class KestPlayer_FB : public IKestPlayer_FB
{
public:
    // [SECTION] Template fields
    TransitionKest PlayerIn = TransitionKest::Smoke;  ///< entry; copied from the level row
    TransitionKest PlayerOut = TransitionKest::Smoke; ///< exit after a win; copied from the level row
    ke::Ref<ke::Rigidbody2D> m_Rigidbody2D;           ///< her body
    ke::Ref<ke::CapsuleCollider2D> m_collider2D;      ///< her collider
    ke::Vec3 inSidePoint{-10, 0, 0};                  ///< where a jumping entry starts
    ke::Vec3 outSidePoint{10, 0, 0};                  ///< where a jumping exit ends

    // [SECTION] Run-time state (FBTargetPoints: IKestPlayer_FB)
    ke::Ref<KestSkin> skin;                                            ///< made at her appearance
    ke::Vec3 inSideMidPoint{}, outSideMidPoint{}, outSideStartPoint{}; ///< the arcs' computed points
    ke::Ref<KestPlayerFB_FB> FB_InHand; ///< the dart shown in her other hand while aiming
    int FB_Timice = 0;                  ///< darts left; from the level row when she starts
    bool isNeedShow9Reward = false;     ///< set by the over screen: the chest room follows
    bool isWeaponShop = false;          ///< set by the over screen: the weapon room follows
    ke::Vec2 tmp{};                     ///< the aim of the throw in progress

    /// Where the level placed her.
    ke::Vec3 OrginPos() const { return orginPos_; }
    IGameMain& Controller() const;
    const UserCfg& userCfg() const;
    /// The live dart-mode level's task manager, or null.
    IDartTaskMgr* TaskMgr() const;
    /// Darts left to throw (a row of 0 darts has none: it never counts as endless).
    bool HasDartsLeft() const { return FB_Timice > 0; }

    // [SECTION] Aim and throw
    /// The HUD's intro ended: play starts, and the first aim (or, with no dart, the counter-attack).
    void FirstOpenThisTask();
    /// Shows the dart in her other hand; opens the dart screen unless `b`.
    void FBInHandShow(bool b = false);
    /// The dart screen's release: keeps the aim and plays her throw. Nothing without darts or once dead.
    void Attack(ke::Vec2 targetDirction);
    /// Halfway through the throw: one dart less, the HUD told, a dart flies along the aim.
    void CreateFB();
    /// A second after a dart ended: the next aim, or the enemies' counter-attack. Nothing once the
    /// level is decided or play is over.
    void NextTurn();
    /// Every enemy left throws its dart at her.
    void EnemiesAttack();

    // [SECTION] Death and level end
    void OnDead() override;
    /// EndLevel_FB (1070): the exit and the next game state, or the fade of a lost level.
    void EndLevel(bool isLose);
    void PlayerAppear();
    void StartSmoke();

    // [SECTION] Engine callbacks
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FillTargetPoints();
    void FaceTravel(ke::Vec3 from, ke::Vec3 to);
    void JumpExit();
    void NextStateAfterWin();
    ke::Routine PlayerInside();
    ke::Routine PlayerOutside();
    ke::Routine PlayerAlpha();

    ke::Ref<IGameMain> gm_;
    ke::Vec3 orginPos_{};
    float standFacing_ = 1;
};

} // namespace kest
