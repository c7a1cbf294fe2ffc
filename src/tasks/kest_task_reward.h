// KestTaskReward: on the root of a reward room template (the chest room and the weapon room).
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace kest
{

class KestPlayer;

class KestTaskReward : public ke::Component
{
public:
    /// The room's hero, who walks out when the reward screen closes.
    ke::Ref<KestPlayer> player;
    /// Its children mark where the weapon shop places its buy buttons.
    ke::Ref<ke::Transform> keyPar;
    /// Its children mark the chest positions of the reward screen.
    ke::Ref<ke::Transform> pointPar;
};

} // namespace kest
