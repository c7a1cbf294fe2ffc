/*
 * Performs one dart throw per run of an animator state. Entering the state caches the enemy and
 * its hand and rearms the throw, updates add up time until the halfway point, and leaving it
 * schedules the return of the held weapon. Enter must therefore run before the other two
 * callbacks. The isJYFB flag selects between two rigs, which differ in hand lookup, dart template
 * and the way the held weapon is hidden.
 */
#include "enemies/fb_create.h"

#include "enemies/enemy_paths.h"
#include "enemies/kest_enemy.h"
#include "enemies/kest_fei_biao.h"
#include "enemies/rota_self.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "framework/mono_behavier_ex.h"
#include "interfaces/i_game_main.h"

namespace kest
{

namespace
{

ke::Transform* EliteWeapon(ke::Animator& animator)
{
    return animator.transform()->GetChild(FBCreate::kEliteWeapon);
}

// Switches just the renderer, so the weapon object stays active; the ordinary enemy's held dart is
// deactivated as a whole instead.
void ShowEliteWeapon(ke::Transform* weapon, bool on)
{
    if (!weapon) return;
    if (auto* r = weapon->gameObject()->GetComponent<ke::SpriteRenderer>()) r->SetEnabled(on);
}

} // namespace

// An animator placed at another depth yields null, and then both the throw and the exit step do
// nothing.
KestEnemy* FBCreate::EnemyOf(ke::Animator& animator)
{
    ke::Transform* p = animator.transform()->parent();
    ke::Transform* gp = p ? p->parent() : nullptr;
    return gp ? gp->gameObject()->GetComponent<KestEnemy>() : nullptr;
}

// A missing child on the ordinary path ends the walk with a null bone, which makes Throw give up.
// Without the reset of alreadyAttack, a second run of the state would throw nothing.
void FBCreate::OnStateEnter(ke::Animator& animator, const ke::AnimStateInfo&)
{
    enemy_ = EnemyOf(animator);
    ke::Transform* t = animator.transform();
    if (isJYFB)
        t = t->GetChild(kEliteHand);
    else
        for (int i : kHandPath)
            if (t) t = t->GetChild(i);
    bone = t;
    timer = 0;
    alreadyAttack = false;
}

void FBCreate::OnStateUpdate(ke::Animator& animator, const ke::AnimStateInfo& state, float dt)
{
    timer += dt;
    // For a state of 1.2 s the dart leaves on the first update at which timer has reached 0.6 s. A
    // state left earlier throws none.
    if (!alreadyAttack && timer >= state.length * 0.5f) Throw(animator);
}

void FBCreate::Throw(ke::Animator& animator)
{
    // Set before the checks, so a throw that fails is not tried again on every later update of
    // this run.
    alreadyAttack = true;
    KestEnemy* enemy = enemy_.Get();
    ke::Transform* hand = bone.Get();
    if (!enemy || !hand) return;
    ke::Transform* level = enemy->transform()->parent();
    ke::GameObject* dart =
        enemy->Controller().CreateGameObjectPath(isJYFB ? enemy_paths::FB_JY : enemy_paths::FB, level);
    if (!dart) return;
    // This runs before the dart is moved to the hand, so SetFBKind cannot count on the final
    // position.
    if (auto* fb = dart->GetComponent<KestFeiBiao>()) fb->SetFBKind(enemy, isOverFB);
    if (isJYFB)
    {
        // The dart and its spin are mirrored to the side the enemy faces: a scale.x of -0.8 gives
        // s = -1, hence a dart scale of (-1, 1, 1).
        float s = enemy->transform()->localScale().x > 0 ? 1.0f : -1.0f;
        dart->transform()->SetLocalScale({s, 1, 1});
        if (auto* spin = dart->GetComponent<RotaSelf>()) spin->direction.z = s;
        dart->transform()->SetPosition(hand->position());
        ShowEliteWeapon(EliteWeapon(animator), false);
        return;
    }
    // Child 1 of the hand marks the release point, with the hand itself as fallback; child 0 is
    // the held dart.
    ke::Transform* point = hand->GetChild(1);
    dart->transform()->SetPosition(point ? point->position() : hand->position());
    if (ke::Transform* held = hand->GetChild(0)) held->gameObject()->SetActive(false);
}

void FBCreate::OnStateExit(ke::Animator& animator, const ke::AnimStateInfo&)
{
    KestEnemy* enemy = enemy_.Get();
    if (!enemy || !enemy->gameObject()->activeInHierarchy()) return;
    // The callback gets its own references instead of the hook's members, because the state may be
    // entered again within the second and overwrite bone. They are tested when it fires, as the
    // objects may be gone by then.
    ke::Ref<ke::Transform> hand = bone;
    ke::Ref<ke::Transform> weapon = isJYFB ? EliteWeapon(animator) : nullptr;
    bool elite = isJYFB;
    ZevBasic::MonoBehavierEx::Wait(enemy, 1.0f,
                                   [hand, weapon, elite]
                                   {
                                       if (elite)
                                           ShowEliteWeapon(weapon.Get(), true);
                                       else if (ke::Transform* h = hand.Get())
                                           if (ke::Transform* held = h->GetChild(0))
                                               held->gameObject()->SetActive(true);
                                   });
}

} // namespace kest
