// GravityItem: a heavy box. Falling or sliding into an enemy kills it; a blast throws it.
#pragma once

#include "engine/core/component.h"
#include "engine/physics/contacts.h"

namespace ke
{
class Collider2D;
class Rigidbody2D;
} // namespace ke

namespace kest
{

class IGameMain;

class GravityItem : public ke::Component, public ke::CollisionHandler2D
{
public:
    ke::Ref<ke::Rigidbody2D> m_rigidbody2D;
    /// Its own collider when left empty.
    ke::Ref<ke::Collider2D> m_collider2D;

    /// A box moving at least this fast when it meets an enemy kills it, units/s.
    static constexpr float kKillOwnSpeed = 0.3f;
    /// So does a meeting at least this fast, units/s (a box at rest on an enemy does not).
    static constexpr float kKillRelativeSpeed = 6;
    /// The layer whose touch gives a haptic pulse ("Box").
    static constexpr int kHapticLayer = 14;

    void Awake() override;
    void OnCollisionEnter2D(const ke::Collision2D& collision) override;

private:
    ke::Ref<IGameMain> gm_;
};

} // namespace kest
