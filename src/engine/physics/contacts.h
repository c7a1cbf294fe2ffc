// Contacts: what collision and trigger callbacks receive, and the handler interfaces components
// implement to receive them.
//
// Events are queued during the physics step and delivered right after it (the world is unlocked, so
// handlers may create, destroy, switch body types, toggle triggers and add joints). Each event goes to
// both participants: to every handler component on the collider's object and, when different, on its
// rigid body's object. Handlers on inactive or destroyed objects get nothing; an exit whose other side
// was destroyed arrives with that side null.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace ke
{

class Collider2D;
class Rigidbody2D;
class GameObject;

/// One point of a collision, seen from the receiving side.
struct ContactPoint2D
{
    Vec2 point;                     ///< world position
    Vec2 normal;                    ///< unit normal pointing from the other collider towards the receiver
    float separation = 0;           ///< negative when overlapping
    Collider2D* collider = nullptr; ///< the other collider
    Collider2D* otherCollider = nullptr; ///< the receiver's own collider
};

/// A collision as the receiving side sees it. Pointers are valid for the duration of the callback.
struct Collision2D
{
    static constexpr int kMaxPoints = 4;

    Collider2D* collider = nullptr;        ///< the other collider (null in an exit when it was destroyed)
    Collider2D* otherCollider = nullptr;   ///< the receiver's own collider
    Rigidbody2D* rigidbody = nullptr;      ///< the other collider's body (null when it is static)
    Rigidbody2D* otherRigidbody = nullptr; ///< the receiver's body
    GameObject* gameObject = nullptr;      ///< the other collider's object
    /// The other side's velocity minus the receiver's, before the step solved the contact.
    Vec2 relativeVelocity;
    int contactCount = 0; ///< 0 for an exit
    ContactPoint2D contacts[kMaxPoints];

    /// The first contact's normal (zero when there is no contact point).
    Vec2 normal() const { return contactCount > 0 ? contacts[0].normal : Vec2{}; }
};

/// Implemented by components that want collision callbacks (non-trigger contacts).
class CollisionHandler2D
{
public:
    virtual ~CollisionHandler2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    /// Each physics step after the enter while the colliders still touch.
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
};

/// Implemented by components that want trigger callbacks. `other` is the other collider; it is null
/// in an exit when that collider was destroyed.
class TriggerHandler2D
{
public:
    virtual ~TriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D* other) { (void)other; }
    virtual void OnTriggerStay2D(Collider2D* other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D* other) { (void)other; }
};

} // namespace ke
