// IKestPlayer_FB: the dart-mode hero as the dart-mode enemies and their darts see her. KestPlayer_FB
// implements it.
#pragma once

#include <array>

#include "engine/core/component.h"

namespace ke
{
class Transform;
}

namespace kest
{

class IKestPlayer_FB : public ke::Component
{
public:
    /// Five bones at which enemy darts aim (filled 1 s after her appearance).
    std::array<ke::Ref<ke::Transform>, 5> FBTargetPoints;

    /// She died in this level.
    bool isDead() const { return isDead_; }
    /// An enemy dart reached her: she dies, once (never after the level was won).
    virtual void OnDead() = 0;

protected:
    bool isDead_ = false;
};

} // namespace kest
