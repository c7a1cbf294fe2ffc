// FBCreate: the dart spawner on an enemy animator's throwing states ("Attack_Normal", "Attack_Over").
// Halfway through the state it creates the dart at the enemy's hand and hides the held one; one second
// after the state ends it shows the held dart again.
#pragma once

#include "engine/anim/state_hook.h"
#include "engine/core/object.h"

namespace ke
{
class Transform;
}

namespace kest
{

class KestEnemy;

class FBCreate : public ke::StateHook
{
public:
    bool isJYFB = false;         ///< an elite's state: elite dart template and hand
    bool isOverFB = false;       ///< throws a homing dart at the hero ("Attack_Over")
    float timer = 0;             ///< seconds since the state was entered
    bool alreadyAttack = false;  ///< this state run has thrown its dart
    ke::Ref<ke::Transform> bone; ///< the enemy's hand, found on enter

    /// The ordinary enemy's hand: these child indices from the animator's object.
    static constexpr int kHandPath[7] = {0, 1, 0, 2, 2, 0, 0};
    /// The elite's hand: this child of the animator's object; child 2 holds the weapon renderer.
    static constexpr int kEliteHand = 1;
    static constexpr int kEliteWeapon = 2;

    /// The KestEnemy on the grandparent of the animator's object, or null.
    static KestEnemy* EnemyOf(ke::Animator& animator);

    void OnStateEnter(ke::Animator& animator, const ke::AnimStateInfo& state) override;
    void OnStateUpdate(ke::Animator& animator, const ke::AnimStateInfo& state, float dt) override;
    void OnStateExit(ke::Animator& animator, const ke::AnimStateInfo& state) override;

private:
    void Throw(ke::Animator& animator);
    ke::Ref<KestEnemy> enemy_; // kept from enter: exit may run while the enemy is being destroyed
};

} // namespace kest
