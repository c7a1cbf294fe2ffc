/*
 * Keeps one Box2D revolute joint in step with the component's settings. Enabling runs TryCreate,
 * which builds the joint, queues itself with the world when that is locked or a body is
 * unavailable, or gives up. Limits and motor can change on a live joint, so their setters pass
 * values straight through. Anchors, the connected body and the collision flag are fixed at
 * creation, so their setters destroy the joint and build it again.
 */
#include "engine/physics/hinge_joint2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace ke
{

HingeJoint2D::~HingeJoint2D()
{
    DestroyJoint();
}

void HingeJoint2D::OnEnable()
{
    TryCreate();
}
void HingeJoint2D::OnDisable()
{
    DestroyJoint();
}

void HingeJoint2D::TryCreate()
{
    // A call while a joint exists does nothing, so a queued retry cannot make a second one.
    if (joint_ || !isActiveAndEnabled()) return;
    if (!world_) world_ = PhysicsWorld::Current();
    if (!world_) return;
    if (world_->locked()) return world_->QueueJoint(this);
    Rigidbody2D* rb = GetComponent<Rigidbody2D>();
    if (!rb)
    {
        if (!warned_)
            LogError(Str("HingeJoint2D on '", transform()->Path(), "' needs a Rigidbody2D on its object"));
        warned_ = true;
        return;
    }
    b2Body* own = rb->EnsureBody();
    Rigidbody2D* other = connected_.Get();
    if (hasConnected_ && !other) return; // the connected body is gone: the joint stays broken
    b2Body* ob = other ? other->EnsureBody() : world_->groundBody();
    if (!own || !ob) return world_->QueueJoint(this); // a body is inactive: try again later
    if (own == ob)
    {
        if (!warned_)
            LogError(Str("HingeJoint2D on '", transform()->Path(), "' is connected to its own body"));
        warned_ = true;
        return;
    }
    Vec2 worldAnchor = transform()->TransformPoint(Vec3(anchor_)).xy();
    // With no rotation or scale, an anchor of (1, 0) on an object at (5, 2) is (6, 2) in the
    // world; a connected object at (4, 2) then gets the connected anchor (2, 0).
    if (autoConfigure_)
        connectedAnchor_ =
            other ? other->transform()->InverseTransformPoint(Vec3(worldAnchor)).xy() : worldAnchor;
    Vec2 worldConnected =
        other ? other->transform()->TransformPoint(Vec3(connectedAnchor_)).xy() : connectedAnchor_;

    b2RevoluteJointDef def;
    def.bodyA = ob;
    def.bodyB = own;
    // Anchors go through world space because a Box2D body frame has rotation and position but no
    // scale, unlike the transform.
    def.localAnchorA = ob->GetLocalPoint({worldConnected.x, worldConnected.y});
    def.localAnchorB = own->GetLocalPoint({worldAnchor.x, worldAnchor.y});
    // Makes the joint angle 0 at creation: with this body at 90 degrees and the other at 30, the
    // reference is 60, and turning this body to 100 reads as 10. Every rebuild therefore measures
    // the limits from the pose at that moment.
    def.referenceAngle = own->GetAngle() - ob->GetAngle();
    def.enableLimit = useLimits_;
    def.lowerAngle = lower_ * kDeg2Rad;
    def.upperAngle = upper_ * kDeg2Rad;
    def.enableMotor = useMotor_;
    def.motorSpeed = motorSpeed_ * kDeg2Rad;
    def.maxMotorTorque = maxTorque_;
    def.collideConnected = enableCollision_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = static_cast<b2RevoluteJoint*>(world_->box2d().CreateJoint(&def));
}

void HingeJoint2D::DestroyJoint()
{
    if (!joint_) return;
    world_->box2d().DestroyJoint(joint_);
    joint_ = nullptr;
}

void HingeJoint2D::JointLost()
{
    // Box2D is already freeing the joint here, so the pointer is only dropped; DestroyJoint would
    // free it twice.
    joint_ = nullptr;
    if (isActiveAndEnabled()) world_->QueueJoint(this);
}

void HingeJoint2D::Recreate()
{
    if (!joint_ && !isActiveAndEnabled()) return;
    DestroyJoint();
    TryCreate();
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body)
{
    connected_ = Ref<Rigidbody2D>(body);
    hasConnected_ = body != nullptr;
    Recreate();
}

void HingeJoint2D::SetAnchor(Vec2 anchor)
{
    if (!CheckPhysicsValue(*this, "anchor", anchor, reportedValue_)) return;
    anchor_ = anchor;
    Recreate();
}

void HingeJoint2D::SetConnectedAnchor(Vec2 anchor)
{
    if (!CheckPhysicsValue(*this, "connected anchor", anchor, reportedValue_)) return;
    connectedAnchor_ = anchor;
    // Left on, the rebuild below would overwrite the anchor just given.
    autoConfigure_ = false;
    Recreate();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool on)
{
    autoConfigure_ = on;
    Recreate();
}

void HingeJoint2D::SetEnableCollision(bool on)
{
    enableCollision_ = on;
    Recreate();
}

void HingeJoint2D::SetUseLimits(bool on)
{
    useLimits_ = on;
    if (joint_) joint_->EnableLimit(on);
}

void HingeJoint2D::SetLimits(float lower, float upper)
{
    if (!std::isfinite(lower) || !std::isfinite(upper)) return;
    // Box2D needs lower <= upper, so (30, -10) is stored as -10 to 30.
    lower_ = std::min(lower, upper);
    upper_ = std::max(lower, upper);
    if (joint_) joint_->SetLimits(lower_ * kDeg2Rad, upper_ * kDeg2Rad);
}

void HingeJoint2D::SetUseMotor(bool on)
{
    useMotor_ = on;
    if (joint_) joint_->EnableMotor(on);
}

void HingeJoint2D::SetMotorSpeed(float degreesPerSecond)
{
    if (!CheckPhysicsValue(*this, "motor speed", degreesPerSecond, reportedValue_)) return;
    motorSpeed_ = degreesPerSecond;
    if (joint_) joint_->SetMotorSpeed(degreesPerSecond * kDeg2Rad);
}

void HingeJoint2D::SetMaxMotorTorque(float torque)
{
    if (!std::isfinite(torque)) return;
    maxTorque_ = std::max(0.0f, torque);
    if (joint_) joint_->SetMaxMotorTorque(maxTorque_);
}

float HingeJoint2D::jointAngle() const
{
    return joint_ ? joint_->GetJointAngle() * kRad2Deg : 0.0f;
}
float HingeJoint2D::jointSpeed() const
{
    return joint_ ? joint_->GetJointSpeed() * kRad2Deg : 0.0f;
}

} // namespace ke
