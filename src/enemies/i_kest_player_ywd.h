// IKestPlayer_YWD: the teleport-knife hero as the knife-mode enemies, their fields and the guards' darts
// see her. KestPlayer_YWD implements it.
#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"

namespace ke
{
class Transform;
}

namespace kest
{

class KestEnemy_YWD;

class IKestPlayer_YWD : public ke::Component
{
public:
    /// Five bones at which the guards' darts aim (filled 1 s after her appearance).
    std::array<ke::Ref<ke::Transform>, 5> FBTargetPoints;
    /// Enemies whose field she entered and that wait for her strike; an enemy comes again for every
    /// entry of its field.
    std::vector<ke::Ref<KestEnemy_YWD>> attackingList;

    /// She died in this level.
    bool isDead() const { return isDead_; }
    /// A guard's dart reached her: she dies, once.
    virtual void OnDead() = 0;

protected:
    bool isDead_ = false;
};

} // namespace kest
