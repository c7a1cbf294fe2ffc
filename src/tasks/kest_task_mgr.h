// KestTaskMgr: the task manager on the root of every main-mode level template. InitTask prepares the
// terrain, replaces the designer-placed enemies by fresh standard ones (elites stay), dresses them in
// the chapter's art and keeps the list of living enemies; TaskKillEnemy counts kills for the count
// reward and ends the level when the last one dies.
#pragma once

#include <string_view>
#include <vector>

#include "data/task_cfg.h"
#include "enemies/i_kest_task_mgr.h"
#include "engine/core/component.h"

namespace ZevBasic::UI
{
class UIBase;
}

namespace kest
{

class IGameMain;
class KestPlayer;
class KestEnemy;
struct ChapterItem;

/// Where the task manager finds the standard enemy.
inline constexpr std::string_view kEnemyTemplatePath =
    "Assets/KestGame/Resources/Game/Character/Enemy.prefab";

class KestTaskMgr : public IKestTaskMgr
{
public:
    // kestEnemiList and taskCfg: IKestTaskMgr.
    /// The hero found in the level.
    ke::Ref<KestPlayer> player;
    /// Enemies when the level started.
    int enemyListCount_notBoss = 0;
    /// The main-mode HUD (UIHall), looked up once.
    ke::Ref<ZevBasic::UI::UIBase> uihall;
    /// Kills counted for the count reward in this level.
    int killNumInThisLevel = 0;

    /// Seconds from an enemy's death to the destruction of its object.
    static constexpr float kCorpseSeconds = 3.0f;

    /// Prepares the level of `row` (called once, right after the level is created).
    void InitTask(TaskStruct& row);
    void TaskKillEnemy(KestEnemy* enemy, bool isPlayerKill) override;
    IKestPlayer* Hero() const override;

    /// The level was continued from once ("isWeaponKeys" + key).
    bool isWeaponKeys() const;
    void SetIsWeaponKeys(bool v);
    /// The weapon offer was shown for this level ("isWeaponSolderShowed" + key).
    bool isWeaponSolderShowed() const;
    void SetIsWeaponSolderShowed(bool v);

    /// Living enemies (ones destroyed by other means are skipped).
    int LivingEnemyCount() const;

    void Awake() override;

private:
    void PrepareTerrain();
    void DressWalls(const ChapterItem* chapter);
    void ReplaceEnemies(const ChapterItem* chapter);
    void RefreshHud();
    /// The HUD's kill bar when the HUD is open.
    void RefreshKillBar(int needAdd);

    ke::Ref<IGameMain> gm_;
};

/// Registers KestTaskMgr, KestTaskMgr_FB, KestTaskMgr_YWD and KestTaskReward. Once per process.
void RegisterTaskTypes();

} // namespace kest
