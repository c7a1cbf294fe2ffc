// KestTaskMgr_YWD: the task manager on the root of every knife-mode level template. InitTask prepares the
// terrain and replaces the designer-placed enemies and guards by fresh knife-mode ones at the same
// places; TaskKillEnemy counts kills for the count reward and, when the last enemy dies while the hero
// lives, wins the level (guards need not die): the win is stored at once and the over state follows
// three seconds later.
#pragma once

#include <string_view>

#include "data/task_cfg.h"
#include "hero/i_knife_task_mgr.h"

namespace ZevBasic::UI
{
class UIBase;
}

namespace kest
{

class IGameMain;

/// Where the task manager finds the knife-mode enemy and guard.
inline constexpr std::string_view kEnemyTemplatePath_YWD =
    "Assets/KestGame/Resources/Game/Character/Enemy_YWD.prefab";
inline constexpr std::string_view kGuardTemplatePath_YWD =
    "Assets/KestGame/Resources/Game/Character/EnemyGuard_YWD.prefab";

class KestTaskMgr_YWD : public IKnifeTaskMgr
{
public:
    // kestEnemiList_YWD, kestEnemyGuardList_YWD, taskCfg_YWD: IKestTaskMgr_YWD; player_YWD: IKnifeTaskMgr.
    /// Enemies when the level started.
    int enemyListCount_notBoss = 0;
    /// The knife-mode HUD (UIHall_YWD), looked up once.
    ke::Ref<ZevBasic::UI::UIBase> uihall_YWD;
    /// Kills counted for the count reward in this level.
    int killNumInThisLevel = 0;

    /// Seconds from an enemy's death to the destruction of its object, and from the win to the over
    /// state.
    static constexpr float kCorpseSeconds = 3.0f;
    static constexpr float kWinSeconds = 3.0f;

    /// Prepares the level of `row` (called once, right after the level is created).
    void InitTask(TaskStruct_YWD& row);
    void TaskKillEnemy(KestEnemy_YWD* enemy, bool isPlayerKill) override;

    /// The level was continued from once ("isWeaponKeys" + key).
    bool isWeaponKeys() const;
    void SetIsWeaponKeys(bool v);
    /// The weapon offer was shown for this level ("isWeaponSolderShowed" + key).
    bool isWeaponSolderShowed() const;
    void SetIsWeaponSolderShowed(bool v);

    void Awake() override;

private:
    void PrepareTerrain();
    void ReplaceEnemies();
    void ReplaceGuards();
    void RefreshKillBar(int needAdd);
    void Win();

    ke::Ref<IGameMain> gm_;
};

} // namespace kest
