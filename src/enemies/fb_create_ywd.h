// FBCreate_YWD: the dart spawner on a knife-mode guard's "Attack_Over". Halfway through the state it
// throws a homing dart (the enemy dart template with the knife-mode behaviour) from the guard's hand and
// hides the held one; one second after the state ends the guard shows the held dart again.
#pragma once

#include "engine/anim/state_hook.h"
#include "engine/core/object.h"

namespace ke
{
class Transform;
}

namespace kest
{

class KestEnemyGuard_YWD;

class FBCreate_YWD : public ke::StateHook
{
public:
    float timer = 0;             ///< seconds since the state was entered
    bool alreadyAttack = false;  ///< this state run has thrown its dart
    ke::Ref<ke::Transform> bone; ///< the enemy's hand, found on enter

    void OnStateEnter(ke::Animator& animator, const ke::AnimStateInfo& state) override;
    void OnStateUpdate(ke::Animator& animator, const ke::AnimStateInfo& state, float dt) override;
    void OnStateExit(ke::Animator& animator, const ke::AnimStateInfo& state) override;

private:
    void Throw();
    ke::Ref<KestEnemyGuard_YWD> enemy_; // kept from enter: exit may run while the enemy is being destroyed
};

} // namespace kest
