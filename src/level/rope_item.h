// RopeItem: a weight hanging on a rope of segments. The hero passing close to it, an arrow or spikes
// cut it; the weight then falls and kills the enemy it lands on (it stays stuck to the ragdoll), or
// tumbles and vanishes where it hits the ground, a box or a platform, and sets off TNT it hits.
//
// The segments are children of this object, in order from the top, each with a body (kinematic while it
// hangs), a trigger collider on the "Rope" layer and a hinge to the one above (the first to the world);
// the weight hangs on the last by a hinge.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace ke
{
class Collider2D;
class Rigidbody2D;
} // namespace ke

namespace kest
{

class IGameMain;

enum class RopeStatus : uint8_t
{
    None = 0,     ///< hanging
    Breaking = 1, ///< cut, the weight falling
    Breaked = 2,  ///< done
};

class RopeItem : public ke::Component
{
public:
    RopeStatus ropeStatus = RopeStatus::None;
    /// The segment that was cut.
    int RopeIndex = 0;
    /// The segments, from the top.
    std::vector<ke::Ref<ke::Collider2D>> Ropes;
    /// The weight (a body and a trigger collider).
    ke::Ref<ke::GameObject> HeadObj;
    ke::Ref<ke::Rigidbody2D> HeadObjRig;
    /// The hero, whose passing cuts the rope (main mode).
    ke::Ref<ke::Transform> PlayerTrans;
    /// The hero's thrown dart while it flies (dart mode; its level sets it).
    ke::Ref<ke::Transform> PlayerFBTrans;

    /// A segment this close to the hero is cut, units.
    static constexpr float kCutDistance = 1;
    /// What fell with the weight stops once the weight is this low.
    static constexpr float kFallenY = -200;
    /// The spin of a weight that hits the ground.
    static constexpr float kTumbleTorque = 300;
    /// Seconds before a weight that hit the ground is removed.
    static constexpr float kTumbleSeconds = 1;

    /// Cuts the hanging rope at segment `hitNum` (one outside the segments is ignored).
    void ArrowBreakRope(int hitNum);
    /// Lets the segments from RopeIndex down fall.
    void BreakRope();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void OnHeadTrigger(ke::Collider2D* obj);
    void ProximityCut(const ke::Transform* near);
    void StopWhatFell();
    void ForgetHead();
    ke::Ref<IGameMain> gm_;
};

} // namespace kest
