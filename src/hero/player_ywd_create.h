// PlayerYWDCreate: the state hook on the hero's knife throw ("ThroughYWD"). At 0.6 of the state the
// knife leaves her hand (KestPlayer_YWD::CreateYWD).
#pragma once

#include "engine/anim/state_hook.h"
#include "engine/core/object.h"

namespace kest
{

class KestPlayer_YWD;

class PlayerYWDCreate : public ke::StateHook
{
public:
    /// The share of the state after which the knife flies.
    static constexpr float kReleaseAt = 0.6f;

    ke::Ref<KestPlayer_YWD> player; ///< the knife-mode task manager's hero, taken on enter
    float timer = 0;                ///< seconds in the state
    bool alreadyAttack = false;     ///< the knife of this throw has left

    void OnStateEnter(ke::Animator& animator, const ke::AnimStateInfo& state) override;
    void OnStateUpdate(ke::Animator& animator, const ke::AnimStateInfo& state, float dt) override;
    void OnStateExit(ke::Animator& animator, const ke::AnimStateInfo& state) override;
};

} // namespace kest
