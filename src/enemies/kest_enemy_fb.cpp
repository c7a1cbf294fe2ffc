/*
 * Runs the throw, patrol and death of a dart-mode enemy. A hero dart's contact leads to OnDead,
 * which marks the enemy dead, gives out the level's key if it is due, plays the hazard show and
 * reports to the task manager last. The patrol step itself comes from KestEnemy; Update only
 * decides when it runs.
 */
#include "enemies/kest_enemy_fb.h"

#include "enemies/enemy_paths.h"
#include "enemies/i_kest_player_fb.h"
#include "enemies/i_kest_task_mgr_fb.h"
#include "engine/anim/animator.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "framework/audio/audio_const.h"
#include "framework/audio/audio_mgr.h"
#include "interfaces/i_game_main.h"
#include "items/key_item.h"
#include "sdk/haptics.h"

namespace kest
{

void KestEnemy_FB::OnAttack()
{
    if (ke::Animator* a = animator.Get()) a->Play("Attack_Over");
}

void KestEnemy_FB::Update()
{
    if (EnemyCanMove) Patrol();
}

void KestEnemy_FB::OnTriggerEnter2D(ke::Collider2D* other)
{
    // A null collider or any layer but 21 is ignored, so other contacts do not kill through here.
    if (!other || other->gameObject()->layer() != kHeroDartLayer) return;
    if (ke::Collider2D* body = m_collider2D.Get()) body->SetTrigger(true);
    StopAllRoutines();
    EnemyCanMove = false;
    OnDead(false, DieType::None, 0, 0);
}

void KestEnemy_FB::OnDead(bool isPlayerKill, DieType dieType, float dieDirX, float dieDirY)
{
    // Two darts may touch one enemy; without this gate its death would be reported twice.
    if (isDead) return;
    isDead = true;
    // The level objects read the main mode's status to leave the dead alone.
    status = EnemyStatus::Dead;
    IGameMain& gm = Controller();
    gm.Haptic(int(ksdk::HapticTypes::LightImpact));
    if (gm.AudioMgr) gm.AudioMgr->Play(ZevBasic::Common::RandomEnemyDieClip(ke::Game::Current()->random));
    IKestTaskMgr_FB* mgr = IKestTaskMgr_FB::Of(gm);
    // Runs before the report, while this enemy still counts in the list: DropKey reads a size of 1
    // as "only this one is left".
    DropKey(mgr);
    // Every weapon effect hides the model here: the dart mode's deaths are the hazard show alone.
    HideSkin();
    HazardKillShow(dieType, {dieDirX, dieDirY}, false);
    if (mgr) mgr->TaskKillEnemy(this, isPlayerKill);
}

void KestEnemy_FB::DropKey(IKestTaskMgr_FB* mgr)
{
    IGameMain& gm = Controller();
    TaskStruct_FB* row = gm.tables.taskCfg_FB.GetPlayedTaskCfg_FB();
    if (!mgr || mgr->kestEnemiList_FB.size() != 1 || !row || !row->hasKey || row->isKeyOut()) return;
    row->SetIsKeyOut(true);
    gm.tables.userCfg.AddKey(1);
    // Hung on the enemy's parent, not on the enemy, so the pickup outlives the corpse's object.
    if (ke::GameObject* key = gm.CreateGameObjectPath(enemy_paths::ItemKey, transform()->parent()))
    {
        key->transform()->SetPosition(transform()->position() + ke::Vec3{0, 1, 0});
        if (!key->GetComponent<KeyItem>()) key->AddComponent<KeyItem>();
    }
    if (IKestPlayer_FB* hero = mgr->Hero_FB())
        gm.CreateGameObjectPath(enemy_paths::PlayerKey, hero->transform(), 0.067f, 1.059f, 0);
}

} // namespace kest
