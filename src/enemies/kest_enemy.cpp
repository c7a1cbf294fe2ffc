/*
 * Runs the enemy from placement to death. Init sets up the patrol and Start the dart rhythm;
 * Update then walks the enemy between its two points while its status is None. Hero hits arrive
 * through OnWillAttacked and hazards call OnDead directly, so both end in the same sequence:
 * sound, drop, death show, report to the task manager. The status guards that sequence against
 * running twice.
 */
#include "enemies/kest_enemy.h"

#include "data/user_cfg.h"
#include "enemies/enemy_paths.h"
#include "engine/anim/animator.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "framework/audio/audio_const.h"
#include "framework/audio/audio_mgr.h"
#include "framework/mono_behavier_ex.h"
#include "game/game_logic.h"
#include "game/game_main.h"
#include "hero/kest_player.h"
#include "items/gold_item.h"
#include "items/key_item.h"
#include "sdk/haptics.h"
#include "tasks/kest_task_mgr.h"

namespace kest
{

namespace
{

constexpr float kArrive = 0.02f; // a patrol end counts as reached within this distance

// An exact comparison, because a zero vector serves as the "not set" mark for posB and
// FB_TargetPoint.
bool IsZero(ke::Vec3 v)
{
    return v.x == 0 && v.y == 0 && v.z == 0;
}

KestTaskMgr* TaskMgr()
{
    GameLogic* logic = GameLogic::Current();
    return logic ? logic->KestTaskMgr.Get() : nullptr;
}

} // namespace

const UserCfg* KestEnemy::userCfg()
{
    GameMain* gm = GameMain::Ins();
    return gm ? &gm->tables.userCfg : nullptr;
}

// [SECTION] Life and patrol

void KestEnemy::Init(ke::Vec3 b, ke::Vec3 scale)
{
    transform()->SetLocalScale(scale);
    posA = transform()->position();
    posB = b;
    // Without a second point the enemy stands still, and the animator's move value is left alone.
    if (IsZero(posB)) return;
    EnemyCanMove = true;
    if (ke::Animator* a = animator.Get())
        if (const UserCfg* cfg = userCfg()) a->SetFloat("EnemyMove", cfg->EnemySpeed);
}

ke::Vec3 KestEnemy::AimPoint() const
{
    return transform()->position() + ke::Vec3{0, 1, 0} + ColliderOffset;
}

bool KestEnemy::IsElite() const
{
    // Searching from position 0 makes this a prefix test: "Enemy_JY_2" matches, "Old_Enemy_JY"
    // does not.
    return gameObject()->name().rfind("Enemy_JY", 0) == 0;
}

void KestEnemy::Start()
{
    if (const UserCfg* cfg = userCfg()) enemyRange = cfg->EnemyRange;
    if (!IsZero(FB_TargetPoint)) StartRoutine(ThrowFB());
}

void KestEnemy::Update()
{
    // Leaving the None state also ends the patrol, whichever way the enemy was hit.
    if (status != EnemyStatus::None || !EnemyCanMove) return;
    const UserCfg* cfg = userCfg();
    float step = (cfg ? cfg->EnemySpeed : 0) * scene().time().deltaTime;
    ke::Vec3 to = AToB ? posB : posA;
    ke::Vec3 at = transform()->position();
    ke::Vec3 d = to - at;
    float len = d.Length();
    // Lands exactly on the target when the step would pass it, which also avoids dividing by a
    // zero length. With a step of 0.04, a gap of 0.03 snaps to the end, while a gap of 1 closes by
    // 4 percent.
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
    co_await ke::Seconds(FB_TimerLater);
    // Has no exit of its own; the loop ends when the routine is stopped, as OnWillAttacked does.
    for (;;)
    {
        if (ke::Animator* a = animator.Get()) a->Play("Attack_Normal");
        co_await ke::Seconds(FB_TimerCD);
    }
}

// [SECTION] Hit and death

void KestEnemy::OnWillAttacked()
{
    // Must come before OnDead: it ends the dart loop, and placed later it would also stop the
    // thunder blink started by the death show.
    StopAllRoutines();
    EnemyCanMove = false;
    status = EnemyStatus::Attacking;
    if (GameMain* gm = GameMain::Ins())
        if (ke::GameObject* flash =
                gm->CreateGameObjectPath(enemy_paths::AttackSprite, transform(), 0, 1.5f, 0))
        {
            flash->transform()->SetLocalScale(ke::Vec3::One());
            // Held as a weak-style handle and checked again, since the flash is a child of the
            // enemy and may be gone when the delay ends.
            ke::Ref<ke::GameObject> f(flash);
            Later(0.1f,
                  [f]
                  {
                      if (ke::GameObject* g = f.Get()) g->SetActive(false);
                  });
        }
    OnDead(true, DieType::None, 0, 0);
}

void KestEnemy::OnDead(bool isPlayerKill, DieType dieType, float dieDirX, float dieDirY)
{
    if (status == EnemyStatus::Dead) return;
    // Set before anything else happens, so a nested or repeated call returns at the guard above
    // and cannot drop or report twice.
    status = EnemyStatus::Dead;
    GameMain* gm = GameMain::Ins();
    if (gm) gm->Haptic(int(ksdk::HapticTypes::LightImpact));
    if (gm && gm->AudioMgr)
        gm->AudioMgr->Play(ZevBasic::Common::RandomEnemyDieClip(ke::Game::Current()->random));
    Drop();
    int effect = gm ? gm->tables.weaponEffectCfg.CurrentWeaponEffectIndex() : 0;
    // Poison and stone keep the model, because their shows animate its surface; DeadEffect hides
    // it if the kill was a hazard's.
    if (skinRenderer && effect != int(WeaponEffect::Poison) && effect != int(WeaponEffect::Stone)) HideSkin();
    DeadEffect(isPlayerKill, dieType, {dieDirX, dieDirY});
    if (KestTaskMgr* mgr = TaskMgr()) mgr->TaskKillEnemy(this, isPlayerKill);
}

void KestEnemy::Drop()
{
    GameMain* gm = GameMain::Ins();
    KestTaskMgr* mgr = TaskMgr();
    if (!gm) return;
    TaskStruct* row = mgr ? mgr->taskCfg : nullptr;
    // A size of 1 means this is the last enemy: it is still listed, as OnDead reports to the
    // manager only after Drop. Moving the report earlier could break the test.
    if (mgr && mgr->kestEnemiList.size() == 1 && row && row->hasKey && !row->isKeyOut())
    {
        // Marks the key as given out before creating anything, so a level row yields it once even
        // if the item cannot be created.
        row->SetIsKeyOut(true);
        gm->tables.userCfg.SetKey(gm->tables.userCfg.Key() + 1);
        ke::Transform* level = transform()->parent();
        if (ke::GameObject* key = gm->CreateGameObjectPath(enemy_paths::ItemKey, level))
        {
            key->transform()->SetPosition(transform()->position() + ke::Vec3{0, 1, 0});
            if (!key->GetComponent<KeyItem>()) key->AddComponent<KeyItem>();
        }
        if (KestPlayer* hero = mgr->player.Get())
            gm->CreateGameObjectPath(enemy_paths::PlayerKey, hero->transform(), 0.067f, 1.059f, 0);
        return;
    }
    // Every death that gives no key drops a coin, 0.2 s later; position and parent are read at
    // that time.
    Later(0.2f,
          [this]
          {
              GameMain* g = GameMain::Ins();
              if (!g) return;
              ke::GameObject* coin = g->CreateGameObjectPath(enemy_paths::ItemGold, transform()->parent());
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
    // A particle of scale 1 becomes 2.2 for an elite and 1.3 for an ordinary enemy. It multiplies
    // the current scale, so a second call would compound.
    float k = type == 1 ? 2.2f : type == 0 ? 1.3f : 1.0f;
    particle->transform()->SetLocalScale(particle->transform()->localScale() * k);
}

void KestEnemy::Later(float seconds, std::function<void()> f)
{
    // Passes this enemy as the owner of the wait; callbacks in the death shows capture a plain
    // `this`.
    ZevBasic::MonoBehavierEx::Wait(ke::Ref<ke::Component>(this), seconds, std::move(f));
}

} // namespace kest
