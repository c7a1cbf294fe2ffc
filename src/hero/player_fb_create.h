// PlayerFBCreate: the state hook on the hero's throw ("ThroughFB"). Halfway through the state the dart
// leaves her hand: the held one hides and a thrown one is made (KestPlayer_FB::CreateFB).
#pragma once

#include "engine/anim/state_hook.h"
#include "engine/core/object.h"

namespace kest
{

class KestPlayer_FB;

class PlayerFBCreate : public ke::StateHook
{
public:
    ke::Ref<KestPlayer_FB> player; ///< the dart-mode task manager's hero, taken on enter
    float timer = 0;               ///< seconds in the state
    bool alreadyAttack = false;    ///< the dart of this throw has left

    void OnStateEnter(ke::Animator& animator, const ke::AnimStateInfo& state) override;
    void OnStateUpdate(ke::Animator& animator, const ke::AnimStateInfo& state, float dt) override;
    void OnStateExit(ke::Animator& animator, const ke::AnimStateInfo& state) override;
};

} // namespace kest
