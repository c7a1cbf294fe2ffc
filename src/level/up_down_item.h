// UpDownItem: a moving platform shuttling between two points, on a kinematic body.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ke
{
class Rigidbody2D;
}

namespace kest
{

/// One physics step of a platform going from where its body is towards `target` by at most `maxStep`,
/// turning round at `orgin` and `end`; `position` is the new place, where the body is moved. Platforms
/// with equal ends stay.
void StepShuttle(ke::Rigidbody2D& body, float maxStep, ke::Vec2 orgin, ke::Vec2 end, ke::Vec2& position,
                 ke::Vec2& target);

class UpDownItem : public ke::Component
{
public:
    /// Units/s.
    float speed = 1;
    /// The two ends, relative to this object's position at the start.
    ke::Vec2 orginPos{};
    ke::Vec2 targetPos{};
    ke::Ref<ke::Rigidbody2D> body;
    /// The ends in the world, the body's last position and the end it goes to.
    ke::Vec2 orgin{};
    ke::Vec2 end{};
    ke::Vec2 position{};
    ke::Vec2 target{};

    void Start() override;
    void FixedUpdate() override;
};

} // namespace kest
