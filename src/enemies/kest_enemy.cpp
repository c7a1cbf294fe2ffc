/*
 * Runs an enemy's patrol, its timed dart throws, and its death with the resulting drop. Awake
 * fetches the controller that the other methods work through, Init sets up the patrol, and Start
 * begins the throwing loop. The status field gates the flow: patrolling needs None, and once it is
 * Dead further deaths are ignored. A hero's strike goes through OnWillAttacked into OnDead, which
 * drops the loot, plays the effect and reports to the task manager, in that order.
 */
#include "enemies/kest_enemy.h"

#include "data/stored.h"
#include "data/user_cfg.h"
#include "enemies/enemy_paths.h"
#include "enemies/i_kest_player.h"
#include "enemies/i_kest_task_mgr.h"
#include "engine/anim/animator.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "framework/audio/audio_const.h"
#include "framework/audio/audio_mgr.h"
#include "framework/mono_behavier_ex.h"
#include "interfaces/i_game_main.h"
#include "items/gold_item.h"
#include "items/key_item.h"
#include "sdk/haptics.h"

namespace kest
{

namespace
{

constexpr float kArrive = 0.02f; // a patrol end counts as reached within this distance

bool IsZero(ke::Vec3 v)
{
    return v.x == 0 && v.y == 0 && v.z == 0;
}

} // namespace

void KestEnemy::Awake()
{
    gm_ = IGameMain::Take(*this);
}

// Precondition: a controller was found in Awake, since the pointer is not tested here. Start and
// Patrol make that test themselves.
IGameMain& KestEnemy::Controller() const
{
    return *gm_.Get();
}

const UserCfg& KestEnemy::userCfg() const
{
    return gm_->tables.userCfg;
}

IKestTaskMgr* KestEnemy::TaskMgr() const
{
    return IKestTaskMgr::Of(*gm_.Get());
}

// [SECTION] Life and patrol

void KestEnemy::Init(ke::Vec3 b, ke::Vec3 scale)
{
    transform()->SetLocalScale(scale);
    // The current position becomes one patrol end, so the enemy must be placed before Init is
    // called.
    posA = transform()->position();
    posB = b;
    // A zero vector stands for "no patrol", so the world origin cannot serve as a patrol end.
    if (IsZero(posB)) return;
    EnemyCanMove = true;
    if (ke::Animator* a = animator.Get()) a->SetFloat("EnemyMove", userCfg().EnemySpeed);
}

ke::Vec3 KestEnemy::AimPoint() const
{
    // With the enemy at (3, 2, 0) and a ColliderOffset of (0, 0.5, 0) the result is (3, 3.5, 0).
    // The offset is added as it is, without the mirroring that Turn applies to the scale.
    return transform()->position() + ke::Vec3{0, 1, 0} + ColliderOffset;
}

bool KestEnemy::IsElite() const
{
    // Searching from position 0 matches a prefix only, so a suffix after "Enemy_JY" does no harm.
    return gameObject()->name().rfind("Enemy_JY", 0) == 0;
}

void KestEnemy::Start()
{
    if (!gm_) return; // no game runs (said when it was created)
    enemyRange = userCfg().EnemyRange;
    // The handle is kept so that FinishingAttack can stop this loop alone.
    if (!IsZero(FB_TargetPoint)) throwLoop_ = StartRoutine(ThrowFB());
}

void KestEnemy::Update()
{
    if (status == EnemyStatus::None && EnemyCanMove) Patrol();
}

void KestEnemy::Patrol()
{
    if (!gm_) return; // no game runs (said when it was created)
    float step = userCfg().EnemySpeed * scene().time().deltaTime;
    ke::Vec3 to = AToB ? posB : posA;
    ke::Vec3 at = transform()->position();
    ke::Vec3 d = to - at;
    float len = d.Length();
    // The last step lands exactly on the end instead of overshooting: with a step of 0.04 and 0.03
    // left, the enemy is put on the target. This branch also takes a distance of 0, which would
    // otherwise be a division by zero.
    transform()->SetPosition(len <= step ? to : at + d * (step / len));
    if (ke::Distance(transform()->position(), to) < kArrive) Turn();
}

void KestEnemy::Turn()
{
    AToB = !AToB;
    ke::Vec3 s = transform()->localScale();
    transform()->SetLocalScale({-s.x, s.y, s.z});
}

ke::Routine KestEnemy::ThrowFB()
{
    // FB_TimerLater delays just the first throw; after that FB_TimerCD separates the starts. The
    // loop has no end of its own and runs until it is stopped from outside.
    co_await ke::Seconds(FB_TimerLater);
    for (;;)
    {
        if (ke::Animator* a = animator.Get()) a->Play("Attack_Normal");
        co_await ke::Seconds(FB_TimerCD);
    }
}

void KestEnemy::FinishingAttack()
{
    // Stopped first, so that a due "Attack_Normal" cannot cut off the final throw.
    StopRoutine(throwLoop_);
    if (ke::Animator* a = animator.Get()) a->Play("Attack_Over");
}

// [SECTION] Hit and death

void KestEnemy::OnWillAttacked()
{
    // Call this only while status is None: it overwrites status, so the Dead check in OnDead would
    // not catch a repeated call. Attacking lasts only until OnDead at the end of this same call.
    StopAllRoutines();
    EnemyCanMove = false;
    status = EnemyStatus::Attacking;
    if (ke::GameObject* flash = gm_->CreateGameObjectPath(enemy_paths::AttackSprite, transform(), 0, 1.5f, 0))
    {
        flash->transform()->SetLocalScale(ke::Vec3::One());
        ke::Ref<ke::GameObject> f(flash);
        ZevBasic::MonoBehavierEx::Wait(this, 0.1f,
                                       [f]
                                       {
                                           if (ke::GameObject* g = f.Get()) g->SetActive(false);
                                       });
    }
    OnDead(true, DieType::None, 0, 0);
}

void KestEnemy::OnDead(bool isPlayerKill, DieType dieType, float dieDirX, float dieDirY)
{
    // The first cause of death wins; a second hit neither drops loot nor reports again.
    if (status == EnemyStatus::Dead) return;
    status = EnemyStatus::Dead;
    gm_->Haptic(int(ksdk::HapticTypes::LightImpact));
    if (gm_->AudioMgr) gm_->AudioMgr->Play(ZevBasic::Common::RandomEnemyDieClip(ke::Game::Current()->random));
    // Must stay ahead of TaskKillEnemy: Drop recognises the last enemy by a list size of 1, which
    // requires this enemy to be still listed.
    Drop();
    int effect = gm_->tables.weaponEffectCfg.CurrentWeaponEffectIndex();
    // Poison and Stone keep the skin visible for the death effect.
    if (skinRenderer && effect != int(WeaponEffect::Poison) && effect != int(WeaponEffect::Stone)) HideSkin();
    DeadEffect(isPlayerKill, dieType, {dieDirX, dieDirY});
    if (IKestTaskMgr* mgr = TaskMgr()) mgr->TaskKillEnemy(this, isPlayerKill);
}

void KestEnemy::Drop()
{
    IGameMain& gm = *gm_.Get();
    IKestTaskMgr* mgr = TaskMgr();
    TaskStruct* row = mgr ? mgr->taskCfg : nullptr;
    // The last enemy of a level whose key is still untaken drops the key instead of a coin.
    if (mgr && mgr->kestEnemiList.size() == 1 && row && row->hasKey && !row->isKeyOut())
    {
        // Together: a game closed between the two would mark the key taken and never hold it.
        const bool stored = StoreBatch(
            [&]
            {
                row->SetIsKeyOut(true);
                gm.tables.userCfg.AddKey(1);
            });
        // A failed store is only logged; the key still appears.
        if (!stored) ke::LogError(ke::Str("KestEnemy: the key of level ", row->key, " could not be stored"));
        ke::Transform* level = transform()->parent();
        if (ke::GameObject* key = gm.CreateGameObjectPath(enemy_paths::ItemKey, level))
        {
            key->transform()->SetPosition(transform()->position() + ke::Vec3{0, 1, 0});
            if (!key->GetComponent<KeyItem>()) key->AddComponent<KeyItem>();
        }
        if (IKestPlayer* hero = mgr->Hero())
            gm.CreateGameObjectPath(enemy_paths::PlayerKey, hero->transform(), 0.067f, 1.059f, 0);
        return;
    }
    // The position is read when the delay ends, so the coin appears above wherever the enemy is by
    // then.
    ZevBasic::MonoBehavierEx::Wait(
        this, 0.2f,
        [this]
        {
            ke::GameObject* coin = gm_->CreateGameObjectPath(enemy_paths::ItemGold, transform()->parent());
            if (!coin) return;
            coin->transform()->SetPosition(transform()->position() + ke::Vec3{0, 1, 0});
            GoldItem* gold = coin->GetComponent<GoldItem>();
            if (!gold) gold = coin->AddComponent<GoldItem>();
            gold->isDropCoin = true;
        });
}

void KestEnemy::SwitchParticleScale(ke::GameObject* particle, int type)
{
    if (!particle) return;
    // The factor multiplies the present scale, so repeated calls add up: type 0 twice takes 1 to
    // 1.69. Types other than 0 and 1 leave the size alone.
    float k = type == 1 ? 2.2f : type == 0 ? 1.3f : 1.0f;
    particle->transform()->SetLocalScale(particle->transform()->localScale() * k);
}

} // namespace kest
