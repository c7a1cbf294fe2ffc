// HingeJoint2D: pins this object's rigid body to a connected body, or to the world when there is
// none, at an anchor it turns about. Optional angle limits and motor.
//
// Angles are degrees: the joint angle is this body's rotation relative to the connected one (or the
// world), counter-clockwise, 0 when the joint was made.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2RevoluteJoint;

namespace ke
{

class PhysicsWorld;
class Rigidbody2D;

class HingeJoint2D : public Component
{
public:
    ~HingeJoint2D() override;

    /// The body at the other end; null pins to the world.
    Rigidbody2D* connectedBody() const { return connected_.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    /// The pivot in this object's local space.
    Vec2 anchor() const { return anchor_; }
    void SetAnchor(Vec2 anchor);
    /// The pivot in the connected body's local space, or in world space when pinned to the world.
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vec2 anchor);
    /// When on (the default) the connected anchor is placed under the anchor when the joint is made.
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    /// Whether the two bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    float lowerAngle() const { return lower_; }
    float upperAngle() const { return upper_; }
    void SetLimits(float lowerDegrees, float upperDegrees);

    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    /// Degrees per second.
    float motorSpeed() const { return motorSpeed_; }
    void SetMotorSpeed(float degreesPerSecond);
    float maxMotorTorque() const { return maxTorque_; }
    void SetMaxMotorTorque(float torque);

    /// Degrees; 0 without a live joint.
    float jointAngle() const;
    /// Degrees per second.
    float jointSpeed() const;
    /// True while the Box2D joint exists.
    bool connected() const { return joint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    // [SECTION] Engine side
    /// Makes the joint when both bodies exist (else waits for the next physics sync).
    void TryCreate();
    /// Box2D destroyed the joint with one of its bodies.
    void JointLost();

private:
    void DestroyJoint();
    void Recreate();

    PhysicsWorld* world_ = nullptr;
    b2RevoluteJoint* joint_ = nullptr;
    Ref<Rigidbody2D> connected_;
    bool hasConnected_ = false; // a body was named: never fall back to the world when it goes
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    bool useLimits_ = false;
    float lower_ = 0, upper_ = 0;
    bool useMotor_ = false;
    float motorSpeed_ = 0;
    float maxTorque_ = 10000;
    bool warned_ = false;
    bool reportedValue_ = false; // a value Box2D cannot take was logged (once per joint)
};

} // namespace ke
