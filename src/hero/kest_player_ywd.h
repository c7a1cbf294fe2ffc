// KestPlayer_YWD: the teleport-knife hero. She enters by a smoke puff or a jump; the HUD's intro hands
// her the first aim (FirstOpenThisTask). Each aim puts a knife in her other hand and opens the knife
// screen, whose drag shows the main mode's preview dots; the release plays her throw, at 0.6 of which
// the knife flies (PlayerYWDCreate, CreateYWD). When the knife comes to rest on the ground she vanishes
// and reappears where it lies (PlayerTransmit), then strikes, nearest first, the enemies whose fields
// she landed in (CheckAttackingList). Then the next aim, or with no knife left the guards attack.
//
// Index: [SECTION] Template fields  [SECTION] Run-time state  [SECTION] Aim and throw
//        [SECTION] Teleport and strikes  [SECTION] Death and level end  [SECTION] Engine callbacks
#pragma once

#include <vector>

#include "data/game_enums.h"
#include "enemies/i_kest_player_ywd.h"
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
class IKnifeTaskMgr;
class KestEnemy_YWD;
class KestPlayerYWD_YWD;
class KestSkin;
struct UserCfg;

namespace hero_paths
{
inline constexpr const char* UIMouseCtrl_YWD = "Assets/KestGame/Resources/Game/UI/UIMouseCtrl_YWD.prefab";
inline constexpr const char* UIHall_YWD = "Assets/KestGame/Resources/Game/UI/UIHall_YWD.prefab";
inline constexpr const char* KnifeSmoke = "Assets/KestGame/Resources/Game/Effect/Fx-YanWu.prefab";
} // namespace hero_paths

class KestPlayer_YWD : public IKestPlayer_YWD
{
public:
    /// Seconds from the landing to her arrival, and to the strike chain.
    static constexpr float kArriveSeconds = 0.5f, kChainSeconds = 0.8f;
    /// Seconds of one dash through an enemy, and from it to the next choice.
    static constexpr float kDashSeconds = 0.15f;
    /// The time scale of the finishing blow.
    static constexpr float kFinishingTimeScale = 0.2f;

    // [SECTION] Template fields
    TransitionKest PlayerIn = TransitionKest::Smoke;  ///< entry; copied from the level row
    TransitionKest PlayerOut = TransitionKest::Smoke; ///< exit after a win; copied from the level row
    ke::Ref<ke::Rigidbody2D> m_Rigidbody2D;           ///< her body
    ke::Ref<ke::CapsuleCollider2D> m_collider2D;      ///< her collider
    ke::Vec3 inSidePoint{-10, 0, 0};                  ///< where a jumping entry starts
    ke::Vec3 outSidePoint{10, 0, 0};                  ///< where a jumping exit ends

    // [SECTION] Run-time state (FBTargetPoints, attackingList: IKestPlayer_YWD)
    std::vector<ke::Ref<ke::GameObject>> linePoints; ///< the preview dots, parked when hidden
    float throwSpeed = 0;                            ///< UserCfg.ThrowSpeed, copied when she starts
    float DistanceMax = 0;                           ///< UserCfg.DistanceMax, copied when she starts
    ke::Ref<KestSkin> skin;                          ///< made at her appearance
    ke::Vec3 inSideMidPoint{}, outSideMidPoint{}, outSideStartPoint{}; ///< the arcs' computed points
    ke::Ref<KestPlayerYWD_YWD> YWD; ///< the current knife, in her hand or in flight
    int YWD_Timice = 0;             ///< knives left; from the level row when she starts
    bool isNeedShow9Reward = false; ///< set by the over screen: the chest room follows
    bool isWeaponShop = false;      ///< set by the over screen: the weapon room follows
    ke::Vec2 tmp{};                 ///< the launch velocity of the throw in progress

    ke::Vec3 OrginPos() const { return orginPos_; }
    IGameMain& Controller() const;
    const UserCfg& userCfg() const;
    int segmentCount() const;
    float segmentScale() const;
    float segmentScaleMutiply() const;
    /// The live knife-mode level's task manager, or null.
    IKnifeTaskMgr* TaskMgr() const;
    /// The level is decided (won) or she is dead: nothing more of hers starts.
    bool Finished() const;

    // [SECTION] Aim and throw
    /// The HUD's intro ended: play starts, and the first aim.
    void FirstOpenThisTask();
    /// A knife in her other hand and the knife screen. Nothing once the level is decided.
    void YWDReload();
    /// The preview dots of a launch along `direction` at `distance`, as the main-mode hero's.
    void PreDrawRigLine(ke::Vec3 direction, float distance);
    /// Parks the dots.
    void HiddenRigLine();
    /// The knife screen's release: keeps the launch velocity and plays her throw.
    void ThrowYWD(ke::Vec3 velocity, float distance);
    /// At 0.6 of the throw: one knife fewer, the HUD told, the knife flies from above her.
    void CreateYWD();

    // [SECTION] Teleport and strikes
    /// The knife came to rest at `pos`: she vanishes, arrives 0.5 s later, strikes 0.8 s after the call.
    void PlayerTransmit(ke::Vec3 pos);
    /// The knife was lost (it never rested, or left the level): the throw counts, nobody teleports.
    void KnifeLost();
    /// Chooses the nearest enemy of attackingList and strikes it when in reach; with none left, what
    /// follows the throw.
    void CheckAttackingList();
    void Attack(KestEnemy_YWD* target);
    /// The next aim while knives are left; else the guards attack (a level without living guards is
    /// lost then).
    void CheckReloadOrDead();

    // [SECTION] Death and level end
    void OnDead() override;
    /// EndLevel_YWD (1071): the exit and the next game state, or the fade of a lost level.
    void EndLevel(bool isLose);
    void PlayerAppear();
    void StartSmoke();

    // [SECTION] Engine callbacks
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FillTargetPoints();
    void FaceTravel(ke::Vec3 from, ke::Vec3 to);
    void FinishingBlow();
    void GuardsAttack();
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
