// ArrowBehaviour: one fired arrow. It flies straight to a point 25 units along its up axis (a four-way
// bow's arrows spin as they go), kills the enemies it passes through, cuts ropes, sets off TNT, and stops
// and falls when it hits a box or a moving platform.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/contacts.h"
#include "level/arrow_item.h"

namespace ke
{
class Rigidbody2D;
}

namespace kest
{

class ArrowBehaviour : public ke::Component, public ke::TriggerHandler2D
{
public:
    ke::Ref<ArrowItem> bow;
    ke::Ref<ke::Rigidbody2D> rig;
    bool startRotate = false;
    bool canRotate = false;
    ArrowStatus Status = ArrowStatus::None;
    ke::Vec3 target{};

    /// Distance of the target along the up axis, units.
    static constexpr float kRange = 25;
    /// An arrow this far from the origin is removed, units.
    static constexpr float kLostDistance = 500;
    /// Spin of a four-way bow's arrows, degrees/s.
    static constexpr float kSpin = 1000;
    /// Mass of a fired arrow.
    static constexpr float kMass = 10;

    /// Starts the spin when `rotate`, and makes the arrow heavy.
    void CanRotate(bool rotate);

    /// Creation fires it: Shooting, towards kRange along its up axis.
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(ke::Collider2D* obj) override;

private:
    void Stop();
    ke::Ref<IGameMain> gm_;
    float speed_ = 0; // the bow's speed, kept for when the bow is gone
};

} // namespace kest
