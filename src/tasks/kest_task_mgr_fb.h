// KestTaskMgr_FB: the task manager on the root of every dart-mode level template. InitTask prepares the
// terrain and replaces the designer-placed enemies by fresh dart-mode ones at the same places;
// TaskKillEnemy counts kills for the count reward and, when the last one dies while the hero lives,
// wins the level: the dart in flight goes, she shows her dart and cheers, and the over state follows
// three seconds later. The win is stored the moment it is decided.
#pragma once

#include <string_view>

#include "data/task_cfg.h"
#include "hero/i_dart_task_mgr.h"

namespace kest
{

class IGameMain;

/// Where the task manager finds the dart-mode enemy.
inline constexpr std::string_view kEnemyTemplatePath_FB =
    "Assets/KestGame/Resources/Game/Character/Enemy_FB.prefab";

class KestTaskMgr_FB : public IDartTaskMgr
{
public:
    // kestEnemiList_FB, taskCfg_FB: IKestTaskMgr_FB; player_FB, playerFB_FB: IDartTaskMgr.
    /// Enemies when the level started.
    int enemyListCount_notBoss = 0;
    /// The dart-mode HUD (UIHall_FB), looked up once.
    ke::Ref<ZevBasic::UI::UIBase> uihall_FB;
    /// Kills counted for the count reward in this level.
    int killNumInThisLevel = 0;

    /// Seconds from an enemy's death to the destruction of its object, and from the win to the over
    /// state.
    static constexpr float kCorpseSeconds = 3.0f;
    static constexpr float kWinSeconds = 3.0f;

    /// Prepares the level of `row` (called once, right after the level is created).
    void InitTask(TaskStruct_FB& row);
    void TaskKillEnemy(KestEnemy_FB* enemy, bool isPlayerKill) override;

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
    void RefreshKillBar(int needAdd);
    void Win();

    ke::Ref<IGameMain> gm_;
};

} // namespace kest
