// TntItem: a TNT crate. The hero, a box or a hard landing sets it off; the blast kills the enemies within
// its radius, detonates other TNT a moment later, breaks bows and throws gravity boxes. It never hurts
// the hero, and it explodes at most once.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/physics/contacts.h"

namespace ke
{
class CameraImpulseSource;
class Rigidbody2D;
class SpriteRenderer;
} // namespace ke

namespace kest
{

class IGameMain;

class TntItem : public ke::Component, public ke::CollisionHandler2D
{
public:
    /// Seconds between the blast and the removal of the crate.
    float boomTime = 0.3f;
    /// Reach of the blast, units.
    float radius = 2.5f;
    /// Force per unit of distance given to a gravity box in reach.
    float boomPower = 100;
    /// Layers the blast reaches (bit per layer; templates give names).
    uint32_t layerMask = 0;
    /// The explosion: an inactive child until the blast, then left in the level.
    ke::Ref<ke::GameObject> boomEffect;
    ke::Ref<ke::Rigidbody2D> rig;
    ke::Ref<ke::SpriteRenderer> SP;
    ke::Ref<ke::CameraImpulseSource> cameraImpulse;
    bool isBoom = false;

    /// Delay of a blast set off by another blast, seconds.
    static constexpr float kChainDelay = 0.2f;
    /// A landing on the ground faster than this sets it off, units/s.
    static constexpr float kGridBoomSpeed = 8;
    /// Seconds the explosion effect stays after the blast.
    static constexpr float kEffectSeconds = 2;

    /// Explodes now, or kChainDelay later when `isOtherBoom` (another blast reached it). Nothing once it
    /// has exploded.
    void Boom(bool isOtherBoom);

    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(const ke::Collision2D& collision) override;

private:
    void BoomInner();
    void Reach(ke::GameObject* hit);
    ke::Ref<IGameMain> gm_;
};

} // namespace kest
