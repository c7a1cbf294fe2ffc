/*
 * Throws one dart per run of a guard's animator state, borrowing the enemy lookup and hand path of
 * FBCreate. Enter caches the guard and hand, update triggers the throw at half the state's length,
 * and exit schedules the held dart's return.
 */
#include "enemies/fb_create_fb.h"

#include "enemies/enemy_paths.h"
#include "enemies/fb_create.h"
#include "enemies/kest_enemy_guard_ywd.h"
#include "enemies/kest_fei_biao.h"
#include "enemies/kest_fei_biao_ywd.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "framework/mono_behavier_ex.h"
#include "interfaces/i_game_main.h"

namespace kest
{

void FBCreate_YWD::OnStateEnter(ke::Animator& animator, const ke::AnimStateInfo&)
{
    // The cast gives null for an enemy that is not a guard, and Throw and OnStateExit then do
    // nothing.
    enemy_ = dynamic_cast<KestEnemyGuard_YWD*>(FBCreate::EnemyOf(animator));
    ke::Transform* t = animator.transform();
    for (int i : FBCreate::kHandPath)
        if (t) t = t->GetChild(i);
    bone = t;
    timer = 0;
    alreadyAttack = false;
}

void FBCreate_YWD::OnStateUpdate(ke::Animator&, const ke::AnimStateInfo& state, float dt)
{
    timer += dt;
    if (!alreadyAttack && timer >= state.length * 0.5f) Throw();
}

void FBCreate_YWD::Throw()
{
    // Marks the run as used even when a check below fails, so there is no second try.
    alreadyAttack = true;
    KestEnemyGuard_YWD* enemy = enemy_.Get();
    ke::Transform* hand = bone.Get();
    if (!enemy || !hand) return;
    ke::GameObject* dart =
        enemy->Controller().CreateGameObjectPath(enemy_paths::FB, enemy->transform()->parent());
    if (!dart) return;
    // The template's own behaviour is switched off first, so that it does not drive the dart
    // alongside the knife-mode one.
    if (auto* old = dart->GetComponent<KestFeiBiao>()) old->SetEnabled(false);
    dart->AddComponent<KestFeiBiao_YWD>();
    ke::Transform* point = hand->GetChild(1);
    dart->transform()->SetPosition(point ? point->position() : hand->position());
    if (ke::Transform* held = hand->GetChild(0)) held->gameObject()->SetActive(false);
}

void FBCreate_YWD::OnStateExit(ke::Animator&, const ke::AnimStateInfo&)
{
    KestEnemyGuard_YWD* enemy = enemy_.Get();
    if (!enemy || !enemy->gameObject()->activeInHierarchy()) return;
    // Copied for the callback, since a new run of the state may replace bone before the second is
    // over.
    ke::Ref<ke::Transform> hand = bone;
    ZevBasic::MonoBehavierEx::Wait(enemy, 1.0f,
                                   [hand]
                                   {
                                       if (ke::Transform* h = hand.Get())
                                           if (ke::Transform* held = h->GetChild(0))
                                               held->gameObject()->SetActive(true);
                                   });
}

} // namespace kest
