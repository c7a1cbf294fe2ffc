// MoveToPlayer: an effect object that flies into the current hero, shrinking on the way, and is
// removed when it reaches her.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace kest
{

class MoveToPlayer : public ke::Component
{
public:
    static constexpr float kSpeed = 10.0f;  ///< units per second
    static constexpr float kShrink = 0.95f; ///< scale kept per frame
    static constexpr float kReach = 0.1f;   ///< distance at which it has arrived
    static constexpr float kRemoveDelay = 0.3f;

    ke::Ref<ke::Transform> player; ///< the current hero
    bool isDead = false;           ///< removal scheduled

    void Start() override;
    void Update() override;
};

} // namespace kest
