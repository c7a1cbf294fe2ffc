// Rigidbody2D: puts its object (and the colliders on it and below it) under physics control.
//
// Angles are degrees, counter-clockwise about z; angular velocity is degrees per second. The body
// exists while the component is enabled on an active object; settings made before that are kept and
// applied when it is created.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;

namespace ke
{

class PhysicsWorld;
class Collider2D;

enum class RigidbodyType2D : uint8_t
{
    Dynamic,   ///< moved by forces, gravity and contacts
    Kinematic, ///< moved only by its velocity; pushes dynamic bodies, is never pushed
    Static,    ///< never moves
};

enum class ForceMode2D : uint8_t
{
    Force,   ///< applied over the next physics step (units: mass · distance / s²)
    Impulse, ///< an instant change of momentum
};

enum class CollisionDetectionMode2D : uint8_t
{
    Discrete,
    Continuous, ///< swept against other bodies as well (for fast small bodies)
};

class Rigidbody2D : public Component
{
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    // [SECTION] Settings
    RigidbodyType2D bodyType() const { return type_; }
    /// Switches at once; the velocity is kept (a static body has none). Contacts and triggers with
    /// this body end and begin again.
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    /// Mass of a dynamic body (the colliders' shapes give only its centre and inertia).
    float mass() const { return mass_; }
    void SetMass(float mass);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// Linear damping per second.
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    CollisionDetectionMode2D collisionDetection() const { return detection_; }
    void SetCollisionDetection(CollisionDetectionMode2D mode);
    /// An unsimulated body keeps its colliders out of every contact and query.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);

    // [SECTION] Motion
    /// World velocity in units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// The body's world position and rotation (degrees) as of the last physics step or transform sync.
    Vec2 position() const;
    float rotation() const;
    Vec2 worldCenterOfMass() const;

    /// A force over the next step (Force) or an instant impulse (Impulse) at the centre of mass.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    /// Moves the body to `position` during the next step (contacts see the motion; meant for
    /// kinematic bodies). The velocity is left as it was.
    void MovePosition(Vec2 position);
    /// Turns the body to `degrees` during the next step.
    void MoveRotation(float degrees);

    bool IsAwake() const;
    void WakeUp();

    // [SECTION] Lifecycle
    void OnEnable() override;
    void OnDisable() override;

    // [SECTION] Engine side
    /// The Box2D body, created on demand while the component is active; null otherwise.
    b2Body* EnsureBody();
    b2Body* body() const { return body_; }

    /// Sets the body's mass to ours after its shapes changed (they only place centre and inertia).
    void ApplyMass();

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    void DestroyBody();
    /// False (logged once per body) when `v` is not a number.
    bool Usable(Vec2 v, const char* what);
    bool Usable(float v, const char* what);
    bool Usable(bool finite, const char* what, const std::string& value);

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    int registryIndex_ = -1; // slot in the world's list of bodies
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float mass_ = 1;
    float gravityScale_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
    bool simulated_ = true;
    Vec2 velocity_;             // kept while there is no body
    float angularVelocity_ = 0; // degrees per second, kept while there is no body
    uint32_t seenVersion_ = 0;  // transform version the body pose matches
    // A MovePosition/MoveRotation waiting for the next step, and the velocity to restore after it.
    bool movePending_ = false;
    bool rotatePending_ = false;
    Vec2 moveTarget_;
    float rotateTarget_ = 0; // radians
    bool moving_ = false;
    uint64_t wroteStep_ = 0;             // the step whose pose was last written to the transform
    float writtenAngle_ = NAN;           // radians, as last written
    Vec2 writtenPosition_;               // as last written
    uint32_t wroteVersion_ = 0;          // the transform's version right after that write
    std::vector<Collider2D*> colliders_; // attached to this body (see Collider2D::ownerBody_)
    Vec2 savedVelocity_;
    bool reportedValue_ = false; // a value Box2D cannot take was logged (once per body)
    float savedAngular_ = 0;
};

} // namespace ke
