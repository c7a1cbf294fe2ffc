// IKestPlayer: the main-mode hero as the enemies and their darts see her. KestPlayer implements it.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "interfaces/player_status.h"

namespace ke
{
class Transform;
}

namespace kest
{

class IKestPlayer : public ke::Component
{
public:
    /// Mirror of the machine's current state; every state writes it on entry.
    PlayerStatus playerStatus = PlayerStatus::None;
    /// Five bones at which enemy darts aim (filled 1 s after her appearance).
    std::array<ke::Ref<ke::Transform>, 5> FBTargetPoints;

    /// Whether she already died in this attempt (an attempt ends with ReLive or a new hero).
    bool diedThisAttempt() const { return diedThisAttempt_; }
    /// Enters Dead with `t` (0: the level is rebuilt, else no retry: the level is lost). Refused (false)
    /// when she already died in this attempt or has no machine yet.
    virtual bool Die(int t) = 0;

protected:
    bool diedThisAttempt_ = false;
};

} // namespace kest
