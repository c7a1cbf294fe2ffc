/*
 * Turns a knife-mode guard towards the hero for its throw and runs its death. Both OnDead forms
 * end in the three-argument one, which schedules the object's destruction itself because no task
 * manager is told. isDead blocks a throw after death as well as a second death.
 */
#include "enemies/kest_enemy_guard_ywd.h"

#include "enemies/i_kest_player_ywd.h"
#include "enemies/i_kest_task_mgr_ywd.h"
#include "engine/anim/animator.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider2d.h"
#include "framework/audio/audio_const.h"
#include "framework/audio/audio_mgr.h"
#include "interfaces/i_game_main.h"
#include "sdk/haptics.h"

namespace kest
{

// KestEnemy::Init is not virtual, so a call through a KestEnemy pointer skips this search and
// leaves fieldSprite null.
void KestEnemyGuard_YWD::Init(ke::Vec3 b, ke::Vec3 scale)
{
    if (ke::Transform* field = transform()->Find("Field")) fieldSprite = field->gameObject();
    KestEnemy::Init(b, scale);
}

void KestEnemyGuard_YWD::Update()
{
    if (EnemyCanMove) Patrol();
}

void KestEnemyGuard_YWD::OnAttack()
{
    if (isDead) return;
    IKestTaskMgr_YWD* mgr = IKestTaskMgr_YWD::Of(Controller());
    IKestPlayer_YWD* hero = mgr ? mgr->Hero_YWD() : nullptr;
    if (hero)
    {
        // Facing by the side she is on: a guard facing left (x > 0) turns right when she is to its right.
        const float side = hero->transform()->position().x - transform()->position().x;
        const ke::Vec3 s = transform()->localScale();
        const float mag = s.x < 0 ? -s.x : s.x;
        // With scale x 1.2 and the guard at x = 3, a hero at 5 gives side 2 and scale -1.2; one at
        // 1 gives side -2 and scale 1.2. Equal x counts as right.
        transform()->SetLocalScale({side >= 0 ? -mag : mag, s.y, s.z});
    }
    if (ke::Animator* a = animator.Get()) a->Play("Attack_Over");
}

void KestEnemyGuard_YWD::OnDead(bool, DieType dieType, float dieDirX, float dieDirY)
{
    OnDead(dieType, dieDirX, dieDirY);
}

void KestEnemyGuard_YWD::OnDead(DieType dieType, float dieDirX, float dieDirY)
{
    if (isDead) return;
    isDead = true;
    status = EnemyStatus::Dead;
    // Update patrols on this flag alone, so clearing it keeps the dead guard from walking on.
    EnemyCanMove = false;
    if (ke::Collider2D* body = m_collider2D.Get()) body->SetTrigger(true);
    if (ke::GameObject* field = fieldSprite.Get()) field->SetActive(false);
    IGameMain& gm = Controller();
    gm.Haptic(int(ksdk::HapticTypes::LightImpact));
    if (gm.AudioMgr) gm.AudioMgr->Play(ZevBasic::Common::RandomEnemyDieClip(ke::Game::Current()->random));
    HideSkin();
    HazardKillShow(dieType, {dieDirX, dieDirY}, false);
    scene().Destroy(gameObject(), kCorpseSeconds);
}

} // namespace kest
