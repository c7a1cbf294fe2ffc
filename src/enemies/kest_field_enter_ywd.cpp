/*
 * Start caches the parent's enemy or guard, as isGuard selects, and the trigger callback later
 * acts through that cached handle. The guard path schedules its attack and needs no hero lookup.
 * The enemy path finds the hero through the game main's task manager and writes to her list at
 * once.
 */
#include "enemies/kest_field_enter_ywd.h"

#include "enemies/i_kest_player_ywd.h"
#include "enemies/i_kest_task_mgr_ywd.h"
#include "enemies/kest_enemy_guard_ywd.h"
#include "enemies/kest_enemy_ywd.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "framework/mono_behavier_ex.h"
#include "interfaces/i_game_main.h"

namespace kest
{

void KestFieldEnter_YWD::Start()
{
    ke::Transform* parent = transform()->parent();
    if (!parent) return;
    if (isGuard)
        enemyGuard = parent->gameObject()->GetComponent<KestEnemyGuard_YWD>();
    else
        enemy = parent->gameObject()->GetComponent<KestEnemy_YWD>();
}

void KestFieldEnter_YWD::OnTriggerEnter2D(ke::Collider2D* other)
{
    if (!other) return;
    ke::GameObject* go = other->gameObject();
    if (go->layer() != kHeroLayer || !go->name().starts_with("Player_YWD")) return;
    if (isGuard)
    {
        KestEnemyGuard_YWD* guard = enemyGuard.Get();
        if (!guard || guard->isDead) return;
        guard->EnemyCanMove = false;
        // The closure keeps its own handle, so a guard destroyed during the wait resolves to null
        // and no attack runs.
        ke::Ref<KestEnemyGuard_YWD> g = enemyGuard;
        ZevBasic::MonoBehavierEx::Wait(this, kGuardDelay,
                                       [g]
                                       {
                                           if (KestEnemyGuard_YWD* x = g.Get()) x->OnAttack();
                                       });
        return;
    }
    KestEnemy_YWD* e = enemy.Get();
    IGameMain* gm = IGameMain::Ins();
    IKestTaskMgr_YWD* mgr = gm ? IKestTaskMgr_YWD::Of(*gm) : nullptr;
    IKestPlayer_YWD* hero = mgr ? mgr->Hero_YWD() : nullptr;
    // Tested before either write, so a missing game main, task manager or hero leaves the enemy
    // moving instead of stopped but unlisted.
    if (!e || !hero) return;
    hero->attackingList.emplace_back(e);
    e->EnemyCanMove = false;
}

} // namespace kest
